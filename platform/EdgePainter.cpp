/*
 * Paints the four 3-D edge kinds from four system colours. GetEdgeBands picks an outer and an
 * inner band for each kind. PaintEdge draws the outer band on the given rectangle, then the inner
 * band one pixel further in on each requested side. Each band is drawn as one-pixel FillSolidRect
 * strips.
 */
#include "platform/EdgePainter.h"

#include "platform/SystemColours.h"

void GetEdgeBands(EdgeKind kind, EdgeBand& outer, EdgeBand& inner)
{
    const COLORREF hi = GetSysColor(SysColour::Highlight3D);
    const COLORREF light = GetSysColor(SysColour::Light3D);
    const COLORREF shadow = GetSysColor(SysColour::Shadow3D);
    const COLORREF dark = GetSysColor(SysColour::DarkShadow3D);
    const EdgeBand raisedOuter{light, dark}, raisedInner{hi, shadow};
    const EdgeBand sunkenOuter{shadow, hi}, sunkenInner{dark, light};
    switch (kind) {
    case EdgeKind::Raised: outer = raisedOuter; inner = raisedInner; break;
    case EdgeKind::Sunken: outer = sunkenOuter; inner = sunkenInner; break;
    // Etched pairs a sunken outer band with a raised inner band; Bump does the reverse.
    case EdgeKind::Etched: outer = sunkenOuter; inner = raisedInner; break;
    case EdgeKind::Bump: outer = raisedOuter; inner = sunkenInner; break;
    }
}

namespace {

void PaintBand(DeviceContext& dc, const Rect& r, const EdgeBand& band, unsigned sides)
{
    if (r.IsEmpty())
        return;
    if (sides & BF_TOP)
        dc.FillSolidRect({r.left, r.top, r.right - 1, r.top + 1}, band.topLeft);
    if (sides & BF_LEFT)
        dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom - 1}, band.topLeft);
    if (sides & BF_BOTTOM)
        dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, band.bottomRight);
    if (sides & BF_RIGHT)
        dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, band.bottomRight);
}

} // namespace

void PaintEdge(DeviceContext& dc, const Rect& r, EdgeKind kind, unsigned sides)
{
    EdgeBand outer{}, inner{};
    GetEdgeBands(kind, outer, inner);
    PaintBand(dc, r, outer, sides);
    Rect in = r;
    // The inner rectangle shrinks only on sides being drawn, so an undrawn side's inner band stays
    // flush with the outer edge.
    if (sides & BF_LEFT) in.left++;
    if (sides & BF_TOP) in.top++;
    if (sides & BF_RIGHT) in.right--;
    if (sides & BF_BOTTOM) in.bottom--;
    PaintBand(dc, in, inner, sides);
}
