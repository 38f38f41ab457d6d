// The reflections and rotation of the QZ stages, and their progress poll.
#include <cmath>

#include "numeric/GeneralizedEigen.h"
#include "numeric/RealEigen.h"

// Each QZPoll passes this counter to the hook as the step and then increments it, so the first
// poll reports step 0.
int32_t QZProgressStep = 0;
int32_t QZProgressTotal = 0;
// The hook starts as EigenProgress, which returns 0 once a stop is requested; QZPoll turns that 0
// into false.
int32_t (*QZProgressHook)(int32_t, int32_t, const char*, int32_t) = EigenProgress;

bool QZPoll(const char* caption)
{
    return QZProgressHook(QZProgressStep++, QZProgressTotal, caption, 0) != 0;
}

QZReflector QZTwoReflector(double x, double y)
{
    // With y already 0 there is nothing to eliminate, so the first member is 0 and the rest are
    // zero; otherwise it is 1.
    if (y == 0.0) return QZReflector{0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Dividing by |x| + |y| keeps e1 and e2 within [-1, 1], so their squares cannot overflow. For
    // x = 3, y = 4: r = 5/7, d1 = -8/5, d2 = -4/5, d2/d1 = 0.5.
    const double s = std::fabs(x) + std::fabs(y);
    const double e1 = x / s, e2 = y / s;
    double r = std::sqrt(e1 * e1 + e2 * e2);
    // r takes the sign of e1, so e1 + r never cancels and d1 is never 0.
    if (e1 < 0.0) r = -r;
    const double d1 = -(e1 + r) / r;
    const double d2 = -e2 / r;
    return QZReflector{1, d2 / d1, 0.0, d1, d2, 0.0};
}

QZReflector QZThreeReflector(double x, double y, double z)
{
    if (y == 0.0 && z == 0.0) return QZReflector{0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const double g = 1.0 / (std::fabs(x) + std::fabs(y) + std::fabs(z));
    const double e1 = g * x, e2 = g * y, e3 = g * z;
    double r = std::sqrt(e1 * e1 + e2 * e2 + e3 * e3);
    if (e1 < 0.0) r = -r;
    const double inv = 1.0 / r;
    const double d1 = -(e1 + r) * inv;
    const double d2 = -e2 * inv;
    const double d3 = -e3 * inv;
    return QZReflector{1, d2 / d1, d3 / d1, d1, d2, d3};
}

void QZComplexRotation(double ar, double ai, double br, double bi, double* c, double* sr,
                       double* si)
{
    if (br == 0.0 && bi == 0.0) {
        *c = 1.0, *sr = 0.0, *si = 0.0;
        return;
    }
    if (ar == 0.0 && ai == 0.0) {
        *c = 0.0, *sr = 1.0, *si = 0.0;
        return;
    }
    // s1 + i s2 is conj(a) b / |a|, so |s| = |b|. For a = 3, b = 4: c = 0.6, sr = 0.8, si = 0.
    double cc = std::sqrt(ar * ar + ai * ai);
    double s1 = (ar * br + ai * bi) / cc;
    double s2 = (ar * bi - ai * br) / cc;
    const double inv = 1.0 / std::sqrt(cc * cc + s1 * s1 + s2 * s2);
    *c = cc * inv;
    *sr = s1 * inv;
    *si = s2 * inv;
}
