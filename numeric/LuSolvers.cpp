/*
 * Implements Kron reduction, the weighted least-squares gain and Cholesky factorisation, inversion
 * and substitution, each written once as a template over double and Complex. Products go through
 * the lu kernels, and the DecomposeAny and SubstituteAny overloads pick the LU routine by element
 * type. The Cholesky routines share one layout: the strictly lower part of L below the diagonal of
 * a, its diagonal in p. CholeskyFactor must run first; InvertFactor then overwrites the lower
 * triangle and the diagonal, while CholeskySubstitute reads only below the diagonal.
 */
#include "numeric/LuSolvers.h"

#include "numeric/LuDecomposition.h"
#include "numeric/LuKernels.h"
#include "values/Output.h"

#include <complex>
#include <vector>

using namespace lu;

namespace {

// For real matrices conjugation is the identity, so Gain's A^H becomes A^T.
double Conjugated(double x) { return x; }
Complex Conjugated(Complex z) { return std::conj(z); }

double DecomposeAny(double** a, int32_t n, int32_t* pivot) { return LUDecompose(a, n, pivot); }
double DecomposeAny(Complex** a, int32_t n, int32_t* pivot)
{
    return ComplexLUDecompose(a, n, pivot);
}
int SubstituteAny(double** a, int32_t n, const int32_t* pivot, double* b)
{
    return LUBackSubstitute(a, n, pivot, b);
}
int SubstituteAny(Complex** a, int32_t n, const int32_t* pivot, Complex* b)
{
    return ComplexLUBackSubstitute(a, n, pivot, b);
}

// G = (A^H W A)^-1 A^H W (A^H is A^T for real matrices). The weighted,
// conjugated A is built in B; its rows, solved against the factored normal
// matrix, are the columns of G.
template <typename T>
int Gain(T** A, const double* w, T** G, int32_t m, int32_t n)
{
    if (m < n)
        return 0;
    const size_t rows = static_cast<size_t>(m), cols = static_cast<size_t>(n);
    // One spare element keeps every buffer non-empty when n is 0.
    std::vector<int32_t> pivot(cols + 1);
    std::vector<T> b(rows * cols + 1), normal(cols * cols + 1);
    std::vector<T*> nRows(cols + 1);
    for (size_t i = 0; i < cols; i++)
        nRows[i] = normal.data() + i * cols;
    // B(k) is row k of an m x n row-major array, filled with w[k] * conj(A[k][j]), so column k of
    // A^H W is stored as row B(k).
    auto B = [&](int32_t k) { return b.data() + static_cast<size_t>(k) * cols; };

    for (int32_t j = 0; j < n; j++) {
        if (StopRequested())
            return 0;
        for (int32_t k = 0; k < m; k++)
            B(k)[j] = w != nullptr ? T(w[k]) * Conjugated(A[k][j]) : Conjugated(A[k][j]);
    }
    // normal[i][j] = sum over l of B(l)[i] * A[l][j], which is entry (i, j) of A^H W A.
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++) {
            if (StopRequested())
                return 0;
            T s = T(0.0);
            for (int32_t l = 0; l < m; l++)
                s = s + Product(B(l)[i], A[l][j]);
            nRows[i][j] = s;
        }

    // With m = 0 no row is solved, so result stays 0.
    int result = 0;
    if (DecomposeAny(nRows.data(), n, pivot.data()) != 0.0) {
        for (int32_t k = 0; k < m; k++) {
            // Row k is replaced by N^-1 times column k of A^H W, which is column k of G. For m = 3
            // and n = 2, three solves fill a 2 x 3 G.
            result = SubstituteAny(nRows.data(), n, pivot.data(), B(k));
            // Columns written before a failed solve are kept in G.
            if (result == 0)
                break;
            for (int32_t i = 0; i < n; i++)
                G[i][k] = B(k)[i];
        }
    }
    return result;
}

template <typename T>
T Sqrt(T x) { return std::sqrt(x); }

bool NotPositive(double s) { return s <= 0.0; }
bool NotPositive(Complex s) { return s.real() <= 0.0; }

template <typename T>
int CholeskyFactor(T** a, T* p, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        if (StopRequested())
            return 0;
        // L[j][i] = (a[i][j] - sum of L[i][k] L[j][k]) / p[i]. For a = [[4, 2], [2, 5]] this gives
        // p0 = 2, L10 = 1, then s = 5 - 1 = 4 and p1 = 2.
        for (int32_t j = i; j < n; j++) {
            T s = a[i][j];
            for (int32_t k = 0; k < i; k++)
                s = s - Product(a[i][k], a[j][k]);
            if (j == i) {
                if (NotPositive(s))
                    return 0;
                p[i] = Sqrt(s);
            } else {
                a[j][i] = s / p[i];
            }
        }
    }
    return 1;
}

template <typename T>
int InvertFactor(T** a, const T* p, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        // Column i of L^-1 is built top-down. a[j][k] for k >= i is still L, and a[k][i] for k < j
        // already holds the new column.
        a[i][i] = T(1.0) / p[i];
        for (int32_t j = i + 1; j < n; j++) {
            T s = T(0.0);
            for (int32_t k = i; k < j; k++)
                s = s + Product(a[j][k], a[k][i]);
            a[j][i] = -s / p[j];
        }
    }
    return 1;
}

template <typename T>
int CholeskySubstitute(T** a, const T* p, int32_t n, T* b)
{
    // Leading zeros of b give zeros in the forward solution, so both the forward loop and its sums
    // start at the first nonzero entry.
    int32_t first = 0;
    while (first < n && !IsNonzero(b[first]))
        first++;
    for (int32_t i = first; i < n; i++) {
        if (StopRequested())
            return 0;
        T s = b[i];
        for (int32_t k = first; k < i; k++)
            s = s - Product(a[i][k], b[k]);
        b[i] = s / p[i];
    }
    // Back substitution with L^T reads column i of L below the diagonal.
    for (int32_t i = n - 1; i >= 0; i--) {
        if (StopRequested())
            return 0;
        T s = b[i];
        for (int32_t k = i + 1; k < n; k++)
            s = s - Product(a[k][i], b[k]);
        b[i] = s / p[i];
    }
    return 1;
}

}  // namespace

int KronElimination(ComplexMatrix y, int32_t nsize, int32_t nelim)
{
    if (nelim >= nsize) {
        // Shown to the user like the other messages of a run.
        PrintOutput("Error in KronElimination: nelim >= nsize\r\n");
        return 0;
    }
    for (int32_t s = 0; s < nelim; s++) {
        // The last node still present is eliminated; every entry (j, k) with j, k < p loses
        // y[j][p] y[p][k] / y[p][p]. Row and column p are left as they are.
        int32_t p = nsize - 1 - s;
        for (int32_t j = 0; j < p; j++) {
            Complex f = y[j][p] / y[p][p];
            for (int32_t k = 0; k < p; k++)
                y[j][k] = y[j][k] - Product(f, y[p][k]);
        }
    }
    return 1;
}

int LeastSquaresGain(RealMatrix A, const double* w, RealMatrix G, int32_t m, int32_t n)
{
    return Gain(A, w, G, m, n);
}

int ComplexLeastSquaresGain(ComplexMatrix A, const double* w, ComplexMatrix G, int32_t m,
                            int32_t n)
{
    return Gain(A, w, G, m, n);
}

int CholeskyDecompose(RealMatrix a, double* p, int32_t n)
{
    return CholeskyFactor(a, p, n);
}

int ComplexCholeskyDecompose(ComplexMatrix a, Complex* p, int32_t n)
{
    return CholeskyFactor(a, p, n);
}

int InvertCholeskyFactor(RealMatrix a, const double* p, int32_t n)
{
    return InvertFactor(a, p, n);
}

int InvertComplexCholeskyFactor(ComplexMatrix a, const Complex* p, int32_t n)
{
    return InvertFactor(a, p, n);
}

int InvertSymmetricMatrix(RealMatrix a, int32_t n)
{
    std::vector<double> p(static_cast<size_t>(n > 0 ? n : 1));
    if (!CholeskyDecompose(a, p.data(), n) || !InvertCholeskyFactor(a, p.data(), n))
        return 0;
    // a^-1 = L^-T L^-1. Entry (j, i) with j <= i sums from k = i, since X = L^-1 is lower
    // triangular. The writes land on or above the diagonal, and each diagonal entry is written
    // last in its row, after everything that reads it.
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j <= i; j++) {
            double s = 0.0;
            for (int32_t k = i; k < n; k++)
                s += a[k][i] * a[k][j];
            a[j][i] = s;
        }
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < i; j++)
            a[i][j] = a[j][i];
    return 1;
}

int CholeskySolve(RealMatrix a, const double* p, int32_t n, double* b)
{
    return CholeskySubstitute(a, p, n, b);
}

int ComplexCholeskySolve(ComplexMatrix a, const Complex* p, int32_t n, Complex* b)
{
    return CholeskySubstitute(a, p, n, b);
}
