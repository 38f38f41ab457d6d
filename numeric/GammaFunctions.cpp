#include "numeric/GammaFunctions.h"

#include <cmath>
#include <limits>

namespace {

constexpr double LanczosCoefficients[6] = {
    76.18009172947146, -86.50532032941678, 24.01409824083091,
    -1.231739572450155, 0.001208650973866179, -5.395239384953e-06,
};
constexpr double LanczosSeriesStart = 1.000000000190015;
constexpr double SqrtTwoPi = 2.5066282746310007;

// The classic routines stop after 100 terms, which is plenty while a is
// moderate. Near x = a both the series and the continued fraction need about
// sqrt(30 a) terms to reach EPS, so from a of a few hundred on the limit grows
// with sqrt(a); the cap keeps one call below a millisecond or so. Where even
// the cap is not enough the routines give not-a-number rather than a value.
constexpr int ITMAX = 100;
constexpr int MaxIterations = 200000;
constexpr double EPS = 3e-7;
constexpr double FPMIN = 1e-30;

// 2^-511: the smallest |x| whose square is a normal double; and 2 / sqrt(pi).
constexpr double SmallestSquarableArgument = 0x1p-511;
constexpr double TwoOverSqrtPi = 1.1283791670955126;

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// The largest error a result may carry from the rounding of its exponent.
constexpr double TrustedError = 1e-6;

int IterationLimit(double a)
{
    const double wanted = ITMAX + 8.0 * std::sqrt(std::fabs(a));
    if (!(wanted < MaxIterations))  // also catches a = NaN
        return MaxIterations;
    return static_cast<int>(wanted);
}

// factor * x^a e^-x / Gamma(a). For very large a the exponent is the small
// difference of terms near a ln a, and its rounding alone spoils the result;
// a result that may be off by more than TrustedError becomes not-a-number.
double TimesPowerTerm(double factor, double a, double x, double gln)
{
    const double power = a * std::log(x);
    const double result = factor * std::exp(power - x - gln);
    const double largestTerm = std::fmax(std::fabs(power), std::fmax(std::fabs(x), std::fabs(gln)));
    const double roundingError = largestTerm * std::numeric_limits<double>::epsilon() * 0.5;
    if (roundingError * std::fabs(result) > TrustedError)
        return NotANumber;
    return result;
}

}  // namespace

double LogGamma(double x)
{
    if (x <= 0)
        return 0.0;
    double t = x + 5.5;
    t = t - (x + 0.5) * std::log(t);
    double s = LanczosSeriesStart;
    double denominator = x;
    for (double c : LanczosCoefficients) {
        denominator += 1.0;
        s += c / denominator;
    }
    return std::log(SqrtTwoPi * s / x) - t;
}

double IncompleteGammaSeries(double a, double x, double& gln)
{
    gln = LogGamma(a);
    if (x <= 0)
        return 0.0;
    double ap = a;
    double del = 1 / a;
    double sum = del;
    const int limit = IterationLimit(a);
    for (int n = 1; n <= limit; ++n) {
        ap += 1;
        del *= x / ap;
        sum += del;
        if (n <= ITMAX) {
            if (std::fabs(sum) * EPS > std::fabs(del))
                return TimesPowerTerm(sum, a, x, gln);
            continue;
        }
        // Beyond the classic 100 terms the ratio of successive terms is close
        // to 1, and the terms left over add up to far more than the last one.
        // They are bounded by a geometric series of ratio x / (ap + 1), so stop
        // only when that whole bound is below EPS of the sum.
        const double ratio = x / (ap + 1);
        if (ratio < 1 && std::fabs(del) * ratio < std::fabs(sum) * EPS * (1 - ratio))
            return TimesPowerTerm(sum, a, x, gln);
    }
    return NotANumber;
}

double IncompleteGammaContinuedFraction(double a, double x, double& gln)
{
    gln = LogGamma(a);
    double b = x + 1 - a;
    double c = 1 / FPMIN;
    double d = 1 / b;
    double h = d;
    const int limit = IterationLimit(a);
    for (int i = 1; i <= limit; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < FPMIN)
            d = FPMIN;
        c = an / c + b;
        if (std::fabs(c) < FPMIN)
            c = FPMIN;
        d = 1 / d;
        const double del = d * c;
        h = del * h;
        if (std::fabs(del - 1) < EPS)
            return TimesPowerTerm(h, a, x, gln);
    }
    return NotANumber;
}

double IncompleteGammaP(double a, double x)
{
    if (x < 0 || a <= 0)
        return 0.0;
    double gln = 0.0;
    if (x < a + 1)
        return IncompleteGammaSeries(a, x, gln);
    // The continued fraction cannot start from an infinite x; the limit is 1.
    if (x == std::numeric_limits<double>::infinity() && std::isfinite(a))
        return 1.0;
    return 1 - IncompleteGammaContinuedFraction(a, x, gln);
}

double ErrorFunction(double x)
{
    // x^2 loses its digits below the smallest normal double and is 0 below
    // about 1.6e-162, and P(1/2, x^2) with it. Where x^2 is that small, erf(x) =
    // 2x / sqrt(pi) * (1 - x^2 / 3 + ...) is its first term to rounding.
    if (x != 0 && std::fabs(x) < SmallestSquarableArgument)
        return x * TwoOverSqrtPi;
    if (x < 0)
        return -IncompleteGammaP(0.5, x * x);
    return IncompleteGammaP(0.5, x * x);
}

double ChiSquareProbability(int32_t nu, double x)
{
    return IncompleteGammaP(nu * 0.5, x * 0.5);
}

double InverseChiSquare(int32_t nu, double p)
{
    double lo = 0.0;
    double hi = 2.0 * nu;
    double mid = hi * 0.5;
    while (hi - lo > 1e-6) {
        const double probability = ChiSquareProbability(nu, mid);
        if (std::isnan(probability))
            return NotANumber;
        if (p > probability)
            lo = mid;
        else
            hi = mid;
        mid = (hi + lo) * 0.5;
    }
    return mid;
}
