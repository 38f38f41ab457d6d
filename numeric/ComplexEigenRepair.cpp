// Check and repair of the complex eigenvectors. The LR iteration's
// transformations are not unitary; on larger matrices their product grows so
// large that v = Z y loses every digit in cancellation, while the eigenvalues
// stay accurate. Each column is therefore checked against the input matrix,
// and a column whose residual is too large is recomputed by inverse
// iteration with its eigenvalue on the reduced (Hessenberg) matrix, then
// carried back through the reduction and the balancing.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/ComplexQuotient.h"
#include "numeric/RealEigen.h"
#include "numeric/RunFlags.h"

namespace {

double Abs1(Complex z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// Complex product written out: the library's operator checks for
// infinities on every product, which costs more than the product here.
inline Complex Mul(Complex a, Complex b)
{
    return Complex(a.real() * b.real() - a.imag() * b.imag(),
                   a.real() * b.imag() + a.imag() * b.real());
}

// Relative residual |A v - lambda v|_1 / (|A|_1 |v|_1) of every column of
// v (n x m, with the eigenvalues lambda), from one pass over A row by row.
// The parts are held apart so that the inner loop runs on plain arrays.
std::vector<double> ColumnResiduals(const ComplexMatrix A, int32_t n, double normA,
                                    const std::vector<double>& vr, const std::vector<double>& vi,
                                    const std::vector<Complex>& lambda)
{
    const size_t m = lambda.size();
    // Rows of v are padded to an even length (Gather's stride), so that the
    // inner loops run on whole pairs of doubles without a scalar remainder.
    const size_t stride = vr.size() / static_cast<size_t>(n);
    std::vector<double> residual(m, 0.0), vnorm(m, 0.0), sr(stride), si(stride);
    for (int32_t i = 0; i < n; ++i) {
        double* __restrict r = sr.data();
        double* __restrict q = si.data();
        std::fill(sr.begin(), sr.end(), 0.0);
        std::fill(si.begin(), si.end(), 0.0);
        for (int32_t k = 0; k < n; ++k) {
            const double ar = A[i][k].real(), ai = A[i][k].imag();
            const double* __restrict pr = &vr[k * stride];
            const double* __restrict pi = &vi[k * stride];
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
            residual[j] += std::hypot(sr[j] - lv.real(), si[j] - lv.imag());
            vnorm[j] += std::hypot(pr[j], pi[j]);
        }
    }
    for (size_t j = 0; j < m; ++j) {
        const double r = residual[j] / (normA * vnorm[j]);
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
struct ShiftedFactor {
    int32_t n;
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
            if (cur[k] == Complex(0.0, 0.0)) cur[k] = eps3;
            const Complex m = ComplexQuotient(next[k], cur[k]);
            mult[k] = m;
            std::copy(cur.begin() + k, cur.end(), u.begin() + Start(k, n));
            for (int32_t j = k + 1; j <= n; ++j) next[j] -= Mul(m, cur[j]);
            std::swap(cur, next);
        }
        if (cur[n] == Complex(0.0, 0.0)) cur[n] = eps3;
        u[Start(n, n)] = cur[n];
    }

    // x (1-based) replaced by (H - lambda I)^-1 x.
    void Solve(std::vector<Complex>& x) const
    {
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
        }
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

}  // namespace

double ComplexVectorResidualLimit(int32_t n)
{
    return 0.1 * n * EigenEpsilon;
}

int32_t RepairComplexEigenvectors(ComplexEigenProblem problem, const ComplexReduction& reduction)
{
    const ComplexMatrix A = problem.A, vectors = problem.vectors;
    const Complex* values = problem.values;
    const int32_t n = problem.n;
    double normA = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i) s += std::abs(A[i][j]);
        normA = std::max(normA, s);
    }
    if (normA == 0.0) return 0;
    const double limit = ComplexVectorResidualLimit(n);
    std::vector<int32_t> all(n);
    for (int32_t j = 0; j < n; ++j) all[j] = j;
    std::vector<double> vr, vi;
    Gather(vectors, n, all, vr, vi);
    const std::vector<double> residual =
        ColumnResiduals(A, n, normA, vr, vi, std::vector<Complex>(values, values + n));
    std::vector<int32_t> failing;
    for (int32_t j = 0; j < n; ++j)
        if (residual[j] > limit) failing.push_back(j);
    if (failing.empty()) return 0;

    const Reduced h{reduction.hr, reduction.hi, n, reduction.low, reduction.igh,
                    reduction.interchanges.data(), reduction.scale.data()};
    double normH = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        double s = 0.0;
        for (int32_t j = std::max(1, i - 1); j <= n; ++j) s += Abs1(h.At(i, j));
        normH = std::max(normH, s);
    }
    const double eps3 = EigenEpsilon * normH;
    std::vector<Complex> x(static_cast<size_t>(n) + 1);
    ShiftedFactor factor(n);
    for (int32_t j : failing) {
        if (StopRequested())
            break;
        factor.Factor(h, values[j], eps3);
        // From a start vector of unit sum, the solution's sum is the growth:
        // its reciprocal is the residual of the normalised solution in H.
        // A second step, then another start vector, when it has not grown
        // enough.
        for (int attempt = 0; attempt < 3; ++attempt) {
            for (int32_t i = 1; i <= n; ++i)
                x[i] = attempt == 0 ? Complex(1.0, 0.0)
                                    : Complex(1.0, attempt * std::sqrt(static_cast<double>(i)));
            ScaleToUnitSum(x);
            bool grown = false;
            for (int step = 0; step < 2 && !grown; ++step) {
                factor.Solve(x);
                const double growth = ScaleToUnitSum(x);
                grown = growth * normH * limit >= 1.0;
            }
            if (grown) break;
        }
        CarryBack(h, x);
        ScaleToUnitSum(x);
        for (int32_t i = 0; i < n; ++i) vectors[i][j] = x[i + 1];
    }
    return static_cast<int32_t>(failing.size());
}
