/*
 * Holds a text box's options, colours and text, and drives a child edit control built from them.
 * Load reads the record. CreateControl turns the options into style bits with DeriveEditStyle and
 * applies them to a one-line or multi-line control. Draw sizes the font and either places the
 * control inside the drawn border or, when printing, paints frame, background and text itself. The
 * text field is a copy that GetText refreshes from the control, and the background depends on
 * highlighted and editEnabled together.
 */
#include "forms/EditBox.h"

#include <algorithm>

#include "forms/CaptionMarkup.h"
#include "forms/ChildControl.h"
#include "forms/FontTable.h"
#include "platform/ControlOptions.h"
#include "platform/SystemColours.h"

namespace {

// The text from its 0-based line on; a carriage return ends a line, as
// DrawMultiLineText reads the text.
std::string TextFromLine(const std::string& text, int line)
{
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        const size_t end = text.find('\r', start);
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
    return text.substr(start);
}

} // namespace

bool CxEditBox::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::EditBox))
        return false;
    // The fixed words come first, in record order, and must match the record layout word for word.
    textColour = static_cast<COLORREF>(ReadRecordInt(reader));
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    borderStyle = reader.ReadWord();
    reserved = reader.ReadWord();
    alignment = reader.ReadWord();
    faceIndex = reader.ReadWord();
    weightIndex = reader.ReadWord();
    italic = reader.ReadWord();
    // Options a record may lack keep their defaults.
    for (int* option : {&maxLength, &lines, &autoHScroll, &autoVScroll, &showScrollBars, &upperCase, &keepSelection})
        if (reader.HasMore())
            *option = reader.ReadWord();
    // A border style of 1 or a background of 0xC0C0C0 gets the system's button-face colour.
    if (borderStyle == 1 || backgroundColour == 0xC0C0C0)
        backgroundColour = GetSysColor(SysColour::ButtonFace);
    currentBackground = backgroundColour;
    GetFontSpec(faceIndex, weightIndex, pitchAndFamily, weight, fontFaceName);
    return FinishLoad(reader);
}

unsigned CxEditBox::DeriveEditStyle() const
{
    // Alignment values other than 0 to 2 add no bit, which reads as left since ES_LEFT is 0.
    unsigned style = 0;
    if (alignment == 0)
        style |= ES_LEFT;
    else if (alignment == 1)
        style |= ES_CENTER;
    else if (alignment == 2)
        style |= ES_RIGHT;
    // More than one line makes the control multi-line and lets Enter insert a line end.
    if (lines > 1)
        style |= ES_MULTILINE | ES_WANTRETURN;
    if (autoHScroll)
        style |= ES_AUTOHSCROLL;
    if (autoVScroll)
        style |= ES_AUTOVSCROLL;
    if (upperCase)
        style |= ES_UPPERCASE;
    if (keepSelection)
        style |= ES_NOHIDESEL;
    return style;
}

bool CxEditBox::CreateControl()
{
    if (!loaded)
        return false;
    // Recomputed here so option changes made after Load are honoured; editStyle keeps the result
    // for later use.
    editStyle = DeriveEditStyle();
    const bool multiLine = (editStyle & ES_MULTILINE) != 0;
    if (!control.Create(ChildControlParent(*this), multiLine ? ControlKind::MultiLineEdit : ControlKind::Edit, 1024 + index, text))
        return false;
    control.Run([&](Control& c) {
        c.SetGeometry({1, 1, 2, 2});
        // Only the alignment bits are passed on: 0, ES_CENTER or ES_RIGHT.
        SetEditAlignment(c, static_cast<int>(editStyle & (ES_CENTER | ES_RIGHT)));
        if (multiLine) {
            // Without horizontal auto-scroll long lines wrap.
            c.SetNoWrap((editStyle & ES_AUTOHSCROLL) != 0);
            // A scroll bar appears only when the record asks for scroll bars and the matching
            // auto-scroll option is set.
            const bool h = showScrollBars && autoHScroll;
            const bool v = showScrollBars && autoVScroll;
            SetEditScrollBars(c, h, v);
        }
        // Zero or less leaves the control's own limit in place.
        if (maxLength > 0)
            SetEditMaxLength(c, maxLength);
        SetEditUpperCase(c, (editStyle & ES_UPPERCASE) != 0);
        SetEditKeepSelection(c, (editStyle & ES_NOHIDESEL) != 0);
        c.SetEnabled(editEnabled != 0);
    });
    // Colours go on after creation, from currentBackground as Load set it.
    ShowColoursOnControl();
    return true;
}

COLORREF CxEditBox::CtlColor(DeviceContext& dc) const
{
    dc.SetTextColor(textColour);
    dc.SetBkColor(currentBackground);
    // Highlighting overrides the enabled state in the returned brush; text and background colours
    // still come from the fields.
    if (highlighted)
        return kEditHighlightBrush;
    return editEnabled ? backgroundColour : GetSysColor(SysColour::ButtonFace);
}

void CxEditBox::ShowColoursOnControl()
{
    control.Run([&](Control& c) { c.SetColours(textColour, currentBackground); });
}

bool CxEditBox::Draw(DeviceContext* dc, const FormTransform* transform)
{
    // Unlike the drop-down list, drawing needs an existing control, also when printing.
    if (!loaded || transform == nullptr || dc == nullptr || !control.Exists())
        return false;
    SyncControlVisibility(control, visible != 0, editEnabled != 0);
    if (!visible)
        return true;
    const Rect box = PixelBox(*transform);
    lastPixelBox = box;
    // A damaged record may give no lines at all; size the font for one.
    const int height = static_cast<int>((y2 - y1) * 0.85 * transform->scaleY / std::max(lines, 1) + 0.5);
    if (height != fontHeight) {
        CreateFormFont(font, height, faceIndex, weightIndex, italic);
        fontHeight = height;
    }
    // The border is drawn by the object in both modes; the control or the painted text goes two
    // pixels inside it.
    DrawBorderStyle(*dc, box, borderStyle);
    const Rect inner = box.Deflated(2);
    if (transform->printing) {
        // Refreshes text from the control so the picture matches what has been typed.
        GetText();
        // Font, brush and pen are saved here and put back in reverse order, leaving the context as
        // it came.
        const FontSpec oldFont = dc->SelectFont(font);
        const Brush oldBrush = dc->SelectBrush(SolidBrush(currentBackground));
        const Pen oldPen = dc->SelectPen(NullPen());
        dc->SetTextColor(textColour);
        dc->SetBkColor(currentBackground);
        dc->SetBkMode(BackgroundMode::Transparent);
        // The null pen makes this a plain fill of the inner box in the background colour.
        dc->Rectangle(inner.left, inner.top, inner.right, inner.bottom);
        // A real printer starts at the first line; any other target, such as a copy of the window,
        // follows the control's scroll position.
        if (dc->IsPrinting())
            DrawMultiLineText(*dc, inner, text, alignment, lines);
        else
            DrawTextAsScrolled(*dc, inner);
        dc->SelectPen(oldPen);
        dc->SelectBrush(oldBrush);
        dc->SelectFont(oldFont);
        return true;
    }
    control.Run([&](Control& c) {
        c.SetFont(font);
        c.SetGeometry(inner);
    });
    return true;
}

void CxEditBox::DrawTextAsScrolled(DeviceContext& dc, const Rect& inner)
{
    // Without a control a default-constructed position is used.
    const EditScrollPosition shown = control.Query<EditScrollPosition>(
        [](Control& c) { return EditScrolledTo(c); }, EditScrollPosition{});
    // Text scrolled sideways slides left under the box, which cuts it off as
    // the view does; unscrolled it is drawn as a printout draws it.
    const bool sideways = shown.left != 0;
    if (sideways)
        dc.PushClip(inner);
    // Shifting the box left by shown.left pixels and starting at shown.topLine reproduces the
    // view: for left 30 the text starts 30 pixels before inner.left.
    DrawMultiLineText(dc, inner.Offset(-shown.left, 0), TextFromLine(text, shown.topLine), alignment, lines);
    if (sideways)
        dc.PopClip();
}

std::string CxEditBox::GetText()
{
    // Starts from the stored text, so with no control the last known value comes back.
    std::string result = text;
    control.Run([&](Control& c) {
        text = c.Text();
        result = text;
    });
    return result;
}

void CxEditBox::SetText(const std::string& value)
{
    // The text is stored whether or not a control exists; with one it is also shown.
    if (!control.Run([&](Control& c) {
            text = value;
            c.SetText(value);
        }))
        text = value;
}

void CxEditBox::AppendText(const std::string& newText)
{
    // With no control nothing happens, and text is not updated here either; GetText reads the
    // control's text later.
    control.Run([&](Control& c) { c.ReplaceSelection(newText); });
}

void CxEditBox::AppendAtEnd(const std::string& newText)
{
    // The stored text is not read back here: that would copy the whole pane
    // for every line; GetText reads it when it is needed.
    if (!control.Run([&](Control& c) { c.AppendText(newText); }))
        text += newText;
}

int CxEditBox::GetCaretCharIndex()
{
    return control.Query<int>(
        [](Control& c) {
            const int position = EditCaretPosition(c);
            const int line = EditLineFromChar(c, position);
            return (line << 16) | (position & 0xFFFF);
        },
        0);
}

void CxEditBox::SetHighlight(int flag)
{
    // Highlighting uses a fixed background; clearing it returns to the enabled or disabled colour.
    highlighted = flag;
    if (flag)
        currentBackground = kEditHighlightBackground;
    else
        currentBackground = editEnabled ? backgroundColour : GetSysColor(SysColour::ButtonFace);
    ShowColoursOnControl();
    // The repaint follows the colour change so the box shows the new background.
    Redraw(false);
}

void CxEditBox::SetEnabled(int flag)
{
    // A highlight keeps precedence over the enabled state in the shown background.
    editEnabled = flag;
    if (highlighted)
        currentBackground = kEditHighlightBrush;
    else
        currentBackground = flag ? backgroundColour : GetSysColor(SysColour::ButtonFace);
    ShowColoursOnControl();
    control.Run([&](Control& c) { c.SetEnabled(flag != 0); });
}

int CxEditBox::GetLineCount()
{
    // One line is reported when there is no control.
    return control.Query<int>([](Control& c) { return c.LineCount(); }, 1);
}

void CxEditBox::LineScroll(int count)
{
    control.Run([&](Control& c) { ScrollEditLines(c, count); });
}

int CxEditBox::LineIndex(int line)
{
    return control.Query<int>(
        [&](Control& c) { return c.LineIndex(line < 0 ? EditLineFromChar(c, -1) : line); }, line <= 0 ? 0 : -1);
}

int CxEditBox::LineFromChar(int charIndex)
{
    return control.Query<int>([&](Control& c) { return EditLineFromChar(c, charIndex); }, 0);
}

void CxEditBox::SetSelection(int start, int end)
{
    control.Run([&](Control& c) { c.SetSelection(start, end); });
}

void CxEditBox::GetSelection(int& start, int& end)
{
    // Zeroed first, so a missing control reports an empty selection at 0.
    start = end = 0;
    control.Run([&](Control& c) { c.GetSelection(start, end); });
}

void CxEditBox::ScrollCaret()
{
    control.Run([](Control& c) { ScrollEditCaret(c); });
}

void CxEditBox::Undo()
{
    control.Run([](Control& c) { c.Undo(); });
}

void CxEditBox::SetFocus()
{
    control.Run([](Control& c) { c.SetFocus(); });
}
