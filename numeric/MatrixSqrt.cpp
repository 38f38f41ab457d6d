// Matrix square root through the eigen decomposition.
#include "numeric/MatrixSqrt.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/LuDecomposition.h"
#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"
#include "numeric/SafeScale.h"

namespace {

// The power of two that brings x to [1, 2) when it lies below the pivot limit
// of the decomposition; otherwise (and for 0) 0.
int TinyExponent(double x)
{
    return x > 0.0 && x < LU_PIVOT_LIMIT ? UnitExponent(x) : 0;
}

// The eigensolvers leave the eigenvectors as the balancing's powers of two
// scaled them: V = D X with X well conditioned, and a row of V of about
// sqrt(t) for [1+j, 1; t, (2+j) t], or 1e-150 for [1+j, 1e150; 1e-150, 2+j]
// and its transpose, beside rows near 1 made a pivot of V^T fall below the
// decomposition's fixed limit, although V is well conditioned. A row whose
// largest part lies below the limit is brought to [1, 2) by 2^e(i)
// (returned): with E = diag(2^e(i)), sqrt(A) = E^-1 (E V) diag(s) (E V)^-1 E.
std::vector<int> LengthenTinyRows(ComplexMatrix v, int32_t n)
{
    std::vector<int> e(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < n; ++i) {
        double largest = 0.0;
        for (int32_t j = 0; j < n; ++j) largest = std::max(largest, LargestPart(v[i][j]));
        e[i] = TinyExponent(largest);
        if (e[i] == 0) continue;
        for (int32_t j = 0; j < n; ++j) v[i][j] = TimesPowerOfTwo(v[i][j], e[i]);
    }
    return e;
}

// Given the square roots s of the eigenvalues and v = E V, with E = diag(2^e(i))
// and the eigenvectors V: w = E V diag(s), then every row of w is solved
// against (E V)^T and scaled back, so w = V diag(s) V^-1. v is transposed in
// place and factored. False when E V is singular to the decomposition; w then
// holds V diag(s).
bool Solve(ComplexMatrix v, const std::vector<Complex>& s, ComplexMatrix w, int32_t n,
           const std::vector<int>& e)
{
    for (int32_t i = 0; i < n; ++i) {
        const Complex* vi = v[i];
        Complex* wi = w[i];
        for (int32_t j = 0; j < n; ++j) {
            const double vr = vi[j].real(), vm = vi[j].imag();
            const double sr = s[j].real(), sm = s[j].imag();
            wi[j] = Complex(vr * sr - vm * sm, vr * sm + vm * sr);
        }
    }
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) std::swap(v[i][j], v[j][i]);
    std::vector<int32_t> pivot(static_cast<size_t>(n));
    const bool solved = ComplexLUDecompose(v, n, pivot.data()) != 0.0;
    if (solved) ComplexLUSolveRows(v, n, pivot.data(), w);
    if (std::any_of(e.begin(), e.end(), [](int k) { return k != 0; }))
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                w[i][j] = TimesPowerOfTwo(w[i][j], (solved ? e[j] : 0) - e[i]);
    return solved;
}

// Given the eigenvalues in s and the eigenvectors in v: w = V diag(sqrt(s))
// V^-1. The eigenvectors are used as they are first, so every root this
// gave stays as it was; only when V is singular to the decomposition are its
// tiny rows brought to [1, 2) and the root composed again.
// Returns 0 when V is singular (w then holds V diag(sqrt(s)) for the V last
// used).
int Compose(ComplexMatrix v, std::vector<Complex>& s, ComplexMatrix w, int32_t n)
{
    for (Complex& lambda : s) lambda = std::sqrt(lambda);
    ComplexMatrix spare = CopyComplexMatrix(n, n, v);
    bool solved = Solve(v, s, w, n, std::vector<int>(static_cast<size_t>(n), 0));
    if (!solved) {
        const std::vector<int> e = LengthenTinyRows(spare, n);
        if (std::any_of(e.begin(), e.end(), [](int k) { return k != 0; }))
            solved = Solve(spare, s, w, n, e);
    }
    DeleteComplexMatrix(spare);
    return solved ? 1 : 0;
}

}  // namespace

int RealMatrixSqrt(RealMatrix a, ComplexMatrix w, int32_t n)
{
    ComplexMatrix v = NewComplexMatrix(n, n);
    std::vector<Complex> values(static_cast<size_t>(n));
    RealEigenanalysis(RealEigenProblem{a, values.data(), v, n});
    const int result = Compose(v, values, w, n);
    DeleteComplexMatrix(v);
    return result;
}

int ComplexMatrixSqrt(ComplexMatrix a, int32_t n)
{
    ComplexMatrix v = NewComplexMatrix(n, n);
    std::vector<Complex> values(static_cast<size_t>(n));
    ComplexEigenanalysis(ComplexEigenProblem{a, values.data(), v, n});
    const int result = Compose(v, values, a, n);
    DeleteComplexMatrix(v);
    return result;
}
