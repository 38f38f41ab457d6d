// Power-of-two scaling into the solvers' safe range.
#include "numeric/SafeScale.h"

#include <algorithm>
#include <cmath>

// Both ends are included; a NaN fails both comparisons and so counts as outside the range.
bool InSafeRange(double x) { return x >= SafeScaleLow && x <= SafeScaleHigh; }

// ilogb gives the binary exponent, so x·2^-ilogb(x) lies in [1, 2); for x = 1e-200 ilogb is -665
// and the result is 665. Zero, negatives, infinities and NaN give 0.
int UnitExponent(double x) { return x > 0.0 && std::isfinite(x) ? -std::ilogb(x) : 0; }

// Zero, infinity and NaN fail InSafeRange but still end at 0 through UnitExponent.
int SafeScaleExponent(double largest) { return InSafeRange(largest) ? 0 : UnitExponent(largest); }

double LargestMagnitude(const RealMatrix a, int32_t rows, int32_t cols)
{
    double largest = 0.0;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) largest = std::max(largest, std::fabs(a[i][j]));
    return largest;
}

double LargestMagnitude(const ComplexMatrix z, int32_t rows, int32_t cols)
{
    double largest = 0.0;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            largest = std::max({largest, std::fabs(z[i][j].real()), std::fabs(z[i][j].imag())});
    return largest;
}

void ScaleByPowerOfTwo(RealMatrix a, int32_t rows, int32_t cols, int e)
{
    if (e == 0) return;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) a[i][j] = std::ldexp(a[i][j], e);
}

void ScaleByPowerOfTwo(ComplexMatrix z, int32_t rows, int32_t cols, int e)
{
    if (e == 0) return;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            z[i][j] = TimesPowerOfTwo(z[i][j], e);
}

int ScaleIntoSafeRange(RealMatrix a, int32_t rows, int32_t cols)
{
    // One exponent for the whole matrix keeps the ratios between entries exact.
    const int e = SafeScaleExponent(LargestMagnitude(a, rows, cols));
    ScaleByPowerOfTwo(a, rows, cols, e);
    return e;
}

void ScaleValuesBack(double* values, int32_t n, int e)
{
    if (e == 0) return;
    for (int32_t j = 0; j < n; ++j) values[j] = std::ldexp(values[j], -e);
}

void ScaleValuesBack(Complex* values, int32_t n, int e)
{
    if (e == 0) return;
    for (int32_t j = 0; j < n; ++j)
        values[j] = TimesPowerOfTwo(values[j], -e);
}
