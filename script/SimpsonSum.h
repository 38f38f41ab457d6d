// The weighted sum of Simpson's rule over an odd number of points, and the
// integral h / 3 * sum it gives. The plain sum of the weighted values
// overflows long before the integral does: 1e308 over 0 .. 1 in 5 points
// sums to 12e308, and X over -1.7e308 .. 1.7e308 meets 4 * 1.7e308 and then
// inf - inf, though the integrals are 1e308 and 0. The sum is therefore kept
// twice: as the rule always took it, which gives every integral that it
// leaves finite to the last bit, and exactly, scaled down by a power of two,
// which gives the others. Exactly, as a rounded sum of values near the
// largest double is off by units of 1e292, and times a step near it by more
// than any double: the sum of X over -1.7e308 .. 1.7e308 would leave an
// infinite integral instead of 0.
#pragma once

#include <cstdint>

#include "numeric/PartialSums.h"

class SimpsonSum {
public:
    // A rule over `points` points (odd, at least 3).
    explicit SimpsonSum(int32_t points) : points(points) {}

    // Adds the function's value at node i (0 .. points - 1), weighted 1 at
    // the ends, 4 at odd nodes and 2 at the other even ones.
    void Add(int32_t i, double value);

    // h / 3 times the weighted sum, for the step h: finite wherever that
    // value is, while the function's values and h are finite.
    double Integral(double h) const;

private:
    int32_t points;
    double plain = 0.0;
    PartialSums scaled;
    bool allFinite = true;
};
