// The complex power z^w, exact wherever the real arithmetic is: the script
// language's ^ and the instrument panel's meter equations both use it.
#pragma once

#include <complex>

// In this order:
// - a zero exponent gives 1, whatever the base (0^0 included);
// - a real base (imaginary part zero) to a real exponent takes the real
//   power, imaginary part 0, where that is defined: a base >= 0, or a whole
//   exponent (so 2^3 is 8 and (-2)^3 is -8 exactly);
// - a whole real exponent n within the 32-bit range multiplies out z^|n| by
//   repeated squaring and takes the reciprocal for a negative n (so
//   (3 + 4j)^2 is -7 + 24j exactly);
// - otherwise the principal value of the standard library's complex power;
//   a negative real base to a fractional real exponent lands here, e.g.
//   (-8)^0.5 = 2.83j.
std::complex<double> ComplexPower(std::complex<double> z, std::complex<double> w);

// The whole-number test of exponents, shared with the power operator of the
// script language: a finite value equal to its truncation (so every double
// from 2^52 up is whole, and a negative base to such a power stays real).
bool IsWholeExponent(double e);
