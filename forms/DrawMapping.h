// The mapping of data values to pixels in a plot rectangle, linear or
// logarithmic on each axis. Larger y values rise. A y of +infinity marks a
// missing point and maps to row -1; rows below 0 are never drawn.
#pragma once

#include <vector>

#include "platform/DeviceContext.h"

struct PlotRanges {
    double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
};

// Truncation toward zero after adding 0.5, clamped to the int range (a
// value far outside the range must not overflow).
int PixelOf(double value);

// Whether (x, y) lies in the rectangle, its right column and bottom row
// included: mapped values reach them.
inline bool ContainsInclusive(const Rect& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The place, in unrounded pixels, of value v on an axis whose range
// [low, high] runs from pixel `from` to pixel `to`, on a linear or a
// logarithmic scale. A linear range may be wider than the largest double.
double AxisPlace(int from, int to, double low, double high, bool logScale, double v);

// The value at the unrounded pixel `place` on such an axis: the inverse of
// AxisPlace, for cursors. The pixels `from` and `to` give low and high
// themselves and the places between them values within [low, high]: a
// cursor on the column where a curve's end is drawn reads that end, not a
// sum or an exponential rounded a little past it.
double AxisValue(int from, int to, double low, double high, bool logScale, double place);

int MapXToPixel(const Rect& rect, const PlotRanges& r, bool logX, double x);
int MapYToPixel(const Rect& rect, const PlotRanges& r, bool logY, double y);
// Every point mapped (y of +infinity to row -1); empty when count is below 2.
std::vector<Point> MapPointsToPixels(const Rect& rect, const double* x, const double* y, int count,
                                     const PlotRanges& r, bool logX, bool logY);
