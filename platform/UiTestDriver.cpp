/*
 * Drives the program's windows and controls from tests by feeding Qt input straight to their
 * widgets: QTest key and mouse clicks, hand-built mouse, wheel and input-method events, and
 * signals emitted as a user's choice would emit them. After sending its input an action calls
 * Settle, which runs pending events so the test sees their effects before its next step;
 * WithoutSettling holds this off. heldButtons carries pressed buttons from PressMouse through
 * MoveMouse and TurnWheel to ReleaseMouse. AnswerNextMessageBox is called before the step that
 * opens a box; other helpers read back shown text, list geometry, paint counts and the client
 * area's pixels.
 */
#include "platform/UiTestDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

#include "platform/Image.h"
#include "platform/PlatformWindow.h"
#include "platform/QtInternal.h"
#include "platform/QtWindow.h"
#include "platform/Services.h"

namespace {

// A control's own widget, or with none the window's canvasParent, the widget that mouse, wheel and
// client-area actions use; null when the window has none.
QWidget* TargetOf(PlatformWindow& window, Control* control)
{
    if (control)
        return control->Data()->widget;
    return window.Data()->canvasParent;
}

// The window system's window of the top-level widget, where a key pressed
// on the screen arrives; null before it is shown.
QWindow* ScreenWindowOf(PlatformWindow& window)
{
    QWidget* top = window.Data()->top;
    return top ? top->windowHandle() : nullptr;
}

Qt::Key QtKeyOf(int vk)
{
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_DELETE: return Qt::Key_Delete;
    default: break;
    }
    // The twelve function keys map in order: VK_F1 + 3 gives Qt::Key_F4; any other code is cast to
    // a Qt key as it stands.
    if (vk >= VK_F1 && vk < VK_F1 + 12)
        return static_cast<Qt::Key>(Qt::Key_F1 + (vk - VK_F1));
    return static_cast<Qt::Key>(vk);
}

// Above 0 while WithoutSettling runs its action.
int settleHeld = 0;

// Runs the events already queued, so a click's repaint and handling are done before the test
// looks; while settleHeld is above 0 it does nothing, and those events wait for a later Settle.
void Settle()
{
    if (settleHeld == 0)
        QCoreApplication::processEvents();
}

// The buttons the driver's presses hold down.
Qt::MouseButtons heldButtons;

Qt::MouseButton QtButtonOf(MouseButtonKind b)
{
    switch (b) {
    case MouseButtonKind::Right: return Qt::RightButton;
    case MouseButtonKind::Middle: return Qt::MiddleButton;
    case MouseButtonKind::Left: break;
    }
    return Qt::LeftButton;
}

// The buttons listed are those held after the event: a press includes its own button, a release no
// longer does; nothing is sent without the client widget.
void SendMouse(PlatformWindow& window, QEvent::Type type, int x, int y, Qt::MouseButton button)
{
    QWidget* w = TargetOf(window, nullptr);
    if (!w)
        return;
    const QPointF local(x, y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, heldButtons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
    Settle();
}

} // namespace

// The key goes straight to the control's widget, or with none to the client area, whatever widget
// has focus.
void SimulateKey(PlatformWindow& window, int virtualKey, Control* target)
{
    if (QWidget* w = TargetOf(window, target))
        QTest::keyClick(w, QtKeyOf(virtualKey));
    Settle();
}

void PressKeyOnWindow(PlatformWindow& window, int virtualKey)
{
    // Sent to the window, so focus decides which widget receives it; without a shown window only
    // Settle runs.
    if (QWindow* handle = ScreenWindowOf(window))
        QTest::keyClick(handle, QtKeyOf(virtualKey));
    Settle();
}

void PressKeysOnWindow(PlatformWindow& window, const std::string& keys)
{
    if (QWindow* handle = ScreenWindowOf(window))
        QTest::keySequence(handle, QKeySequence(QString::fromStdString(keys)));
    Settle();
}

void ClickControl(Control& control)
{
    if (QWidget* w = control.Data()->widget) {
        // Check boxes and radio buttons take clicks on their indicator.
        const bool indicator = control.Kind() == ControlKind::CheckBox || control.Kind() == ControlKind::RadioButton ||
                               control.Kind() == ControlKind::RadioButtonGroupStart;
        // x = 8 at half height lands on an indicator at the left edge; any other control is
        // clicked at its centre.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                          indicator ? QPoint(8, w->height() / 2) : w->rect().center());
    }
    Settle();
}

void TypeText(Control& control, const std::string& text)
{
    // QTest types only Latin-1; other characters come as key events that
    // carry their text, as an input method delivers them.
    if (QWidget* w = control.Data()->widget)
        for (const char32_t c : QString::fromStdString(text).toUcs4()) {
            // ASCII goes through keyClick as a character; anything above, e.g. "é" (U+00E9), is a
            // Key_unknown click carrying its text.
            if (c < 0x80)
                QTest::keyClick(w, static_cast<char>(c));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        }
    Settle();
}

void CommitText(Control& control, const std::string& text)
{
    if (QWidget* w = control.Data()->widget) {
        QInputMethodEvent commit;
        commit.setCommitString(ToQString(text));
        QCoreApplication::sendEvent(w, &commit);
    }
    Settle();
}

namespace {

std::string InputMethodQuery(Control& control, Qt::InputMethodQuery query)
{
    QWidget* w = control.Data()->widget;
    if (!w)
        return {};
    QInputMethodQueryEvent asked(query);
    QCoreApplication::sendEvent(w, &asked);
    return FromQString(asked.value(query).toString());
}

} // namespace

std::string InputMethodSelection(Control& control)
{
    return InputMethodQuery(control, Qt::ImCurrentSelection);
}

std::string InputMethodSurroundingText(Control& control)
{
    return InputMethodQuery(control, Qt::ImSurroundingText);
}

void ComposeText(Control& control, const std::string& text)
{
    if (QWidget* w = control.Data()->widget) {
        QInputMethodEvent compose(ToQString(text), {});
        QCoreApplication::sendEvent(w, &compose);
    }
    Settle();
}

void PasteText(Control& control, const std::string& text)
{
    QWidget* w = control.Data()->widget;
    if (!w)
        return;
    // Replaces whatever the system clipboard held, then presses Ctrl+V on the widget; without a
    // widget neither happens and Settle is skipped.
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    Settle();
}

void PressKeys(Control& control, const std::string& keys)
{
    if (QWidget* w = control.Data()->widget)
        QTest::keySequence(w, QKeySequence(QString::fromStdString(keys)));
    Settle();
}

std::string ShownText(Control& control)
{
    QWidget* w = control.Data()->widget;
    QString shown;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        shown = b->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        shown = e->text();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        shown = m->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    else if (auto* l = qobject_cast<QLabel*>(w))
        shown = l->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        shown = c->currentText();
    const QByteArray utf8 = shown.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

namespace {

QMessageBox::StandardButton MessageBoxButtonOf(int answer)
{
    switch (answer) {
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    case IDCANCEL: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

} // namespace

void AnswerNextMessageBox(int answer, std::function<void(const std::string&)> seen)
{
    AnswerNextMessageBox(answer, [seen = std::move(seen)](const ShownMessageBox& box) { seen(box.text); });
}

namespace {

// Exclusive right and bottom from width and height: left 10, width 100 gives right 110, where
// QRect::right() would say 109.
Rect RectOf(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

// Returns at once and answers from the event loop, so a box shown with exec, whose own loop waits,
// is found. Every 10 ms the first visible top-level QMessageBox is reported to seen, then the
// button for answer is clicked, or the box rejected when it has none. After 500 polls, about 5
// seconds, the timer stops.
void AnswerNextMessageBox(int answer, std::function<void(const ShownMessageBox&)> seen)
{
    constexpr int PollMilliseconds = 10;
    constexpr int PollLimit = 500;
    auto* poll = new QTimer(qApp);
    // The count sits behind a shared pointer because the lambda is not mutable and could not
    // change a captured int.
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, polls, answer, seen = std::move(seen)] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            // Stopped before seen and the click run, so the timer cannot fire on this box again
            // from inside them; deleteLater waits, as this lambda still runs.
            poll->stop();
            poll->deleteLater();
            // Qt's own conversion: the test sees what the box shows.
            const QByteArray text = box->text().toUtf8();
            ShownMessageBox shown;
            shown.text = std::string(text.constData(), static_cast<size_t>(text.size()));
            shown.frame = RectOf(box->frameGeometry());
            if (const QScreen* screen = box->screen())
                shown.screen = RectOf(screen->availableGeometry());
            QAbstractButton* b = box->button(MessageBoxButtonOf(answer));
            // The button for the answer is absent when the box was opened without it; shown.button
            // then keeps its initial value.
            if (b)
                shown.button = RectOf(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
            seen(shown);
            if (b)
                b->click();
            else
                box->reject();
            return;
        }
        if (++*polls >= PollLimit) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(PollMilliseconds);
}

void ChooseListItem(Control& control, int index)
{
    if (auto* c = qobject_cast<QComboBox*>(control.Data()->widget.data())) {
        // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is
        // emitted here to run those handlers.
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    Settle();
}

OpenedList OpenDropDownList(Control& list)
{
    OpenedList opened;
    auto* c = qobject_cast<QComboBox*>(list.Data()->widget.data());
    if (!c)
        return opened;
    // A click at the centre opens the popup; when the view is still hidden after Settle, nothing
    // is reported.
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    Settle();
    QAbstractItemView* view = c->view();
    if (!view->isVisible())
        return opened;
    QWidget* rows = view->viewport();
    // The area is given in the coordinates of the combo box's parent, the same ones
    // ClickOpenedList takes.
    const QPoint topLeft = c->parentWidget()->mapFromGlobal(rows->mapToGlobal(QPoint(0, 0)));
    opened.area = {topLeft.x(), topLeft.y(), topLeft.x() + rows->width(), topLeft.y() + rows->height()};
    opened.rowHeight = std::max(1, view->sizeHintForRow(0));
    // Whole rows only, with the row height kept at 1 or more: a 165-pixel viewport with rows of 20
    // gives 8.
    opened.rows = rows->height() / opened.rowHeight;
    opened.firstEntry = view->indexAt(QPoint(1, 1)).row();
    opened.scrolls = view->verticalScrollBar()->isVisible() && view->verticalScrollBar()->maximum() > 0;
    return opened;
}

bool IsListOpen(Control& list)
{
    auto* c = qobject_cast<QComboBox*>(list.Data()->widget.data());
    return c && c->view()->isVisible();
}

void ClickOpenedList(Control& list, int x, int y)
{
    auto* c = qobject_cast<QComboBox*>(list.Data()->widget.data());
    if (!c || !c->view()->isVisible())
        return;
    QWidget* rows = c->view()->viewport();
    // x and y are in the coordinates of the combo box's parent, as OpenDropDownList reports the
    // area; they are mapped through global coordinates into the viewport.
    const QPointF global = c->parentWidget()->mapToGlobal(QPointF(x, y));
    const QPointF at = rows->mapFromGlobal(global);
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &e);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    Settle();
}

void PressCloseBox(PlatformWindow& window)
{
    if (window.Data()->top)
        window.Data()->top->close();
    Settle();
}

void ChooseMenuCommand(PlatformWindow& window, int command)
{
    const char* names[] = {"Copy", "Print", "Help"};
    // Any command other than ID_COPY_FORM and ID_PRINT_FORM picks "Help"; menu bar actions are
    // matched by their exact text, and each match is triggered.
    const int index = command == ID_COPY_FORM ? 0 : command == ID_PRINT_FORM ? 1 : 2;
    if (QMenuBar* bar = window.Data()->menuBar)
        for (QAction* a : bar->actions())
            if (a->text() == QLatin1String(names[index]))
                a->trigger();
    Settle();
}

void ClickTrayIcon(PlatformWindow& window, MouseButtonKind button)
{
    QSystemTrayIcon* icon = window.Data()->trayIcon;
    if (!icon)
        return;
    switch (button) {
    // activated is emitted as a click on the icon would emit it; the handler in
    // platform/TrayIcon.cpp delivers the window's message on a zero timer, after this returns.
    case MouseButtonKind::Left: emit icon->activated(QSystemTrayIcon::Trigger); break;
    case MouseButtonKind::Right: emit icon->activated(QSystemTrayIcon::Context); break;
    case MouseButtonKind::Middle: emit icon->activated(QSystemTrayIcon::MiddleClick); break;
    }
    Settle();
}

void ClickClientArea(PlatformWindow& window, int x, int y, bool right)
{
    if (QWidget* w = TargetOf(window, nullptr))
        QTest::mouseClick(w, right ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    Settle();
}

void ScrollBarAction(Control& bar, int code, int position)
{
    auto* b = qobject_cast<QScrollBar*>(bar.Data()->widget.data());
    if (!b)
        return;
    switch (code) {
    case SB_LINEUP: b->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case SB_LINEDOWN: b->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case SB_PAGEUP: b->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case SB_PAGEDOWN: b->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case SB_TOP: b->triggerAction(QAbstractSlider::SliderToMinimum); break;
    case SB_BOTTOM: b->triggerAction(QAbstractSlider::SliderToMaximum); break;
    default: b->setSliderPosition(position); break;
    }
    Settle();
}

void PressMouse(PlatformWindow& window, int x, int y, MouseButtonKind button)
{
    heldButtons |= QtButtonOf(button);
    SendMouse(window, QEvent::MouseButtonPress, x, y, QtButtonOf(button));
}

void MoveMouse(PlatformWindow& window, int x, int y)
{
    SendMouse(window, QEvent::MouseMove, x, y, Qt::NoButton);
}

void ReleaseMouse(PlatformWindow& window, int x, int y, MouseButtonKind button)
{
    heldButtons &= ~QtButtonOf(button);
    SendMouse(window, QEvent::MouseButtonRelease, x, y, QtButtonOf(button));
}

void DoubleClickClientArea(PlatformWindow& window, int x, int y, MouseButtonKind button)
{
    // Qt's own order for a double click: press, release, the double-click event with the button
    // down again, and a final release.
    PressMouse(window, x, y, button);
    ReleaseMouse(window, x, y, button);
    heldButtons |= QtButtonOf(button);
    SendMouse(window, QEvent::MouseButtonDblClick, x, y, QtButtonOf(button));
    ReleaseMouse(window, x, y, button);
}

void TurnWheel(PlatformWindow& window, int x, int y, int delta)
{
    QWidget* w = TargetOf(window, nullptr);
    if (!w)
        return;
    const QPointF local(x, y);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), heldButtons, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
    Settle();
}

void WithoutSettling(const std::function<void()>& action)
{
    // A counter, so nested calls hold settling off until the outermost ends; events queued
    // meanwhile run at the next Settle.
    ++settleHeld;
    action();
    --settleHeld;
}

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// Watches the widget and each child it has at the start; only paints delivered while action runs
// count, so action must let events run, as the driver's Settle does. Without a widget action still
// runs and 0 comes back.
int CountPaints(Control& control, const std::function<void()>& action)
{
    QWidget* w = control.Data()->widget;
    if (!w) {
        action();
        return 0;
    }
    PaintCounter counter;
    QList<QWidget*> parts = w->findChildren<QWidget*>();
    parts.append(w);
    for (QWidget* part : parts)
        part->installEventFilter(&counter);
    action();
    for (QWidget* part : parts)
        part->removeEventFilter(&counter);
    return counter.paints;
}

Rect EditTextArea(const Control& edit)
{
    const Rect box = edit.Geometry();
    const auto* area = qobject_cast<QAbstractScrollArea*>(edit.Data()->widget.data());
    if (!area)
        return box;
    // The viewport's geometry is relative to the edit's widget; it is moved by the edit's left and
    // top, with right() + 1 making QRect's inclusive edge exclusive. A widget that is no scroll
    // area gives its whole box.
    const QRect view = area->viewport()->geometry();
    return Rect{view.left(), view.top(), view.right() + 1, view.bottom() + 1}.Offset(box.left, box.top);
}

Image GrabClientArea(PlatformWindow& window)
{
    Image shot;
    if (QWidget* client = window.Data()->canvasParent) {
        // Converted to RGB32 so the shot has one pixel format whatever grab returns; an empty
        // Image comes back without canvasParent.
        const QImage grabbed = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shot = Image(grabbed.width(), grabbed.height());
        shot.Data()->image = grabbed;
    }
    return shot;
}
