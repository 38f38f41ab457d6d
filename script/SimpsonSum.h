// The weighted sum of Simpson's rule over an odd number of points, and the
// integral h / 3 * sum it gives. The plain sum of the weighted values
// overflows long before the integral does: 1e308 over 0 .. 1 in 5 points
// sums to 12e308, and X over -1.7e308 .. 1.7e308 meets 4 * 1.7e308 and then
// inf - inf, though the integrals are 1e308 and 0. The sum is therefore kept
// as the rule always took it, which gives every integral that it leaves
// finite to the last bit, and, from the first value large enough for the
// plain sum or the integral to leave the range of doubles, also exactly,
// scaled down by a power of two, which gives the others. Exactly, as a
// rounded sum of values near the largest double is off by units of 1e292,
// and times a step near it by more than any double: the sum of X over
// -1.7e308 .. 1.7e308 would leave an infinite integral instead of 0, and
// 2.992 X - 2.32e99 over -5.06e306 .. 5.06e306 in 7 points 0 instead of
// -inf, where the middle node's value decides. Smaller values cost one comparison
// each: the exact sum of every value doubled the time of INTEG(X, X*X, 0, 4,
// 10000001).
#pragma once

#include <cmath>
#include <cstdint>

#include "numeric/PartialSums.h"

class SimpsonSum {
public:
    // A rule over `points` points (odd, at least 3, below 2^31) with the
    // step h.
    SimpsonSum(int32_t points, double h);

    // Adds the function's value at node i (0 .. points - 1), weighted 1 at
    // the ends, 4 at odd nodes and 2 at the other even ones. Inline, as it
    // runs once per node.
    void Add(int32_t i, double value)
    {
        // Not a number and infinity are not below the limit either.
        if (!(std::fabs(value) < limit)) [[unlikely]]
            AddExactly(i, value);
        plain += Weight(i) * value;
    }

    // h / 3 times the weighted sum: finite wherever that value is, while the
    // function's values and h are finite.
    double Integral() const;

private:
    double Weight(int32_t i) const { return (i == 0 || i == points - 1) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0); }

    // Adds the weighted value at node i to the exact sum, which starts, at
    // the first value that reaches the limit, from the plain sum of those
    // before it.
    void AddExactly(int32_t i, double value);

    int32_t points;
    double h;
    // Values below it in size cannot take the plain sum or the integral out
    // of range; 0 once the exact sum is kept.
    double limit;
    // 2^-shift, shift the smallest that keeps the exact sum within range.
    int shift;
    double scale;
    double plain = 0.0;
    bool exactKept = false;
    bool allFinite = true;
    PartialSums scaled;
};
