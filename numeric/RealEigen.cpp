// Driver of the real eigensolver: runs the stages, turns the real
// eigenvector matrix into normalised complex eigenvectors, checks them
// against the matrix (EigenvectorCheck.h), and measures the residual of a
// solution.
#include "numeric/RealEigen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/ComplexMatrix.h"
#include "numeric/EigenvectorCheck.h"
#include "numeric/RunFlags.h"
#include "numeric/SafeScale.h"

int32_t EigenProgressStep = 0;
int32_t EigenProgressTotal = 0;

int32_t EigenProgress(int32_t step, int32_t total, const char* caption, int32_t flag)
{
    return StopRequested() ? 0 : 1;
}

namespace {

// Copies the real eigenvector matrix z (1-based, column-major) into vectors
// as complex columns: a pair's columns j - 1, j hold the real and imaginary
// parts of the vector of entry j - 1; entry j gets its conjugate.
void BuildComplexVectors(const double* z, const Complex* values, ComplexMatrix vectors, int32_t n)
{
    auto at = [&](int32_t i, int32_t j) { return z[static_cast<size_t>(j - 1) * n + i]; };
    int32_t j = n;
    while (j >= 1) {
        const double im = values[j].imag();
        if ((im != 0.0 || std::isnan(im)) && j >= 2) {
            for (int32_t k = 1; k <= n; ++k) {
                const double re = at(k, j - 1);
                const double ip = at(k, j);
                vectors[k][j] = Complex(re, -ip);
                vectors[k][j - 1] = Complex(re, ip);
            }
            j -= 2;
        } else {
            for (int32_t k = 1; k <= n; ++k) vectors[k][j] = Complex(at(k, j), 0.0);
            --j;
        }
    }
}

// Scales each column so that its first element of largest modulus becomes 1.
void NormaliseColumns(ComplexMatrix vectors, int32_t n)
{
    for (int32_t j = 1; j <= n; ++j) ScaleLargestToOne(vectors, 1, n, j);
}

// Runs the stages on 1-based views; false when stopped.
bool RunStages(RealMatrix a, Complex* values, ComplexMatrix vectors, int32_t n, double* scale,
               double* ort, double* z, int32_t* result)
{
    int32_t low = 0, igh = 0;
    if (!BalanceRealMatrix(a, scale, n, &low, &igh)) return false;
    if (!(vectors == nullptr && igh == 0))
        if (!ReduceToHessenberg(a, ort, n, low, igh)) return false;
    if (vectors != nullptr) {
        std::fill(z + 1, z + 1 + static_cast<size_t>(n) * n, 0.0);
        for (int32_t i = 1; i <= n; ++i) z[static_cast<size_t>(i - 1) * n + i] = 1.0;
        if (!AccumulateHessenbergTransform(z, a, ort, n, low, igh)) return false;
    }
    const int32_t ld = vectors != nullptr ? n : 1;
    if (!HessenbergQR(a, values, z, n, low, igh, ld, result)) return false;
    if (vectors == nullptr) return true;
    if (!BackTransformBalance(z, scale, n, low, igh)) return false;
    BuildComplexVectors(z, values, vectors, n);
    NormaliseColumns(vectors, n);
    return true;
}

}  // namespace

void ScaleLargestToOne(ComplexMatrix vectors, int32_t first, int32_t last, int32_t j)
{
    double best = 0.0;
    int32_t pivot = first - 1;
    for (int32_t k = first; k <= last; ++k) {
        const Complex e = vectors[k][j];
        const double m = e.real() * e.real() + e.imag() * e.imag();
        if (m > best) {
            best = m;
            pivot = k;
        }
    }
    if (pivot < first) return;
    const Complex rec = Complex(1.0, 0.0) / vectors[pivot][j];
    const double c = rec.real(), d = rec.imag();
    for (int32_t k = first; k <= last; ++k) {
        const double a = vectors[k][j].real(), b = vectors[k][j].imag();
        vectors[k][j] = Complex(c * a - d * b, c * b + d * a);
    }
}

int32_t RealEigenanalysis(RealEigenProblem problem)
{
    const int32_t n = problem.n;
    EigenProgressStep = 0;
    EigenProgressTotal = problem.vectors != nullptr ? 5 * n : 3 * n;
    if (n <= 0) return 0;
    // Work arrays addressed from 1; element 0 is unused.
    std::vector<double> scale(static_cast<size_t>(n) + 1);
    std::vector<double> ort(static_cast<size_t>(n) + 1);
    std::vector<double> z(problem.vectors != nullptr ? static_cast<size_t>(n) * n + 1 : 2);
    RealMatrix a = problem.A;
    ComplexMatrix vectors = problem.vectors;
    // A is the solver's to overwrite; the eigenvectors do not change with
    // the scale, the eigenvalues are scaled back.
    const int e = ScaleIntoSafeRange(a, n, n);
    // The stages overwrite A; the check of the eigenvectors needs it as it is.
    ComplexMatrix original = vectors != nullptr ? NewComplexFromReal(n, n, a) : nullptr;
    ToOneBased(&a);
    if (vectors != nullptr) ComplexToOneBased(&vectors);
    int32_t result = 0;
    const bool finished =
        RunStages(a, problem.values - 1, vectors, n, scale.data(), ort.data(), z.data(), &result);
    FromOneBased(&a);
    if (vectors != nullptr) {
        ComplexFromOneBased(&vectors);
        if (finished && result == 0 && CheckRealEigenvectors(original, problem.values, vectors, n).failing != 0 &&
            !StopRequested())
            result = EigenvectorCheckFailed;
        DeleteComplexMatrix(original);
    }
    ScaleValuesBack(problem.values, n, e);
    return result;
}

double RealEigenPerformanceIndex(const RealMatrix A, const Complex* values,
                                 const ComplexMatrix vectors, int32_t n)
{
    double norm = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i) s += std::fabs(A[i][j]);
        norm = std::max(norm, s);
    }
    if (norm == 0.0 || n < 1) norm = 1.0;
    double worst = 0.0;
    std::vector<Complex> av(static_cast<size_t>(std::max(n, 0)));
    for (int32_t j = 0; j < n; ++j) {
        std::fill(av.begin(), av.end(), Complex(0.0, 0.0));
        for (int32_t r = 0; r < n; ++r)
            for (int32_t k = 0; k < n; ++k) av[r] += A[r][k] * vectors[k][j];
        double sum = 0.0;
        for (int32_t r = 0; r < n; ++r) sum += std::abs(av[r] - values[j] * vectors[r][j]);
        worst = std::max(worst, sum);
    }
    return worst / (norm * 10.0 * n * EigenEpsilon);
}
