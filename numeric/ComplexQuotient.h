// The complex quotient a / b of the complex eigensolver's stages.
//
// The plain quotient ((ar br + ai bi) / d, (ai br - ar bi) / d) with
// d = br^2 + bi^2 forms |b|^2 and products of the order of |a| |b|: d
// vanishes for |b| below about 1e-154 and overflows above about 1e154, the
// products vanish or overflow where |a| |b| does, although the quotient
// itself may lie anywhere in the range of doubles. A matrix with entries of
// 1e-165 beside entries near 1, or a graded matrix near 1e-130, then gets
// quotients that are not numbers, and the solver gives up.
//
// The plain quotient is kept wherever each of its intermediate results is a
// normal double (or exactly zero because a factor is): every result the
// solver gave there stays the same to the last bit, at a sixth of the cost
// of the scaled quotient (6 ns against 35 per quotient of ordinary operands,
// bench/ComplexQuotientBench), and with every digit of a part that lies more
// than 2^1022 below the other part of its number, which the scaling takes
// below the normal range: (1e300 + 1e-10 j) / j has the real part 1e-10
// plainly, 1.000000000000009e-10 scaled. Elsewhere a and b are each brought
// to [1, 2) by a power of two, which changes no digit of a larger part,
// divided plainly, where nothing can leave the range, and the quotient is
// scaled back: it stays in range wherever its value does.
#pragma once

#include <algorithm>
#include <cmath>

#include "numeric/MatrixStorage.h"
#include "numeric/SafeScale.h"

namespace complexquotient {

inline void Plain(double ar, double ai, double br, double bi, double* cr, double* ci)
{
    const double d = br * br + bi * bi;
    *cr = (ar * br + ai * bi) / d;
    *ci = (ai * br - ar * bi) / d;
}

// a and b each brought to [1, 2) by a power of two, divided plainly, and the
// quotient scaled back.
inline void Scaled(double ar, double ai, double br, double bi, double* cr, double* ci)
{
    // 0 and values that are not finite are divided as they are.
    const int ea = UnitExponent(std::max(std::fabs(ar), std::fabs(ai)));
    const int eb = UnitExponent(std::max(std::fabs(br), std::fabs(bi)));
    Plain(std::ldexp(ar, ea), std::ldexp(ai, ea), std::ldexp(br, eb), std::ldexp(bi, eb), cr, ci);
    *cr = std::ldexp(*cr, eb - ea);
    *ci = std::ldexp(*ci, eb - ea);
}

// True when the product p = x y lost nothing to the ends of the range.
inline bool ProductKept(double p, double x, double y)
{
    return std::isnormal(p) || (p == 0.0 && (x == 0.0 || y == 0.0));
}

// True when the quotient q = u / d lost nothing to the ends of the range.
inline bool QuotientKept(double q, double u) { return std::isnormal(q) || (q == 0.0 && u == 0.0); }

}  // namespace complexquotient

inline void ComplexQuotient(double ar, double ai, double br, double bi, double* cr, double* ci)
{
    using namespace complexquotient;
    const double rr = br * br, ii = bi * bi, d = rr + ii;
    const double p1 = ar * br, p2 = ai * bi, p3 = ai * br, p4 = ar * bi;
    const double ur = p1 + p2, ui = p3 - p4;
    const double qr = ur / d, qi = ui / d;
    // Sums that fall below the normal range are exact, so only products,
    // overflowing sums and the quotients themselves can lose digits.
    if (ProductKept(rr, br, br) && ProductKept(ii, bi, bi) && std::isfinite(d) &&
        ProductKept(p1, ar, br) && ProductKept(p2, ai, bi) && ProductKept(p3, ai, br) &&
        ProductKept(p4, ar, bi) && std::isfinite(ur) && std::isfinite(ui) &&
        QuotientKept(qr, ur) && QuotientKept(qi, ui)) {
        *cr = qr;
        *ci = qi;
        return;
    }
    Scaled(ar, ai, br, bi, cr, ci);
}

inline Complex ComplexQuotient(Complex a, Complex b)
{
    double cr, ci;
    ComplexQuotient(a.real(), a.imag(), b.real(), b.imag(), &cr, &ci);
    return Complex(cr, ci);
}
