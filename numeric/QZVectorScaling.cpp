// Scaling for the QZ eigenvector back substitution, so that pencils of any
// magnitude give finite vectors: the coefficients beta A - alpha B are brought
// near 1, and the partial vector is scaled down before an entry would grow
// past a bound. Every scale is a power of two, so it changes no digit of a
// result that did not overflow or underflow; the final normalisation divides
// any common scale out again.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "numeric/QZStages.h"

namespace {

// While beta |A| + |alpha| |B| lies within 2^-100 .. 2^100 the coefficients
// are used as they are: products of two of them, times entries below
// QZGrowthLimit, summed over any order, stay far from overflow.
constexpr int CoefficientRange = 100;

// Binary exponent of the largest |x(i, j)| over the rows i and the columns
// j >= i - below (the quasi-triangular part); INT_MIN when all are zero or
// the largest is infinite (entries that are not numbers are passed over).
int LargestExponent(RealMatrix x, int32_t n, int32_t below)
{
    double largest = 0.0;
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = std::max(1, i - below); j <= n; ++j)
            largest = std::max(largest, std::fabs(x[i][j]));
    return largest > 0.0 && largest <= DBL_MAX ? std::ilogb(largest) : INT_MIN;
}

// ilogb(x) + e, or INT_MIN when x is zero or not finite or e is INT_MIN.
int ProductExponent(double x, int e)
{
    return x != 0.0 && std::isfinite(x) && e != INT_MIN ? std::ilogb(x) + e : INT_MIN;
}

// x * 2^e, kept within the normal range (a replacement denominator must not
// become 0 or infinite).
double ScaledReplacement(double x, int e)
{
    return std::clamp(std::ldexp(x, e), DBL_MIN, DBL_MAX);
}

}  // namespace

QZPencilExponents QZMeasurePencil(const QZBlocks& q)
{
    return {LargestExponent(q.a, q.n, 1), LargestExponent(q.b, q.n, 0)};
}

QZCoefficients QZScaleCoefficients(const QZBlocks& q, const QZPencilExponents& p, int32_t k)
{
    const double replacement = 0.5 * (q.epsa + q.epsb);
    QZCoefficients c{q.alphaR[k], q.alphaI[k], q.beta[k], replacement, replacement};
    const double alpha = std::max(std::fabs(c.alphaR), std::fabs(c.alphaI));
    int e = std::max(ProductExponent(c.beta, p.a), ProductExponent(alpha, p.b));
    if (e == INT_MIN) return c;
    // alpha and beta themselves must stay finite when scaled up (a pencil of
    // subnormal entries): neither may pass 2^1023.
    e = std::max({e, ProductExponent(c.beta, -1022), ProductExponent(alpha, -1022)});
    if (std::abs(e) <= CoefficientRange) return c;
    c.alphaR = std::ldexp(c.alphaR, -e);
    c.alphaI = std::ldexp(c.alphaI, -e);
    c.beta = std::ldexp(c.beta, -e);
    // The replacement for a zero denominator keeps its size relative to the
    // denominators: those of one coefficient scale by 2^-e, the 2 x 2
    // determinants (products of two) by 2^-2e.
    c.single = ScaledReplacement(replacement, -e);
    c.twoByTwo = ScaledReplacement(replacement, -2 * e);
    return c;
}

int QZGrowthExponent(double num, double den)
{
    const double quotient = std::fabs(num), divisor = std::fabs(den);
    if (!std::isfinite(quotient) || divisor == 0.0 || !(quotient > QZGrowthLimit * divisor))
        return 0;
    // After num * 2^-e the quotient is below QZGrowthLimit.
    return std::max(1, std::ilogb(quotient) + 1 - std::ilogb(divisor) - std::ilogb(QZGrowthLimit));
}

void QZPartialVector::ScaleDown(int e, std::initializer_list<double*> pending)
{
    if (e <= 0) return;
    for (int32_t i = top; i <= last; ++i)
        for (int32_t j = first; j <= last; ++j) b[i][j] = std::ldexp(b[i][j], -e);
    for (double* x : pending) *x = std::ldexp(*x, -e);
}
