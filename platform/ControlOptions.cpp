/*
 * Applies edit, check box, drop-down and scroll bar options of a Control to the Qt widget behind
 * it, reached through Control::Data()->widget. Most functions first cast that widget to the type
 * they need and do nothing, or return 0 or an empty result, when the control holds another kind,
 * so callers may pass any control. Positions passed to or returned from multi-line edits go
 * through the CR LF conversions, so each line break counts as two characters. The scroll bar
 * setters block the bar's signals while they change it, so a position set from code emits no value
 * change.
 */
#include "platform/ControlOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QValidator>
#include <algorithm>
#include <cmath>

#include "platform/CrLfPositions.h"
#include "platform/QtInternal.h"
#include "platform/QtWindow.h"

namespace {

// qobject_cast gives null when the widget is not a QLineEdit, which is how every edit function
// below tells one-line edits from others.
QLineEdit* LineEditOf(const Control& c) { return qobject_cast<QLineEdit*>(c.Data()->widget.data()); }
QPlainTextEdit* TextEditOf(const Control& c) { return qobject_cast<QPlainTextEdit*>(c.Data()->widget.data()); }

// Accepts everything and turns it into capitals as it is typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the input in place and never rejects it, so typing and pasting always go through,
    // only in capitals.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void SetEditAlignment(Control& edit, int alignment)
{
    // Maps 0, 1 and 2 to left, centred and right; any other value returns before either widget is
    // touched.
    Qt::Alignment a;
    switch (alignment) {
    case 0: a = Qt::AlignLeft; break;
    case 1: a = Qt::AlignHCenter; break;
    case 2: a = Qt::AlignRight; break;
    default: return;
    }
    if (QLineEdit* e = LineEditOf(edit)) {
        // AlignVCenter is added so that changing the horizontal alignment keeps the text
        // vertically centred in the box.
        e->setAlignment(a | Qt::AlignVCenter);
    } else if (QPlainTextEdit* m = TextEditOf(edit)) {
        // A multi-line edit takes its alignment from the document's default text option, which
        // applies to every paragraph.
        QTextOption option = m->document()->defaultTextOption();
        option.setAlignment(a);
        m->document()->setDefaultTextOption(option);
    }
}

void SetEditMaxLength(Control& edit, int maxLength)
{
    // 32767 is QLineEdit's own default limit, so 0 or a negative value restores the unlimited
    // behaviour; multi-line edits are left alone.
    if (QLineEdit* e = LineEditOf(edit))
        e->setMaxLength(maxLength > 0 ? maxLength : 32767);
}

void SetEditUpperCase(Control& edit, bool upperCase)
{
    QLineEdit* e = LineEditOf(edit);
    if (!e)
        return;
    // The old validator is deleted only after the new one is set, so the edit never holds a
    // pointer to a deleted validator.
    const QValidator* old = e->validator();
    e->setValidator(upperCase ? new UpperCaseValidator(e) : nullptr);
    delete old;
}

void SetEditScrollBars(Control& edit, bool horizontal, bool vertical)
{
    if (QPlainTextEdit* m = TextEditOf(edit)) {
        m->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

void SetEditKeepSelection(Control& edit, bool keep)
{
    QWidget* w = edit.Data()->widget;
    if (!w)
        return;
    // Without the option the selection of an unfocused edit takes the
    // usual inactive colours.
    QPalette pal = w->palette();
    // Keeping copies the widget's Active highlight colours into its Inactive group; not keeping
    // restores the Inactive colours of the application palette.
    const QPalette& source = keep ? pal : QApplication::palette();
    const QPalette::ColorGroup group = keep ? QPalette::Active : QPalette::Inactive;
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, source.color(group, role));
    w->setPalette(pal);
}

void ScrollEditLines(Control& edit, int lines)
{
    if (QPlainTextEdit* m = TextEditOf(edit)) {
        QScrollBar* bar = m->verticalScrollBar();
        // QPlainTextEdit keeps its vertical scroll bar in lines, so adding lines to its value
        // scrolls by that many lines.
        bar->setValue(bar->value() + lines);
    }
}

int EditFirstVisibleLine(const Control& edit)
{
    // Returns the vertical scroll bar's value, which is counted in lines.
    if (QPlainTextEdit* m = TextEditOf(edit))
        return m->verticalScrollBar()->value();
    return 0;
}

EditScrollPosition EditScrolledTo(const Control& edit)
{
    QPlainTextEdit* m = TextEditOf(edit);
    if (!m)
        return {};
    // The scroll bar counts wrapped lines; the block under the view's top
    // left corner is the text line.
    return {m->cursorForPosition(QPoint(0, 0)).blockNumber(), m->horizontalScrollBar()->value()};
}

int EditLineFromChar(const Control& edit, int position)
{
    QPlainTextEdit* m = TextEditOf(edit);
    if (!m)
        return 0;
    int pos;
    // A negative position takes the selection start, which is already an editor position and needs
    // no CR LF conversion.
    if (position < 0) {
        pos = m->textCursor().selectionStart();
    } else {
        pos = EditorPosition(m, position);
    }
    const int length = EditorLength(m);
    const QTextBlock b = m->document()->findBlock(std::clamp(pos, 0, length));
    // findBlock at the very end of the text can give an invalid block, so positions at or past the
    // end report the last line.
    return b.isValid() ? b.blockNumber() : m->document()->blockCount() - 1;
}

int EditCaretPosition(const Control& edit)
{
    // A one-line edit holds no line breaks, so its cursor position needs no conversion.
    if (QLineEdit* e = LineEditOf(edit))
        return e->cursorPosition();
    if (QPlainTextEdit* m = TextEditOf(edit))
        return CrLfPosition(m, m->textCursor().position());
    return 0;
}

void ScrollEditCaret(Control& edit)
{
    if (QPlainTextEdit* m = TextEditOf(edit))
        m->ensureCursorVisible();
}

void SetCheckBoxTriState(Control& checkBox, bool triState)
{
    if (auto* b = qobject_cast<QCheckBox*>(checkBox.Data()->widget.data()))
        b->setTristate(triState);
}

CheckMarkLayout CheckMarkLayoutOf(bool round, int width, int height, const FontSpec& font)
{
    // A QApplication must exist before QApplication::style() can be used.
    EnsureQtApplication();
    QStyleOptionButton option;
    option.rect = QRect(0, 0, width, height);
    QStyle* style = QApplication::style();
    const QRect mark = style->subElementRect(round ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                             &option);
    const QRect label = style->subElementRect(round ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                              &option);
    const auto toRect = [](const QRect& r) {
        // Converts the width and height into exclusive right and bottom edges.
        return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    // The style centres the text line with the font's fractional metrics and
    // the raster engine puts the glyphs on the nearest pixel row.
    const QFont f = ResolveFont(font);
    const QFontMetricsF exact(f);
    // Places the baseline where the style centres the exact ascent plus descent within the label
    // box.
    const double baseline = label.top() + (label.height() - (exact.ascent() + exact.descent())) / 2 + exact.ascent();
    // Rounds the baseline to the nearest pixel row, then subtracts the integer ascent, so that
    // labelTop plus the ascent lands on that row.
    const int labelTop = static_cast<int>(std::floor(baseline + 0.5)) - QFontMetrics(f).ascent();
    return {toRect(mark), toRect(label), labelTop};
}

void SetListDropHeight(Control& list, int pixels)
{
    if (auto* c = qobject_cast<QComboBox*>(list.Data()->widget.data())) {
        // Estimates a row as the font height plus 4 pixels. Example: a height of 16 gives 20-pixel
        // rows, so 200 pixels shows 10 items.
        const int row = std::max(1, c->fontMetrics().height() + 4);
        // Always shows at least one row and never more than kMostListRows.
        c->setMaxVisibleItems(std::clamp(pixels / row, 1, kMostListRows));
    }
}

int ListVisibleItems(const Control& list)
{
    auto* c = qobject_cast<QComboBox*>(list.Data()->widget.data());
    return c ? c->maxVisibleItems() : 0;
}

namespace {

QScrollBar* ScrollBarOf(const Control& c) { return qobject_cast<QScrollBar*>(c.Data()->widget.data()); }

} // namespace

void SetScrollInfo(Control& bar, int minimum, int maximum, int page, int position)
{
    QScrollBar* b = ScrollBarOf(bar);
    if (!b)
        return;
    const QSignalBlocker block(b);
    // Example: minimum 0, maximum 99 and page 10 give a last position of 90. Page 0 keeps 99. A
    // page larger than the range falls back to the minimum.
    const int last = std::max(minimum, page > 0 ? maximum - page + 1 : maximum);
    b->setRange(minimum, last);
    // Qt needs a page step of at least 1, even when the page is 0.
    b->setPageStep(std::max(page, 1));
    b->setValue(std::clamp(position, minimum, last));
}

int SetScrollPos(Control& bar, int position)
{
    QScrollBar* b = ScrollBarOf(bar);
    if (!b)
        return 0;
    const QSignalBlocker block(b);
    b->setValue(std::clamp(position, b->minimum(), b->maximum()));
    // Moves the slider together with the value, so the drawn thumb matches the value returned.
    b->setSliderPosition(b->value());
    return b->value();
}

int GetScrollPos(const Control& bar)
{
    QScrollBar* b = ScrollBarOf(bar);
    return b ? b->value() : 0;
}
