#include "forms/DrawMapping.h"

#include <cmath>
#include <limits>

int PixelOf(double value)
{
    const double v = value + 0.5;
    if (std::isnan(v))
        return -1;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

int MapXToPixel(const Rect& rect, const PlotRanges& r, bool logX, double x)
{
    if (logX) {
        const double k = (rect.right - rect.left) / std::log(r.xmax / r.xmin);
        return PixelOf(std::log(x) * k + (rect.left - std::log(r.xmin) * k));
    }
    const double k = (rect.right - rect.left) / (r.xmax - r.xmin);
    return PixelOf(rect.left - k * r.xmin + k * x);
}

int MapYToPixel(const Rect& rect, const PlotRanges& r, bool logY, double y)
{
    if (y == std::numeric_limits<double>::infinity())
        return -1;
    if (logY) {
        const double k = (rect.top - rect.bottom) / std::log(r.ymax / r.ymin);
        return PixelOf(std::log(y) * k + (rect.bottom - std::log(r.ymin) * k));
    }
    const double k = (rect.top - rect.bottom) / (r.ymax - r.ymin);
    return PixelOf(rect.bottom - k * r.ymin + k * y);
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
