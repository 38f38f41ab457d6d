#include "script/SimpsonSum.h"

#include <cmath>

namespace {

// The exact sum holds each weighted value times 2^-SumShift: the weights are
// powers of two, so each term is exact. Weights of at most 4 and fewer than
// 2^31 points keep the sum below 2^33 times the largest double scaled down,
// 2^1017. Scaling is exact for values above 2^-982; smaller ones lose digits,
// which counts only where the plain sum overflowed: beside values near the
// largest double, unless those cancel exactly.
constexpr int SumShift = 40;

}  // namespace

void SimpsonSum::Add(int32_t i, double value)
{
    const double weight = (i == 0 || i == points - 1) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    plain += weight * value;
    // A value that is infinite or not a number leaves the integral so: the
    // plain sum gives it.
    if (std::isfinite(value))
        scaled.Add(weight * std::ldexp(value, -SumShift));
    else
        allFinite = false;
}

double SimpsonSum::Integral(double h) const
{
    const double integral = h / 3.0 * plain;
    // A finite result of the plain sum met no overflow on its way.
    if (std::isfinite(integral) || !allFinite || !std::isfinite(h)) return integral;
    return std::ldexp(h / 3.0 * scaled.Rounded(), SumShift);
}
