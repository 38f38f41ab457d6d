// Check and repair of the eigenvectors (EigenvectorCheck.h). The complex LR
// iteration's transformations are not unitary; on larger matrices their
// product grows so large that v = Z y loses every digit in cancellation,
// while the eigenvalues stay accurate. Each column is therefore checked
// against the input matrix, and a column whose residual is too large is
// recomputed by inverse iteration with its eigenvalue on the reduced
// (Hessenberg) matrix, then carried back through the reduction and the
// balancing. The balancing can spoil a vector in the same way as the
// iteration (EigenvectorCheck.h says how), and inverse iteration on the
// balanced matrix then does too: a column that is still above the limit is
// recomputed once more on a Hessenberg reduction of the input matrix itself,
// and the real solver's columns go there straight away.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/ComplexMatrix.h"
#include "numeric/ComplexQuotient.h"
#include "numeric/RealEigen.h"
#include "numeric/RunFlags.h"
#include "numeric/SafeScale.h"

namespace {

double Abs1(Complex z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// Complex product written out: the library's operator checks for
// infinities on every product, which costs more than the product here.
inline Complex Mul(Complex a, Complex b)
{
    return Complex(a.real() * b.real() - a.imag() * b.imag(),
                   a.real() * b.imag() + a.imag() * b.real());
}

// The residual of every column measured (ColumnResiduals).
constexpr double MeasureEvery = -1.0;

// Relative residual |A v - lambda v|_1 / (|A|_1 |v|_1) of every column of
// v (n x m, with the eigenvalues lambda), from one pass over A row by row.
// The parts are held apart so that the inner loop runs on plain arrays. realA:
// every imaginary part of A is 0 (the real solver's matrix); then the first
// realColumns columns of v, whose imaginary parts are all 0 too, have the
// imaginary parts of A v exactly +0, and those sums are not taken.
// A column whose bound on the residual lies at or below clearBelow gets the
// bound instead, without the two hypot per element that the residual costs.
// The bound takes the moduli as |re| + |im| in the sum above and as
// max(|re|, |im|) in the sum below: never below the residual but for the
// rounding of a few n eps, and at most twice it.
std::vector<double> ColumnResiduals(const ComplexMatrix A, int32_t n, double normA,
                                    const std::vector<double>& vr, const std::vector<double>& vi,
                                    const std::vector<Complex>& lambda, bool realA,
                                    size_t realColumns, double clearBelow)
{
    const size_t m = lambda.size();
    // Rows of v are padded to an even length (Gather's stride), so that the
    // inner loops run on whole pairs of doubles without a scalar remainder.
    const size_t stride = vr.size() / static_cast<size_t>(n);
    std::vector<double> bound(m, 0.0), lower(m, 0.0), sr(stride), si(stride);
    // A v - lambda v, row after row, for the columns that are measured.
    std::vector<double> dr(vr.size()), di(vr.size());
    for (int32_t i = 0; i < n; ++i) {
        double* __restrict r = sr.data();
        double* __restrict q = si.data();
        std::fill(sr.begin(), sr.end(), 0.0);
        std::fill(si.begin(), si.end(), 0.0);
        for (int32_t k = 0; k < n; ++k) {
            const double ar = A[i][k].real(), ai = A[i][k].imag();
            const double* __restrict pr = &vr[k * stride];
            const double* __restrict pi = &vi[k * stride];
            if (realA) {
                // The same sums without the products of the zero parts.
                const size_t firstComplex = realColumns & ~size_t{1};
                for (size_t j = 0; j < firstComplex; j += 2) {
                    r[j] += ar * pr[j];
                    r[j + 1] += ar * pr[j + 1];
                }
                // The other columns from their own pointers: a loop from 0
                // costs an instruction less per pair than one from firstComplex.
                double* __restrict cr = r + firstComplex;
                double* __restrict cq = q + firstComplex;
                const double* __restrict cpr = pr + firstComplex;
                const double* __restrict cpi = pi + firstComplex;
                for (size_t j = 0; j < stride - firstComplex; j += 2) {
                    cr[j] += ar * cpr[j];
                    cq[j] += ar * cpi[j];
                    cr[j + 1] += ar * cpr[j + 1];
                    cq[j + 1] += ar * cpi[j + 1];
                }
                continue;
            }
            for (size_t j = 0; j < stride; j += 2) {
                r[j] += ar * pr[j] - ai * pi[j];
                q[j] += ar * pi[j] + ai * pr[j];
                r[j + 1] += ar * pr[j + 1] - ai * pi[j + 1];
                q[j + 1] += ar * pi[j + 1] + ai * pr[j + 1];
            }
        }
        const double* pr = &vr[i * stride];
        const double* pi = &vi[i * stride];
        for (size_t j = 0; j < m; ++j) {
            const Complex lv = Mul(lambda[j], Complex(pr[j], pi[j]));
            const double er = sr[j] - lv.real(), ei = si[j] - lv.imag();
            dr[i * stride + j] = er;
            di[i * stride + j] = ei;
            bound[j] += std::fabs(er) + std::fabs(ei);
            lower[j] += std::max(std::fabs(pr[j]), std::fabs(pi[j]));
        }
    }
    std::vector<double> residual(m);
    std::vector<size_t> measured;
    for (size_t j = 0; j < m; ++j) {
        residual[j] = bound[j] / (normA * lower[j]);
        if (!(residual[j] <= clearBelow)) measured.push_back(j);
    }
    if (measured.empty()) return residual;
    std::vector<double> sum(m, 0.0), vnorm(m, 0.0);
    for (int32_t i = 0; i < n; ++i)
        for (size_t j : measured) {
            const size_t e = i * stride + j;
            sum[j] += std::hypot(dr[e], di[e]);
            vnorm[j] += std::hypot(vr[e], vi[e]);
        }
    for (size_t j : measured) {
        const double r = sum[j] / (normA * vnorm[j]);
        residual[j] = std::isnan(r) ? INFINITY : r;
    }
    return residual;
}

// Columns cols of v split into parts, row after row, each row padded with
// zeros to an even length.
void Gather(const ComplexMatrix v, int32_t n, const std::vector<int32_t>& cols,
            std::vector<double>& vr, std::vector<double>& vi)
{
    const size_t m = cols.size(), stride = (m + 1) & ~size_t{1};
    vr.assign(static_cast<size_t>(n) * stride, 0.0);
    vi.assign(vr.size(), 0.0);
    for (int32_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j) {
            vr[i * stride + j] = v[i][cols[j]].real();
            vi[i * stride + j] = v[i][cols[j]].imag();
        }
}

// The reduced matrix and what is needed to carry a vector of it back to the
// input matrix (indices from 1, as the stages use them).
struct Reduced {
    RealMatrix hr, hi;  // 1-based; below the subdiagonal the reduction's multipliers
    int32_t n, low, igh;
    const double* interchanges;
    const double* scale;

    Complex At(int32_t i, int32_t j) const { return Complex(hr[i][j], hi[i][j]); }
};

// (H - lambda I) factored with row exchanges between neighbours, as a
// Hessenberg matrix allows, row by row straight from H. Zero pivots become
// eps3, a perturbation at the level of the eigenvalue's own accuracy.
// Guarded, as on the reduction of the input matrix, pivots smaller than eps3
// become eps3 too (a pivot of 1e-320 would overflow the solution), and the
// solution is scaled down by a power of two whenever an element grows past
// 2^600, as a matrix with a run of zero rows makes it grow by 1 / eps3 a row.
struct ShiftedFactor {
    int32_t n;
    bool guarded = false;
    std::vector<Complex> u;  // row i of the upper triangle from u[start(i)], columns i..n
    std::vector<Complex> mult;
    std::vector<char> swapped;
    std::vector<Complex> cur, next;

    static size_t Start(int32_t i, int32_t n)
    {
        return static_cast<size_t>(i - 1) * n - static_cast<size_t>(i - 1) * (i - 2) / 2;
    }

    // The storage is made once and reused for every eigenvalue.
    explicit ShiftedFactor(int32_t order)
        : n(order), u(Start(order + 1, order)), mult(static_cast<size_t>(order) + 1),
          swapped(static_cast<size_t>(order) + 1, 0), cur(mult.size()), next(mult.size())
    {
    }

    void Factor(const Reduced& h, Complex lambda, double eps3)
    {
        // cur: the row that becomes row k of U; next: row k + 1 of H.
        for (int32_t j = 1; j <= n; ++j) cur[j] = h.At(1, j);
        cur[1] -= lambda;
        for (int32_t k = 1; k < n; ++k) {
            next[k] = k >= h.low && k + 1 <= h.igh ? h.At(k + 1, k) : Complex(0.0, 0.0);
            const double* re = h.hr[k + 1];
            const double* im = h.hi[k + 1];
            for (int32_t j = k + 1; j <= n; ++j) next[j] = Complex(re[j], im[j]);
            next[k + 1] -= lambda;
            swapped[k] = Abs1(next[k]) > Abs1(cur[k]);
            if (swapped[k]) std::swap(cur, next);
            if (cur[k] == Complex(0.0, 0.0) || (guarded && Abs1(cur[k]) < eps3)) cur[k] = eps3;
            const Complex m = ComplexQuotient(next[k], cur[k]);
            mult[k] = m;
            std::copy(cur.begin() + k, cur.end(), u.begin() + Start(k, n));
            for (int32_t j = k + 1; j <= n; ++j) next[j] -= Mul(m, cur[j]);
            std::swap(cur, next);
        }
        if (cur[n] == Complex(0.0, 0.0) || (guarded && Abs1(cur[n]) < eps3)) cur[n] = eps3;
        u[Start(n, n)] = cur[n];
    }

    // x (1-based) replaced by (H - lambda I)^-1 x, or by a multiple of it
    // scaled down by powers of two (guarded only; then true).
    bool Solve(std::vector<Complex>& x) const
    {
        constexpr double large = 0x1p600;
        bool scaled = false;
        for (int32_t k = 1; k < n; ++k) {
            if (swapped[k]) std::swap(x[k], x[k + 1]);
            x[k + 1] -= Mul(mult[k], x[k]);
        }
        for (int32_t i = n; i >= 1; --i) {
            const Complex* row = &u[Start(i, n)] - i;  // row[j] is U(i, j)
            // Two partial sums: the additions need not wait for each other.
            Complex s0 = x[i], s1(0.0, 0.0);
            int32_t j = i + 1;
            for (; j + 1 <= n; j += 2) {
                s0 -= Mul(row[j], x[j]);
                s1 -= Mul(row[j + 1], x[j + 1]);
            }
            if (j <= n) s0 -= Mul(row[j], x[j]);
            x[i] = ComplexQuotient(s0 + s1, row[i]);
            if (guarded && Abs1(x[i]) > large) {
                for (int32_t k = 1; k <= n; ++k) x[k] = TimesPowerOfTwo(x[k], -600);
                scaled = true;
            }
        }
        return scaled;
    }
};

// Divides x (1-based) by the sum of |re| + |im| of its elements; returns
// that sum.
double ScaleToUnitSum(std::vector<Complex>& x)
{
    double s = 0.0;
    for (size_t i = 1; i < x.size(); ++i) s += Abs1(x[i]);
    if (!(s > 0.0) || !std::isfinite(s)) return s;
    const double inv = 1.0 / s;
    for (size_t i = 1; i < x.size(); ++i) x[i] *= inv;
    return s;
}

// A vector of the reduced matrix carried back through the reduction's
// elementary transformations and the balancing (1-based x).
void CarryBack(const Reduced& h, std::vector<Complex>& x)
{
    for (int32_t mp = h.igh - 1; mp >= h.low + 1; --mp) {
        for (int32_t i = mp + 1; i <= h.igh; ++i) {
            const Complex m = h.At(i, mp - 1);
            if (m != Complex(0.0, 0.0)) x[i] += Mul(m, x[mp]);
        }
        const int32_t i = static_cast<int32_t>(h.interchanges[mp]);
        if (i != mp) std::swap(x[i], x[mp]);
    }
    if (h.igh > h.low)
        for (int32_t i = h.low; i <= h.igh; ++i) x[i] *= h.scale[i];
    auto exchange = [&](int32_t i) {
        const int32_t k = static_cast<int32_t>(h.scale[i]);
        if (k != i) std::swap(x[i], x[k]);
    };
    for (int32_t i = h.low - 1; i >= 1; --i) exchange(i);
    for (int32_t i = h.igh + 1; i <= h.n; ++i) exchange(i);
}

// The reduced matrix of a kept reduction.
Reduced ViewOf(const ComplexReduction& r, int32_t n)
{
    return Reduced{r.hr, r.hi, n, r.low, r.igh, r.interchanges.data(), r.scale.data()};
}

// A reduced to Hessenberg form as it is, without balancing (0-based A).
void ReduceWithoutBalancing(const ComplexMatrix A, int32_t n, ComplexReduction* r)
{
    r->hr = RealPartMatrix(n, n, A);
    r->hi = ImagPartMatrix(n, n, A);
    ToOneBased(&r->hr);
    ToOneBased(&r->hi);
    r->low = 1;
    r->igh = n;
    r->interchanges.assign(static_cast<size_t>(n) + 1, 0.0);
    r->scale.assign(static_cast<size_t>(n) + 1, 1.0);
    ReduceComplexToHessenberg(r->hr, r->hi, 1, n, n, r->interchanges.data());
}

// True when every imaginary part of column j of v is 0.
bool RealColumn(const ComplexMatrix v, int32_t n, int32_t j)
{
    for (int32_t i = 0; i < n; ++i)
        if (v[i][j].imag() != 0.0) return false;
    return true;
}

// The residuals of the columns cols of a solution (ColumnResiduals). With a
// real A, the real columns (the real solver's vectors of real eigenvalues)
// are put first, so that the imaginary parts of their products are left out.
std::vector<double> Residuals(const ComplexMatrix A, int32_t n, double normA, const Complex* values,
                              const ComplexMatrix vectors, const std::vector<int32_t>& cols,
                              bool realA, double clearBelow = MeasureEvery)
{
    // order: positions in cols, real columns first.
    std::vector<size_t> order(cols.size());
    for (size_t k = 0; k < cols.size(); ++k) order[k] = k;
    const auto firstComplex =
        realA ? std::stable_partition(order.begin(), order.end(),
                                      [&](size_t k) { return RealColumn(vectors, n, cols[k]); })
              : order.begin();
    std::vector<int32_t> ordered;
    std::vector<Complex> lambda;
    for (size_t k : order) {
        ordered.push_back(cols[k]);
        lambda.push_back(values[cols[k]]);
    }
    std::vector<double> vr, vi;
    Gather(vectors, n, ordered, vr, vi);
    const std::vector<double> r =
        ColumnResiduals(A, n, normA, vr, vi, lambda, realA,
                        static_cast<size_t>(firstComplex - order.begin()), clearBelow);
    std::vector<double> residual(cols.size());
    for (size_t t = 0; t < order.size(); ++t) residual[order[t]] = r[t];
    return residual;
}

// The reduction a pass of recomputation works on: the complex solver's own
// (balanced), or one of the input matrix itself.
enum class Pass { OwnReduction, InputMatrix };

// The start vectors of inverse iteration: ones, then, when the solution does
// not grow enough, ones with imaginary parts k sqrt(i) (on the solver's own
// reduction) or 1 + k sqrt(i) (on the input matrix: real, so that the vector
// of a real eigenvalue of a real matrix stays real).
void StartVector(std::vector<Complex>& x, int32_t n, int attempt, Pass pass)
{
    for (int32_t i = 1; i <= n; ++i) {
        const double step = attempt * std::sqrt(static_cast<double>(i));
        x[i] = attempt == 0 ? Complex(1.0, 0.0)
               : pass == Pass::OwnReduction ? Complex(1.0, step)
                                            : Complex(1.0 + step, 0.0);
    }
}

// x replaced by the eigenvector of lambda of the reduced matrix by inverse
// iteration and carried back to the input matrix (1-based x, factor's
// storage reused). From a start vector of unit sum, the solution's sum is the
// growth: its reciprocal is the residual of the normalised solution in H. A
// second step, then another start vector, when it has not grown enough.
void InverseIteration(const Reduced& h, ShiftedFactor& factor, double normH, Complex lambda,
                      double limit, Pass pass, std::vector<Complex>& x)
{
    // The perturbation of a small pivot: the published precision constant on
    // the solver's own reduction, the rounding level on the input's (as
    // LAPACK's inverse iteration has it): a pivot replaced by eps3 leaves a
    // residual of the order of eps3 in the vector.
    factor.Factor(h, lambda, (factor.guarded ? DBL_EPSILON : EigenEpsilon) * normH);
    for (int attempt = 0; attempt < 3; ++attempt) {
        StartVector(x, h.n, attempt, pass);
        ScaleToUnitSum(x);
        bool grown = false;
        for (int step = 0; step < 2 && !grown; ++step) {
            const bool scaled = factor.Solve(x);
            const double growth = ScaleToUnitSum(x);
            grown = scaled || growth * normH * limit >= 1.0;
        }
        if (grown) break;
    }
    CarryBack(h, x);
}

double HessenbergNorm(const Reduced& h)
{
    double normH = 0.0;
    for (int32_t i = 1; i <= h.n; ++i) {
        double s = 0.0;
        for (int32_t j = std::max(1, i - 1); j <= h.n; ++j) s += Abs1(h.At(i, j));
        normH = std::max(normH, s);
    }
    return normH;
}

// Each column of cols recomputed on the reduced matrix r, and finished as the solver's own columns are: scaled to
// unit sum (complex solver), or with its first element of largest modulus 1
// and, for the first value of a pair, the conjugate written beside it (real
// solver).
void Recompute(const ComplexReduction& r, ComplexEigenProblem problem,
               const std::vector<int32_t>& cols, double limit, Pass pass, bool realSolver)
{
    const int32_t n = problem.n;
    const Reduced h = ViewOf(r, n);
    const double normH = HessenbergNorm(h);
    std::vector<Complex> x(static_cast<size_t>(n) + 1);
    ShiftedFactor factor(n);
    factor.guarded = pass == Pass::InputMatrix;
    for (int32_t j : cols) {
        if (StopRequested())
            break;
        InverseIteration(h, factor, normH, problem.values[j], limit, pass, x);
        if (!realSolver) ScaleToUnitSum(x);
        for (int32_t i = 0; i < n; ++i) problem.vectors[i][j] = x[i + 1];
        if (!realSolver) continue;
        ScaleLargestToOne(problem.vectors, 0, n - 1, j);
        if (problem.values[j].imag() > 0.0 && j + 1 < n)
            for (int32_t i = 0; i < n; ++i) problem.vectors[i][j + 1] = std::conj(problem.vectors[i][j]);
    }
}

// |A|_1, the largest column sum of moduli. realA: every imaginary part is
// 0, and the modulus, a hypot, is the real part's |x| exactly.
double Norm1(const ComplexMatrix A, int32_t n, bool realA)
{
    double normA = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i) s += realA ? std::fabs(A[i][j].real()) : std::abs(A[i][j]);
        normA = std::max(normA, s);
    }
    return normA;
}

// Column j of v and, for the first value of a real solver's pair, the
// second column (its conjugate) with it.
int32_t Width(const ComplexEigenProblem& p, int32_t j, bool realSolver)
{
    return realSolver && p.values[j].imag() > 0.0 && j + 1 < p.n ? 2 : 1;
}

// One pass of recomputation over the columns cols (their residuals in
// residual, indexed by column): a recomputed column is kept only where its
// residual came out smaller. Returns the columns still above the limit.
std::vector<int32_t> RecomputePass(const ComplexReduction& r, Pass pass, bool realSolver,
                                   ComplexEigenProblem p, double normA, double limit,
                                   const std::vector<int32_t>& cols, std::vector<double>& residual)
{
    const int32_t n = p.n;
    std::vector<Complex> saved;
    for (int32_t j : cols)
        for (int32_t c = j; c < j + Width(p, j, realSolver); ++c)
            for (int32_t i = 0; i < n; ++i) saved.push_back(p.vectors[i][c]);
    Recompute(r, p, cols, EigenvectorResidualLimit(n), pass, realSolver);
    const std::vector<double> fresh = Residuals(p.A, n, normA, p.values, p.vectors, cols, realSolver);
    std::vector<int32_t> failing;
    size_t next = 0;
    for (size_t k = 0; k < cols.size(); ++k) {
        const int32_t j = cols[k];
        for (int32_t c = j; c < j + Width(p, j, realSolver); ++c)
            for (int32_t i = 0; i < n; ++i, ++next)
                if (!(fresh[k] < residual[j])) p.vectors[i][c] = saved[next];
        residual[j] = std::min(residual[j], fresh[k]);
        if (residual[j] > limit) failing.push_back(j);
    }
    return failing;
}

// The check: a column above the limit is recomputed on the solver's own
// reduction when there is one (the complex solver's), then on a reduction of
// A itself; of the vectors a column has had, the one with the smallest
// residual is kept. A real solver's pair is checked and recomputed through
// its first column (the second is its conjugate, with the same residual).
EigenvectorCheck Check(ComplexEigenProblem problem, const ComplexReduction* reduction,
                       bool realSolver)
{
    const int32_t n = problem.n;
    const double normA = Norm1(problem.A, n, realSolver);
    EigenvectorCheck check;
    if (normA == 0.0) return check;
    const double limit = EigenvectorResidualLimit(n);
    std::vector<int32_t> all;
    for (int32_t j = 0; j < n; j += Width(problem, j, realSolver)) all.push_back(j);
    std::vector<double> residual(n, 0.0);
    // Only the residuals above the limit are used: a column whose bound lies
    // below half of it, as nearly all the real solver's columns do, is not
    // measured (a margin far above the bound's rounding).
    const std::vector<double> first =
        Residuals(problem.A, n, normA, problem.values, problem.vectors, all, realSolver, limit / 2);
    std::vector<int32_t> failing;
    for (size_t k = 0; k < all.size(); ++k) {
        residual[all[k]] = first[k];
        if (first[k] > limit) failing.push_back(all[k]);
    }
    if (reduction != nullptr && !failing.empty()) {
        check.recomputed += static_cast<int32_t>(failing.size());
        failing = RecomputePass(*reduction, Pass::OwnReduction, realSolver, problem, normA, limit,
                                failing, residual);
    }
    if (!failing.empty() && !StopRequested()) {
        check.recomputed += static_cast<int32_t>(failing.size());
        ComplexReduction plain;
        ReduceWithoutBalancing(problem.A, n, &plain);
        failing = RecomputePass(plain, Pass::InputMatrix, realSolver, problem, normA, limit, failing,
                                residual);
    }
    const double refusal = EigenvectorRefusalLimit(n);
    for (int32_t j : failing)
        if (!(residual[j] <= refusal)) check.failing += Width(problem, j, realSolver);
    return check;
}

}  // namespace

double EigenvectorResidualLimit(int32_t n)
{
    return 0.1 * n * EigenEpsilon;
}

double EigenvectorRefusalLimit(int32_t n)
{
    return 10.0 * n * EigenEpsilon;
}

EigenvectorCheck RepairComplexEigenvectors(ComplexEigenProblem problem,
                                           const ComplexReduction& reduction)
{
    return Check(problem, &reduction, false);
}

EigenvectorCheck CheckRealEigenvectors(const ComplexMatrix A, const Complex* values,
                                       ComplexMatrix vectors, int32_t n)
{
    return Check(ComplexEigenProblem{A, const_cast<Complex*>(values), vectors, n}, nullptr, true);
}
