// Third QZ stage: eigenvalues of the diagonal blocks, then with Z the
// eigenvectors by back substitution in the quasi-triangular pencil,
// transformed back by Z and normalised.
#include <algorithm>
#include <cmath>

#include "numeric/GeneralizedEigen.h"
#include "numeric/QZStages.h"

namespace {

constexpr const char* VectorCaption = "Eigenanalysis (part 4)";

// Smith's complex division (tr, ti) / (dr, di); false on a stop request.
bool Divide(double tr, double ti, double dr, double di, double* t1, double* t2)
{
    if (!QZPoll(VectorCaption)) return false;
    if (std::fabs(di) > std::fabs(dr)) {
        const double rr = dr / di, d = dr * rr + di;
        *t1 = (tr * rr + ti) / d;
        *t2 = (ti * rr - tr) / d;
    } else {
        const double rr = di / dr, d = dr + di * rr;
        *t1 = (tr + ti * rr) / d;
        *t2 = (ti - tr * rr) / d;
    }
    return true;
}

// A zero denominator of the back substitution (an eigenvalue repeated along
// the diagonal) is replaced by a value at the level of the deflation.
double Denominator(double d, double replacement)
{
    return d == 0.0 ? replacement : d;
}

// The power of two to scale by before the complex division (nr, ni) / (dr, di)
// (see QZGrowthExponent); the quotient's modulus is at most
// (|nr| + |ni|) / max(|dr|, |di|).
int ComplexGrowthExponent(double nr, double ni, double dr, double di)
{
    return QZGrowthExponent(std::fabs(nr) + std::fabs(ni), std::max(std::fabs(dr), std::fabs(di)));
}

// Back substitution for the real eigenvalue at en; the vector is left in
// column en of B. Before each division whose quotient would grow past
// QZGrowthLimit, the rows already found are scaled down.
void RealVector(const QZBlocks& q, const QZPencilExponents& p, int32_t en)
{
    RealMatrix a = q.a, b = q.b;
    const QZCoefficients c = QZScaleCoefficients(q, p, en);
    const double alfm = c.alphaR, betm = c.beta;
    QZPartialVector v{b, en, en, en};
    int32_t m = en;
    b[en][en] = 1.0;
    double zz = 0.0, s = 0.0;
    bool inBlock = false;  // i is the upper row of a 2 x 2 block
    for (int32_t i = en - 1; i >= 1; --i) {
        const double w = betm * a[i][i] - alfm * b[i][i];
        double r = 0.0;
        for (int32_t j = m; j <= en; ++j) r += (betm * a[i][j] - alfm * b[i][j]) * b[j][en];
        if (i != 1 && !inBlock && betm * a[i][i - 1] != 0.0) {
            // Lower row of a 2 x 2 block: kept for the row above.
            zz = w;
            s = r;
            inBlock = true;
            continue;
        }
        m = i;
        if (!inBlock) {
            const double d = Denominator(w, c.single);
            v.ScaleDown(QZGrowthExponent(r, d), {&r});
            b[i][en] = -r / d;
            v.top = i;
            continue;
        }
        const double x = betm * a[i][i + 1] - alfm * b[i][i + 1];
        const double y = betm * a[i + 1][i];
        double t = x * s - zz * r;
        const double d = Denominator(w * zz - x * y, c.twoByTwo);
        v.ScaleDown(QZGrowthExponent(t, d), {&t, &r, &s});
        b[i][en] = t / d;
        v.top = i;  // row i + 1 still holds B's entry, overwritten next
        if (std::fabs(x) > std::fabs(zz)) {
            double u = -r - w * b[i][en];
            v.ScaleDown(QZGrowthExponent(u, x), {&u});
            b[i + 1][en] = u / x;
        } else {
            const double dz = Denominator(zz, c.single);
            double u = -s - y * b[i][en];
            v.ScaleDown(QZGrowthExponent(u, dz), {&u});
            b[i + 1][en] = u / dz;
        }
        inBlock = false;
    }
}

// Back substitution for the complex pair at na, en (positive imaginary part
// at na): real parts in column na of B, imaginary parts in column en; scaled
// down as it goes like the real one.
bool ComplexVector(const QZBlocks& q, const QZPencilExponents& p, int32_t en)
{
    RealMatrix a = q.a, b = q.b;
    const int32_t na = en - 1;
    int32_t m = na;
    const QZCoefficients c = QZScaleCoefficients(q, p, m);
    const double almr = c.alphaR, almi = c.alphaI, betm = c.beta;
    // The last component is chosen imaginary, so that the vector matrix
    // stays triangular.
    const double y0 = betm * a[en][na];
    b[na][na] = -almi * b[en][en] / y0;
    b[na][en] = (almr * b[en][en] - betm * a[en][en]) / y0;
    b[en][na] = 0.0;
    b[en][en] = 1.0;
    QZPartialVector v{b, na, en, na};
    double zz = 0.0, z1 = 0.0, r = 0.0, s = 0.0;
    bool inBlock = false;
    for (int32_t i = na - 1; i >= 1; --i) {
        const double w = betm * a[i][i] - almr * b[i][i];
        const double w1 = -almi * b[i][i];
        double ra = 0.0, sa = 0.0;
        for (int32_t j = m; j <= en; ++j) {
            const double x = betm * a[i][j] - almr * b[i][j];
            const double x1 = -almi * b[i][j];
            ra += x * b[j][na] - x1 * b[j][en];
            sa += x * b[j][en] + x1 * b[j][na];
        }
        if (i != 1 && !inBlock && betm * a[i][i - 1] != 0.0) {
            zz = w, z1 = w1, r = ra, s = sa;
            inBlock = true;
            continue;
        }
        m = i;
        double t1, t2;
        if (inBlock) {
            const double x = betm * a[i][i + 1] - almr * b[i][i + 1];
            const double x1 = -almi * b[i][i + 1];
            const double y = betm * a[i + 1][i];
            double tr = y * ra - w * r + w1 * s;
            double ti = y * sa - w * s - w1 * r;
            double dr = w * zz - w1 * z1 - x * y;
            const double di = w * z1 + w1 * zz - x1 * y;
            if (di == 0.0) dr = Denominator(dr, c.twoByTwo);
            v.ScaleDown(ComplexGrowthExponent(tr, ti, dr, di), {&tr, &ti, &ra, &sa, &r, &s});
            if (!Divide(tr, ti, dr, di, &t1, &t2)) return false;
            b[i + 1][na] = t1;
            b[i + 1][en] = t2;
            v.top = i + 1;
            inBlock = false;
            if (std::fabs(y) > std::fabs(w) + std::fabs(w1)) {
                double ur = -r - zz * b[i + 1][na] + z1 * b[i + 1][en];
                double ui = -s - zz * b[i + 1][en] - z1 * b[i + 1][na];
                v.ScaleDown(ComplexGrowthExponent(ur, ui, y, 0.0), {&ur, &ui});
                t1 = ur / y;
                t2 = ui / y;
            } else {
                double ur = -ra - x * b[i + 1][na] + x1 * b[i + 1][en];
                double ui = -sa - x * b[i + 1][en] - x1 * b[i + 1][na];
                const double dw = w1 == 0.0 ? Denominator(w, c.single) : w;
                v.ScaleDown(ComplexGrowthExponent(ur, ui, dw, w1), {&ur, &ui});
                if (!Divide(ur, ui, dw, w1, &t1, &t2)) return false;
            }
        } else {
            const double dw = w1 == 0.0 ? Denominator(w, c.single) : w;
            v.ScaleDown(ComplexGrowthExponent(ra, sa, dw, w1), {&ra, &sa});
            if (!Divide(-ra, -sa, dw, w1, &t1, &t2)) return false;
        }
        b[i][na] = t1;
        b[i][en] = t2;
        v.top = i;
    }
    return true;
}

// z = z * (the upper triangular vector matrix held in B).
void TransformBack(const QZBlocks& q)
{
    for (int32_t j = q.n; j >= 1; --j)
        for (int32_t i = 1; i <= q.n; ++i) {
            double zz = 0.0;
            for (int32_t k = 1; k <= j; ++k) zz += q.z[i][k] * q.b[k][j];
            q.z[i][j] = zz;
        }
}

// Each vector divided by its component of largest modulus (the last one on
// ties), which becomes exactly 1.
bool Normalise(const QZBlocks& q)
{
    RealMatrix z = q.z;
    for (int32_t j = 1; j <= q.n; ++j) {
        if (q.alphaI[j] == 0.0 || j == q.n) {
            int32_t p = 0;
            double d = 0.0;
            for (int32_t i = 1; i <= q.n; ++i) {
                const double m = std::fabs(z[i][j]);
                if (m >= d && m > 0.0) d = m, p = i;
            }
            if (p == 0) continue;
            const double pivot = z[p][j];
            for (int32_t i = 1; i <= q.n; ++i) z[i][j] /= pivot;
            z[p][j] = 1.0;
            continue;
        }
        int32_t p = 0;
        double d = 0.0;
        for (int32_t i = 1; i <= q.n; ++i) {
            const double x = z[i][j], y = z[i][j + 1];
            double r = std::fabs(x) + std::fabs(y);
            if (r != 0.0) r *= std::sqrt((x / r) * (x / r) + (y / r) * (y / r));
            if (r >= d && r > 0.0) d = r, p = i;
        }
        if (p != 0) {
            const double pr = z[p][j], pi = z[p][j + 1];
            for (int32_t i = 1; i <= q.n; ++i)
                if (!Divide(z[i][j], z[i][j + 1], pr, pi, &z[i][j], &z[i][j + 1])) return false;
            z[p][j] = 1.0;
            z[p][j + 1] = 0.0;
        }
        ++j;
    }
    return true;
}

}  // namespace

bool QZEigenvectors(RealMatrix a, RealMatrix b, int32_t n, double epsa, double epsb,
                    double* alphaR, double* alphaI, double* beta, RealMatrix z)
{
    const QZBlocks q{a, b, z, n, epsa, epsb, alphaR, alphaI, beta};
    QZBlockValues(q);
    if (z == nullptr) return true;
    const QZPencilExponents p = QZMeasurePencil(q);
    for (int32_t en = n; en >= 1; --en) {
        if (alphaI[en] == 0.0) {
            RealVector(q, p, en);
        } else if (en >= 2) {
            if (!ComplexVector(q, p, en)) return false;
            --en;
        }
    }
    TransformBack(q);
    return Normalise(q);
}
