// Third QZ stage, first half: the eigenvalues (alpha, beta) of the 1 x 1 and
// 2 x 2 diagonal blocks of the quasi-triangular pencil. Real pairs are split
// into two 1 x 1 blocks; complex pairs are left as blocks and their values
// read from the triangular form a complex rotation would give.
#include <cmath>

#include "numeric/GeneralizedEigen.h"
#include "numeric/QZStages.h"

namespace {

// Reflections of columns en, na (taking (a1, a2) to zero in its second
// element) and of rows na, en.
void ReflectColumns(const QZBlocks& q, int32_t na, int32_t en, double a1, double a2)
{
    const QZReflector r = QZTwoReflector(a1, a2);
    if (r.flag == 0) return;
    for (int32_t i = 1; i <= en; ++i) {
        QZApply(r, q.a[i][en], q.a[i][na]);
        QZApply(r, q.b[i][en], q.b[i][na]);
    }
    if (q.z != nullptr)
        for (int32_t i = 1; i <= q.n; ++i) QZApply(r, q.z[i][en], q.z[i][na]);
}

void ReflectRows(const QZBlocks& q, int32_t na, int32_t en, double a1, double a2)
{
    const QZReflector r = QZTwoReflector(a1, a2);
    if (r.flag == 0) return;
    for (int32_t j = na; j <= q.n; ++j) {
        QZApply(r, q.a[na][j], q.a[en][j]);
        QZApply(r, q.b[na][j], q.b[en][j]);
    }
}

void RealValue(const QZBlocks& q, int32_t i)
{
    q.alphaR[i] = q.b[i][i] < 0.0 ? -q.a[i][i] : q.a[i][i];
    q.beta[i] = std::fabs(q.b[i][i]);
    q.alphaI[i] = 0.0;
}

// The 2 x 2 pencil scaled by the sums of its moduli.
struct Scaled {
    double an, bn, a11, a12, a21, a22, b11, b12, b22;
};

// A complex pair: the diagonal the complex rotations would leave, for the
// first and the second position; the value with the positive imaginary part
// goes to na.
void ComplexPair(const QZBlocks& q, int32_t na, int32_t en, const Scaled& s, double e, double ei)
{
    const double a11r = s.a11 - e * s.b11, a11i = ei * s.b11;
    const double a12r = s.a12 - e * s.b12, a12i = ei * s.b12;
    const double a22r = s.a22 - e * s.b22, a22i = ei * s.b22;
    double cz, szr, szi;
    if (std::fabs(a11r) + std::fabs(a11i) + std::fabs(a12r) + std::fabs(a12i) <
        std::fabs(s.a21) + std::fabs(a22r) + std::fabs(a22i))
        QZComplexRotation(a22r, a22i, -s.a21, 0.0, &cz, &szr, &szi);
    else
        QZComplexRotation(a12r, a12i, -a11r, -a11i, &cz, &szr, &szi);
    double cq, sqr, sqi;
    if (s.an < (std::fabs(e) + ei) * s.bn)
        QZComplexRotation(cz * s.a11 + szr * s.a12, szi * s.a12, cz * s.a21 + szr * s.a22,
                          szi * s.a22, &cq, &sqr, &sqi);
    else
        QZComplexRotation(cz * s.b11 + szr * s.b12, szi * s.b12, szr * s.b22, szi * s.b22, &cq,
                          &sqr, &sqi);
    const double ssr = sqr * szr + sqi * szi, ssi = sqr * szi - sqi * szr;
    for (int pass = 1; pass <= 2; ++pass) {
        double tr, ti, dr, di;
        if (pass == 1) {
            tr = cq * cz * s.a11 + cq * szr * s.a12 + sqr * cz * s.a21 + ssr * s.a22;
            ti = cq * szi * s.a12 - sqi * cz * s.a21 + ssi * s.a22;
            dr = cq * cz * s.b11 + cq * szr * s.b12 + ssr * s.b22;
            di = cq * szi * s.b12 + ssi * s.b22;
        } else {
            tr = ssr * s.a11 - sqr * cz * s.a12 - cq * szr * s.a21 + cq * cz * s.a22;
            ti = -ssi * s.a11 - sqi * cz * s.a12 + cq * szi * s.a21;
            dr = ssr * s.b11 - sqr * cz * s.b12 + cq * cz * s.b22;
            di = -ssi * s.b11 - sqi * cz * s.b12;
        }
        const double t = ti * dr - tr * di;
        const int32_t j = t < 0.0 ? en : na;
        const double r = std::sqrt(dr * dr + di * di);
        q.beta[j] = s.bn * r;
        q.alphaR[j] = s.an * (tr * dr + ti * di) / r;
        q.alphaI[j] = s.an * t / r;
    }
}

// A 2 x 2 block with both B diagonal elements above epsb.
void TwoByTwo(const QZBlocks& q, int32_t na, int32_t en)
{
    RealMatrix a = q.a, b = q.b;
    Scaled s;
    s.an = std::fabs(a[na][na]) + std::fabs(a[na][en]) + std::fabs(a[en][na]) +
           std::fabs(a[en][en]);
    s.bn = std::fabs(b[na][na]) + std::fabs(b[na][en]) + std::fabs(b[en][en]);
    s.a11 = a[na][na] / s.an, s.a12 = a[na][en] / s.an;
    s.a21 = a[en][na] / s.an, s.a22 = a[en][en] / s.an;
    s.b11 = b[na][na] / s.bn, s.b12 = b[na][en] / s.bn, s.b22 = b[en][en] / s.bn;
    double e = s.a11 / s.b11;
    const double ei = s.a22 / s.b22;
    const double sh = s.a21 / (s.b11 * s.b22);
    double t = (s.a22 - e * s.b22) / s.b22;
    if (std::fabs(e) > std::fabs(ei)) {
        e = ei;
        t = (s.a11 - e * s.b11) / s.b11;
    }
    const double c = 0.5 * (t - sh * s.b12);
    const double d = c * c + sh * (s.a12 - e * s.b12);
    if (d < 0.0) {
        ComplexPair(q, na, en, s, e + c, std::sqrt(-d));
        return;
    }
    // Two real roots: zero a(en, na) and b(en, na).
    e += c + std::copysign(std::sqrt(d), c);
    const double a11 = s.a11 - e * s.b11, a12 = s.a12 - e * s.b12, a22 = s.a22 - e * s.b22;
    if (std::fabs(a11) + std::fabs(a12) < std::fabs(s.a21) + std::fabs(a22))
        ReflectColumns(q, na, en, a22, s.a21);
    else
        ReflectColumns(q, na, en, a12, a11);
    if (s.an < std::fabs(e) * s.bn)
        ReflectRows(q, na, en, a[na][na], a[en][na]);
    else
        ReflectRows(q, na, en, b[na][na], b[en][na]);
    a[en][na] = b[en][na] = 0.0;
    RealValue(q, na);
    RealValue(q, en);
}

}  // namespace

void QZBlockValues(const QZBlocks& q)
{
    RealMatrix a = q.a, b = q.b;
    for (int32_t en = q.n; en >= 1; --en) {
        const int32_t na = en - 1;
        if (en == 1 || a[en][na] == 0.0) {
            RealValue(q, en);
            continue;
        }
        if (std::fabs(b[na][na]) <= q.epsb) {
            ReflectRows(q, na, en, a[na][na], a[en][na]);
        } else if (std::fabs(b[en][en]) <= q.epsb) {
            ReflectColumns(q, na, en, a[en][en], a[en][na]);
        } else {
            TwoByTwo(q, na, en);
            --en;
            continue;
        }
        a[en][na] = b[en][na] = 0.0;
        RealValue(q, na);
        RealValue(q, en);
        --en;
    }
}
