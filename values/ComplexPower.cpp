/*
 * Computes z^w by trying its cases in a fixed order and returning at the first that applies.
 * IsWholeExponent chooses between the real-power and repeated-squaring branches, and the library's
 * principal value handles whatever is left.
 */
#include "values/ComplexPower.h"

#include <cmath>

namespace {

using Complex = std::complex<double>;

// z^n for n >= 0 by repeated squaring: log2(n) products, each exact when
// the parts stay small whole numbers.
Complex PositiveWholePower(Complex z, unsigned long long n)
{
    Complex result(1.0, 0.0);
    while (n != 0) {
        if (n & 1u)
            result *= z;
        n >>= 1;
        // The last squaring would never be used, so it is skipped, which also avoids a needless
        // overflow of z.
        if (n != 0)
            z *= z;
    }
    return result;
}

}  // namespace

bool IsWholeExponent(double e)
{
    return std::isfinite(e) && e == std::trunc(e);
}

Complex ComplexPower(Complex z, Complex w)
{
    if (w == Complex(0.0, 0.0))
        return {1.0, 0.0};
    const bool realExponent = w.imag() == 0.0;
    const double e = w.real();
    if (realExponent && z.imag() == 0.0 && (z.real() >= 0.0 || IsWholeExponent(e)))
        return {std::pow(z.real(), e), 0.0};
    // The bound keeps |e| castable and caps the loop at 32 passes; e.g. e = -2 squares z once,
    // then takes 1/(z^2).
    if (realExponent && IsWholeExponent(e) && std::fabs(e) <= 2147483648.0) {
        const Complex p = PositiveWholePower(z, static_cast<unsigned long long>(std::fabs(e)));
        return e > 0 ? p : Complex(1.0, 0.0) / p;
    }
    return realExponent ? std::pow(z, e) : std::pow(z, w);
}
