// Kelvin functions of a real argument: ber, bei, ker, kei of order 0, of
// order 1, and the derivatives of the order-0 functions. Polynomials in
// (x/10)^4 for |x| <= 10, asymptotic expansions in 10/|x| up to |x| = 1000.
#pragma once

#include <cstdint>

// Result codes of the three routines.
inline constexpr int32_t KelvinOk = 0;
inline constexpr int32_t KelvinNegativeArgument = 34;  // ker and kei undefined for x < 0
inline constexpr int32_t KelvinArgumentTooLarge = 129;  // |x| > 1000

// Written where a function is infinite or undefined (ker and kei at 0 and for
// negative arguments); its negative where the function tends to -infinity.
inline constexpr double KelvinOverflowValue = 7.23700557733226e75;

// ber(x), bei(x), ker(x), kei(x).
void KelvinOrder0(double x, double& ber, double& bei, double& ker, double& kei, int32_t& code);

// ber1(x), bei1(x), ker1(x), kei1(x).
void KelvinOrder1(double x, double& ber, double& bei, double& ker, double& kei, int32_t& code);

// ber'(x), bei'(x), ker'(x), kei'(x).
void KelvinDerivatives(double x, double& ber, double& bei, double& ker, double& kei, int32_t& code);
