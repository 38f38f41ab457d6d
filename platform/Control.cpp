/*
 * Implements form controls on top of Qt widgets. CreateControl builds the widget for each kind
 * under the window's canvas and wraps it, with its ControlData, in a Control owned by the window's
 * list. It then connects the widget's signals so that user actions reach the window's events with
 * the control as their source. Each Control method checks the widget's actual Qt type at run time
 * and does nothing when the kind does not match. Multi-line text is converted between CR LF and
 * the editor's LF on the way in and out, and many programmatic changes run with the widget's
 * signals blocked.
 */
#include "platform/Control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "platform/QtInternal.h"
#include "platform/QtPainterDC.h"
#include "platform/CrLfPositions.h"
#include "platform/MultiLineEditWidget.h"
#include "platform/QtWindow.h"

namespace {

// A push button whose face the owner paints through a device context.
class OwnerDrawButton : public QPushButton {
public:
    OwnerDrawButton(ControlData* data, QWidget* parent) : QPushButton(parent), d(data) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!d->ownerDraw) {
            QPushButton::paintEvent(e);
            return;
        }
        // The image is at least 1 by 1 so that a widget with zero size still gets a usable image.
        // It is filled with the stored background, so the owner paints over the control's own
        // colour.
        QImage face(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
        face.fill(ToQColor(d->background));
        {
            // The inner scope ends the device context before its image is copied onto the button.
            QtPainterDC dc(&face);
            d->ownerDraw(dc, {0, 0, width(), height()}, isDown());
        }
        QPainter p(this);
        p.drawImage(0, 0, face);
    }

private:
    ControlData* d;
};

// Multi-line text crosses as CR LF; the editor takes LF.
QString FromCrLf(QString s)
{
    // CR LF pairs are replaced before lone CRs. Replacing CR first would turn each CR LF into two
    // LFs, which adds an empty line. For example, "a\r\nb\rc" becomes "a\nb\nc".
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void SetWidgetText(QWidget* w, const QString& text)
{
    // QAbstractButton covers push buttons, check boxes and radio buttons; scroll bars match no
    // branch and keep no text.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);  // notifies
    } else if (auto* m = dynamic_cast<MultiLineEditWidget*>(w)) {
        const QSignalBlocker block(m);  // code does not notify
        m->SetWholeText(FromCrLf(text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker block(c);
        c->setCurrentText(text);
    }
}

QString WidgetText(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = dynamic_cast<const MultiLineEditWidget*>(w))
        return m->LinesJoinedByCrLf();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    // Scroll bars and any other widget give empty text.
    return {};
}

} // namespace

Control::Control(std::unique_ptr<ControlData> data) : d(std::move(data)) {}

Control::~Control()
{
    // Deleting the widget takes it off the screen, so removing a control from the window's list
    // also removes its widget.
    if (d->widget)
        delete d->widget.data();
}

int Control::Id() const { return d->id; }
ControlKind Control::Kind() const { return d->kind; }

void Control::SetText(const std::string& text)
{
    SetWidgetText(d->widget, ToQString(text));
}

std::string Control::Text() const
{
    return FromQString(WidgetText(d->widget));
}

void Control::SetGeometry(const Rect& r)
{
    if (d->widget)
        d->widget->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

Rect Control::Geometry() const
{
    if (!d->widget)
        return {};
    const QRect g = d->widget->geometry();
    // The result is converted back to right and bottom edges, so a 40-wide widget at left 10 reads
    // right 50.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Control::SetVisible(bool v)
{
    if (d->widget)
        d->widget->setVisible(v);
}

// isHidden checks only the widget's own flag, so a control that was not hidden reads as visible
// even while its window is hidden.
bool Control::IsVisible() const { return d->widget && !d->widget->isHidden(); }

void Control::SetEnabled(bool e)
{
    if (d->widget)
        d->widget->setEnabled(e);
}

bool Control::IsEnabled() const { return d->widget && d->widget->isEnabled(); }

void Control::SetFont(const FontSpec& font)
{
    if (d->widget)
        d->widget->setFont(ResolveFont(font));
}

void Control::SetColours(COLORREF text, COLORREF background)
{
    // The colours are stored even when there is no widget, because OwnerDrawButton fills its face
    // with the stored background.
    d->textColour = text;
    d->background = background;
    d->hasColours = true;
    if (!d->widget)
        return;
    QPalette pal = d->widget->palette();
    // Different widget kinds draw with different roles: labels use WindowText, buttons use
    // ButtonText and edits use Text. The same applies to Window, Button and Base for the
    // background, so all six roles are set.
    pal.setColor(QPalette::WindowText, ToQColor(text));
    pal.setColor(QPalette::ButtonText, ToQColor(text));
    pal.setColor(QPalette::Text, ToQColor(text));
    pal.setColor(QPalette::Window, ToQColor(background));
    pal.setColor(QPalette::Button, ToQColor(background));
    pal.setColor(QPalette::Base, ToQColor(background));
    d->widget->setPalette(pal);
    d->widget->update();
}

void Control::SetFocus()
{
    if (d->widget)
        d->widget->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const { return d->widget && d->widget->hasFocus(); }

void Control::Repaint()
{
    if (d->widget)
        d->widget->update();
}

void Control::SetCheck(int state)
{
    auto* b = qobject_cast<QAbstractButton*>(d->widget.data());
    if (!b)
        return;
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        // For a check box, 2 means partly checked and any other nonzero value means checked.
        c->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
        return;
    }
    // Push buttons are not checkable, so they ignore the call.
    if (!b->isCheckable())
        return;
    // An exclusive group refuses to uncheck its checked member directly.
    QButtonGroup* group = b->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive && !state)
        group->setExclusive(false);
    b->setChecked(state != 0);
    // Exclusivity is restored right after, so the group returns to one-of behaviour even though it
    // may now have nothing checked.
    if (exclusive && !state)
        group->setExclusive(true);
}

int Control::GetCheck() const
{
    auto* b = qobject_cast<QAbstractButton*>(d->widget.data());
    if (!b)
        return 0;
    if (auto* c = qobject_cast<QCheckBox*>(b))
        return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
    return b->isChecked() ? 1 : 0;
}

void Control::SetOwnerDraw(std::function<void(DeviceContext&, const Rect&, bool)> painter)
{
    d->ownerDraw = std::move(painter);
    // An empty painter makes paintEvent fall back to the stock button face. The repaint shows the
    // change at once.
    Repaint();
}

void Control::SetNoWrap(bool noWrap)
{
    if (auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data()))
        m->setLineWrapMode(noWrap ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void Control::SetSelection(int start, int end)
{
    if (auto* e = qobject_cast<QLineEdit*>(d->widget.data())) {
        if (start < 0) {
            e->deselect();
            return;
        }
        const int len = static_cast<int>(e->text().size());
        // A negative end, or one past the text, means the end of the text. For example, (1, -1) on
        // "hello" selects "ello".
        if (end < 0 || end > len)
            end = len;
        e->setSelection(start, end - start);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data())) {
        QTextCursor c = m->textCursor();
        const int len = EditorLength(m);
        // Positions arrive counted with CR LF line ends and are mapped to the editor's own
        // positions. A negative value means the end, and each result is clamped to the editor's
        // length.
        const int a = start < 0 ? len : std::min(EditorPosition(m, start), len);
        const int b = end < 0 ? len : std::min(EditorPosition(m, end), len);
        c.setPosition(a);
        // The anchor is placed at start and the cursor at end, so end may lie before start and the
        // caret then ends up at the front.
        c.setPosition(b, QTextCursor::KeepAnchor);
        m->setTextCursor(c);
        m->ensureCursorVisible();
    }
}

void Control::GetSelection(int& start, int& end) const
{
    start = end = 0;
    if (auto* e = qobject_cast<QLineEdit*>(d->widget.data())) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = e->selectionEnd();
        } else {
            // When nothing is selected, both values are the caret position.
            start = end = e->cursorPosition();
        }
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data())) {
        const QTextCursor c = m->textCursor();
        // Editor positions are converted back to CR LF counting, to match SetSelection and
        // LineIndex.
        start = CrLfPosition(m, c.selectionStart());
        end = CrLfPosition(m, c.selectionEnd());
    }
}

void Control::ReplaceSelection(const std::string& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(d->widget.data()))
        e->insert(ToQString(text));
    else if (auto* m = dynamic_cast<MultiLineEditWidget*>(d->widget.data()))
        m->InsertAsOneStep(FromCrLf(ToQString(text)));
}

namespace {

// A run may append thousands of short texts in a row, each as the event loop
// comes round again: the pane is drawn once when the pause ends, not once per
// text. The texts are in the pane at once; the screen follows within the
// pause.
constexpr int AppendRepaintPause = 40;  // milliseconds

void PauseRepaints(QWidget* w)
{
    if (!w->updatesEnabled())
        return;  // already paused (or held by someone else, who ends it)
    w->setUpdatesEnabled(false);
    // The timer is given the widget as its context, so it is dropped if the widget is deleted
    // first.
    QTimer::singleShot(AppendRepaintPause, w, [w] { w->setUpdatesEnabled(true); });
}

} // namespace

void Control::AppendText(const std::string& text)
{
    const QString added = ToQString(text);
    auto* m = dynamic_cast<MultiLineEditWidget*>(d->widget.data());
    if (!m) {
        // Other kinds rebuild their text from old text plus new text; for a one-line edit, this
        // sends EditChange.
        SetWidgetText(d->widget, WidgetText(d->widget) + added);
        return;
    }
    PauseRepaints(m);
    // Blocking signals keeps appended text from sending EditChange, which multi-line edits send
    // only for user changes.
    const QSignalBlocker block(m);
    m->AppendAtEnd(FromCrLf(added));
    ScrollToEnd();
}

int Control::LineCount() const
{
    if (auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data()))
        return m->document()->blockCount();
    // A one-line control counts as one line; without a widget, the count is zero.
    return d->widget ? 1 : 0;
}

int Control::LineIndex(int line) const
{
    auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data());
    if (!m)
        return line == 0 ? 0 : -1;
    const QTextBlock b = m->document()->findBlockByNumber(line);
    if (!b.isValid())
        return -1;
    return CrLfPosition(m, b.position());
}

void Control::ScrollToEnd()
{
    if (auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data()))
        m->verticalScrollBar()->setValue(m->verticalScrollBar()->maximum());
}

void Control::Undo()
{
    if (auto* e = qobject_cast<QLineEdit*>(d->widget.data()))
        e->undo();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(d->widget.data()))
        m->undo();
}

void Control::AddString(const std::string& item)
{
    if (auto* c = qobject_cast<QComboBox*>(d->widget.data())) {
        const QSignalBlocker block(c);
        c->addItem(ToQString(item));
    }
}

void Control::ResetContent()
{
    if (auto* c = qobject_cast<QComboBox*>(d->widget.data())) {
        const QSignalBlocker block(c);
        c->clear();
    }
}

int Control::GetCount() const
{
    auto* c = qobject_cast<QComboBox*>(d->widget.data());
    return c ? c->count() : 0;
}

std::string Control::GetItemText(int index) const
{
    auto* c = qobject_cast<QComboBox*>(d->widget.data());
    // An index outside the list gives an empty string instead of reaching Qt.
    return c && index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : std::string();
}

int Control::GetCurSel() const
{
    auto* c = qobject_cast<QComboBox*>(d->widget.data());
    return c ? c->currentIndex() : -1;
}

void Control::SetCurSel(int index)
{
    if (auto* c = qobject_cast<QComboBox*>(d->widget.data())) {
        // An index of -1 leaves the list with no current entry.
        const QSignalBlocker block(c);
        c->setCurrentIndex(index);
    }
}

namespace {

// Drop-down lists open below their box, at most the rows they are given,
// and scroll. The style's own look for lists the user can only pick from
// opens the list over the box with the current entry under the pointer, as
// tall as the screen allows, so the same click picked a different entry
// each time.
class DropListProxyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        // A hint value of 0 makes the list open as a scrolled list below the box, limited to the
        // combo box's visible-row count.
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// One style for every list, over the application's style, gone with the
// application.
QStyle* DropListStyle()
{
    // A QPointer becomes null once the application deletes the style with itself, and a later call
    // then builds a new one.
    static QPointer<QStyle> style;
    if (!style) {
        // The proxy is built from the current application style's name, so lists keep the
        // application's look and change only the popup hint.
        style = new DropListProxyStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

QWidget* MakeWidget(ControlKind kind, ControlData* data, const QString& text, QWidget* parent)
{
    WindowData* w = data->window;
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::OwnerDrawButton: {
        auto* b = kind == ControlKind::OwnerDrawButton ? new OwnerDrawButton(data, parent) : new QPushButton(parent);
        b->setText(text);
        // Neither property is set, so no button becomes a default button that Return would press.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    }
    case ControlKind::CheckBox: return new QCheckBox(text, parent);
    case ControlKind::RadioButtonGroupStart:
    case ControlKind::RadioButton: {
        auto* b = new QRadioButton(text, parent);
        // A new QButtonGroup is made at a group start, or when the window has no group yet. Groups
        // are exclusive by default, so only one radio button in a group is checked.
        if (kind == ControlKind::RadioButtonGroupStart || !w->currentRadioGroup)
            w->currentRadioGroup = new QButtonGroup(parent);
        w->currentRadioGroup->addButton(b);
        return b;
    }
    case ControlKind::Edit: return new QLineEdit(text, parent);
    case ControlKind::MultiLineEdit: {
        auto* m = new MultiLineEditWidget(parent);
        m->SetWholeText(FromCrLf(text));
        // Keeping tabChangesFocus off means Tab types a tab character in the editor instead of
        // moving focus.
        m->setTabChangesFocus(false);
        return m;
    }
    case ControlKind::ComboList: {
        auto* c = new QComboBox(parent);
        c->setEditable(false);
        c->setStyle(DropListStyle());
        return c;
    }
    case ControlKind::Label: return new QLabel(text, parent);
    case ControlKind::HorizontalScrollBar:
    case ControlKind::VerticalScrollBar: {
        auto* bar = new QScrollBar(kind == ControlKind::HorizontalScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
        // The range stays empty until the receiver sets one.
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        return bar;
    }
    }
    // An unrecognised kind gives null, and CreateControl then creates nothing.
    return nullptr;
}

ScrollCode ScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    // Dragging (SliderMove) and any other action map to SB_THUMBTRACK. This function never
    // produces SB_THUMBPOSITION or SB_ENDSCROLL.
    default: return SB_THUMBTRACK;
    }
}

// A scroll bar reports what the user did and leaves the moving to the
// receiver, as the original platform's bars do: Qt has already moved the
// slider when the action arrives, so it is put back before the receiver
// hears of it.
void ConnectScrollBar(QScrollBar* bar, WindowData* w, Control* control)
{
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, w, control](int action) {
        // When actionTriggered arrives, sliderPosition already holds the target but value does
        // not. The target is read, then the slider is put back on value.
        const int requested = bar->sliderPosition();
        bar->setSliderPosition(bar->value());
        if (w->events && w->alive)
            w->events->OnScroll(*control, ScrollCodeOf(action), ScrollCodeOf(action) == SB_THUMBTRACK ? requested
                                                                                                       : bar->value());
    });
}

// Connects the widget's user notifications to the window's events, with
// the control itself as their source.
void ConnectNotifications(QWidget* widget, WindowData* w, Control* control)
{
    auto notify = [w, control](Notification n) {
        if (w->events && w->alive)
            w->events->OnNotify(*control, n);
    };
    // clicked fires only for user clicks, not for setChecked, which keeps SetCheck silent. None of
    // these connections sends DoubleClicked.
    if (auto* b = qobject_cast<QAbstractButton*>(widget))
        QObject::connect(b, &QAbstractButton::clicked, b, [notify] { notify(Notification::Clicked); });
    else if (auto* e = qobject_cast<QLineEdit*>(widget))
        QObject::connect(e, &QLineEdit::textChanged, e, [notify] { notify(Notification::EditChange); });
    else if (auto* m = qobject_cast<QPlainTextEdit*>(widget))
        QObject::connect(m, &QPlainTextEdit::textChanged, m, [notify] { notify(Notification::EditChange); });
    else if (auto* c = qobject_cast<QComboBox*>(widget))
        QObject::connect(c, &QComboBox::activated, c, [notify] { notify(Notification::SelChange); });
    else if (auto* bar = qobject_cast<QScrollBar*>(widget))
        ConnectScrollBar(bar, w, control);
}

} // namespace

std::size_t PlatformWindow::ControlCount() const
{
    return Data()->controls.size();
}

void PlatformWindow::DestroyControlsFrom(std::size_t first)
{
    auto& controls = Data()->controls;
    // Controls are appended as they are created, so a count taken earlier from ControlCount marks
    // where later controls begin. Erasing from that index destroys those controls and their
    // widgets; an index past the end does nothing.
    if (first < controls.size())
        controls.erase(controls.begin() + static_cast<std::ptrdiff_t>(first), controls.end());
}

Control* PlatformWindow::CreateControl(ControlKind kind, int id, const std::string& text)
{
    WindowData* w = Data();
    // A window without a canvas takes no controls and returns null.
    if (!w->canvasWidget)
        return nullptr;
    auto data = std::make_unique<ControlData>();
    data->id = id;
    data->kind = kind;
    data->window = w;
    QWidget* widget = MakeWidget(kind, data.get(), ToQString(text), w->canvasParent);
    if (!widget)
        return nullptr;
    widget->installEventFilter(w->keyFilter);
    // The key filter also goes on every child object, such as a text editor's viewport, so keys
    // that reach inner widgets pass through it as well.
    for (QObject* child : widget->findChildren<QObject*>())
        child->installEventFilter(w->keyFilter);
    // A child added to a parent that is already shown stays hidden until shown explicitly.
    widget->show();
    data->widget = widget;
    auto control = std::make_unique<Control>(std::move(data));
    Control* raw = control.get();
    // The raw pointer stays valid after the move into the list, because the Control lives on the
    // heap and only its owning pointer moves.
    ConnectNotifications(widget, w, raw);
    w->controls.push_back(std::move(control));
    return raw;
}
