// Shifted double-step QR iteration on an upper Hessenberg matrix, with
// back-substitution of the quasi-triangular form for the eigenvectors.
#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/EigenDeflation.h"
#include "numeric/RealEigen.h"

namespace {

// Each call advances EigenProgressStep by one; false makes the stage return at once.
bool Poll()
{
    return EigenProgress(EigenProgressStep++, EigenProgressTotal, "Eigenanalysis (part 4)", 0) != 0;
}

// The working state of one iteration, shared by its steps.
struct QrState {
    RealMatrix h;
    Complex* values;
    double* z;  // column-major, z(i, j) = z[(j - 1) * ld + i]
    int32_t n, low, igh, ld;
    bool vectors;
    // Sum of |h(i, j)| over the Hessenberg part, computed once. It stands in for a zero scale in
    // BlockStart and a zero denominator in the back-substitution.
    double norm;
    double smallest;  // EigenUnderflowLevel of the active block

    // ld is the column stride. The driver passes n when vectors are wanted and 1 otherwise, and Z
    // is used only when vectors is set.
    double& Z(int32_t i, int32_t j) const { return z[static_cast<size_t>(j - 1) * ld + i]; }
    double* Column(int32_t j) const { return z + static_cast<size_t>(j - 1) * ld; }
};

// Rotates rows na and en (columns na..n), columns na and en (rows 1..en)
// and, with vectors, columns na and en of z, by (q, p).
void RotatePair(const QrState& st, int32_t na, int32_t en, double p, double q)
{
    RealMatrix h = st.h;
    double* rna = h[na];
    double* ren = h[en];
    // With p = sin and q = cos (p^2 + q^2 = 1, from TwoRoots), the same rotation is applied from
    // both sides, so the eigenvalues are unchanged.
    for (int32_t j = na; j <= st.n; ++j) {
        const double zz = rna[j];
        rna[j] = q * zz + p * ren[j];
        ren[j] = q * ren[j] - p * zz;
    }
    for (int32_t i = 1; i <= en; ++i) {
        const double zz = h[i][na];
        h[i][na] = q * zz + p * h[i][en];
        h[i][en] = q * h[i][en] - p * zz;
    }
    if (!st.vectors) return;
    double* cna = st.Column(na);
    double* cen = st.Column(en);
    // Outside rows low..igh, columns na and en of z are still zero from their identity start, so
    // only these rows change.
    for (int32_t i = st.low; i <= st.igh; ++i) {
        const double zz = cna[i];
        cna[i] = q * zz + p * cen[i];
        cen[i] = q * cen[i] - p * zz;
    }
}

// One double QR step on rows and columns m..en of the active block.
void DoubleStep(const QrState& st, int32_t l, int32_t m, int32_t en, double x, double y, double w,
                double p, double q, double r)
{
    RealMatrix h = st.h;
    const int32_t na = en - 1;
    // Chases the bulge down with 3-element reflections. The one at m uses p, q and r from Deflate;
    // each later one reads its vector from column k - 1.
    for (int32_t k = m; k <= na; ++k) {
        const bool notlast = k != na;
        if (k != m) {
            p = h[k][k - 1];
            q = h[k + 1][k - 1];
            r = notlast ? h[k + 2][k - 1] : 0.0;
            x = std::fabs(p) + std::fabs(q) + std::fabs(r);
            // The column to eliminate is already zero, so no reflection is applied at this k.
            if (x == 0.0) continue;
            p /= x;
            q /= x;
            r /= x;
        }
        double s = std::sqrt(p * p + q * q + r * r);
        // s takes the sign of p, so p + s below does not cancel.
        if (p < 0.0) s = -s;
        // For k != m the eliminated column collapses to -s times its scale x, which goes on the
        // subdiagonal.
        if (k != m)
            h[k][k - 1] = -s * x;
        else if (l != m)
            h[k][k - 1] = -h[k][k - 1];
        // After p += s the reflection is I - (x, y, zz)' (1, q, r): each update forms u as the dot
        // product with (1, q, r) (rows) or (x, y, zz) (columns).
        p += s;
        x = p / s;
        y = q / s;
        const double zz = r / s;
        q /= p;
        r /= p;
        double* rk = h[k];
        double* rk1 = h[k + 1];
        if (notlast) {
            double* rk2 = h[k + 2];
            for (int32_t j = k; j <= st.n; ++j) {
                const double u = rk[j] + q * rk1[j] + r * rk2[j];
                rk2[j] -= u * zz;
                rk1[j] -= u * y;
                rk[j] -= u * x;
            }
        } else {
            for (int32_t j = k; j <= st.n; ++j) {
                const double u = rk[j] + q * rk1[j];
                rk1[j] -= u * y;
                rk[j] -= u * x;
            }
        }
        // Rows below k + 3 are zero in columns k..k+2 (Hessenberg plus bulge). Starting at row 1
        // also keeps the part above the block consistent for the vectors.
        const int32_t last = std::min(en, k + 3);
        for (int32_t i = 1; i <= last; ++i) {
            double* ri = h[i];
            if (notlast) {
                const double u = x * ri[k] + y * ri[k + 1] + zz * ri[k + 2];
                ri[k + 2] -= u * r;
                ri[k + 1] -= u * q;
                ri[k] -= u;
            } else {
                const double u = x * ri[k] + y * ri[k + 1];
                ri[k + 1] -= u * q;
                ri[k] -= u;
            }
        }
        if (!st.vectors) continue;
        double* c0 = st.Column(k);
        double* c1 = st.Column(k + 1);
        if (notlast) {
            double* c2 = st.Column(k + 2);
            for (int32_t i = st.low; i <= st.igh; ++i) {
                const double u = x * c0[i] + y * c1[i] + zz * c2[i];
                c2[i] -= u * r;
                c1[i] -= u * q;
                c0[i] -= u;
            }
        } else {
            for (int32_t i = st.low; i <= st.igh; ++i) {
                const double u = x * c0[i] + y * c1[i];
                c1[i] -= u * q;
                c0[i] -= u;
            }
        }
    }
}

// Two roots at na and en (l == na): stores them and, for a real pair,
// rotates the 2 x 2 block to triangular form.
void TwoRoots(QrState& st, int32_t na, int32_t en, double x, double y, double w, double t)
{
    RealMatrix h = st.h;
    // The 2 x 2 block shifted by x has eigenvalues p +- sqrt(p^2 + w), with p = (y - x)/2 and w
    // the product of the off-diagonal entries. When q < 0 they form a complex pair.
    double p = (y - x) * 0.5;
    double q = p * p + w;
    double zz = std::sqrt(std::fabs(q));
    // The accumulated shift t is restored on the diagonal.
    h[en][en] = x + t;
    x = h[en][en];
    h[na][na] = y + t;
    if (q < 0.0) {
        st.values[na] = Complex(x + p, zz);
        st.values[en] = Complex(x + p, -zz);
        return;
    }
    // zz takes the sign of p to avoid cancellation. The second root comes from the product of the
    // two, -w. For x = 0, y = 2, w = 3, t = 0: p = 1, zz = 3, and the roots are 3 and -1.
    zz = p >= 0.0 ? p + zz : p - zz;
    st.values[na] = Complex(x + zz, 0.0);
    st.values[en] = st.values[na];
    // zz is 0 only when p = 0 and q = 0, a double root stored twice.
    if (zz != 0.0) st.values[en] = Complex(x - w / zz, 0.0);
    x = h[en][na];
    // Scaling by s keeps the squares from overflowing while forming the rotation from (h(en, na),
    // zz).
    const double s = std::fabs(x) + std::fabs(zz);
    const double r = std::sqrt((x / s) * (x / s) + (zz / s) * (zz / s));
    p = x / (r * s);
    q = zz / (r * s);
    RotatePair(st, na, en, p, q);
}

// The start l of the active block ending at en: the last row above which
// the subdiagonal is negligible (low when there is none). t is the shift
// taken off the diagonal so far; its counts the iterations on en.
int32_t BlockStart(const QrState& st, int32_t en, double t, int its)
{
    RealMatrix h = st.h;
    // From iteration EigenStrictIterations on, a second test also splits the block: sub at most
    // EigenEpsilon times |previous| + |current|, with norm used when both are zero.
    const bool published = its >= EigenStrictIterations;
    // Scans upward from en and returns the first row that splits, so the block is the shortest
    // unreduced one ending at en.
    for (int32_t l = en; l >= st.low + 1; --l) {
        const double previous = h[l - 1][l - 1], current = h[l][l];
        const double sub = std::fabs(h[l][l - 1]);
        double neighbours = 0.0;
        // Neighbouring subdiagonal entries are counted only inside low..igh.
        if (l - 2 >= st.low) neighbours += std::fabs(h[l - 1][l - 2]);
        if (l + 1 <= st.igh) neighbours += std::fabs(h[l + 1][l]);
        if (NegligibleSubdiagonal(sub, std::fabs(h[l - 1][l]), std::fabs(previous + t),
                                  std::fabs(current + t), std::fabs(previous - current),
                                  neighbours, st.smallest))
            return l;
        if (published) {
            double s = std::fabs(previous) + std::fabs(current);
            if (s == 0.0) s = st.norm;
            if (sub <= EigenEpsilon * s) return l;
        }
    }
    return st.low;
}

// Iterates on the block ending at en until one or two eigenvalues split off.
// Returns how many did (1 or 2), or 0 when the iteration limit was reached.
int32_t Deflate(QrState& st, int32_t en, double& t)
{
    RealMatrix h = st.h;
    const int32_t na = en - 1;
    const int32_t enm2 = na - 1;
    for (int32_t its = 0;; ++its) {
        const int32_t l = BlockStart(st, en, t, its);
        double x = h[en][en];
        // A 1 x 1 block: the shift is added back and a real eigenvalue is stored.
        if (l == en) {
            h[en][en] = x + t;
            st.values[en] = Complex(h[en][en], 0.0);
            return 1;
        }
        double y = h[na][na];
        double w = h[en][na] * h[na][en];
        if (l == na) {
            TwoRoots(st, na, en, x, y, w, t);
            return 2;
        }
        // The limit is checked after the split tests, so a block that splits on the last allowed
        // iteration still counts.
        if (its == EigenIterationLimit) return 0;
        // At iterations 10 and 20 the diagonal is shifted by x, which is added to t, and the
        // shifts are rebuilt from the two last subdiagonal sizes.
        if (its == 10 || its == 20) {  // exceptional shift
            t += x;
            for (int32_t i = st.low; i <= en; ++i) h[i][i] -= x;
            const double s = std::fabs(h[en][na]) + std::fabs(h[na][enm2]);
            x = y = 0.75 * s;
            w = -0.4375 * s * s;
        }
        // Look for two consecutive small sub-diagonal elements.
        int32_t m = enm2;
        double p = 0.0, q = 0.0, r = 0.0;
        // p, q and r are the first column of the double-shift product at row m, divided by h(m +
        // 1, m) and scaled to sum 1 in magnitude. The step starts at the highest m where h(m, m -
        // 1) would be negligible against them.
        for (m = enm2; m >= l; --m) {
            const double zz = h[m][m];
            r = x - zz;
            double s = y - zz;
            p = (r * s - w) / h[m + 1][m] + h[m][m + 1];
            q = h[m + 1][m + 1] - zz - r - s;
            r = h[m + 2][m + 1];
            s = std::fabs(p) + std::fabs(q) + std::fabs(r);
            p /= s;
            q /= s;
            r /= s;
            if (m == l) break;
            if (std::fabs(h[m][m - 1]) * (std::fabs(q) + std::fabs(r)) <=
                EigenStepPrecision(its) * std::fabs(p) *
                    (std::fabs(h[m - 1][m - 1]) + std::fabs(zz) + std::fabs(h[m + 1][m + 1])))
                break;
        }
        // The positions two and three below the diagonal are zeroed. The step reads them as the
        // place where it creates the bulge, and earlier steps eliminated them without writing
        // them.
        for (int32_t i = m + 2; i <= en; ++i) {
            h[i][i - 2] = 0.0;
            if (i != m + 2) h[i][i - 3] = 0.0;
        }
        DoubleStep(st, l, m, en, x, y, w, p, q, r);
    }
}

// Back-substitution of the real eigenvalue p at column en.
void RealVector(QrState& st, int32_t en, double p)
{
    RealMatrix h = st.h;
    const Complex* v = st.values;
    const int32_t na = en - 1;
    int32_t m = en;
    // The vector is written into column en above the diagonal, with its last component fixed at 1.
    h[en][en] = 1.0;
    double zz = 0.0, s = 0.0;
    for (int32_t i = na; i >= 1; --i) {
        const double w = h[i][i] - p;
        const double* ri = h[i];
        double r = ri[en];
        // r is row i times the components already found, from row m down to na.
        for (int32_t j = m; j <= na; ++j) r += ri[j] * h[j][en];
        // Row i is the lower row of a pair. Its w and r are kept in zz and s, and both rows are
        // solved together at i - 1.
        if (v[i].imag() < 0.0) {
            zz = w;
            s = r;
            continue;
        }
        m = i;
        if (v[i].imag() == 0.0) {
            double t = w;
            // A zero pivot (a repeated eigenvalue) is replaced by EigenEpsilon * norm, so the
            // division stays finite.
            if (t == 0.0) t = EigenEpsilon * st.norm;
            h[i][en] = -r / t;
            continue;
        }
        const double x = h[i][i + 1];
        const double y = h[i + 1][i];
        const double dr = v[i].real() - p;
        // q is |lambda_i - p|^2, the determinant of the pair's 2 x 2 block minus p. t follows from
        // that system by Cramer's rule.
        const double q = dr * dr + v[i].imag() * v[i].imag();
        const double t = (x * s - zz * r) / q;
        h[i][en] = t;
        // The second unknown is taken from whichever equation has the larger coefficient.
        if (std::fabs(x) > std::fabs(zz))
            h[i + 1][en] = (-r - w * t) / x;
        else
            h[i + 1][en] = (-s - y * t) / zz;
    }
}

// Back-substitution of the pair p +- iq (q < 0 at en) into columns na, en.
void ComplexVector(QrState& st, int32_t en, double p, double q)
{
    RealMatrix h = st.h;
    const Complex* v = st.values;
    const int32_t na = en - 1;
    int32_t m = na;
    // The complex vector is stored with its real parts in column na and its imaginary parts in
    // column en. The last component is set to 1 and the one above it is solved from the larger
    // off-diagonal entry, to avoid a small divisor.
    if (std::fabs(h[en][na]) > std::fabs(h[na][en])) {
        h[na][na] = q / h[en][na];
        h[na][en] = -(h[en][en] - p) / h[en][na];
    } else {
        const Complex c = Complex(0.0, -h[na][en]) / Complex(h[na][na] - p, q);
        h[na][na] = c.real();
        h[na][en] = c.imag();
    }
    h[en][na] = 0.0;
    h[en][en] = 1.0;
    double zz = 0.0, r = 0.0, s = 0.0;
    for (int32_t i = en - 2; i >= 1; --i) {
        const double w = h[i][i] - p;
        const double* ri = h[i];
        double ra = 0.0;
        double sa = ri[en];
        for (int32_t j = m; j <= na; ++j) {
            ra += ri[j] * h[j][na];
            sa += ri[j] * h[j][en];
        }
        if (v[i].imag() < 0.0) {
            zz = w;
            r = ra;
            s = sa;
            continue;
        }
        m = i;
        if (v[i].imag() == 0.0) {
            // A real row i gives the complex division (-ra - i sa) / (w + i q).
            const Complex c = Complex(-ra, -sa) / Complex(w, q);
            h[i][na] = c.real();
            h[i][en] = c.imag();
            continue;
        }
        const double x = h[i][i + 1];
        const double y = h[i + 1][i];
        const double dr = v[i].real() - p;
        // vr + i vi is the complex determinant of the pair's 2 x 2 system. It is 0 only when the
        // two pairs coincide, and is then replaced by a small multiple of norm and the block's
        // entries.
        double vr = dr * dr + v[i].imag() * v[i].imag() - q * q;
        const double vi = 2.0 * dr * q;
        if (vr == 0.0 && vi == 0.0)
            vr = EigenEpsilon * st.norm *
                 (std::fabs(w) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(zz));
        const Complex c =
            Complex(x * r - zz * ra + q * sa, x * s - zz * sa - q * ra) / Complex(vr, vi);
        h[i][na] = c.real();
        h[i][en] = c.imag();
        // The second row of the pair is solved from whichever equation has the larger coefficient.
        if (std::fabs(x) > std::fabs(zz) + std::fabs(q)) {
            h[i + 1][na] = (-ra - w * h[i][na] + q * h[i][en]) / x;
            h[i + 1][en] = (-sa - w * h[i][en] - q * h[i][na]) / x;
        } else {
            const Complex d =
                Complex(-r - y * h[i][na], -s - y * h[i][en]) / Complex(zz, q);
            h[i + 1][na] = d.real();
            h[i + 1][en] = d.imag();
        }
    }
}

// Eigenvectors of the quasi-triangular form, then multiplied by the
// transformations accumulated in z.
void BackSubstitute(QrState& st)
{
    RealMatrix h = st.h;
    const int32_t n = st.n;
    for (int32_t en = n; en >= 1; --en) {
        const double p = st.values[en].real();
        const double q = st.values[en].imag();
        // The positive member of a pair is skipped. Its partner at en, met earlier in this
        // downward loop, already filled columns na and en.
        if (q > 0.0) continue;
        if (q == 0.0)
            RealVector(st, en, p);
        else if (q < 0.0)
            ComplexVector(st, en, p, q);
    }
    // Rows isolated by balancing are still identity rows of z, so their product with the vectors
    // is just the row of h.
    for (int32_t i = 1; i <= n; ++i) {
        if (i >= st.low && i <= st.igh) continue;
        for (int32_t j = i; j <= n; ++j) st.Z(i, j) = h[i][j];
    }
    // igh is 0 when balancing isolated every row; there is then nothing to multiply.
    if (st.igh == 0) return;
    // z(i, j) = sum over k = low..min(j, igh) of z(i, k) h(k, j), formed a
    // column at a time from contiguous columns of z.
    std::vector<double> acc(static_cast<size_t>(n) + 1);
    // j runs downward and reads only columns k <= j, so no column is read after it has been
    // overwritten. Column j itself is gathered into acc first.
    for (int32_t j = n; j >= st.low; --j) {
        const int32_t m = std::min(j, st.igh);
        for (int32_t i = st.low; i <= st.igh; ++i) acc[i] = 0.0;
        for (int32_t k = st.low; k <= m; ++k) {
            const double hk = h[k][j];
            const double* ck = st.Column(k);
            for (int32_t i = st.low; i <= st.igh; ++i) acc[i] += ck[i] * hk;
        }
        double* cj = st.Column(j);
        for (int32_t i = st.low; i <= st.igh; ++i) cj[i] = acc[i];
    }
}

}  // namespace

bool HessenbergQR(RealMatrix h, Complex* values, double* z, int32_t n, int32_t low, int32_t igh,
                  int32_t ld, int32_t* ierr)
{
    // Transformations and vectors are formed only when ld >= n. smallest depends on the block
    // size, at least 1.
    QrState st{h, values, z, n, low, igh, ld, ld >= n, 0.0,
               EigenUnderflowLevel(std::max(igh - low + 1, 1))};
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = std::max(1, i - 1); j <= n; ++j) st.norm += std::fabs(h[i][j]);
    // Eigenvalues of rows isolated by balancing are their diagonal entries.
    for (int32_t i = 1; i <= n; ++i)
        if (i < low || i > igh) values[i] = Complex(h[i][i], 0.0);
    if (!Poll()) return false;
    double t = 0.0;
    int32_t en = igh;
    while (en >= low) {
        const int32_t found = Deflate(st, en, t);
        // On failure values 1..en and z are zeroed and ierr is set to en. It still returns true,
        // since that case is not a stop.
        if (found == 0) {
            for (int32_t i = 1; i <= en; ++i) values[i] = Complex(0.0, 0.0);
            if (st.vectors) std::fill(z + 1, z + 1 + static_cast<size_t>(n) * n, 0.0);
            *ierr = en;
            return true;
        }
        en -= found;
        *ierr = en;
        if (!Poll()) return false;
    }
    *ierr = 0;
    // A zero norm means h is all zero; z then keeps the accumulated transformations.
    if (!st.vectors || st.norm == 0.0) return true;
    BackSubstitute(st);
    return true;
}
