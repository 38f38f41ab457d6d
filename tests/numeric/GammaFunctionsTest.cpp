#include "numeric/GammaFunctions.h"
#include "tests/numeric/ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The Lanczos series is good to about 2e-10 in ln Gamma; for large x the
// rounding of x ln x adds a few units in the last place of the result.
TEST(LogGamma, MatchesReferenceTable)
{
    const auto rows = ReadReferenceTable("log_gamma.txt");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows)
        EXPECT_NEAR(LogGamma(row[0]), row[1], 2e-10 + 4e-16 * std::fabs(row[1])) << row.text;
}

TEST(LogGamma, IsZeroForNonPositiveArguments)
{
    EXPECT_EQ(LogGamma(0), 0.0);
    EXPECT_EQ(LogGamma(-3), 0.0);
    EXPECT_EQ(LogGamma(-0.5), 0.0);
}

// The series computes P and the continued fraction Q = 1 - P, each to a
// relative accuracy of a few EPS = 3e-7: stopping at a term (or correction)
// below EPS leaves a tail of several such terms where convergence is slow
// (x near a).
double IncompleteGammaTolerance(double a, double x, double expected)
{
    const double computed = x < a + 1 ? expected : 1 - expected;
    return 2e-6 * computed + 1e-300;
}

// P(a, x) against mpmath on both sides of the switch x = a + 1, for tiny and
// huge shapes, and where the series needs more than the classic 100 terms.
TEST(IncompleteGammaP, MatchesReferenceTable)
{
    const auto rows = ReadReferenceTable("incomplete_gamma.txt");
    ASSERT_GE(rows.size(), 30u);
    for (const auto& row : rows)
        EXPECT_NEAR(IncompleteGammaP(row[0], row[1]), row[2], IncompleteGammaTolerance(row[0], row[1], row[2]))
            << row.text;
}

TEST(IncompleteGammaP, OutsideTheDomain)
{
    struct Case {
        double a, x, expected;
    };
    const Case cases[] = {
        {1, -1, 0.0}, {0.5, -1, 0.0}, {1e6, -1, 0.0},  // x < 0
        {0, 1, 0.0}, {-2, 3, 0.0},  // a <= 0
        {3, 0, 0.0}, {2.5, Infinity, 1.0}, {1e9, Infinity, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncompleteGammaP(c.a, c.x), c.expected) << "a=" << c.a << " x=" << c.x;
}

// Where no value to the routine's accuracy can be had, the result is
// not-a-number, never a plausible-looking number: too many terms needed
// (series), or an exponent whose rounding alone exceeds the accuracy (a near
// 1e12, both sides of the switch), or an argument that is not a number.
TEST(IncompleteGammaP, GivesNotANumberRatherThanAWrongValue)
{
    struct Case {
        double a, x;
    };
    const Case cases[] = {
        {1e10, 1e10}, {1e12, 0.999998e12}, {1e12, 1.000002e12}, {3, std::nan("")}, {std::nan(""), 3},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::isnan(IncompleteGammaP(c.a, c.x))) << "a=" << c.a << " x=" << c.x;
    double gln = 0;
    EXPECT_TRUE(std::isnan(IncompleteGammaSeries(1e10, 1e10, gln)));
    EXPECT_TRUE(std::isnan(IncompleteGammaContinuedFraction(1e12, 1.000002e12, gln)));
}

// Far from x = a even huge shapes converge at once to a saturated value.
TEST(IncompleteGammaP, SaturatesFarFromTheShape)
{
    EXPECT_EQ(IncompleteGammaP(1e12, 1), 0.0);
    EXPECT_EQ(IncompleteGammaP(1e12, 1.1e12), 1.0);
}

TEST(IncompleteGammaParts, ReturnLogGammaAndTheirHalf)
{
    double gln = 0;
    const double p = IncompleteGammaSeries(1, 1, gln);
    EXPECT_NEAR(gln, 0.0, 1e-10);
    EXPECT_NEAR(p, 0.6321205588285577, 3e-7 * p);
    const double q = IncompleteGammaContinuedFraction(0.5, 4, gln);
    EXPECT_NEAR(gln, 0.5723649429247001, 1e-10);
    EXPECT_NEAR(q, std::erfc(2.0), 3e-7 * q);
    EXPECT_EQ(IncompleteGammaSeries(3, 0, gln), 0.0);
}

TEST(ErrorFunction, MatchesReferenceTable)
{
    const auto rows = ReadReferenceTable("erf.txt");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows)
        EXPECT_NEAR(ErrorFunction(row[0]), row[1], 3e-7 * std::fabs(row[1])) << row.text;
    EXPECT_EQ(ErrorFunction(Infinity), 1.0);
    EXPECT_EQ(ErrorFunction(-Infinity), -1.0);
}

// Where x^2 is no longer a normal double (|x| < 2^-511) P(1/2, x^2) lost its
// digits, and all of them from 1e-162 on (ERF(1E-200) was 0); there erf(x)
// is 2x / sqrt(pi) to rounding. A subnormal x is read from its decimal text
// to the nearest of its coarse steps, hence one step more.
TEST(ErrorFunction, TinyArgumentsToRounding)
{
    const auto rows = ReadReferenceTable("erf.txt");
    int tiny = 0;
    for (const auto& row : rows) {
        if (row[0] == 0 || std::fabs(row[0]) >= 0x1p-511)
            continue;
        ++tiny;
        EXPECT_NEAR(ErrorFunction(row[0]), row[1], 4.5e-16 * std::fabs(row[1]) + 2 * 0x1p-1074) << row.text;
    }
    EXPECT_GE(tiny, 6);
    EXPECT_EQ(ErrorFunction(0.0), 0.0);
    EXPECT_FALSE(std::signbit(ErrorFunction(-0.0)));
}

TEST(ChiSquareProbability, MatchesReferenceTable)
{
    const auto rows = ReadReferenceTable("chi_square.txt");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        const double a = row[0] / 2, x = row[1] / 2;
        EXPECT_NEAR(ChiSquareProbability(static_cast<int32_t>(row[0]), row[1]), row[2],
            IncompleteGammaTolerance(a, x, row[2]))
            << row.text;
    }
    EXPECT_EQ(ChiSquareProbability(0, 3), 0.0);
    EXPECT_EQ(ChiSquareProbability(-4, 3), 0.0);
}

// The bisection stops when the interval is below 1e-6; the probability
// itself is good to a few times 3e-7, which moves x by that over the density.
TEST(InverseChiSquare, MatchesReferenceQuantiles)
{
    const auto rows = ReadReferenceTable("chi_square_quantile.txt");
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows)
        EXPECT_NEAR(InverseChiSquare(static_cast<int32_t>(row[0]), row[1]), row[2], 1e-5 * row[2]) << row.text;
}

TEST(InverseChiSquare, ProbabilityBeyondTheIntervalGivesItsEnd)
{
    // The 0.99 quantile of one degree of freedom is 6.63, beyond 2 nu = 2.
    EXPECT_NEAR(InverseChiSquare(1, 0.99), 2.0, 1e-6);
    EXPECT_NEAR(InverseChiSquare(1, 0.0), 0.0, 1e-6);
}

}  // namespace
