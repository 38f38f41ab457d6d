// Element arithmetic shared by the LU and Cholesky routines, real and
// complex alike, so that each routine is written once for both.
//
// Complex products are multiplied out as (ac - bd) + i(ad + bc), without
// the special handling of infinities of the library operator: every path
// (single solve, batched solve, decomposition) rounds identically.
#pragma once

#include "numeric/MatrixStorage.h"
#include "numeric/RunFlags.h"

#include <cmath>

namespace lu {

using ::StopRequested;

inline double Magnitude(double x) { return std::fabs(x); }
inline double Magnitude(Complex z) { return std::hypot(z.real(), z.imag()); }

inline double Product(double x, double y) { return x * y; }
inline Complex Product(Complex x, Complex y)
{
    return Complex(x.real() * y.real() - x.imag() * y.imag(),
                   x.real() * y.imag() + x.imag() * y.real());
}

inline bool IsNonzero(double x) { return x != 0.0; }
inline bool IsNonzero(Complex z) { return z.real() != 0.0 || z.imag() != 0.0; }

// y[c] = y[c] - f * x[c] for c in [from, to); y and x do not overlap.
// Unrolled so that the independent updates overlap in the pipeline.
inline void SubtractScaled(double* __restrict y, const double* __restrict x, double f,
                           int32_t from, int32_t to)
{
    int32_t c = from;
    for (; c + 4 <= to; c += 4) {
        double y0 = y[c] - f * x[c];
        double y1 = y[c + 1] - f * x[c + 1];
        double y2 = y[c + 2] - f * x[c + 2];
        double y3 = y[c + 3] - f * x[c + 3];
        y[c] = y0;
        y[c + 1] = y1;
        y[c + 2] = y2;
        y[c + 3] = y3;
    }
    for (; c < to; c++)
        y[c] = y[c] - f * x[c];
}

inline void SubtractScaled(Complex* __restrict y, const Complex* __restrict x, Complex f,
                           int32_t from, int32_t to)
{
    // Complex arrays may be addressed as pairs of doubles.
    double* yd = reinterpret_cast<double*>(y);
    const double* xd = reinterpret_cast<const double*>(x);
    const double fr = f.real(), fi = f.imag();
    for (int32_t c = from; c < to; c++) {
        double xr = xd[2 * c], xi = xd[2 * c + 1];
        double pr = fr * xr - fi * xi;
        double pi = fr * xi + fi * xr;
        yd[2 * c] = yd[2 * c] - pr;
        yd[2 * c + 1] = yd[2 * c + 1] - pi;
    }
}

}  // namespace lu
