// The weighted sum of Simpson's rule over an odd number of points, and the
// integral h / 3 * sum it gives. The plain sum of the weighted values
// overflows long before the integral does: 1e308 over 0 .. 1 in 5 points
// sums to 12e308, and X over -1.7e308 .. 1.7e308 meets 4 * 1.7e308 and then
// inf - inf, though the integrals are 1e308 and 0. The sum is therefore kept
// twice: as the rule always took it, which gives every integral that it
// leaves finite to the last bit, and scaled down by a power of two with the
// exact rest of each of its roundings beside it (Knuth's two-sum), which
// gives the others. The rests count: the rounded sum of X over -1.7e308 ..
// 1.7e308 in 5 points is 4e292, not 0, and times a step of 8.5e307 beyond
// any double. The second sum costs a few additions per node and is read only
// where the plain one gave no finite integral; an exact sum of every node (a
// list of partial sums) doubled the time of INTEG(X, X*X, 0, 4, 10000001).
#pragma once

#include <cstdint>

class SimpsonSum {
public:
    // A rule over `points` points (odd, at least 3, below 2^31).
    explicit SimpsonSum(int32_t points);

    // Adds the function's value at node i (0 .. points - 1), weighted 1 at
    // the ends, 4 at odd nodes and 2 at the other even ones. Inline, as it
    // runs once per node.
    void Add(int32_t i, double value)
    {
        const bool end = i == 0 || i == points - 1;
        const double weight = end ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        plain += weight * value;
        // The weight times the scale is a power of two: the scaled term is
        // exact unless it falls below the smallest normal double.
        const double term = weight * scale * value;
        const double sum = scaled + term;
        const double termPart = sum - scaled;
        rests += (scaled - (sum - termPart)) + (term - termPart);
        scaled = sum;
    }

    // h / 3 times the weighted sum, for the step h: finite wherever that
    // value is, while the function's values and h are finite.
    double Integral(double h) const;

private:
    int32_t points;
    // 2^-shift, shift the smallest that keeps the scaled sum within range.
    int shift;
    double scale;
    double plain = 0.0;
    // The scaled sum and the sum of the exact rests of its roundings.
    double scaled = 0.0;
    double rests = 0.0;
};
