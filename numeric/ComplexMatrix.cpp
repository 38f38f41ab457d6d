/*
 * Builds, converts and combines complex matrices reached through row handles, and measures their
 * columns. Functions that return a matrix allocate it with NewComplexMatrix, and the caller owns
 * it. The other kernels overwrite their first operand in place. Every complex-by-complex product
 * goes through Times, so all products round the same way. Each matrix product checks StopRequested
 * before each row. The column norm scales every column by a power of two before squaring its
 * parts.
 */
#include "numeric/ComplexMatrix.h"

#include <cmath>
#include <cstring>

#include "numeric/RunFlags.h"
#include "numeric/SafeScale.h"

namespace {

// (a + ib)(c + id) multiplied out, with no special handling of infinities,
// so that every product of the library rounds the same way.
inline Complex Times(Complex x, Complex y)
{
    // For example, (1 + 2i)(3 + 4i) gives (3 - 8, 4 + 6) = (-5, 10).
    return Complex(x.real() * y.real() - x.imag() * y.imag(),
                   x.real() * y.imag() + x.imag() * y.real());
}

// Builds a new rows x cols real matrix from one part of z.
template <typename Part>
RealMatrix PartMatrix(int32_t rows, int32_t cols, ComplexMatrix z, Part part)
{
    RealMatrix r = NewRealMatrix(rows, cols);
    // The part functor picks the value for each element, so one loop serves both the real and
    // imaginary extractors.
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            r[i][j] = part(z[i][j]);
    return r;
}

}  // namespace

ComplexMatrix CopyComplexMatrix(int32_t rows, int32_t cols, ComplexMatrix z)
{
    ComplexMatrix c = NewComplexMatrix(rows, cols);
    // With cols of zero or below no row is copied, because a negative cols cast to size_t would
    // otherwise give an enormous byte count.
    if (cols > 0)
        for (int32_t i = 0; i < rows; i++)
            std::memcpy(static_cast<void*>(c[i]), z[i], static_cast<size_t>(cols) * sizeof(Complex));
    return c;
}

ComplexMatrix TransposeComplexCopy(int32_t rows, int32_t cols, ComplexMatrix z)
{
    // The result has its dimensions swapped: a 2 x 3 source gives a 3 x 2 copy, and source element
    // (0, 2) lands at (2, 0).
    ComplexMatrix t = NewComplexMatrix(cols, rows);
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            t[j][i] = z[i][j];
    return t;
}

ComplexMatrix NewComplexFromReal(int32_t rows, int32_t cols, RealMatrix a)
{
    ComplexMatrix z = NewComplexMatrix(rows, cols);
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] = Complex(a[i][j], 0.0);
    return z;
}

ComplexMatrix NewComplexFromParts(int32_t rows, int32_t cols, RealMatrix re, RealMatrix im)
{
    ComplexMatrix z = NewComplexMatrix(rows, cols);
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] = Complex(re[i][j], im[i][j]);
    return z;
}

RealMatrix RealPartMatrix(int32_t rows, int32_t cols, ComplexMatrix z)
{
    return PartMatrix(rows, cols, z, [](Complex v) { return v.real(); });
}

RealMatrix ImagPartMatrix(int32_t rows, int32_t cols, ComplexMatrix z)
{
    return PartMatrix(rows, cols, z, [](Complex v) { return v.imag(); });
}

void TransposeComplexMatrix(ComplexMatrix* handle, int32_t* rows, int32_t* cols)
{
    // The copy must be made before the old block is released, because TransposeComplexCopy still
    // reads from *handle.
    ComplexMatrix t = TransposeComplexCopy(*rows, *cols, *handle);
    DeleteComplexMatrix(*handle);
    *handle = t;
    // The dimensions are swapped last, so the caller's counts describe the new block.
    int32_t r = *rows;
    *rows = *cols;
    *cols = r;
}

int AddComplexMatrix(ComplexMatrix z, ComplexMatrix w, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] += w[i][j];
    return 1;
}

int AddRealToComplexMatrix(ComplexMatrix z, RealMatrix b, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j].real(z[i][j].real() + b[i][j]);
    return 1;
}

int SubtractComplexMatrix(ComplexMatrix z, ComplexMatrix w, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] -= w[i][j];
    return 1;
}

int SubtractRealFromComplexMatrix(ComplexMatrix z, RealMatrix b, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j].real(z[i][j].real() - b[i][j]);
    return 1;
}

ComplexMatrix MultiplyRealComplex(RealMatrix left, ComplexMatrix right, int32_t rows,
                                  int32_t inner, int32_t cols)
{
    ComplexMatrix c = NewComplexMatrix(rows, cols);
    // If a stop is requested, the rows not yet reached keep whatever NewComplexMatrix left in
    // them.
    for (int32_t i = 0; i < rows && !StopRequested(); i++)
        for (int32_t j = 0; j < cols; j++) {
            // A real factor multiplies the two parts separately, which takes two products per term
            // instead of the four Times uses: 2 times (3 + 4i) gives 6 + 8i.
            double re = 0.0, im = 0.0;
            for (int32_t k = 0; k < inner; k++) {
                re += left[i][k] * right[k][j].real();
                im += left[i][k] * right[k][j].imag();
            }
            c[i][j] = Complex(re, im);
        }
    return c;
}

ComplexMatrix MultiplyComplexComplex(ComplexMatrix left, ComplexMatrix right, int32_t rows,
                                     int32_t inner, int32_t cols)
{
    ComplexMatrix c = NewComplexMatrix(rows, cols);
    for (int32_t i = 0; i < rows && !StopRequested(); i++)
        for (int32_t j = 0; j < cols; j++) {
            // Every term goes through Times, so this sum rounds the same way as every other
            // complex product.
            Complex s(0.0, 0.0);
            for (int32_t k = 0; k < inner; k++)
                s += Times(left[i][k], right[k][j]);
            c[i][j] = s;
        }
    return c;
}

ComplexMatrix MultiplyComplexReal(ComplexMatrix left, RealMatrix right, int32_t rows,
                                  int32_t inner, int32_t cols)
{
    ComplexMatrix c = NewComplexMatrix(rows, cols);
    for (int32_t i = 0; i < rows && !StopRequested(); i++)
        for (int32_t j = 0; j < cols; j++) {
            double re = 0.0, im = 0.0;
            for (int32_t k = 0; k < inner; k++) {
                re += left[i][k].real() * right[k][j];
                im += left[i][k].imag() * right[k][j];
            }
            c[i][j] = Complex(re, im);
        }
    return c;
}

void ScaleComplexByReal(ComplexMatrix z, double x, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] = Complex(z[i][j].real() * x, z[i][j].imag() * x);
}

void ScaleComplexByComplex(ComplexMatrix z, Complex s, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] = Times(z[i][j], s);
}

int NegateComplexMatrix(ComplexMatrix z, int32_t rows, int32_t cols)
{
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] = Complex(-z[i][j].real(), -z[i][j].imag());
    return 1;
}

namespace {

// As for a real column (RealMatrix.cpp): a column whose largest part lies
// outside the safe range is summed scaled by a power of two.
double ComplexColumnNorm(ComplexMatrix z, int32_t rows, int32_t j)
{
    double largest = 0.0;
    for (int32_t i = 0; i < rows; i++)
        largest = std::fmax(largest, std::fmax(std::fabs(z[i][j].real()), std::fabs(z[i][j].imag())));
    const int e = SafeScaleExponent(largest);
    double sum = 0.0;
    for (int32_t i = 0; i < rows; i++) {
        // Scaling by a power of two through ldexp changes no digits unless a part leaves the
        // range, so squaring the scaled parts cannot overflow or vanish where the unscaled squares
        // would.
        const double re = std::ldexp(z[i][j].real(), e), im = std::ldexp(z[i][j].imag(), e);
        sum += re * re + im * im;
    }
    // The ldexp call with -e undoes the scaling on the root, giving the norm of the unscaled
    // column.
    return std::ldexp(std::sqrt(sum), -e);
}

}  // namespace

double ComplexMaxColumnNorm(ComplexMatrix z, int32_t rows, int32_t cols)
{
    // Starting at 0.0 gives 0.0 when there are no columns. A not-a-number column norm never
    // compares greater, so it never replaces the running maximum.
    double largest = 0.0;
    for (int32_t j = 0; j < cols; j++) {
        double norm = ComplexColumnNorm(z, rows, j);
        if (norm > largest)
            largest = norm;
    }
    return largest;
}
