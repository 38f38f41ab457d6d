#include "forms/PlotZoomWindow.h"

#include <cmath>
#include <limits>

#include "forms/PlotIndex.h"
#include "numeric/WideRange.h"

namespace {

bool Present(double y) { return y != std::numeric_limits<double>::infinity(); }

// The y where the segment from point a to point b reaches x = edge, also
// where a and b lie farther apart than the largest double in x or in y.
double YAt(double edge, double xa, double ya, double xb, double yb, bool logY)
{
    const double t = FractionOfRange(xa, xb, edge);
    if (logY && ya > 0 && yb > 0)
        return std::exp(std::log(ya) + t * (std::log(yb) - std::log(ya)));
    return ValueAtFraction(ya, yb, t);
}

} // namespace

CurveWindow ZoomedCurveWindow(const double* x, const double* y, int n, double visibleMin, double visibleMax,
                              bool logY, bool cutEdges)
{
    CurveWindow w;
    if (n < 1)
        return w;
    double spare = 0.001 * (visibleMax - visibleMin);
    if (WiderThanDoubles(visibleMin, visibleMax))
        spare = 0.001 * (visibleMax / WideScale - visibleMin / WideScale) * WideScale;
    const int first = FindIndexAbove(visibleMin - spare, x, n);
    const int last = FindIndexBelow(visibleMax + spare, x, n);
    // The segments from the points drawn to their neighbours beyond the
    // edges (with no point inside, one segment may cross both edges).
    auto crossing = [&](int outer, int inner, bool low) {
        if (!cutEdges || outer < 0 || outer >= n || inner < 0 || inner >= n)
            return false;
        if (!Present(y[outer]) || !Present(y[inner]))
            return false;
        return low ? x[outer] < visibleMin && x[inner] > visibleMin : x[outer] > visibleMax && x[inner] < visibleMax;
    };
    const bool cutLow = crossing(first - 1, first, true);
    const bool cutHigh = crossing(last + 1, last, false);
    w.first = cutLow ? first - 1 : first;
    const int end = cutHigh ? last + 1 : last;
    w.count = end - w.first + 1;
    if (!cutLow && !cutHigh)
        return w;
    w.x.assign(x + w.first, x + end + 1);
    w.y.assign(y + w.first, y + end + 1);
    if (cutLow) {
        w.x.front() = visibleMin;
        w.y.front() = YAt(visibleMin, x[first - 1], y[first - 1], x[first], y[first], logY);
    }
    if (cutHigh) {
        w.x.back() = visibleMax;
        w.y.back() = YAt(visibleMax, x[last + 1], y[last + 1], x[last], y[last], logY);
    }
    return w;
}
