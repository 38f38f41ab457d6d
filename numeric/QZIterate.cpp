// Second QZ stage: double-shift QZ steps bring the Hessenberg-triangular
// pencil to quasi-triangular A (blocks of order 1 and 2) with B triangular.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "numeric/GeneralizedEigen.h"

namespace {

// The tolerances work at the double's own precision: at a coarser one the
// deflation throws away digits the pencil determines (eigenvalues off by
// 1e-5, small B pivots taken for zero, complex pairs split into reals).
constexpr double Precision = DBL_EPSILON;

// Steps allowed for one eigenvalue while its subdiagonals stop falling.
constexpr int StepLimit = 30;

struct Pencil {
    RealMatrix a, b, z;  // z null: no vectors
    int32_t n;
    double epsa, epsb;
};

void Tolerances(Pencil& p)
{
    double anorm = 0.0, bnorm = 0.0;
    for (int32_t i = 1; i <= p.n; ++i) {
        double ani = i != 1 ? std::fabs(p.a[i][i - 1]) : 0.0, bni = 0.0;
        for (int32_t j = i; j <= p.n; ++j) {
            ani += std::fabs(p.a[i][j]);
            bni += std::fabs(p.b[i][j]);
        }
        anorm = std::max(anorm, ani);
        bnorm = std::max(bnorm, bni);
    }
    if (anorm == 0.0) anorm = Precision;
    if (bnorm == 0.0) bnorm = Precision;
    p.epsa = Precision * anorm;
    p.epsb = Precision * bnorm;
}

// Zero b(l, l) and move the zero down by a reflection of rows l, l + 1.
void DeflateTopOfB(const Pencil& p, int32_t l, int32_t enorn)
{
    p.b[l][l] = 0.0;
    const QZReflector r = QZTwoReflector(p.a[l][l], p.a[l + 1][l]);
    if (r.flag == 0) return;
    for (int32_t j = l; j <= enorn; ++j) {
        QZApply(r, p.a[l][j], p.a[l + 1][j]);
        QZApply(r, p.b[l][j], p.b[l + 1][j]);
    }
}

// First column of the double shift from the trailing 2 x 2 pencil.
void DoubleShift(const Pencil& p, int32_t l, int32_t en, double s[3])
{
    RealMatrix a = p.a, b = p.b;
    const int32_t l1 = l + 1, na = en - 1;
    auto guarded = [&](double d) { return std::fabs(d) < p.epsb ? p.epsb : d; };
    const double b11 = b[l][l];
    const double a11 = a[l][l] / b11, a21 = a[l1][l] / b11;
    const double b22 = guarded(b[l1][l1]), b33 = guarded(b[na][na]), b44 = guarded(b[en][en]);
    const double a33 = a[na][na] / b33, a34 = a[na][en] / b44;
    const double a43 = a[en][na] / b33, a44 = a[en][en] / b44;
    const double b34 = b[na][en] / b44;
    const double a12 = a[l][l1] / b22, a22 = a[l1][l1] / b22, b12 = b[l][l1] / b22;
    s[0] = ((a33 - a11) * (a44 - a11) - a34 * a43 + a43 * b34 * a11) / a21 + a12 - a11 * b12;
    s[1] = (a22 - a11) - a21 * b12 - (a33 - a11) - (a44 - a11) + a43 * b34;
    s[2] = a[l1 + 1][l1] / b22;
}

// One QZ sweep over rows and columns l..en. Row operations run to column
// enorn, column operations from row lor1.
void Sweep(const Pencil& p, int32_t l, int32_t en, int32_t enorn, int32_t lor1, const double s[3])
{
    RealMatrix a = p.a, b = p.b, z = p.z;
    const int32_t na = en - 1;
    for (int32_t k = l; k <= na; ++k) {
        const int32_t k1 = k + 1, k2 = k + 2, km1 = std::max(k - 1, l);
        const int32_t ll = std::min(en, k + 3);
        if (k < na) {
            const QZReflector rows = k == l ? QZThreeReflector(s[0], s[1], s[2])
                                            : QZThreeReflector(a[k][km1], a[k1][km1], a[k2][km1]);
            if (rows.flag != 0)
                for (int32_t j = km1; j <= enorn; ++j) {
                    QZApply(rows, a[k][j], a[k1][j], a[k2][j]);
                    QZApply(rows, b[k][j], b[k1][j], b[k2][j]);
                }
            if (k != l) a[k1][km1] = a[k2][km1] = 0.0;
            const QZReflector cols = QZThreeReflector(b[k2][k2], b[k2][k1], b[k2][k]);
            if (cols.flag != 0) {
                for (int32_t i = lor1; i <= ll; ++i) {
                    QZApply(cols, a[i][k2], a[i][k1], a[i][k]);
                    QZApply(cols, b[i][k2], b[i][k1], b[i][k]);
                }
                if (z != nullptr)
                    for (int32_t i = 1; i <= p.n; ++i) QZApply(cols, z[i][k2], z[i][k1], z[i][k]);
            }
            b[k2][k] = b[k2][k1] = 0.0;
        } else {
            const QZReflector rows = QZTwoReflector(a[k][km1], a[k1][km1]);
            if (rows.flag != 0)
                for (int32_t j = km1; j <= enorn; ++j) {
                    QZApply(rows, a[k][j], a[k1][j]);
                    QZApply(rows, b[k][j], b[k1][j]);
                }
            a[k1][km1] = 0.0;
        }
        const QZReflector cols = QZTwoReflector(b[k1][k1], b[k1][k]);
        if (cols.flag != 0) {
            for (int32_t i = lor1; i <= ll; ++i) {
                QZApply(cols, a[i][k1], a[i][k]);
                QZApply(cols, b[i][k1], b[i][k]);
            }
            if (z != nullptr)
                for (int32_t i = 1; i <= p.n; ++i) QZApply(cols, z[i][k1], z[i][k]);
        }
        b[k1][k] = 0.0;
    }
}

}  // namespace

bool QZIterate(RealMatrix a, RealMatrix b, int32_t n, double* epsa, double* epsb, RealMatrix z,
               int32_t* ierr)
{
    Pencil p{a, b, z, n, 0.0, 0.0};
    Tolerances(p);
    *epsa = p.epsa;
    *epsb = p.epsb;
    *ierr = 0;
    // Subdiagonals that fall alternately would otherwise let the iteration
    // run for ever: all eigenvalues together get at most 30 n steps.
    int64_t stepsLeft = int64_t{StepLimit} * n;
    int32_t en = n;
    while (en > 2) {
        const int32_t enorn = z != nullptr ? n : en;
        const int32_t na = en - 1, enm2 = na - 1;
        int its = 0;
        double old1 = 0.0, old2 = 0.0;
        for (;;) {
            // Scan up for a negligible subdiagonal element of A. Negligible
            // means at or below the tolerance: a value that is not a number
            // never is, so such a pencil does not converge.
            int32_t l = en;
            while (l > 1 && !(std::fabs(a[l][l - 1]) <= p.epsa)) --l;
            bool deflated = false;
            for (;;) {
                if (l > 1) a[l][l - 1] = 0.0;
                if (l >= na) {
                    deflated = true;
                    en = l - 1;
                    break;
                }
                if (!(std::fabs(b[l][l]) <= p.epsb)) break;
                DeflateTopOfB(p, l, enorn);
                ++l;
            }
            if (deflated) break;
            const double sub1 = std::fabs(a[en][na]), sub2 = std::fabs(a[na][enm2]);
            const bool falling = its > 0 && (sub1 < 0.75 * old1 || sub2 < 0.75 * old2);
            if (stepsLeft == 0 || (its > 0 && !falling && its > StepLimit)) {
                *ierr = en;
                return true;
            }
            if (!QZPoll("Eigenanalysis (part 3)")) return false;
            double shift[3];
            if (its > 0 && !falling && its == 10) {
                shift[0] = 0.0, shift[1] = 1.0, shift[2] = 1.1605;
            } else {
                DoubleShift(p, l, en, shift);
            }
            old1 = sub1;
            old2 = sub2;
            ++its;
            --stepsLeft;
            Sweep(p, l, en, enorn, z != nullptr ? 1 : l, shift);
        }
    }
    return true;
}
