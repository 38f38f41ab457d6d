// Driver of the generalized eigensolver: work storage, the three QZ stages,
// the complex eigenvectors and the performance index.
#include "numeric/GeneralizedEigen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/Matrix.h"
#include "numeric/SafeScale.h"
#include "values/Output.h"

namespace {

// Column j real: (Z(i, j), 0). A pair at j, j + 1: Z(:, j) +- i Z(:, j + 1).
void BuildVectors(RealMatrix z, const std::vector<double>& alphaI, ComplexMatrix vectors,
                  int32_t n)
{
    for (int32_t j = 0; j < n; ++j) {
        if (alphaI[j] != 0.0 && j + 1 < n) {
            for (int32_t i = 0; i < n; ++i) {
                vectors[i][j] = Complex(z[i][j], z[i][j + 1]);
                vectors[i][j + 1] = Complex(z[i][j], -z[i][j + 1]);
            }
            ++j;
        } else {
            for (int32_t i = 0; i < n; ++i) vectors[i][j] = Complex(z[i][j], 0.0);
        }
    }
}

// The 1-based index of the first eigenvector (column of Z) with an entry that
// is not finite, 0 when all are finite. The back substitution scales to keep
// the vectors finite; what it cannot keep so (values that are not numbers
// from the earlier stages) is reported, not handed out as a result.
int32_t FirstNonFiniteVector(RealMatrix z, int32_t n)
{
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i)
            if (!std::isfinite(z[i][j])) return j + 1;
    return 0;
}

// Largest row sum of |x|, one poll per row; 0 counts as 1. False on a stop.
bool RowNorm(RealMatrix x, int32_t n, double* norm)
{
    *norm = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        if (!QZPoll("Eigenanalysis (PI)")) return false;
        double s = 0.0;
        for (int32_t j = 0; j < n; ++j) s += std::fabs(x[i][j]);
        *norm = std::max(*norm, s);
    }
    if (*norm == 0.0) *norm = 1.0;
    return true;
}

// max over j of |beta_j A v_j - alpha_j B v_j| / ((|beta_j| |A| + |alpha_j| |B|) |v_j|_1),
// divided by the index precision. False on a stop.
bool PerformanceIndex(const GeneralizedEigenProblem& p, double* index)
{
    const int32_t n = p.n;
    double anorm, bnorm;
    if (!RowNorm(p.A, n, &anorm) || !RowNorm(p.B, n, &bnorm)) return false;
    double worst = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        if (!QZPoll("Eigenanalysis (PI)")) return false;
        const Complex alpha = p.alpha[j];
        const double beta = p.beta[j];
        double r = 0.0, vsum = 0.0;
        for (int32_t l = 0; l < n; ++l) {
            Complex av(0.0, 0.0), bv(0.0, 0.0);
            for (int32_t k = 0; k < n; ++k) {
                av += p.A[l][k] * p.vectors[k][j];
                bv += p.B[l][k] * p.vectors[k][j];
            }
            r = std::max(r, std::abs(beta * av - alpha * bv));
            vsum += std::abs(p.vectors[l][j]);
        }
        const double d = (std::fabs(beta) * anorm + std::abs(alpha) * bnorm) * vsum;
        // A ratio that is not a number (from values or vectors that are not
        // numbers) makes the index not a number rather than being skipped.
        if (d != 0.0) worst = std::isnan(r / d) ? r / d : std::max(worst, r / d);
    }
    *index = worst / QZIndexPrecision;
    return true;
}

// A and B are scaled apart (alpha scales with A, beta with B) when either
// lies outside the safe range, and also when the ratio of their sizes does:
// the shifts of the iteration square quotients of A's entries by B's.
void PencilScaleExponents(RealMatrix a, RealMatrix b, int32_t n, int* scaleA, int* scaleB)
{
    const double largestA = LargestMagnitude(a, n, n), largestB = LargestMagnitude(b, n, n);
    *scaleA = SafeScaleExponent(largestA);
    *scaleB = SafeScaleExponent(largestB);
    if (*scaleA == 0 && *scaleB == 0 && largestA > 0.0 && largestB > 0.0 &&
        !InSafeRange(largestA / largestB)) {
        *scaleA = UnitExponent(largestA);
        *scaleB = UnitExponent(largestB);
    }
}

void CopyInto(RealMatrix target, RealMatrix source, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) std::copy(source[i], source[i] + n, target[i]);
}

}  // namespace

int32_t GeneralizedEigenanalysis(GeneralizedEigenProblem p)
{
    const int32_t n = p.n;
    ShowStatusText("Starting Eigenvalue Analysis...", 0);
    const bool vectors = p.vectors != nullptr;
    const bool wantIndex = vectors && p.index != nullptr;
    QZProgressStep = 0;
    QZProgressTotal = wantIndex ? 6 * n : (vectors ? 4 * n : 2 * n);
    if (wantIndex) *p.index = 1000.0;
    const bool keep = wantIndex || p.keepCopies != 0;
    RealMatrix copyA = keep ? CopyRealMatrix(n, n, p.A) : nullptr;
    RealMatrix copyB = keep ? CopyRealMatrix(n, n, p.B) : nullptr;
    std::vector<double> alphaR(static_cast<size_t>(std::max(n, 0)) + 1);
    std::vector<double> alphaI(alphaR.size()), beta(alphaR.size());
    RealMatrix z = vectors ? NewRealMatrix(n, n) : nullptr;

    int scaleA = 0, scaleB = 0;
    PencilScaleExponents(p.A, p.B, n, &scaleA, &scaleB);
    ScaleByPowerOfTwo(p.A, n, n, scaleA);
    ScaleByPowerOfTwo(p.B, n, n, scaleB);
    RealMatrix a = p.A, b = p.B;
    ToOneBased(&a);
    ToOneBased(&b);
    ToOneBased(&z);
    double epsa = 0.0, epsb = 0.0;
    int32_t ierr = 0;
    const bool finished = QZReduce(a, b, n, z) && QZIterate(a, b, n, &epsa, &epsb, z, &ierr) &&
                          QZEigenvectors(a, b, n, epsa, epsb, alphaR.data(), alphaI.data(),
                                         beta.data(), z);
    FromOneBased(&a);
    FromOneBased(&b);
    FromOneBased(&z);

    if (keep) {
        CopyInto(p.A, copyA, n);
        CopyInto(p.B, copyB, n);
    } else {
        // The quasi-triangular and triangular forms of the caller's pencil.
        ScaleByPowerOfTwo(p.A, n, n, -scaleA);
        ScaleByPowerOfTwo(p.B, n, n, -scaleB);
    }
    ScaleValuesBack(alphaR.data() + 1, n, scaleA);
    ScaleValuesBack(alphaI.data() + 1, n, scaleA);
    ScaleValuesBack(beta.data() + 1, n, scaleB);
    int32_t result = -1;
    if (finished) {
        result = ierr;
        if (vectors && result == 0) result = FirstNonFiniteVector(z, n);
        for (int32_t j = 0; j < n; ++j) {
            p.alpha[j] = Complex(alphaR[j + 1], alphaI[j + 1]);
            p.beta[j] = beta[j + 1];
        }
        if (vectors) BuildVectors(z, std::vector<double>(alphaI.begin() + 1, alphaI.end()),
                                  p.vectors, n);
        if (wantIndex && !PerformanceIndex(p, p.index)) result = -1;
    }
    DeleteRealMatrix(z);
    DeleteRealMatrix(copyA);
    DeleteRealMatrix(copyB);
    ShowStatusText("Eigenvalue Analysis Completed", 0);
    return result;
}
