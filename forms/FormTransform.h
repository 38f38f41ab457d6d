// The world-to-pixel mapping a form window hands to every Draw. World
// coordinates are the form units of the form file; the form window computes
// the scales and offsets (for the screen, a printer or a clipboard bitmap)
// and objects only read them.
#pragma once

#include "platform/DeviceContext.h"

#include <cmath>
#include <limits>
#include <optional>

// A pixel position from a floating-point one by truncation toward zero, for
// drawing code whose positions truncate. Values beyond the int range (a
// damaged form can scale anything) are clamped instead of overflowing; not a
// number has no position, and the caller draws nothing.
inline std::optional<int> TruncateToPixel(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (value <= lo)
        return std::numeric_limits<int>::min();
    if (value >= hi)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// A pixel position from a floating-point one: add 0.5 and truncate toward
// zero, so -0.5 becomes 0, not -1; clamped like TruncateToPixel, and 0 for
// not a number.
inline int RoundToPixel(double value)
{
    return TruncateToPixel(value + 0.5).value_or(0);
}

struct FormTransform {
    int printing = 0;         // drawing to a printer or a clipboard bitmap
    double fontScale = 1.0;   // page width / client width while printing
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;

    int MapX(double x) const { return RoundToPixel(x * scaleX + offsetX); }
    int MapY(double y) const { return RoundToPixel(y * scaleY + offsetY); }
    Point Map(double x, double y) const { return {MapX(x), MapY(y)}; }
    // The pixel box of a world box given by two corners.
    Rect MapBox(double x1, double y1, double x2, double y2) const
    {
        return {MapX(x1), MapY(y1), MapX(x2), MapY(y2)};
    }
};
