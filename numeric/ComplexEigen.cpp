// Driver of the complex eigensolver, its balancing, Hessenberg reduction and
// back-transformation, and the residual measure of a solution.
#include "numeric/BalanceFactor.h"
#include "numeric/ComplexEigen.h"
#include "numeric/ComplexQuotient.h"
#include "numeric/RunFlags.h"
#include "numeric/SafeScale.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"

namespace {

// Swaps columns j and m of both parts, over rows rowFrom..rowTo, in 1-based views.
void SwapColumns(RealMatrix ar, RealMatrix ai, int32_t j, int32_t m, int32_t rowFrom,
                 int32_t rowTo)
{
    for (int32_t i = rowFrom; i <= rowTo; ++i) {
        std::swap(ar[i][j], ar[i][m]);
        std::swap(ai[i][j], ai[i][m]);
    }
}

// Swaps rows j and m of both parts, over columns colFrom..colTo.
void SwapRows(RealMatrix ar, RealMatrix ai, int32_t j, int32_t m, int32_t colFrom, int32_t colTo)
{
    for (int32_t i = colFrom; i <= colTo; ++i) {
        std::swap(ar[j][i], ar[m][i]);
        std::swap(ai[j][i], ai[m][i]);
    }
}

// One scaling sweep; 1 when a row changed, 0 when none did, -1 to end the
// stage (a sum that is not finite would keep the loops running for ever).
// The sums include the diagonal element, as in the real balancing (which
// says why).
int ComplexSweep(RealMatrix ar, RealMatrix ai, double* scale, int32_t n, int32_t k, int32_t l)
{
    int changed = 0;
    for (int32_t i = k; i <= l; ++i) {
        double c = 0.0, r = 0.0;
        // The column and row sums of row i within the block k..l, each entry measured as |re| +
        // |im|.
        for (int32_t j = k; j <= l; ++j) {
            c += std::fabs(ar[j][i]) + std::fabs(ai[j][i]);
            r += std::fabs(ar[i][j]) + std::fabs(ai[i][j]);
        }
        if (!std::isfinite(c) || !std::isfinite(r)) return -1;
        // A zero sum cannot be balanced by any factor, so the row is skipped.
        if (c == 0.0 || r == 0.0) continue;
        double f;
        if (!BalanceFactor(c, r, f)) continue;
        scale[i] *= f;
        changed = 1;
        const double inv = 1.0 / f;
        // Row i over columns k..n is divided by f and column i over rows 1..l is multiplied by f,
        // a diagonal similarity that keeps the eigenvalues. scale[i] accumulates f for the
        // back-transformation. Example: c 1 and r 100 give f 16, so the sums become 16 and 6.25.
        for (int32_t j = k; j <= n; ++j) {
            ar[i][j] *= inv;
            ai[i][j] *= inv;
        }
        for (int32_t j = 1; j <= l; ++j) {
            ar[j][i] *= f;
            ai[j][i] *= f;
        }
    }
    return changed;
}

// The 1-norm of a complex number, used to compare pivots.
double Abs1(double re, double im) { return std::fabs(re) + std::fabs(im); }

// A new n x n matrix in its 1-based view holding a copy of the 1-based view a.
RealMatrix CopyOneBased(RealMatrix a, int32_t n)
{
    RealMatrix c = NewRealMatrix(n, n);
    ToOneBased(&c);
    for (int32_t i = 1; i <= n; ++i) std::copy(a[i] + 1, a[i] + 1 + n, c[i] + 1);
    return c;
}

}  // namespace

void BalanceComplexMatrix(RealMatrix ar, RealMatrix ai, int32_t n, int32_t* low, int32_t* igh,
                          double* scale)
{
    // Permutations first isolate eigenvalues: isolated rows go to the bottom (l falls), then
    // isolated columns to the top (k rises). Those positions of scale hold swap indices, and
    // positions k..l hold scaling factors. low and igh report the remaining block.
    int32_t k = 1, l = n;
    *low = k;
    *igh = l;
    // Row scan: rows without off-diagonal elements in columns 1..l.
    for (;;) {
        int32_t found = 0;
        // Row j is isolated when it has no off-diagonal element in columns 1..l, so its diagonal
        // is an eigenvalue.
        for (int32_t j = l; j >= 1 && found == 0; --j) {
            bool isolated = true;
            for (int32_t i = 1; i <= l && isolated; ++i)
                if (i != j && (ar[j][i] != 0.0 || ai[j][i] != 0.0)) isolated = false;
            if (isolated) found = j;
        }
        if (found == 0) break;
        // Stored as a row index, which BackTransformComplexBalance reads back as an integer.
        scale[l] = found;
        if (found != l) {
            SwapColumns(ar, ai, found, l, 1, l);
            SwapRows(ar, ai, found, l, k, n);
        }
        // Every row was isolated: the routine returns with low and igh both 1 and no scaling
        // sweep.
        if (l == 1) return;
        --l;
        *igh = l;
    }
    // Column scan: columns without off-diagonal elements in rows k..l.
    for (;;) {
        int32_t found = 0;
        // Column j is isolated when rows k..l hold nothing off its diagonal.
        for (int32_t j = k; j <= l && found == 0; ++j) {
            bool isolated = true;
            for (int32_t i = k; i <= l && isolated; ++i)
                if (i != j && (ar[i][j] != 0.0 || ai[i][j] != 0.0)) isolated = false;
            if (isolated) found = j;
        }
        if (found == 0) break;
        scale[k] = found;
        if (found != k) {
            SwapColumns(ar, ai, found, k, 1, l);
            SwapRows(ar, ai, found, k, k, n);
        }
        ++k;
        *low = k;
    }
    // The factors start at 1 because the sweeps multiply into them.
    for (int32_t i = k; i <= l; ++i) scale[i] = 1.0;
    // Sweeps repeat until one changes nothing or meets a sum that is not finite.
    while (ComplexSweep(ar, ai, scale, n, k, l) > 0) {
    }
}

void ReduceComplexToHessenberg(RealMatrix ar, RealMatrix ai, int32_t low, int32_t igh, int32_t n,
                               double* interchanges)
{
    // A stop request leaves the reduction unfinished (the caller then does
    // nothing more).
    for (int32_t m = low + 1; m <= igh - 1 && !StopRequested(); ++m) {
        // Pivot: the largest Abs1 element of column m - 1 in rows m..igh. Its row is recorded in
        // interchanges[m].
        int32_t i = m;
        double xr = 0.0, xi = 0.0;
        for (int32_t j = m; j <= igh; ++j) {
            if (Abs1(ar[j][m - 1], ai[j][m - 1]) > Abs1(xr, xi)) {
                xr = ar[j][m - 1];
                xi = ai[j][m - 1];
                i = j;
            }
        }
        interchanges[m] = i;
        if (i != m) {
            // Rows and columns swap together, so the permutation is a similarity.
            SwapRows(ar, ai, i, m, m - 1, n);
            SwapColumns(ar, ai, i, m, 1, igh);
        }
        // A zero pivot means the column is already zero below the subdiagonal.
        if (xr == 0.0 && xi == 0.0) continue;
        for (int32_t r = m + 1; r <= igh; ++r) {
            const double hr = ar[r][m - 1], hi = ai[r][m - 1];
            if (hr == 0.0 && hi == 0.0) continue;
            double yr, yi;
            ComplexQuotient(hr, hi, xr, xi, &yr, &yi);
            // The multiplier y = h / x is kept where the eliminated element was.
            ar[r][m - 1] = yr;
            ai[r][m - 1] = yi;
            double* rr = ar[r];
            double* ri = ai[r];
            const double* mr = ar[m];
            const double* mi = ai[m];
            for (int32_t j = m; j <= n; ++j) {
                // Row r minus y times row m, with the complex product (yr + i yi)(mr + i mi)
                // written out.
                rr[j] -= yr * mr[j] - yi * mi[j];
                ri[j] -= yr * mi[j] + yi * mr[j];
            }
            // Column m plus y times column r completes the similarity.
            for (int32_t j = 1; j <= igh; ++j) {
                const double pr = ar[j][r], pi = ai[j][r];
                ar[j][m] += yr * pr - yi * pi;
                ai[j][m] += yr * pi + yi * pr;
            }
        }
    }
}

void BackTransformComplexBalance(ComplexMatrix vectors, int32_t n, int32_t low, int32_t igh,
                                 int32_t m, const double* scale)
{
    // Scaling is undone only when the balanced block has more than one row.
    if (igh > low) {
        for (int32_t i = low; i <= igh; ++i) {
            const double s = scale[i];
            for (int32_t j = 1; j <= m; ++j) vectors[i][j] *= s;
        }
    }
    auto exchange = [&](int32_t i) {
        const int32_t k = static_cast<int32_t>(scale[i]);
        if (k == i) return;
        for (int32_t j = 1; j <= m; ++j) std::swap(vectors[i][j], vectors[k][j]);
    };
    // Undoes the swaps in reverse of balancing: column-scan positions from low - 1 down, row-scan
    // positions from igh + 1 up.
    for (int32_t i = low - 1; i >= 1; --i) exchange(i);
    for (int32_t i = igh + 1; i <= n; ++i) exchange(i);
}

ComplexReduction::~ComplexReduction()
{
    // The kept copies are in their 1-based views and are turned back before deletion.
    FromOneBased(&hr);
    FromOneBased(&hi);
    DeleteRealMatrix(hr);
    DeleteRealMatrix(hi);
}

int32_t ComplexEigenStages(ComplexEigenProblem problem, ComplexReduction* kept)
{
    const int32_t n = problem.n;
    // A non-positive order does nothing and reports success.
    if (n <= 0) return 0;
    // n + 1 entries so that 1-based indices 1..n can be used; entry 0 is unused.
    std::vector<double> scale(static_cast<size_t>(n) + 1);
    std::vector<double> interchanges(static_cast<size_t>(n) + 1);
    RealMatrix ar = RealPartMatrix(n, n, problem.A);
    RealMatrix ai = ImagPartMatrix(n, n, problem.A);
    ComplexMatrix vectors = problem.vectors;
    ToOneBased(&ar);
    ToOneBased(&ai);
    if (vectors != nullptr) ComplexToOneBased(&vectors);
    // A 1-based view of the caller's value array.
    Complex* values = problem.values - 1;
    int32_t low = 1, igh = n, ierr = 0;
    BalanceComplexMatrix(ar, ai, n, &low, &igh, scale.data());
    ReduceComplexToHessenberg(ar, ai, low, igh, n, interchanges.data());
    if (StopRequested()) {
        ierr = 1;  // stopped: the reduction is unfinished, nothing more is done
    } else if (vectors == nullptr) {
        ComplexLREigenvalues(ar, ai, low, igh, n, values, &ierr);
    } else {
        // Copies of the reduced matrices are taken before ComplexLREigenvectors receives ar and
        // ai.
        if (kept != nullptr) {
            kept->hr = CopyOneBased(ar, n);
            kept->hi = CopyOneBased(ai, n);
        }
        // The balancing is undone on the vectors only when ComplexLREigenvectors returns non-zero.
        if (ComplexLREigenvectors(ar, ai, low, igh, n, values, vectors, interchanges.data(),
                                  &ierr) != 0)
            BackTransformComplexBalance(vectors, n, low, igh, n, scale.data());
    }
    FromOneBased(&ar);
    FromOneBased(&ai);
    if (vectors != nullptr) ComplexFromOneBased(&vectors);
    DeleteRealMatrix(ai);
    DeleteRealMatrix(ar);
    // low, igh, interchanges and scale are kept even when stopped or failed; hr and hi are set
    // only on the eigenvector path.
    if (kept != nullptr) {
        kept->low = low;
        kept->igh = igh;
        kept->interchanges = std::move(interchanges);
        kept->scale = std::move(scale);
    }
    return ierr;
}

namespace {

int32_t SolveAndRepair(ComplexEigenProblem problem)
{
    if (problem.vectors == nullptr) return ComplexEigenStages(problem, nullptr);
    ComplexReduction reduction;
    const int32_t ierr = ComplexEigenStages(problem, &reduction);
    // The repair runs only after a successful solve that kept the reduced matrices and with no
    // stop requested. Any failing vector maps to EigenvectorCheckFailed.
    if (ierr != 0 || reduction.hr == nullptr || StopRequested()) return ierr;
    return RepairComplexEigenvectors(problem, reduction).failing == 0 ? 0 : EigenvectorCheckFailed;
}

}  // namespace

int32_t ComplexEigenanalysis(ComplexEigenProblem problem)
{
    const int32_t n = problem.n;
    // An exponent of 0 means A is solved as given.
    const int e = SafeScaleExponent(LargestMagnitude(problem.A, n, n));
    if (e == 0) return SolveAndRepair(problem);
    // A is the caller's and stays as it is: the solver works on a scaled
    // copy. The eigenvectors do not change with the scale, the eigenvalues
    // are scaled back.
    ComplexMatrix scaled = CopyComplexMatrix(n, n, problem.A);
    ScaleByPowerOfTwo(scaled, n, n, e);
    ComplexEigenProblem inner = problem;
    inner.A = scaled;
    const int32_t ierr = SolveAndRepair(inner);
    DeleteComplexMatrix(scaled);
    // Values are scaled back even when the solve failed.
    ScaleValuesBack(problem.values, n, e);
    return ierr;
}

double ComplexEigenPerformanceIndex(const ComplexMatrix A, const Complex* values,
                                    const ComplexMatrix vectors, int32_t n)
{
    // norm is the largest column sum of moduli, the matrix 1-norm.
    double norm = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i) s += std::abs(A[i][j]);
        norm = std::max(norm, s);
    }
    // A zero matrix uses norm 1.
    if (norm == 0.0 || n < 1) norm = 1.0;
    double worst = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int32_t r = 0; r < n; ++r) {
            Complex av(0.0, 0.0);
            for (int32_t k = 0; k < n; ++k) av += A[r][k] * vectors[k][j];
            // For each eigenpair, the sum over rows of |(A v - lambda v)_r|. The worst pair is
            // then divided by norm * 10 * n * EigenEpsilon.
            sum += std::abs(av - values[j] * vectors[r][j]);
        }
        worst = std::max(worst, sum);
    }
    return worst / (norm * 10.0 * n * EigenEpsilon);
}
