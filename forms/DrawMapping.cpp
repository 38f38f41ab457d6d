/*
 * Places data values on a plot's pixel axes and reads them back. AxisPlace gives an unrounded
 * place on a linear or logarithmic axis, and PixelOf rounds it and clamps it to an int.
 * MapXToPixel runs x from the left edge to the right, and MapYToPixel runs y from the bottom edge
 * to the top. AxisValue inverts the mapping for cursors.
 */
#include "forms/DrawMapping.h"

#include <cmath>
#include <limits>

#include "numeric/WideRange.h"

int PixelOf(double value)
{
    // Adding 0.5 and truncating rounds 3.4 to 3 and 3.6 to 4; not a number gives row -1, which is
    // never drawn.
    const double v = value + 0.5;
    if (std::isnan(v))
        return -1;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double AxisPlace(int from, int to, double low, double high, bool logScale, double v)
{
    if (logScale) {
        // For low 1 and high 100 over pixels 0 to 200, k is 200 / ln 100, so v = 10 lands at 100.
        const double k = (to - from) / std::log(high / low);
        return std::log(v) * k + (from - std::log(low) * k);
    }
    if (WiderThanDoubles(low, high)) {
        // A range wider than the largest double: the same mapping of the
        // values scaled down.
        const double k = (to - from) / (high / WideScale - low / WideScale);
        return from - k * (low / WideScale) + k * (v / WideScale);
    }
    const double k = (to - from) / (high - low);
    return from - k * low + k * v;
}

double AxisValue(int from, int to, double low, double high, bool logScale, double place)
{
    const double t = (place - from) / (to - from);
    if (!logScale)
        return ValueAtFraction(low, high, t);
    // Pixel `to` gives high exactly; inside the range the exponential is clamped to [low, high].
    if (t == 1)
        return high;
    const double v = low * std::exp(std::log(high / low) * t);
    if (t >= 0 && t <= 1 && !std::isnan(v))
        return ClampToRange(v, low, high);
    return v;
}

namespace {

int MapAxisToPixel(int from, int to, double low, double high, bool logScale, double v)
{
    return PixelOf(AxisPlace(from, to, low, high, logScale, v));
}

}  // namespace

int MapXToPixel(const Rect& rect, const PlotRanges& r, bool logX, double x)
{
    return MapAxisToPixel(rect.left, rect.right, r.xmin, r.xmax, logX, x);
}

int MapYToPixel(const Rect& rect, const PlotRanges& r, bool logY, double y)
{
    if (y == std::numeric_limits<double>::infinity())
        return -1;
    return MapAxisToPixel(rect.bottom, rect.top, r.ymin, r.ymax, logY, y);
}

std::vector<Point> MapPointsToPixels(const Rect& rect, const double* x, const double* y, int count,
                                     const PlotRanges& r, bool logX, bool logY)
{
    std::vector<Point> pts;
    if (count < 2)
        return pts;
    pts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pts.push_back({MapXToPixel(rect, r, logX, x[i]), MapYToPixel(rect, r, logY, y[i])});
    return pts;
}
