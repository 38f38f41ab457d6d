#include "script/SimpsonSum.h"

#include <cfloat>

SimpsonSum::SimpsonSum(int32_t points, double h) : points(points), h(h)
{
    // The weights add up to less than 3 points, so values below the limit
    // sum to less than half the largest double, and |h| / 3 times that sum is
    // less than a sixth of it (the rounding of a sum of fewer than 2^31
    // values adds less than 2^-21 to either).
    const double perValue = DBL_MAX / (6.0 * points), step = std::fabs(h);
    limit = step > 1.0 ? perValue / step : perValue;
    // The weights add up to 3 (points - 1) < 2^shift, so the scaled terms,
    // each below the largest double over 2^shift times its weight, sum to
    // less than the largest double. Scaling takes values below
    // 2^(shift - 1022) under the smallest normal double, where they lose
    // digits below 2^(shift - 1074); the smallest shift loses the fewest.
    shift = 2;
    while (std::ldexp(1.0, shift) <= 3.0 * (points - 1.0)) ++shift;
    scale = std::ldexp(1.0, -shift);
}

void SimpsonSum::AddExactly(int32_t i, double value)
{
    if (!exactKept) {
        // The values before lie below the limit: their plain sum is finite,
        // and as near their exact sum as an ordinary integral's.
        exactKept = true;
        limit = 0.0;
        scaled.Add(plain * scale);
    }
    // A value that is infinite or not a number leaves the integral so: the
    // plain sum gives it.
    if (!std::isfinite(value)) {
        allFinite = false;
        return;
    }
    // The weight times the scale is a power of two: the scaled term is exact
    // unless it falls below the smallest normal double.
    scaled.Add(Weight(i) * scale * value);
}

double SimpsonSum::Integral() const
{
    const double integral = h / 3.0 * plain;
    // A finite result of the plain sum met no overflow on its way, and
    // without a value at the limit there was none.
    if (std::isfinite(integral) || !exactKept || !allFinite || !std::isfinite(h)) return integral;
    const double sum = scaled.Rounded();
    // Scaled back before the product where that is exact, so that the
    // integral is rounded as the plain one would have been; otherwise after
    // it, where the integral is far above the smallest normal double.
    const double unscaled = std::ldexp(sum, shift);
    if (std::isfinite(unscaled)) return h / 3.0 * unscaled;
    return std::ldexp(h / 3.0 * sum, shift);
}
