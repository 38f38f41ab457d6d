// Golub-Kahan-Reinsch singular value decomposition. The Householder sums
// over a column are gathered row by row into a work vector, so that every
// pass runs along rows in storage order.
#include "numeric/Svd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/Matrix.h"
#include "numeric/RunFlags.h"
#include "numeric/SafeScale.h"

// Returns x, negated when y is negative (a NaN y also negates); x keeps its own sign otherwise, so
// callers pass nonnegative x such as square roots.
double TransferSign(double x, double y) { return y >= 0.0 ? x : -x; }

// The smaller magnitude is divided by the larger, so the squared ratio is at most 1: for 3e200 and
// 4e200 this gives 4e200·sqrt(1.5625) = 5e200, where squaring directly would overflow.
double SafeHypot(double x, double y)
{
    const double p = std::fabs(x), q = std::fabs(y);
    if (q == 0.0) return p;
    if (p == 0.0) return q;
    if (p > q) return p * std::sqrt(1.0 + (q / p) * (q / p));
    return q * std::sqrt(1.0 + (p / q) * (p / q));
}

namespace {

// Every stage looks at the stop request (StopRequested) once per row or
// column, so that a large decomposition ends soon after Stop.

// Stage 1: reduction to bidiagonal form; w gets the diagonal, rv1 the
// superdiagonal. Returns anorm, the scale of the negligibility tests; g and
// l are left as stage 2 expects them.
double Bidiagonalise(RealMatrix a, double* w, double* rv1, int32_t m, int32_t n, double& g)
{
    std::vector<double> t(static_cast<size_t>(n));
    double scale = 0.0, anorm = 0.0;
    // g is also an output: when the loop ends it holds the g of the final pass's row step (0 when
    // that step is skipped).
    g = 0.0;
    for (int32_t i = 0; i < n && !StopRequested(); ++i) {
        const int32_t l = i + 1;
        // Superdiagonal entry from the previous pass's row reflector; on the first pass scale is
        // 0, so rv1[0] is 0, which stage 4 relies on.
        rv1[i] = scale * g;
        g = scale = 0.0;
        double s = 0.0;
        if (i < m) {
            // Dividing the column by the sum of its absolute values keeps s from overflowing or
            // underflowing; the scale is multiplied back afterwards.
            for (int32_t k = i; k < m; ++k) scale += std::fabs(a[k][i]);
            if (scale != 0.0) {
                for (int32_t k = i; k < m; ++k) {
                    a[k][i] /= scale;
                    s += a[k][i] * a[k][i];
                }
                const double f = a[i][i];
                // g takes the sign opposite to f, so f - g adds magnitudes without cancellation; h
                // = f·g - s is then -(|f|·sqrt(s) + s), which is negative.
                g = -TransferSign(std::sqrt(s), f);
                const double h = f * g - s;
                a[i][i] = f - g;
                for (int32_t j = l; j < n; ++j) t[j] = 0.0;
                // t[j] collects column i dotted with column j, read row by row; after the division
                // by h, adding t[j]·a[k][i] reflects each later column.
                for (int32_t k = i; k < m; ++k) {
                    const double aki = a[k][i];
                    const double* row = a[k];
                    for (int32_t j = l; j < n; ++j) t[j] += aki * row[j];
                }
                for (int32_t j = l; j < n; ++j) t[j] /= h;
                for (int32_t k = i; k < m; ++k) {
                    const double aki = a[k][i];
                    double* row = a[k];
                    for (int32_t j = l; j < n; ++j) row[j] += t[j] * aki;
                }
                for (int32_t k = i; k < m; ++k) a[k][i] *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0.0;
        if (i < m && i != n - 1) {
            double* ai = a[i];
            for (int32_t k = l; k < n; ++k) scale += std::fabs(ai[k]);
            if (scale != 0.0) {
                for (int32_t k = l; k < n; ++k) {
                    ai[k] /= scale;
                    s += ai[k] * ai[k];
                }
                const double f = ai[l];
                g = -TransferSign(std::sqrt(s), f);
                const double h = f * g - s;
                ai[l] = f - g;
                // rv1 is scratch here for the reflector divided by h; each rv1[k] is overwritten
                // at the start of pass k, so the superdiagonal ends up intact.
                for (int32_t k = l; k < n; ++k) rv1[k] = ai[k] / h;
                for (int32_t j = l; j < m; ++j) {
                    double* aj = a[j];
                    double sum = 0.0;
                    for (int32_t k = l; k < n; ++k) sum += aj[k] * ai[k];
                    for (int32_t k = l; k < n; ++k) aj[k] += sum * rv1[k];
                }
                for (int32_t k = l; k < n; ++k) ai[k] *= scale;
            }
        }
        // anorm bounds each row of the bidiagonal form; stage 4 treats an entry as zero when
        // adding it to anorm changes nothing.
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }
    return anorm;
}

// Stage 2: the right-hand transformations accumulated into v.
void AccumulateRight(const RealMatrix a, RealMatrix v, const double* rv1, int32_t n, double g)
{
    std::vector<double> t(static_cast<size_t>(n));
    // l is one past i, so the first pass (i = n - 1) only sets v[n-1][n-1] to 1.
    int32_t l = n;
    for (int32_t i = n - 1; i >= 0 && !StopRequested(); --i) {
        if (i < n - 1) {
            if (g != 0.0) {
                // Two divisions instead of one by the product a[i][l]·g, so no product of two
                // small numbers is formed.
                for (int32_t j = l; j < n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
                for (int32_t j = l; j < n; ++j) t[j] = 0.0;
                for (int32_t k = l; k < n; ++k) {
                    const double aik = a[i][k];
                    const double* row = v[k];
                    for (int32_t j = l; j < n; ++j) t[j] += aik * row[j];
                }
                for (int32_t k = l; k < n; ++k) {
                    const double vki = v[k][i];
                    double* row = v[k];
                    for (int32_t j = l; j < n; ++j) row[j] += t[j] * vki;
                }
            }
            for (int32_t j = l; j < n; ++j) v[i][j] = v[j][i] = 0.0;
        }
        v[i][i] = 1.0;
        // rv1[i] is the scaled g of the row reflector built for row i - 1, the row that the next
        // pass handles.
        g = rv1[i];
        l = i;
    }
}

// Stage 3: the left-hand transformations accumulated into a.
void AccumulateLeft(RealMatrix a, const double* w, int32_t m, int32_t n)
{
    std::vector<double> t(static_cast<size_t>(n));
    // U is built in place in a, from the last reflector to the first, so each one acts on a block
    // that already holds the later ones.
    for (int32_t i = std::min(m, n) - 1; i >= 0 && !StopRequested(); --i) {
        const int32_t l = i + 1;
        double g = w[i];
        for (int32_t j = l; j < n; ++j) a[i][j] = 0.0;
        if (g != 0.0) {
            g = 1.0 / g;
            for (int32_t j = l; j < n; ++j) t[j] = 0.0;
            for (int32_t k = l; k < m; ++k) {
                const double aki = a[k][i];
                const double* row = a[k];
                for (int32_t j = l; j < n; ++j) t[j] += aki * row[j];
            }
            for (int32_t j = l; j < n; ++j) t[j] = (t[j] / a[i][i]) * g;
            for (int32_t k = i; k < m; ++k) {
                const double aki = a[k][i];
                double* row = a[k];
                for (int32_t j = l; j < n; ++j) row[j] += t[j] * aki;
            }
            for (int32_t j = i; j < m; ++j) a[j][i] *= g;
        } else {
            // A zero diagonal value leaves column i as a unit vector once the += 1 below is
            // applied.
            for (int32_t j = i; j < m; ++j) a[j][i] = 0.0;
        }
        a[i][i] += 1.0;
    }
}

// Rotates columns j and i of a matrix over its first count rows.
void RotateColumns(RealMatrix x, int32_t count, int32_t j, int32_t i, double c, double s)
{
    for (int32_t r = 0; r < count; ++r) {
        double* row = x[r];
        const double p = row[j], q = row[i];
        row[j] = p * c + q * s;
        row[i] = q * c - p * s;
    }
}

// Stage 4: QR sweeps on the bidiagonal form. a and v are rotated only when
// given (not null). Returns 1, or 0 when some value needed the last pass or
// a stop was requested.
int Diagonalise(RealMatrix a, double* w, double* rv1, RealMatrix v, int32_t m, int32_t n,
                double anorm, int limit)
{
    int result = 1;
    for (int32_t k = n - 1; k >= 0; --k) {
        if (StopRequested())
            return 0;
        // Each value gets up to limit QR passes; once rv1[k] is negligible, w[k] is final and k
        // moves down, shrinking the active block.
        for (int pass = 0; pass < limit; ++pass) {
            bool cancel = true;
            int32_t l = k;
            int32_t nm = 0;
            // The scan looks for the top l of the unreduced block: a negligible rv1[l] splits the
            // matrix there, while a negligible w[l-1] first needs the cancellation below.
            for (; l >= 0; --l) {
                nm = l - 1;
                // rv1[0] is 0, so the scan ends at l = 0 (also for data that
                // is not a number, where the comparison below fails).
                if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
                    cancel = false;
                    break;
                }
                // Negligible means lost in anorm: with anorm = 4, 4 + 1e-16 == 4, because doubles
                // near 4 are about 8.9e-16 apart.
                if (std::fabs(w[nm]) + anorm == anorm) break;
            }
            if (cancel) {
                // With w[nm] negligible, rotations between column nm and columns l..k drive
                // rv1[l..k] to zero, carrying each into f until f itself is negligible.
                double c = 0.0, s = 1.0;
                for (int32_t i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm) break;
                    const double g = w[i];
                    double h = SafeHypot(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    if (a != nullptr) RotateColumns(a, m, nm, i, c, s);
                }
            }
            double z = w[k];
            if (l == k) {
                // A converged value is made nonnegative; negating column k of v keeps the
                // decomposition consistent.
                if (z < 0.0) {
                    w[k] = -z;
                    if (v != nullptr)
                        for (int32_t j = 0; j < n; ++j) v[j][k] = -v[j][k];
                }
                break;
            }
            // The last pass still makes its QR step; only the failure is recorded.
            if (pass == limit - 1) result = 0;
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            double g = rv1[nm];
            double h = rv1[k];
            // The shift comes from the trailing 2×2 block formed by w[nm], rv1[nm], rv1[k] and
            // w[k]; f then starts the implicit QR step.
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = SafeHypot(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + TransferSign(g, f))) - h)) / x;
            double c = 1.0, s = 1.0;
            // Each j applies a rotation on the right (into v) and one on the left (into a),
            // chasing the bulge from l down to k.
            for (int32_t j = l; j <= nm; ++j) {
                const int32_t i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = SafeHypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                if (v != nullptr) RotateColumns(v, n, j, i, c, s);
                z = SafeHypot(f, h);
                w[j] = z;
                // For z = 0 any rotation will do, so c and s from the right rotation are kept.
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                if (a != nullptr) RotateColumns(a, m, j, i, c, s);
            }
            rv1[l] = 0.0;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return result;
}

// The 2m x 2n real embedding [[X, Y], [-Y, X]] of z = X + iY.
RealMatrix RealEmbedding(const ComplexMatrix z, int32_t m, int32_t n)
{
    RealMatrix e = NewRealMatrix(2 * m, 2 * n);
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            const double x = z[i][j].real(), y = z[i][j].imag();
            // For z = [[3 + 4i]] the embedding is [[3, 4], [-4, 3]], which is 5 times a rotation
            // and has singular value 5 twice.
            e[i][j] = x;
            e[i][n + j] = y;
            e[m + i][j] = -y;
            e[m + i][n + j] = x;
        }
    }
    return e;
}

}  // namespace

int SvdDecompose(RealMatrix a, double* w, RealMatrix v, int32_t m, int32_t n)
{
    // With no columns there is nothing to compute, and the call succeeds.
    if (n <= 0) return 1;
    std::vector<double> rv1(static_cast<size_t>(n));
    double g = 0.0;
    // U and V do not change with the scale of a; the values are scaled back.
    const int e = ScaleIntoSafeRange(a, m, n);
    // The order matters: stage 1 leaves the reflectors in a and rv1, and stage 2 reads them before
    // stage 3 overwrites a with U.
    const double anorm = Bidiagonalise(a, w, rv1.data(), m, n, g);
    AccumulateRight(a, v, rv1.data(), n, g);
    AccumulateLeft(a, w, m, n);
    // Stages 1 to 3 stop early on request and leave partial data, so stage 4 is skipped.
    if (StopRequested())
        return 0;
    // 60 passes per value here; SingularValues allows 30.
    const int result = Diagonalise(a, w, rv1.data(), v, m, n, anorm, 60);
    // w is scaled back even when some value did not converge.
    ScaleValuesBack(w, n, e);
    return result;
}

int SingularValues(RealMatrix a, double* w, int32_t m, int32_t n)
{
    if (n <= 0) return 1;
    std::vector<double> rv1(static_cast<size_t>(n));
    double g = 0.0;
    const int e = ScaleIntoSafeRange(a, m, n);
    const double anorm = Bidiagonalise(a, w, rv1.data(), m, n, g);
    if (StopRequested())
        return 0;
    // Without U and V no rotations are accumulated; a stays as stage 1 left it.
    const int result = Diagonalise(nullptr, w, rv1.data(), nullptr, m, n, anorm, 30);
    ScaleValuesBack(w, n, e);
    return result;
}

int SvdBackSubstitute(const RealMatrix u, const double* w, const RealMatrix v, int32_t m,
                      int32_t n, const double* b, double* x)
{
    std::vector<double> t(static_cast<size_t>(std::max(n, 0)));
    // x = V·diag(1/w)·Uᵀ·b, where a zero w[j] drops its term instead of dividing, so a value set
    // to 0 removes its direction: for w = {2, 0} and Uᵀb = {4, 7}, t = {2, 0}.
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0;
        if (w[j] != 0.0) {
            for (int32_t i = 0; i < m; ++i) s += u[i][j] * b[i];
            s /= w[j];
        }
        t[j] = s;
    }
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0;
        for (int32_t k = 0; k < n; ++k) s += v[j][k] * t[k];
        x[j] = s;
    }
    return 1;
}

int SvdBackSubstituteMatrix(const RealMatrix u, const double* w, const RealMatrix v, int32_t m,
                            int32_t n, const RealMatrix B, RealMatrix X)
{
    std::vector<double> b(static_cast<size_t>(std::max(m, 0)));
    std::vector<double> x(static_cast<size_t>(std::max(n, 0)));
    // Each column of B is copied into a contiguous vector, solved and written back as a column of
    // X.
    for (int32_t c = 0; c < n; ++c) {
        for (int32_t i = 0; i < m; ++i) b[i] = B[i][c];
        SvdBackSubstitute(u, w, v, m, n, b.data(), x.data());
        for (int32_t j = 0; j < n; ++j) X[j][c] = x[j];
    }
    return 1;
}

namespace {

double ConditionFromValues(const std::vector<double>& w, int ok)
{
    // -1 reports a failed or stopped decomposition, no values, or a smallest value of 0; w = {10,
    // 2, 0.5} gives 20.
    if (!ok || w.empty()) return -1.0;
    const auto [lo, hi] = std::minmax_element(w.begin(), w.end());
    return *lo > 0.0 ? *hi / *lo : -1.0;
}

}  // namespace

double RealConditionNumber(const RealMatrix a, int32_t m, int32_t n)
{
    // The copy is needed because SingularValues overwrites its input.
    RealMatrix copy = CopyRealMatrix(m, n, a);
    std::vector<double> w(static_cast<size_t>(std::max(n, 0)));
    const int ok = SingularValues(copy, w.data(), m, n);
    DeleteRealMatrix(copy);
    return ConditionFromValues(w, ok);
}

double ComplexConditionNumber(const ComplexMatrix z, int32_t m, int32_t n)
{
    std::vector<double> w(static_cast<size_t>(std::max(n, 0)));
    const int ok = ComplexSingularValues(z, w.data(), m, n);
    return ConditionFromValues(w, ok);
}

// The embedding has every singular value of z twice, in no particular
// places. Returns n positions of the real result, one of each pair: the
// values sorted downwards, every second one taken.
static std::vector<int32_t> OneOfEachPair(const std::vector<double>& we, int32_t n)
{
    // Indices are sorted by decreasing value, and the stable sort keeps tied indices in order: for
    // we = {1, 5, 5, 1}, order is {1, 2, 0, 3} and the chosen positions are {1, 0}.
    std::vector<int32_t> order(we.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t x, int32_t y) { return we[x] > we[y]; });
    std::vector<int32_t> chosen(static_cast<size_t>(std::max(n, 0)));
    for (int32_t j = 0; j < n; ++j) chosen[j] = order[2 * j];
    return chosen;
}

int ComplexSvdDecompose(const ComplexMatrix z, double* w, ComplexMatrix V, ComplexMatrix U,
                        int32_t m, int32_t n)
{
    // After SvdDecompose, e holds the embedding's U (2m × 2n) and ve its V; only one column of
    // each pair is read.
    RealMatrix e = RealEmbedding(z, m, n);
    RealMatrix ve = NewRealMatrix(2 * n, 2 * n);
    std::vector<double> we(static_cast<size_t>(std::max(2 * n, 0)));
    const int ok = SvdDecompose(e, we.data(), ve, 2 * m, 2 * n);
    if (ok) {
        const std::vector<int32_t> chosen = OneOfEachPair(we, n);
        for (int32_t j = 0; j < n; ++j) {
            const int32_t p = chosen[j];
            w[j] = we[p];
            // Column p of the embedding's U gives the real parts from its first m rows and,
            // negated, the imaginary parts from its last m rows.
            for (int32_t k = 0; k < m; ++k) U[k][j] = Complex(e[k][p], -e[m + k][p]);
            // The j-th right vector goes along row j of V: real parts from the first n rows of
            // column p of ve, imaginary parts from the last n.
            for (int32_t k = 0; k < n; ++k) V[j][k] = Complex(ve[k][p], ve[n + k][p]);
        }
    }
    // Both temporaries are freed whether or not the decomposition succeeded; on failure w, U and V
    // are not written.
    DeleteRealMatrix(e);
    DeleteRealMatrix(ve);
    return ok;
}

int ComplexSingularValues(const ComplexMatrix z, double* w, int32_t m, int32_t n)
{
    RealMatrix e = RealEmbedding(z, m, n);
    std::vector<double> we(static_cast<size_t>(std::max(2 * n, 0)));
    const int ok = SingularValues(e, we.data(), 2 * m, 2 * n);
    if (ok) {
        const std::vector<int32_t> chosen = OneOfEachPair(we, n);
        for (int32_t j = 0; j < n; ++j) w[j] = we[chosen[j]];
    }
    DeleteRealMatrix(e);
    return ok;
}
