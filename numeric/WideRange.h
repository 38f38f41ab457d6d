// Arithmetic on ranges near the ends of the doubles, for plot axes, the
// plot's zoom, pan and cursor, and integration steps. The width of
// -1.7e308 .. 1.7e308, or a tick's distance i * (high - low) from the low
// end, passes the largest double although every tick and every point of the
// range lies inside it. Such sums are done on the values divided by
// WideScale: a power of two, so dividing and multiplying back are exact for
// values as large as these (far above the smallest normal double), and the
// result is the one the plain sum would give if it did not overflow. Each
// caller keeps its plain sum where that is finite, so ordinary ranges are
// computed exactly as they always were.
#pragma once

#include <cmath>

// 20 divisions of a span of twice the largest double stay below 256 times it.
inline constexpr double WideScale = 256;

// The width of one of n divisions of [low, high]: (high - low) / n, also
// where high - low passes the largest double. Infinite only where the
// division itself does.
inline double DivisionWidth(double low, double high, int n)
{
    const double width = (high - low) / n;
    if (std::isfinite(width) || !std::isfinite(low) || !std::isfinite(high))
        return width;
    return (high / WideScale - low / WideScale) / n * WideScale;
}

// Whether [low, high] has finite ends but a width that passes the largest
// double (-1.7e308 .. 1.7e308).
inline bool WiderThanDoubles(double low, double high)
{
    return std::isinf(high - low) && std::isfinite(low) && std::isfinite(high);
}

// v held within [low, high] (within [high, low] for a falling range).
inline double ClampToRange(double v, double low, double high)
{
    return std::fmin(std::fmax(v, std::fmin(low, high)), std::fmax(low, high));
}

// The value a fraction t of the way from low to high: low + t * (high - low),
// also where high - low passes the largest double. A fraction within 0 .. 1
// gives a value within the range: t = 1 gives high itself, where the plain
// sum may round past it (0.3 + (0.9 - 0.3) is 0.9000000000000001), and a
// sum that rounds past an end, also past the largest double, is that end.
inline double ValueAtFraction(double low, double high, double t)
{
    if (t == 1)
        return high;
    const double v = WiderThanDoubles(low, high)
                         ? (low / WideScale + t * (high / WideScale - low / WideScale)) * WideScale
                         : low + t * (high - low);
    if (t >= 0 && t <= 1 && !std::isnan(v) && std::isfinite(low) && std::isfinite(high))
        return ClampToRange(v, low, high);
    return v;
}

// How far v lies from low toward high, as a fraction (0 at low, 1 at high):
// (v - low) / (high - low), also where a difference passes the largest
// double.
inline double FractionOfRange(double low, double high, double v)
{
    const double plain = (v - low) / (high - low);
    if ((std::isfinite(v - low) && std::isfinite(high - low)) || !std::isfinite(low) || !std::isfinite(high) ||
        !std::isfinite(v))
        return plain;
    return (v / WideScale - low / WideScale) / (high / WideScale - low / WideScale);
}
