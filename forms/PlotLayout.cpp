#include "forms/PlotLayout.h"

#include <algorithm>

#include "forms/FormTransform.h"

namespace {

int Truncate(double v) { return TruncateToPixel(v).value_or(0); }

bool Shown(int type) { return type == 1 || type == 2; }

// A logarithmic x axis draws its labels below taller ticks.
int BottomMargin(int xType, int u)
{
    return xType == 2 ? Truncate(3.0 * u) : xType == 1 ? Truncate(2.5 * u) : Truncate(1.5 * u);
}

// A y axis takes room for its labels and its turned title.
int SideMargin(int yType, int u) { return Shown(yType) ? Truncate(5.5 * u) : Truncate(1.5 * u); }

Rect Inside(const Rect& r, const PlotMargins& m)
{
    return {r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom};
}

// The frame and the data rectangle the margins leave.
void PlaceFrame(PlotLayout& L, const Rect& box)
{
    L.frame = Inside(box, L.margins);
    L.inner = {L.frame.left + L.gs, L.frame.top + L.g, L.frame.right - L.gs, L.frame.bottom - L.g};
}

} // namespace

PlotLayout LayOutPlot(const PlotLayoutInput& in)
{
    PlotLayout L;
    const Rect& P = in.box;
    if (P.Width() < 50 || P.Height() < 50)
        return L;
    const int divisor = 6 - std::min(in.layoutTerm, 5);
    L.u = std::max(12, std::min(P.Width() / 4, P.Height() / 4) / divisor);
    const int u = L.u;
    L.g = u / 4;
    L.gs = L.g + Truncate(in.barCurves * 10 * in.fontScale);
    L.margins = {SideMargin(in.y1Type, u), in.titled ? 2 * u : u, SideMargin(in.y2Type, u), BottomMargin(in.xType, u)};
    PlaceFrame(L, P);
    // Narrow margins of a small box leave no room for data: every mapping to
    // pixels would divide by an empty or negative extent.
    L.fits = !L.inner.IsEmpty();
    if (L.fits) {
        const int most = L.inner.Width() / 4;
        if (Shown(in.y1Type))
            L.margins.left += std::min(in.yLabelRoom[0], most);
        if (Shown(in.y2Type))
            L.margins.right += std::min(in.yLabelRoom[1], most);
        PlaceFrame(L, P);
    }
    L.title = {P.left, P.top, P.right, P.top + Truncate(1.6 * u)};
    L.xAxis = L.inner.Offset(0, L.g);
    L.yAxis[0] = L.inner.Offset(-L.gs, 0);
    L.yAxis[1] = L.inner.Offset(L.gs, 0);
    L.labelsFrom = P.left + in.edgeWidth;
    L.labelsTo = P.right - in.edgeWidth;
    return L;
}
