#include "numeric/EarthPotential.h"

#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr int ImageTerms = 500;
constexpr int ProbeHalvings = 20;
// The probe positions of the 61.8 % rule, as the rule is usually quoted.
constexpr double RuleProbe = 0.618034;
constexpr double RuleProbeMirror = 0.381966;

}  // namespace

double TwoLayerPotential(double K, double h, double x)
{
    double S = 0;
    if (K != 0) {
        // The n-th image of the source lies at depth 2 n h with strength K^n.
        const double fourHSquared = 4 * h * h;
        double Kn = 1;
        for (int n = 1; n <= ImageTerms; ++n) {
            Kn *= K;
            const double nd = n;
            S += Kn / std::sqrt(nd * nd * fourHSquared + x * x);
        }
        S /= Pi;
    }
    return 1 / (x * TwoPi) + S;
}

double FopProbeDistance(double K, double h)
{
    const double c = TwoLayerPotential(K, h, 1.0);
    // True minus measured resistance with the probe at r: zero where the
    // probe must stand.
    auto f = [&](double r) { return c + (TwoLayerPotential(K, h, r) - TwoLayerPotential(K, h, 1 - r)); };
    double p = 0.95;
    double q = 0.05;
    if (f(0.05) > f(0.95)) {
        p = 0.05;
        q = 0.95;
    }
    double m = 0;
    for (int i = 0; i < ProbeHalvings; ++i) {
        m = (p + q) * 0.5;
        if (f(m) > 0)
            p = m;
        else
            q = m;
    }
    return m;
}

double FopRuleError(double r, double K, double h)
{
    const double d = TwoLayerPotential(K, h, r);
    const double measured = ((d - TwoLayerPotential(K, h, 1.0)) - TwoLayerPotential(K, h, RuleProbe))
        + TwoLayerPotential(K, h, RuleProbeMirror);
    return (measured - d) / d;
}
