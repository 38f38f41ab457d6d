// Power-of-two scaling that keeps the eigen and singular value solvers clear
// of overflow and underflow. Their sums of squares and products of two
// entries overflow for entries near 1e154 and lose all digits near 1e-154;
// a matrix whose largest entry lies outside [SafeScaleLow, SafeScaleHigh]
// (the range of LAPACK's drivers: sqrt(smallest normal) / eps and its
// reciprocal) is therefore scaled so that its largest entry lies in [1, 2),
// and the eigenvalues or singular values are scaled back. A power of two
// changes no digit, and a matrix inside the range is left exactly as it is.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/MatrixStorage.h"

inline constexpr double SafeScaleLow = 0x1p-459;   // about 6.7e-139
inline constexpr double SafeScaleHigh = 0x1p459;   // about 1.5e138

// True when x lies within [SafeScaleLow, SafeScaleHigh].
bool InSafeRange(double x);
// The e for which x * 2^e lies in [1, 2) (x > 0 and finite); otherwise 0.
int UnitExponent(double x);
// 0 when largest lies within the safe range, is 0 or is not finite;
// otherwise UnitExponent(largest).
int SafeScaleExponent(double largest);

// The size an entry is scaled by: |x|, or the larger of |re| and |im|,
// which cannot overflow as a modulus can.
inline double LargestPart(double x) { return std::fabs(x); }
inline double LargestPart(Complex z) { return std::max(std::fabs(z.real()), std::fabs(z.imag())); }

// x times 2^e; a complex number part by part.
inline double TimesPowerOfTwo(double x, int e) { return std::ldexp(x, e); }
inline Complex TimesPowerOfTwo(Complex z, int e)
{
    return Complex(std::ldexp(z.real(), e), std::ldexp(z.imag(), e));
}

// Largest |entry| of a rows x cols matrix (complex: of its real and
// imaginary parts, which cannot overflow as a modulus can); entries that are
// not numbers are passed over.
double LargestMagnitude(const RealMatrix a, int32_t rows, int32_t cols);
double LargestMagnitude(const ComplexMatrix z, int32_t rows, int32_t cols);

// Every entry times 2^e (nothing changes for e = 0).
void ScaleByPowerOfTwo(RealMatrix a, int32_t rows, int32_t cols, int e);
void ScaleByPowerOfTwo(ComplexMatrix z, int32_t rows, int32_t cols, int e);

// Scales the matrix into the safe range when it lies outside; returns the
// exponent e it was multiplied by 2^e with (0: unchanged). A result computed
// from the scaled matrix is scaled back by 2^-e.
int ScaleIntoSafeRange(RealMatrix a, int32_t rows, int32_t cols);

// values[j] * 2^-e for the n values computed from a matrix scaled by 2^e
// (nothing changes for e = 0).
void ScaleValuesBack(double* values, int32_t n, int e);
void ScaleValuesBack(Complex* values, int32_t n, int e);
