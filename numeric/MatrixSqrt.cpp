// Matrix square root through the eigen decomposition.
#include "numeric/MatrixSqrt.h"

#include <complex>
#include <utility>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/LuDecomposition.h"
#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"

namespace {

// Given the eigenvalues in s and the eigenvectors in v: w = V diag(sqrt(s)),
// then every row of w is solved against V^T, so w = V diag(sqrt(s)) V^-1.
// v is transposed in place and factored. Returns 0 when V is singular.
int Compose(ComplexMatrix v, std::vector<Complex>& s, ComplexMatrix w, int32_t n)
{
    for (Complex& lambda : s) lambda = std::sqrt(lambda);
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
    if (ComplexLUDecompose(v, n, pivot.data()) == 0.0) return 0;
    ComplexLUSolveRows(v, n, pivot.data(), w);
    return 1;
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
