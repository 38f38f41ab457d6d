/*
 * Loads a text label from its form record and paints it as a filled, edged box holding the text.
 * Load reads the fields in a fixed record order after the common box head. Draw takes its pixel
 * box and font sizes from the transform and remembers that box for later draws without one.
 */
#include "forms/IndicatorBox.h"

#include "forms/CaptionMarkup.h"
#include "forms/FontTable.h"
#include "platform/SystemColours.h"

bool CxStatBox::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::StatBox))
        return false;
    textColour = static_cast<COLORREF>(ReadRecordInt(reader));
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    borderStyle = reader.ReadWord();
    alignment = reader.ReadWord();
    faceIndex = reader.ReadWord();
    weightIndex = reader.ReadWord();
    italic = reader.ReadWord();
    std::string recordText;
    ReadRecordString(recordText, reader);
    // A failed read leaves the text from the previous load in place, while FinishLoad still
    // decides the result.
    if (!reader.Failed())
        text = recordText;
    return FinishLoad(reader);
}

bool CxStatBox::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!visible)
        return true;
    // An invisible label counts as drawn even when it is not loaded or has no device context.
    if (!loaded || dc == nullptr)
        return false;
    // Without a transform (no form window draws so) the label uses the box
    // of its last draw and sizes taken from that box.
    Rect box = lastPixelBox;
    int fontHeight = static_cast<int>(box.Height() * 0.8 + 0.5);
    int margin = static_cast<int>(box.Height() * 0.1 + 0.5);
    if (transform != nullptr) {
        box = PixelBox(*transform);
        // Font height is 80% and margin 10% of the box height, both rounded. Example: a 50-unit
        // box at scaleY 2 gives a font height of 80 (80.5 truncated) and a margin of 10.
        fontHeight = static_cast<int>((y2 - y1) * 0.8 * transform->scaleY + 0.5);
        margin = static_cast<int>((y2 - y1) * 0.1 * transform->scaleY + 0.5);
        lastPixelBox = box;
    }
    const COLORREF background =
        borderStyle == 1 ? GetSysColor(SysColour::ButtonFace) : FormFillColor(backgroundColour);
    if (borderStyle < 4) {
        const Brush oldBrush = dc->SelectBrush(SolidBrush(background));
        // The null pen fills the box without an outline, leaving the edge to DrawBorderStyle. The
        // old pen and brush are selected again afterwards.
        const Pen oldPen = dc->SelectPen(NullPen());
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
        dc->SelectPen(oldPen);
        dc->SelectBrush(oldBrush);
    }
    DrawBorderStyle(*dc, box, borderStyle);

    dc->SetTextColor(textColour);
    FontSpec font;
    CreateFormFont(font, fontHeight, faceIndex, weightIndex, italic);
    const FontSpec oldFont = dc->SelectFont(font);
    const int w = GetPlainTextWidth(*dc, text);
    int x;
    if (alignment == 0)
        x = box.left + margin;
    else if (alignment == 1)
        x = (box.left + box.right - w) / 2;
    else
        x = box.right - w - margin;
    dc->SetBkMode(BackgroundMode::Transparent);
    DrawRichTextClipped(*dc, x, box.top + margin, box, text);
    dc->SelectFont(oldFont);
    return true;
}
