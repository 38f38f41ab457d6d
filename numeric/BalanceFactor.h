// The scaling step shared by the real and complex balancing sweeps.
#pragma once

// Given the off-diagonal column sum c and row sum r of one row, finds the power
// of 16 that brings them closest; false when scaling would not reduce the sum
// c + r by at least 5 %, so the row is left alone.
inline bool BalanceFactor(double c, double r, double& f)
{
    double g = r * 0.0625;
    f = 1.0;
    const double s = c + r;
    while (c < g) {
        c *= 256.0;
        f *= 16.0;
    }
    g = r * 16.0;
    while (c >= g) {
        c *= 0.00390625;
        f *= 0.0625;
    }
    return (c + r) / f < 0.95 * s;
}
