/*
 * Loads a text box from its form record, draws it, and changes its text or indicator state from
 * any thread. Draw takes its pixel box, font height and margin from a transform, or reuses those
 * of its last draw. DrawContent then fills, edges and writes the text, either straight to the
 * device or through an off-screen surface. SetText and SetIndicator change fields on the
 * user-interface thread and then redraw without erasing. KeepScreenState snapshots the last draw's
 * sizes so a later call can restore them.
 */
#include "forms/TextBox.h"

#include "forms/CaptionMarkup.h"
#include "forms/FontTable.h"
#include "forms/MemoDC.h"
#include "platform/SystemColours.h"
#include "platform/UiThread.h"

bool CxTextBox::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    // The reads must follow the record's field order, and the result depends on both the head and
    // FinishLoad succeeding.
    if (!LoadBoxHead(reader, FormObjectType::TextBox))
        return false;
    textColour = static_cast<COLORREF>(ReadRecordInt(reader));
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    borderStyle = reader.ReadWord();
    reserved = reader.ReadWord();
    alignment = reader.ReadWord();
    faceIndex = reader.ReadWord();
    weightIndex = reader.ReadWord();
    italic = reader.ReadWord();
    return FinishLoad(reader);
}

bool CxTextBox::Draw(DeviceContext* dc, const FormTransform* transform)
{
    // A hidden box counts as drawn, while one not loaded, or with no device, fails.
    if (!visible)
        return true;
    if (!loaded || dc == nullptr)
        return false;
    // Without a transform the box keeps the place and sizes of its last draw.
    if (transform != nullptr) {
        lastPixelBox = PixelBox(*transform);
        // Example: a box 20 form units high at scaleY 1.5 is 30 pixels, giving a font of 24 and a
        // margin of 3.
        fontHeight = static_cast<int>((y2 - y1) * 0.8 * transform->scaleY + 0.5);
        margin = static_cast<int>((y2 - y1) * 0.1 * transform->scaleY + 0.5);
    }
    const Rect box = lastPixelBox;
    // Style 1 ignores backgroundColour and takes the system button face.
    const COLORREF background =
        borderStyle == 1 ? GetSysColor(SysColour::ButtonFace) : FormFillColor(backgroundColour);
    if (memoryDC) {
        CMemoDC memory(*dc, &box, background);
        DrawContent(memory, box, background);
    } else {
        DrawContent(*dc, box, background);
    }
    return true;
}

void CxTextBox::DrawContent(DeviceContext& dc, const Rect& box, COLORREF background)
{
    if (borderStyle != 4) {
        const Brush oldBrush = dc.SelectBrush(SolidBrush(background));
        const Pen oldPen = dc.SelectPen(NullPen());
        dc.Rectangle(box.left, box.top, box.right, box.bottom);
        dc.SelectPen(oldPen);
        dc.SelectBrush(oldBrush);
    }
    DrawBorderStyle(dc, box, borderStyle);

    dc.SetTextColor(textColour);
    FontSpec font;
    CreateFormFont(font, fontHeight, faceIndex, weightIndex, italic);
    fontFaceName = font.face;
    const FontSpec oldFont = dc.SelectFont(font);

    // Measured the same way it is drawn, so alignment matches the drawn width.
    const int w = plainText ? dc.GetTextExtent(text).cx : GetPlainTextWidth(dc, text);
    int x;
    // Left and right alignment leave two margins from the edge. Centred text may start left of
    // box.left when it is wider than the box, and clipping to box trims it.
    if (alignment == 0)
        x = box.left + 2 * margin;
    else if (alignment == 1)
        x = (box.left + box.right - w) / 2;
    else
        x = box.right - 2 * margin - w;
    const int y = box.top + margin;

    // Transparent so the fill painted above shows behind the glyphs.
    dc.SetBkMode(BackgroundMode::Transparent);
    if (plainText)
        dc.ExtTextOut(x, y, ETO_CLIPPED, box, text);
    else
        DrawRichTextClipped(dc, x, y, box, text);
    dc.SelectFont(oldFont);
}

bool CxTextBox::SetText(const char* newText)
{
    // The text is changed on the user-interface thread, which may be
    // painting it at the same time.
    bool changed = false;
    RunOnUiThread([&] {
        // A null text counts as equal to an empty one.
        if (newText == nullptr ? text.empty() : text == newText)
            return;
        text = newText == nullptr ? "" : newText;
        changed = true;
    });
    // changed is read after RunOnUiThread returns, and the redraw happens outside the lambda.
    if (changed)
        Redraw(false);
    return changed;
}

void CxTextBox::SetIndicator(int state, const char* newText, COLORREF colour)
{
    bool changed = false;
    RunOnUiThread([&] {
        // A null text with unchanged state and colour counts as no change, yet any other change
        // with null empties the text. Example: colour (200, 100, 50) in state 1 gives text (100,
        // 50, 25). In state 0 the background is (66, 33, 16).
        if (state == indicatorState && colour == indicatorColour && (newText == nullptr || text == newText))
            return;
        indicatorColour = colour;
        indicatorState = state;
        text = newText == nullptr ? "" : newText;
        if (state != 0) {
            backgroundColour = colour;
            textColour = Rgb(RedOf(colour) >> 1, GreenOf(colour) >> 1, BlueOf(colour) >> 1);
        } else {
            backgroundColour = Rgb(RedOf(colour) / 3, GreenOf(colour) / 3, BlueOf(colour) / 3);
            textColour = 0;
        }
        changed = true;
    });
    if (changed)
        Redraw(false);
}

std::function<void()> CxTextBox::KeepScreenState()
{
    // Captured by value now, so the returned function restores these values whenever it runs.
    return [this, box = lastPixelBox, height = fontHeight, m = margin, face = fontFaceName] {
        lastPixelBox = box;
        fontHeight = height;
        margin = m;
        fontFaceName = face;
    };
}
