#include "script/SimpsonSum.h"

#include <cmath>

SimpsonSum::SimpsonSum(int32_t points) : points(points)
{
    // The weights add up to 3 (points - 1) < 2^shift, so the scaled terms,
    // each below the largest double over 2^shift times its weight, sum to
    // less than the largest double, and so do the sums and rests on the way.
    // Scaling takes values below 2^(shift - 1022) under the smallest normal
    // double, where they lose digits below 2^(shift - 1074); the smallest
    // shift loses the fewest. Those digits count only where the plain sum
    // overflowed, beside values near the largest double, whose own rounding
    // loses far more.
    shift = 2;
    while (std::ldexp(1.0, shift) <= 3.0 * (points - 1.0)) ++shift;
    scale = std::ldexp(1.0, -shift);
}

double SimpsonSum::Integral(double h) const
{
    const double integral = h / 3.0 * plain;
    // A finite result of the plain sum met no overflow on its way. A value
    // that is infinite or not a number leaves the integral so, and the
    // scaled sum too: the plain sum gives it.
    if (std::isfinite(integral) || !std::isfinite(scaled) || !std::isfinite(h)) return integral;
    // Each rest is exact; their own sum rounds where their digits span more
    // than a double holds, which loses values below 1e-16 of the rests, and
    // so 1e-300 beside 1e308 where those cancel.
    const double sum = scaled + rests;
    // Scaled back before the product where that is exact, so that the
    // integral is rounded as the plain one would have been; otherwise after
    // it, where the integral is far above the smallest normal double.
    const double unscaled = std::ldexp(sum, shift);
    if (std::isfinite(unscaled)) return h / 3.0 * unscaled;
    return std::ldexp(h / 3.0 * sum, shift);
}
