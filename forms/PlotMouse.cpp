// The plot's answers to the mouse besides the cursor: picking a data point,
// the button and move hooks, panning with a right-button drag and zooming
// the x axis with the wheel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "forms/CxPlot.h"
#include "forms/PlotDataLock.h"
#include "forms/PlotZoomView.h"

// Keeps the point with the smallest Manhattan distance from the mouse, |dx| + |dy| in pixels. Only
// a strictly smaller distance replaces the best, so the pair carries over between calls and a tie
// keeps the point found first.
void FindNearestPoint(int x, int y, const Rect& rect, const double* xs, const double* ys, int count,
                      const PlotRanges& ranges, bool logX, bool logY, int& bestIndex, int& bestDistance)
{
    for (int i = 0; i < count; ++i) {
        const long long dx = MapXToPixel(rect, ranges, logX, xs[i]) - static_cast<long long>(x);
        const long long dy = MapYToPixel(rect, ranges, logY, ys[i]) - static_cast<long long>(y);
        const long long d = std::llabs(dx) + std::llabs(dy);
        if (d < bestDistance) {
            bestDistance = static_cast<int>(d);
            bestIndex = i;
        }
    }
}

void CxPlot::OnLButtonDown(DeviceContext* dc, unsigned flags, int x, int y)
{
    if (pickHook && HasDataArea() && ContainsInclusive(dataRect, x, y)) {
        // Being recursive, the lock may be taken again by the hook called under it.
        std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
        // Only points within 9 pixels, across and down together, can be picked. When none is that
        // close, the hook still runs with -1.
        int best = -1, distance = 10;
        const PlotRanges ranges{visibleXMin, visibleXMax, y1Axis.min, y1Axis.max};
        // A valid pickedCurve limits the search to that curve; otherwise every shown curve is
        // searched in order.
        const bool one = pickedCurve >= 0 && pickedCurve < ShownCurveCount();
        for (int k = one ? pickedCurve : 0; k < (one ? pickedCurve + 1 : ShownCurveCount()); ++k) {
            const PlotCurve& c = curves[k];
            FindNearestPoint(x, y, dataRect, c.x.data(), c.y.data(), c.DrawableCount(), ranges, xAxis.IsLog(),
                             y1Axis.IsLog(), best, distance);
        }
        pickHook(host, context, best);
    }
    if (buttonDownHook && ContainsInclusive(lastPixelBox, x, y))
        buttonDownHook(dc, host, context, flags, x, y);
}

void CxPlot::OnLButtonUp(DeviceContext* dc, unsigned flags, int x, int y)
{
    if (buttonUpHook && ContainsInclusive(lastPixelBox, x, y))
        buttonUpHook(dc, host, context, flags, x, y);
}

void CxPlot::OnRButtonDown(DeviceContext*, unsigned, int x, int)
{
    if (zoomActive && HasDataArea() && x >= lastPixelBox.left && x <= lastPixelBox.right) {
        // The pan is kept from the drag's start, so each move computes the pan from the whole
        // distance dragged, not step by step.
        dragStartColumn = x;
        panAtDragStart = panOffset;
    }
}

void CxPlot::OnRButtonUp(DeviceContext*, unsigned, int, int)
{
    // Ends a drag also when a redraw switched the zoom off meanwhile.
    dragStartColumn = -1;
    panAtDragStart = 0;
}

void CxPlot::OnMouseMove(DeviceContext* dc, unsigned flags, int x, int y)
{
    const Rect& P = lastPixelBox;
    if (x < P.left || x > P.right)
        return;
    if (zoomActive && dragStartColumn >= 0 && HasDataArea()) {
        panOffset = PanAfterDrag(xAxis.min, xAxis.max, zoomFactor, panAtDragStart, x - dragStartColumn,
                                 dataRect.Width());
        Redraw(false);  // the draw keeps the offset within the data
    }
    if (moveHook && y >= P.top && y <= P.bottom)
        moveHook(dc, host, context, flags, x, y);
}

void CxPlot::OnMouseWheel(DeviceContext*, unsigned, int delta, int x, int y)
{
    if (!zoomActive || !HasDataArea())
        return;
    const Rect& I = dataRect;
    // With columnHitTest only the column must lie over the data; otherwise the point itself must,
    // edges included.
    if (columnHitTest ? (x < I.left || x > I.right) : !ContainsInclusive(I, x, y))
        return;
    // The delta is read as a signed 16-bit count: 120 scales the zoom by 1.06, and -120 scales it
    // by 0.94.
    const double signedDelta = static_cast<std::int16_t>(delta);
    // The clamp holds the zoom between 1, the whole range, and 256. At zoom 1 a backward turn
    // changes nothing.
    zoomFactor = std::clamp(zoomFactor * (1 + signedDelta * 0.0005), 1.0, 256.0);
    Redraw(false);
}
