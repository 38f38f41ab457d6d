/*
 * Wraps a platform button control, which may be a push button, check box or radio button, loaded
 * from a form record. Load reads the colours, font, kind and caption. CreateControl makes the
 * child control, and Draw does nothing until it exists. On screen, Draw syncs the control's state,
 * font and geometry; when printing, it paints the button itself. Owner-drawn push buttons paint
 * back through PaintOwnerDrawn and PaintFace. The check state lives in checkState and is pushed to
 * the control on every draw.
 */
#include "forms/Button.h"

#include "forms/ChildControl.h"
#include "forms/FontTable.h"
#include "platform/ControlOptions.h"
#include "platform/SystemColours.h"

// self is the only owner of a pointer to this button; paint callbacks hold only weak references to
// it.
CxButton::CxButton() : self(std::make_shared<CxButton*>(this)) {}

// The pointer is nulled rather than left to die, so a callback that has already locked it sees
// null and skips painting.
CxButton::~CxButton()
{
    *self = nullptr;
}

bool CxButton::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::Button))
        return false;
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    textColour = static_cast<COLORREF>(ReadRecordInt(reader));
    kind = reader.ReadWord();
    edgeStyle = reader.ReadWord();
    faceIndex = reader.ReadWord();
    weightIndex = reader.ReadWord();
    alignment = reader.ReadWord();
    // Bit 0 sets italic. Bit 1 replaces the background colour with the system button face below.
    const int flags = reader.ReadWord();
    italic = flags & 1;
    parentColours = (flags >> 1) & 1;
    std::string text;
    ReadRecordString(text, reader);
    // On a failed read, the caption and background keep their old values, and the result is left
    // to FinishLoad.
    if (reader.Failed())
        return FinishLoad(reader);
    caption = text;
    if (parentColours)
        backgroundColour = GetSysColor(SysColour::ButtonFace);
    return FinishLoad(reader);
}

bool CxButton::CreateControl()
{
    if (!loaded)
        return false;
    ControlKind controlKind = ControlKind::OwnerDrawButton;
    if (kind == kCheckBox)
        controlKind = ControlKind::CheckBox;
    else if (kind == kRadioGroupStart)
        controlKind = ControlKind::RadioButtonGroupStart;
    else if (kind == kRadioButton)
        controlKind = ControlKind::RadioButton;
    if (!control.Create(ChildControlParent(*this), controlKind, 1024 + index, caption))
        return false;
    std::weak_ptr<CxButton*> painterSelf = self;
    control.Run([&](Control& c) {
        c.SetGeometry({1, 1, 2, 2});
        if (controlKind == ControlKind::OwnerDrawButton) {
            // The callback captures the weak reference rather than this, so it paints only while
            // the button lives.
            c.SetOwnerDraw([painterSelf](DeviceContext& dc, const Rect& rect, bool pressed) {
                if (auto s = painterSelf.lock(); s && *s)
                    (*s)->PaintOwnerDrawn(dc, rect, pressed);
            });
        }
        if (controlKind == ControlKind::CheckBox)
            SetCheckBoxTriState(c, threeState != 0);
        c.SetCheck(checkState);
    });
    ShowColoursOnControl();
    return true;
}

COLORREF CxButton::CtlColor(DeviceContext& dc) const
{
    if (enabled) {
        dc.SetTextColor(textColour);
        dc.SetBkColor(backgroundColour);
        return backgroundColour;
    }
    const COLORREF face = GetSysColor(SysColour::ButtonFace);
    dc.SetTextColor(kDisabledTextColour);
    // A disabled button keeps its own background only with the parent-colours flag; otherwise it
    // takes the system button face.
    dc.SetBkColor(parentColours ? backgroundColour : face);
    return parentColours ? backgroundColour : face;
}

void CxButton::ShowColoursOnControl()
{
    const COLORREF text = enabled ? textColour : kDisabledTextColour;
    const COLORREF face = enabled || parentColours ? backgroundColour : GetSysColor(SysColour::ButtonFace);
    control.Run([&](Control& c) { c.SetColours(text, face); });
}

void CxButton::UpdateState()
{
    const bool shown = visible != 0;
    // A hidden button is disabled as well as hidden, and its geometry is collapsed to zero.
    const bool active = shown && enabled != 0;
    control.Run([&](Control& c) {
        c.SetEnabled(active);
        if (!shown) {
            c.SetGeometry({0, 0, 0, 0});
            c.SetVisible(false);
        } else {
            c.SetVisible(true);
        }
    });
    ShowColoursOnControl();
}

bool CxButton::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!loaded || dc == nullptr || !control.Exists())
        return false;
    // State is synced on every draw, even for a hidden button, so that hiding reaches the control.
    UpdateState();
    if (!visible)
        return true;
    if (transform == nullptr)
        return false;
    const Rect box = PixelBox(*transform);
    // The font is 70 percent of the box height in pixels, or 80 percent for edge style 3. A
    // 30-unit box at scaleY 1 gives 21.5, truncated to 21. The font is rebuilt only when that
    // height changes.
    const double k = edgeStyle == 3 ? 0.8 : 0.7;
    const int height = static_cast<int>(transform->scaleY * ((y2 - y1) * k) + 0.5);
    if (height != mainFontHeight) {
        CreateFormFont(mainFont, height, faceIndex, weightIndex, italic);
        mainFontHeight = height;
    }
    // When printing, the button is drawn here with the same face colour. The null pen lets
    // Rectangle fill the box without an outline.
    if (transform->printing) {
        const FontSpec oldFont = dc->SelectFont(mainFont);
        const COLORREF face = CtlColor(*dc);
        const Brush oldBrush = dc->SelectBrush(SolidBrush(face));
        const Pen oldPen = dc->SelectPen(NullPen());
        if (kind == kCheckBox) {
            PaintCheckBox(*dc, *transform, box);
        } else if (kind == kRadioGroupStart || kind == kRadioButton) {
            PaintRadioButton(*dc, *transform, box);
        } else {
            dc->Rectangle(box.left, box.top, box.right, box.bottom);
            PaintFace(*dc, box, false);
        }
        dc->SelectPen(oldPen);
        dc->SelectBrush(oldBrush);
        dc->SelectFont(oldFont);
    } else {
        // On screen the control paints itself, so it is given the caption, font and box on each
        // draw.
        control.Run([&](Control& c) {
            c.SetText(caption);
            c.SetFont(mainFont);
            c.SetGeometry(box);
            c.Repaint();
        });
    }
    control.Run([&](Control& c) { c.SetCheck(checkState); });
    return true;
}

void CxButton::SetCheckState(int state)
{
    if (state == checkState)
        return;
    checkState = state;
    Redraw(false);
}

void CxButton::CollectCheckState()
{
    // Copies the control's check into checkState so that the next draw, which pushes checkState
    // back, keeps it.
    control.Run([&](Control& c) { checkState = c.GetCheck(); });
}

void CxButton::PaintOwnerDrawn(DeviceContext& dc, const Rect& rect, bool pressed)
{
    const COLORREF face = CtlColor(dc);
    dc.FillSolidRect(rect, face);
    const FontSpec oldFont = dc.SelectFont(mainFont);
    PaintFace(dc, rect, pressed);
    dc.SelectFont(oldFont);
}

void CxButton::PaintFace(DeviceContext& dc, const Rect& rect, bool pressed)
{
    if (!visible)
        return;
    static constexpr EdgeKind edges[] = {EdgeKind::Bump, EdgeKind::Etched, EdgeKind::Raised, EdgeKind::Sunken};
    // A pressed button always shows a sunken edge; edge styles outside 0..3 draw none.
    if (pressed)
        dc.DrawEdge(rect, EdgeKind::Sunken, BF_RECT);
    else if (edgeStyle >= 0 && edgeStyle < 4)
        dc.DrawEdge(rect, edges[edgeStyle], BF_RECT);

    // An eighth of the height is the margin from the top and from the left or right edge.
    const int d = (rect.bottom - rect.top) / 8;
    int x;
    unsigned align;
    if (alignment == 0) {
        x = rect.left + d;
        align = TA_LEFT;
    } else if (alignment == 2) {
        x = rect.right - d;
        align = TA_RIGHT;
    } else {  // 1, and any value the form should not hold
        x = (rect.left + rect.right) / 2;
        align = TA_CENTER;
    }
    int y = rect.top + d;
    // Pressed text moves two pixels right and down, following the sunken edge.
    if (pressed) {
        x += 2;
        y += 2;
    }
    const unsigned oldAlign = dc.SetTextAlign(align);
    const Rect clip = rect.Deflated(3);
    const std::size_t tilde = caption.find('~');
    const std::size_t caret = caption.find('^');
    // A '~' or '^' after the first character splits the caption into a main part and a smaller
    // subscript or superscript tail. '~' wins when both appear. At position 0 neither counts, so
    // the caption prints whole.
    if (tilde != std::string::npos && tilde > 0)
        DrawIndexedCaption(dc, clip, false, tilde, y);
    else if (caret != std::string::npos && caret > 0)
        DrawIndexedCaption(dc, clip, true, caret, y);
    else
        dc.ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, clip, caption);
    dc.SetTextAlign(oldAlign);
}

void CxButton::DrawIndexedCaption(DeviceContext& dc, const Rect& clip, bool superscript, std::size_t split, int y)
{
    const int height = static_cast<int>(mainFontHeight * 0.75);
    if (height != smallFontHeight) {
        CreateFormFont(smallFont, height, faceIndex, weightIndex, italic);
        smallFontHeight = height;
    }
    const std::string head = caption.substr(0, split);
    const std::string tail = caption.substr(split + 1);
    const Size headSize = dc.GetTextExtent(head);
    const Size tailSize = dc.GetTextExtent(tail);
    const int d = (clip.bottom - clip.top) / 32;
    // x0 centres head and tail together in the clip. A width of 100 with a 40-pixel head and a
    // 20-pixel tail gives x0 = left + 60, so the pair spans left + 20 to left + 80.
    const int x0 = clip.left + (clip.right - clip.left - tailSize.cx + headSize.cx) / 2;

    const unsigned oldAlign = dc.SetTextAlign(TA_RIGHT);
    Rect headClip = clip;
    headClip.right = x0;
    dc.ExtTextOut(x0 - d, y, ETO_OPAQUE | ETO_CLIPPED, headClip, head);

    // A superscript rises four thirty-seconds of the clip height; a subscript drops half the
    // tail's measured height.
    const int tailY = superscript ? y - 4 * d : y + tailSize.cy / 2;
    const FontSpec oldFont = dc.SelectFont(smallFont);
    dc.SetTextAlign(TA_LEFT);
    Rect tailClip = clip;
    tailClip.left = x0;
    dc.ExtTextOut(x0 + d, tailY, ETO_OPAQUE | ETO_CLIPPED, tailClip, tail);
    dc.SelectFont(oldFont);
    dc.SetTextAlign(oldAlign);
}

void CxButton::PaintCheckBox(DeviceContext& dc, const FormTransform& transform, const Rect& box)
{
    PaintMark(dc, transform, box, false);
}

void CxButton::PaintRadioButton(DeviceContext& dc, const FormTransform& transform, const Rect& box)
{
    PaintMark(dc, transform, box, true);
}

void CxButton::PaintMark(DeviceContext& dc, const FormTransform& transform, const Rect& box, bool round)
{
    if (!visible)
        return;
    // The check is read from the control, with checkState passed along as the alternative value.
    const bool checked = control.Query<int>([](Control& c) { return c.GetCheck(); }, checkState) != 0;
    // Mark and label stand where the platform's own button puts them on
    // screen, scaled with the font on a printer, and the label lies on the
    // form's background as it does on screen: a copy of the window shows
    // what the window shows.
    const double scale = transform.fontScale > 0 ? transform.fontScale : 1.0;
    // The layout is computed in screen pixels by dividing by the font scale, then mapped back. At
    // scale 4, a 400-pixel box is laid out as 100 pixels, and each rectangle is multiplied by 4
    // from the box's corner.
    const auto unscaled = [&](int pixels) { return static_cast<int>(pixels / scale + 0.5); };
    FontSpec screenFont = mainFont;
    screenFont.height = unscaled(mainFont.height);
    const CheckMarkLayout layout = CheckMarkLayoutOf(round, unscaled(box.Width()), unscaled(box.Height()), screenFont);
    const auto place = [&](const Rect& r) {
        return Rect{box.left + static_cast<int>(r.left * scale), box.top + static_cast<int>(r.top * scale),
                    box.left + static_cast<int>(r.right * scale), box.top + static_cast<int>(r.bottom * scale)};
    };
    const Rect mark = place(layout.mark);
    // The checked fill is the mark shrunk by four screen pixels on each side.
    const int inset = static_cast<int>(4 * transform.fontScale);
    const Pen oldPen = dc.SelectPen(BlackPen());
    const Brush oldBrush = dc.SelectBrush(WhiteBrush());
    auto shape = [&](const Rect& r) {
        if (round)
            dc.Ellipse(r.left, r.top, r.right, r.bottom);
        else
            dc.Rectangle(r.left, r.top, r.right, r.bottom);
    };
    shape(mark);
    if (checked) {
        dc.SelectBrush(BlackBrush());
        shape(mark.Deflated(inset));
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    const Rect label = place(layout.label);
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
    dc.ExtTextOut(label.left, box.top + static_cast<int>(layout.labelTop * scale), ETO_CLIPPED, label, caption);
    dc.SetBkMode(oldMode);
}
