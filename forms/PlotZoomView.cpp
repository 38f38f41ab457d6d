#include "forms/PlotZoomView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/WideRange.h"

namespace {

// The pans that keep the window inside the range, in the pan's unit: from
// half the window's width to the range's width less that; and the centre.
struct PanLimits {
    double low, high, centre;
};

PanLimits LimitsOfPan(double min, double max, double zoom)
{
    const double unit = PanUnit(min, max);
    const double H = (max / unit - min / unit) / 2;
    const double h = H / zoom;
    return {h, 2 * H - h, H};
}

// An end that rounding carried past the largest double is the range's own.
double Finite(double v, double end) { return std::isfinite(v) ? v : end; }

} // namespace

double PanUnit(double min, double max) { return WiderThanDoubles(min, max) ? WideScale : 1; }

ZoomView ViewOfZoom(double min, double max, double zoom, double pan)
{
    const double unit = PanUnit(min, max);
    const PanLimits limits = LimitsOfPan(min, max, zoom);
    const double h = limits.low;
    if (!std::isfinite(pan))
        pan = limits.centre;
    pan = std::clamp(pan, limits.low, limits.high);
    const double low = min / unit;
    ZoomView view{pan, Finite((low + pan - h) * unit, min), Finite((low + pan + h) * unit, max)};
    // The sums round by an ulp or so: a window at an end of the range (the
    // whole range at zoom 1) ends at that end itself, and no window passes
    // one. An end an ulp outside the data left the column where a curve's
    // end is drawn without a value under the cursor.
    if (pan <= limits.low || view.visibleMin < min)
        view.visibleMin = min;
    if (pan >= limits.high || view.visibleMax > max)
        view.visibleMax = max;
    // A window narrower than the spacing of the doubles at its centre (a
    // range of a few of the smallest doubles, zoomed in) would close to one
    // value, leaving nothing to draw or read and the wheel nothing to zoom:
    // it opens to the neighbouring doubles, within the range.
    if (min < max && view.visibleMin == view.visibleMax) {
        const double centre = view.visibleMin, inf = std::numeric_limits<double>::infinity();
        view.visibleMin = std::max(min, std::nextafter(centre, -inf));
        view.visibleMax = std::min(max, std::nextafter(centre, inf));
    }
    return view;
}

double PanAfterDrag(double min, double max, double zoom, double panAtStart, int pixels, int width)
{
    const double pan = panAtStart - (max - min) * pixels / (width * zoom);
    if (std::isfinite(pan))
        return pan;
    // The plain product overflowed: the move in units of WideScale, one
    // pixel's width times the pixels, and the window stopped at the range's
    // end where it would leave it.
    const double unit = PanUnit(min, max);
    const double pixel = (max / WideScale - min / WideScale) / (width * zoom);
    const double moved = pixel * pixels * (WideScale / unit);
    const PanLimits limits = LimitsOfPan(min, max, zoom);
    return std::min(std::max(panAtStart - moved, limits.low), limits.high);
}
