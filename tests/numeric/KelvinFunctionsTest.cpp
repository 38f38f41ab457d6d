#include "numeric/KelvinFunctions.h"
#include "tests/numeric/ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Kelvin {
    double ber = 0, bei = 0, ker = 0, kei = 0;
    int32_t code = -1;
};

using KelvinRoutine = void (*)(double, double&, double&, double&, double&, int32_t&);

Kelvin Evaluate(KelvinRoutine routine, double x)
{
    Kelvin k;
    routine(x, k.ber, k.bei, k.ker, k.kei, k.code);
    return k;
}

// Checks a (ber, bei) or (ker, kei) pair against the reference, relative to
// the pair's modulus: the approximations fit modulus and phase, so a part
// near one of its zeros is only as good as the pair as a whole. The floor
// covers ker and kei near 1000, whose values of about 1e-309 underflow.
void ExpectPair(double re, double im, double refRe, double refIm, double tolerance, const std::string& what)
{
    const double bound = tolerance * std::hypot(refRe, refIm) + 1e-300;
    EXPECT_NEAR(re, refRe, bound) << what;
    EXPECT_NEAR(im, refIm, bound) << what;
}

// Against mpmath for order 0, order 1 and the derivatives, on both sides of
// the switch at 10 and up to 1000. The polynomials are good to about 1e-8
// (ber, bei) and 1e-7 (ker, kei); the asymptotic expansions to about 1e-6.
TEST(KelvinFunctions, MatchReferenceTable)
{
    const auto rows = ReadReferenceTable("kelvin.txt");
    ASSERT_GE(rows.size(), 20u);
    const KelvinRoutine routines[] = {KelvinOrder0, KelvinOrder1, KelvinDerivatives};
    const char* names[] = {"order 0", "order 1", "derivative"};
    for (const auto& row : rows) {
        const double x = row[0];
        const double berTolerance = x <= 10 ? 1e-8 : 1e-6;
        const double kerTolerance = x <= 10 ? 1e-7 : 1e-6;
        for (int r = 0; r < 3; ++r) {
            const Kelvin k = Evaluate(routines[r], x);
            const size_t col = 1 + 4 * r;
            const std::string what = std::string(names[r]) + " at " + row.text;
            EXPECT_EQ(k.code, KelvinOk) << what;
            ExpectPair(k.ber, k.bei, row[col], row[col + 1], berTolerance, what);
            ExpectPair(k.ker, k.kei, row[col + 2], row[col + 3], kerTolerance, what);
        }
    }
}

TEST(KelvinFunctions, AtZero)
{
    const Kelvin k0 = Evaluate(KelvinOrder0, 0);
    EXPECT_EQ(k0.code, KelvinOk);
    EXPECT_EQ(k0.ber, 1.0);
    EXPECT_EQ(k0.bei, 0.0);
    EXPECT_EQ(k0.ker, KelvinOverflowValue);
    EXPECT_EQ(k0.kei, -0.7853981633974485);

    const Kelvin k1 = Evaluate(KelvinOrder1, 0);
    EXPECT_EQ(k1.code, KelvinOk);
    EXPECT_EQ(k1.ber, 0.0);
    EXPECT_EQ(k1.bei, 0.0);
    EXPECT_EQ(k1.ker, -KelvinOverflowValue);
    EXPECT_EQ(k1.kei, -KelvinOverflowValue);

    const Kelvin kd = Evaluate(KelvinDerivatives, 0);
    EXPECT_EQ(kd.code, KelvinOk);
    EXPECT_EQ(kd.ber, 0.0);
    EXPECT_EQ(kd.bei, 0.0);
    EXPECT_EQ(kd.ker, -KelvinOverflowValue);
    EXPECT_EQ(kd.kei, 0.0);
}

// ber and bei of order 0 are even and their derivatives (hence order 1) odd;
// ker and kei do not exist for x < 0, which the code reports. Both branches.
TEST(KelvinFunctions, NegativeArguments)
{
    for (double x : {2.0, 9.5, 50.0}) {
        const Kelvin p0 = Evaluate(KelvinOrder0, x), n0 = Evaluate(KelvinOrder0, -x);
        EXPECT_EQ(n0.code, KelvinNegativeArgument) << x;
        EXPECT_EQ(n0.ber, p0.ber) << x;
        EXPECT_EQ(n0.bei, p0.bei) << x;
        EXPECT_EQ(n0.ker, KelvinOverflowValue) << x;
        EXPECT_EQ(n0.kei, KelvinOverflowValue) << x;

        const Kelvin pd = Evaluate(KelvinDerivatives, x), nd = Evaluate(KelvinDerivatives, -x);
        EXPECT_EQ(nd.code, KelvinNegativeArgument) << x;
        EXPECT_EQ(nd.ber, -pd.ber) << x;
        EXPECT_EQ(nd.bei, -pd.bei) << x;
        EXPECT_EQ(nd.ker, KelvinOverflowValue) << x;
        EXPECT_EQ(nd.kei, KelvinOverflowValue) << x;

        const Kelvin p1 = Evaluate(KelvinOrder1, x), n1 = Evaluate(KelvinOrder1, -x);
        EXPECT_EQ(n1.code, KelvinNegativeArgument) << x;
        EXPECT_EQ(n1.ber, -p1.ber) << x;
        EXPECT_EQ(n1.bei, -p1.bei) << x;
        EXPECT_EQ(n1.ker, KelvinOverflowValue) << x;
        EXPECT_EQ(n1.kei, KelvinOverflowValue) << x;
    }
}

// Beyond 1000 (and for an argument that is not a number) nothing is computed.
TEST(KelvinFunctions, ArgumentsBeyondTheRange)
{
    struct Case {
        double x;
        double kerKei;  // what ker and kei hold
    };
    const Case cases[] = {{1000.5, 0.0}, {-1000.5, KelvinOverflowValue}, {1e300, 0.0}};
    for (KelvinRoutine routine : {KelvinOrder0, KelvinOrder1, KelvinDerivatives})
        for (const auto& c : cases) {
            const Kelvin k = Evaluate(routine, c.x);
            EXPECT_EQ(k.code, KelvinArgumentTooLarge) << c.x;
            EXPECT_EQ(k.ber, 0.0) << c.x;
            EXPECT_EQ(k.bei, 0.0) << c.x;
            EXPECT_EQ(k.ker, c.kerKei) << c.x;
            EXPECT_EQ(k.kei, c.kerKei) << c.x;
        }
    for (KelvinRoutine routine : {KelvinOrder0, KelvinOrder1, KelvinDerivatives})
        EXPECT_EQ(Evaluate(routine, std::nan("")).code, KelvinArgumentTooLarge);
}

TEST(KelvinFunctions, OrderOneIsBuiltFromTheDerivatives)
{
    constexpr double c = 0.7071067811865475;
    for (double x : {0.3, 10.0, 10.5, 1000.0}) {
        const Kelvin d = Evaluate(KelvinDerivatives, x), k = Evaluate(KelvinOrder1, x);
        EXPECT_EQ(k.ber, (d.ber - d.bei) * c) << x;
        EXPECT_EQ(k.bei, (d.ber + d.bei) * c) << x;
        EXPECT_EQ(k.ker, (d.ker - d.kei) * c) << x;
        EXPECT_EQ(k.kei, (d.ker + d.kei) * c) << x;
    }
}

}  // namespace
