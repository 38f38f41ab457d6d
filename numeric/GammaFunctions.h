// The gamma family on doubles: the logarithm of the gamma function, the
// regularised lower incomplete gamma function P(a, x), the error function and
// the chi-square distribution built on it. Pure functions that report nothing;
// an argument for which no trustworthy value can be computed gives not-a-number
// (see IncompleteGammaP), which the script functions turn into an error.
#pragma once

#include <cstdint>

// ln Gamma(x) by the Lanczos series; 0.0 for x <= 0.
double LogGamma(double x);

// P(a, x) by its power series (meant for x < a + 1); gln receives LogGamma(a).
// 0.0 for x <= 0; not-a-number when the series does not converge within the
// number of terms allowed for this a.
double IncompleteGammaSeries(double a, double x, double& gln);

// Q(a, x) = 1 - P(a, x) by its continued fraction (meant for x >= a + 1);
// gln receives LogGamma(a). Not-a-number when it does not converge within the
// number of rounds allowed for this a.
double IncompleteGammaContinuedFraction(double a, double x, double& gln);

// Regularised lower incomplete gamma function P(a, x). 0.0 for x < 0 or
// a <= 0, 1.0 for x = +infinity. Not-a-number when the series or the
// continued fraction fails to converge or the argument is not a number.
double IncompleteGammaP(double a, double x);

// erf(x) through P(1/2, x^2); 2x / sqrt(pi), to rounding, for a nonzero |x|
// whose square is below the smallest normal double (|x| < 2^-511, about
// 1.5e-154).
double ErrorFunction(double x);

// Chi-square distribution function with nu degrees of freedom at x:
// P(nu / 2, x / 2); 0.0 for nu <= 0.
double ChiSquareProbability(int32_t nu, double x);

// x with ChiSquareProbability(nu, x) = p, by bisection on [0, 2 nu] to 1e-6.
// A p reached only beyond 2 nu gives a value near 2 nu; not-a-number when the
// distribution cannot be evaluated for this nu.
double InverseChiSquare(int32_t nu, double p);
