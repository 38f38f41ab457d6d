/*
 * Implements the CxDrawBox draw box. Load reads its colour, border style and fill flag from a form
 * record. Draw maps the box to pixels and derives an inner box from it, which both drawing and
 * mouse hit tests use. Content (a stretched bitmap, an indicator of value, and the draw hooks) is
 * drawn either through CMemoDC or clipped directly onto the context. The value setters redraw only
 * when the value moves away from the one last drawn. Mouse events reach the hooks only inside the
 * inner box, or, for releases, moves and double clicks, while the host holds the capture.
 */
#include "forms/DrawBox.h"

#include <algorithm>
#include <cmath>

#include "forms/CxDialog.h"
#include "forms/MemoDC.h"
#include "platform/SystemColours.h"

bool CxDrawBox::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::DrawBox, true))
        return false;
    // The reads follow the record's layout, so their order matters.
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    borderStyle = reader.ReadWord();
    fillFlag = reader.ReadWord();
    // Cleared until the first Draw recomputes it.
    innerBox = {};
    return FinishLoad(reader);
}

bool CxDrawBox::Draw(DeviceContext* dc, const FormTransform* transform)
{
    // A hidden box counts as drawn.
    if (!visible)
        return true;
    if (!CanDraw(dc, transform))
        return false;
    const Point a = transform->Map(x1, y1), b = transform->Map(x2, y2);
    // Ordered by corners, whatever order the mapped points come in.
    const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    lastPixelBox = box;
    innerBox = box.Deflated(InnerBoxInset);
    // Border style 4 overwrites the stored colour for good.
    if (borderStyle == 4)
        backgroundColour = GetSysColor(SysColour::ButtonFace);
    const COLORREF background = FormFillColor(backgroundColour);
    // CMemoDC is given the background colour, so only the direct path fills here.
    if (fillFlag && !doubleBuffered) {
        const Pen oldPen = dc->SelectPen(NullPen());
        const Brush oldBrush = dc->SelectBrush(SolidBrush(background));
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
        dc->SelectBrush(oldBrush);
        dc->SelectPen(oldPen);
    }
    DrawBorderStyle(*dc, box, borderStyle);
    if (doubleBuffered) {
        // With mapBackground the picture is shifted and scaled: left 100, scale 2 and offset -50
        // give 150.
        const Rect pictureBox = mapBackground ? Rect{RoundToPixel(box.left * mapScale + mapOffsetX),
                                                     RoundToPixel(box.top * mapScale + mapOffsetY),
                                                     RoundToPixel(box.right * mapScale + mapOffsetX),
                                                     RoundToPixel(box.bottom * mapScale + mapOffsetY)}
                                              : box;
        CMemoDC memory(*dc, &innerBox, background);
        DrawContent(memory, pictureBox);
    } else {
        // Content drawn directly cannot spill past the inner box.
        dc->PushClip(innerBox);
        DrawContent(*dc, box);
        dc->PopClip();
    }
    return true;
}

void CxDrawBox::DrawContent(DeviceContext& dc, const Rect& pictureBox)
{
    if (!bitmap.IsNull())
        DrawBackgroundBitmap(dc, pictureBox);
    // drawnValue records what the indicator last drew, for StoreValue to compare against.
    if (indicatorShown && DrawIndicator(dc, innerBox, indicatorStyle, value))
        drawnValue = value;
    if (drawHook && context)
        drawHook(&dc, host, context, innerBox);
    if (indexedDrawHook && context)
        indexedDrawHook(&dc, host, context, innerBox, index);
}

void CxDrawBox::DrawBackgroundBitmap(DeviceContext& dc, const Rect& box) const
{
    // The previous stretch mode is restored afterwards.
    const StretchMode oldMode = dc.SetStretchBltMode(StretchMode::Halftone);
    const Rect dst = box.Deflated(pictureInset);
    dc.StretchBlt(dst, bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
    dc.SetStretchBltMode(oldMode);
}

void CxDrawBox::SetBitmapFile(const char* path)
{
    // Indicator and double buffering are turned on even when path is null.
    indicatorShown = 1;
    doubleBuffered = 1;
    if (path)
        LoadBitmapFile(path);
}

bool CxDrawBox::LoadBitmapFile(const std::string& path)
{
    // Only the first successful load counts; later paths are ignored while a bitmap is held.
    if (bitmap.IsNull())
        bitmap.Load(path);
    return !bitmap.IsNull();
}

void CxDrawBox::StoreValue(double x)
{
    value = x;
    // Small changes don't redraw: if 0.5 was drawn, 0.5005 is stored but not drawn.
    if (std::fabs(value - drawnValue) > 0.001)
        Redraw(false);
}

void CxDrawBox::SetValue(double x) { StoreValue(x); }

void CxDrawBox::SetValueClamped(double x, double lo, double hi, double offset, double scale)
{
    // x = 12, range 0 to 10, scale 0.1, offset 0 gives 1.0.
    StoreValue(std::min(std::max(x, lo), hi) * scale + offset);
}

double LogScalePosition(double x, double decades, double below, double cap, bool bottomOnScale)
{
    // With 3 decades p is 1000: x = 0.01 gives 1/3 and x = 10 gives 4/3, which is capped. x = 1/p
    // returns below unless bottomOnScale is set, which gives 0.
    const double p = std::pow(10.0, decades);
    if (bottomOnScale ? x < 1 / p : x <= 1 / p)
        return below;
    return std::min(std::log(p * x) / std::log(p), cap);
}

void CxDrawBox::SetLogValue(double x, double decades, double offset, double scale)
{
    StoreValue(LogScalePosition(x, decades, -0.02, 1.02) * scale + offset);
}

void CxDrawBox::SetLogValueClamped(double x, double decades) { StoreValue(LogScalePosition(x, decades, 0.0, 1.03)); }

bool CxDrawBox::InInnerBox(int x, int y) const
{
    return x >= innerBox.left && x <= innerBox.right && y >= innerBox.top && y <= innerBox.bottom;
}

bool CxDrawBox::HostHoldsCapture() const { return host && host->mouseCapture; }

void CxDrawBox::CallMouseHook(MouseHook hook, DeviceContext* dc, unsigned flags, int x, int y,
                              bool alsoWhileCaptured)
{
    // Presses need a point inside the inner box; releases, moves and double clicks also pass while
    // the host holds the capture, so a drag that leaves the box still ends in a hook.
    if (hook && (InInnerBox(x, y) || (alsoWhileCaptured && HostHoldsCapture())))
        hook(dc, host, context, flags, x, y);
}

void CxDrawBox::OnLButtonDown(DeviceContext* dc, unsigned f, int x, int y)
{
    CallMouseHook(lButtonDownHook, dc, f, x, y, false);
}

void CxDrawBox::OnRButtonDown(DeviceContext* dc, unsigned f, int x, int y)
{
    CallMouseHook(rButtonDownHook, dc, f, x, y, false);
}

void CxDrawBox::OnLButtonUp(DeviceContext* dc, unsigned f, int x, int y)
{
    CallMouseHook(lButtonUpHook, dc, f, x, y, true);
}

void CxDrawBox::OnRButtonUp(DeviceContext* dc, unsigned f, int x, int y)
{
    CallMouseHook(rButtonUpHook, dc, f, x, y, true);
}

void CxDrawBox::OnRButtonDblClk(DeviceContext* dc, unsigned f, int x, int y)
{
    CallMouseHook(rButtonDblClkHook, dc, f, x, y, true);
}

void CxDrawBox::OnMouseMove(DeviceContext* dc, unsigned f, int x, int y)
{
    CallMouseHook(mouseMoveHook, dc, f, x, y, true);
}

bool CxDrawBox::OnLButtonDblClk(DeviceContext* dc, unsigned f, int x, int y)
{
    CallMouseHook(lButtonDblClkHook, dc, f, x, y, true);
    // Always false, so a double click on a draw box never stops the manager's walk.
    return false;
}

void CxDrawBox::OnMouseWheel(DeviceContext* dc, unsigned f, int delta, int x, int y)
{
    // The wheel is never passed on through a capture, only inside the inner box.
    if (wheelHook && innerBox.Contains({x, y}))
        wheelHook(dc, host, context, f, delta, x, y);
}
