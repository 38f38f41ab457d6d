/*
 * Computes the Kelvin functions of order 0, their derivatives, and order 1 built from those
 * derivatives. For 0 < |x| <= 10 the values are polynomials in u = (x/10)^4 times powers of x/10;
 * for 10 < |x| <= 1000 LargeArgument supplies the shared sines, cosines, exponential and square
 * root, and the expansions are polynomials in t = 10/|x|. KelvinDerivatives calls KelvinOrder0
 * first, because its small-argument ker' and kei' need ber and bei. KelvinOrder1 combines the four
 * derivatives. A negative x still gives ber and bei, but ker and kei are set to
 * KelvinOverflowValue.
 */
#include "numeric/KelvinFunctions.h"

#include <cmath>

namespace {

// 1/sqrt(2): it forms the phase x/sqrt(2) and mixes the derivatives into the order-1 functions.
constexpr double InvSqrt2 = 0.7071067811865475;
// These two are the literals the approximations were fitted with, not the
// doubles nearest to pi/8 and pi/4.
constexpr double PiOver8 = 0.3926990816987242;
constexpr double PiOver4 = 0.7853981633974485;
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
constexpr double EulerGamma = 0.5772156649015329;

using Poly = double[9];

// Small arguments, polynomials in u = (x/10)^4.
constexpr Poly P1 = {5.16070465e-05, -0.0048987125727, 0.25977730007, -7.2422567278207,
    93.8596692971726, -470.9502795889968, 678.1684027663091, -156.2499999995701, 0.9999999999974};
constexpr Poly P2 = {4.4913e-06, -0.0005444243175, 0.0384288282734, -1.4963342749742,
    28.9690338786499, -240.2807549442574, 678.1684027769807, -434.0277777777479, 24.9999999999998};
constexpr Poly P3 = {1.54363047e-05, -0.001806477786, 0.1222087382192, -4.5187459132639,
    81.95247716062, -623.0136717405201, 1548.484519673099, -795.7175925924867, 24.9999999999993};
constexpr Poly P4 = {1.2161109e-06, -0.0001797627986, 0.0159380149705, -0.8061529027876,
    21.2123451660231, -255.0971742710479, 1153.828185281456, -1412.850839120364, 234.375};
constexpr Poly P7 = {-1.2506046e-06, 0.0001701453451, -0.013724603619, 0.6234726348243,
    -14.4845169498403, 150.1754718432278, -565.1403356479486, 542.5347222222147, -62.4999999999999};
constexpr Poly P8 = {1.52269884e-05, -0.0016331100837, 0.0999147064932, -3.2919352108579,
    52.1442608975905, -336.3930569023651, 678.1684027747539, -260.4166666665533, 4.9999999999993};
constexpr Poly P9 = {5.23294314e-05, -0.0054188558408, 0.3177418434686, -9.9412403209725,
    147.5144585913337, -872.2191403672455, 1548.484519665204, -477.4305555551536, 4.9999999999975};
constexpr Poly P10 = {4.3682053e-06, -0.0005752042283, 0.0446263862145, -1.9347669229237,
    42.4246903131088, -408.1554788292578, 1384.593822337245, -1130.280671296269, 93.7499999999998};

// Large arguments, polynomials in t = 10/|x| (and -t for ker and kei).
constexpr Poly P5 = {4.92e-08, 1.452e-07, 1.35e-08, -1.6192e-06, -1.12207e-05, -5.17869e-05,
    7e-10, 0.0088388346, 1.0};
constexpr Poly P6 = {-2.43e-08, 7.5e-08, 5.929e-07, 1.6431e-06, -7.2e-09, -5.18006e-05,
    -0.0007031241, -0.008838834, 0.0};
constexpr Poly P11 = {-5.63e-08, -1.671e-07, -1.47e-08, 1.978e-06, 1.44255e-05, 7.25024e-05,
    -8e-10, -0.026516504, 1.0};
constexpr Poly P12 = {-2.69e-08, -8.83e-08, -6.992e-07, -2.0042e-06, 7.9e-09, 7.25179e-05,
    0.001171874, 0.0265165034, 0.0};

// The coefficients run from the highest power, c[0], to the constant, c[8]; for example Horner(P1,
// 0) = 0.9999999999974, which is ber(0) to rounding.
double Horner(const Poly& c, double u)
{
    double p = c[0];
    for (int k = 1; k < 9; ++k)
        p = p * u + c[k];
    return p;
}

// Quantities shared by the asymptotic expansions (10 < |x| <= 1000).
struct LargeArgument {
    // With 10 < ax <= 1000, t lies in [0.01, 1). ber and bei grow with e / r = exp(h) / sqrt(2 pi
    // ax), while ker and kei decay with 1 / (r e).
    double t, s1, c1, s2, c2, e, r;
    explicit LargeArgument(double ax)
    {
        t = 10 / ax;
        const double h = ax * InvSqrt2;
        s1 = std::sin(h - PiOver8);
        c1 = std::cos(h - PiOver8);
        s2 = std::sin(h + PiOver8);
        c2 = std::cos(h + PiOver8);
        e = std::exp(h);
        r = std::sqrt(TwoPi * ax);
    }
};

// Beyond |x| = 1000 (or for a not-a-number x) the order-0 functions and
// their derivatives are not computed: the results are set and true returned.
bool OutOfRange(double x, double& ber, double& bei, double& ker, double& kei, int32_t& code)
{
    // A not-a-number x fails this test and is reported as too large; since x < 0 is then false,
    // its ker and kei are 0.
    if (std::fabs(x) <= 1000)
        return false;
    ber = bei = 0;
    code = KelvinArgumentTooLarge;
    ker = kei = x < 0 ? KelvinOverflowValue : 0;
    return true;
}

}  // namespace

void KelvinOrder0(double x, double& ber, double& bei, double& ker, double& kei, int32_t& code)
{
    code = KelvinOk;
    const double ax = std::fabs(x);
    if (OutOfRange(x, ber, bei, ker, kei, code))
        return;
    if (ax > 10) {
        const LargeArgument g(ax);
        // ker and kei use the same coefficient sets evaluated at -t.
        const double fE = Horner(P5, g.t), fF = Horner(P6, g.t);
        const double gE = Horner(P5, -g.t), gF = Horner(P6, -g.t);
        ber = (g.c1 * fE - g.s1 * fF) * g.e / g.r;
        bei = (g.c1 * fF + g.s1 * fE) * g.e / g.r;
        // The ber and bei above depend only on ax, so they are kept for negative x.
        if (x < 0) {
            code = KelvinNegativeArgument;
            ker = kei = KelvinOverflowValue;
            return;
        }
        const double R = g.r * g.e;
        kei = (g.c2 * gF - g.s2 * gE) * Pi / R;
        ker = (g.s2 * gF + g.c2 * gE) * Pi / R;
        return;
    }
    if (ax > 0) {
        // For x = 5: q = 0.5, y = 0.25 and u = 0.0625.
        const double q = ax / 10;
        const double y = q * q;
        const double u = y * y;
        ber = Horner(P1, u);
        bei = Horner(P2, u) * y;
        if (x < 0) {
            code = KelvinNegativeArgument;
            ker = kei = KelvinOverflowValue;
            return;
        }
        // The logarithmic term ln(x/2) + gamma of ker and kei; x > 0 is guaranteed here.
        const double g = std::log(x * 0.5) + EulerGamma;
        kei = Horner(P3, u) * y - bei * g - ber * PiOver4;
        ker = bei * PiOver4 - (Horner(P4, u) * u + g * ber);
        return;
    }
    // x == 0: ber = 1, bei = 0, kei = -pi/4, and ker is infinite.
    ber = 1;
    bei = 0;
    ker = KelvinOverflowValue;
    kei = -PiOver4;
}

void KelvinDerivatives(double x, double& ber, double& bei, double& ker, double& kei, int32_t& code)
{
    code = KelvinOk;
    double ber0 = 0, bei0 = 0, ker0 = 0, kei0 = 0;
    // The order-0 values feed the bei0/ax and ber0/ax terms of the small-argument ker' and kei'
    // below.
    KelvinOrder0(x, ber0, bei0, ker0, kei0, code);
    const double ax = std::fabs(x);
    // Checked again because the order-0 call wrote only its own locals, not this function's
    // outputs.
    if (OutOfRange(x, ber, bei, ker, kei, code))
        return;
    if (ax > 10) {
        const LargeArgument g(ax);
        const double pK = Horner(P11, g.t), pL = Horner(P12, g.t);
        const double qK = Horner(P11, -g.t), qL = Horner(P12, -g.t);
        ber = (g.c2 * pK - g.s2 * pL) * g.e / g.r;
        bei = (g.s2 * pK + g.c2 * pL) * g.e / g.r;
        if (x < 0) {
            // ber' and bei' are odd; ker' and kei' do not exist there.
            code = KelvinNegativeArgument;
            ber = -ber;
            bei = -bei;
            ker = kei = KelvinOverflowValue;
            return;
        }
        const double R = g.r * g.e;
        kei = (g.c1 * qL - g.s1 * qK) * -Pi / R;
        ker = (g.s1 * qL + g.c1 * qK) * -Pi / R;
        return;
    }
    if (ax > 0) {
        const double s = ax / 10;
        const double s2 = s * s;
        const double u = s2 * s2;
        const double s3 = s2 * s;
        // ber' has lowest power x^3 and bei' lowest power x, hence s3 and s.
        ber = Horner(P7, u) * s3;
        bei = Horner(P8, u) * s;
        if (x < 0) {
            code = KelvinNegativeArgument;
            ber = -ber;
            bei = -bei;
            ker = kei = KelvinOverflowValue;
            return;
        }
        const double g = std::log(x * 0.5) + EulerGamma;
        const double T1 = Horner(P9, u) * s;
        const double T2 = Horner(P10, u) * s3;
        kei = ((T1 - bei * g) - bei0 / ax) - ber * PiOver4;
        ker = bei * PiOver4 - ((g * ber + T2) + ber0 / ax);
        return;
    }
    // At 0, ker' tends to -infinity, so the overflow value is written negated.
    ber = bei = kei = 0;
    ker = -KelvinOverflowValue;
}

void KelvinOrder1(double x, double& ber, double& bei, double& ker, double& kei, int32_t& code)
{
    code = KelvinOk;
    // Handled before the derivatives, because KelvinOrder1 at 0 gives ker1 = kei1 =
    // -KelvinOverflowValue and ber1 = bei1 = 0.
    if (x == 0) {
        ber = bei = 0;
        ker = kei = -KelvinOverflowValue;
        return;
    }
    // Unlike OutOfRange, a not-a-number x here gets KelvinOverflowValue for ker and kei, because
    // !(x > 0) is true for it.
    if (!(std::fabs(x) <= 1000)) {  // also a not-a-number argument
        ber = bei = ker = kei = 0;
        code = KelvinArgumentTooLarge;
        if (!(x > 0))
            ker = kei = KelvinOverflowValue;
        return;
    }
    double dber = 0, dbei = 0, dker = 0, dkei = 0;
    KelvinDerivatives(x, dber, dbei, dker, dkei, code);
    // ber1 = (ber' - bei') / sqrt(2) and bei1 = (ber' + bei') / sqrt(2), with the derivatives
    // already negated for x < 0.
    ber = (dber - dbei) * InvSqrt2;
    bei = (dber + dbei) * InvSqrt2;
    if (x < 0) {
        code = KelvinNegativeArgument;
        ker = kei = KelvinOverflowValue;
        return;
    }
    // kei1 = (ker' + kei') / sqrt(2) and ker1 = (ker' - kei') / sqrt(2).
    kei = (dker + dkei) * InvSqrt2;
    ker = (dker - dkei) * InvSqrt2;
}
