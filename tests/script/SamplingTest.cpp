// PLOT, CPLOT, INTEG and SOLVE: samples, results, run-ups and messages.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/script/ScriptTestSupport.h"
#include "values/VariableTable.h"

namespace {

class SamplingTest : public ScriptTest {
protected:
    double Real(const std::string& name)
    {
        const int32_t index = FindVariable(name);
        EXPECT_GE(index, 0) << name;
        return index < 0 ? NAN : VariableTable[index].IntegerOrRealValue();
    }
};

TEST_F(SamplingTest, PlotSamplesLinearlyAndNamesTheCurve)
{
    RunText("PLOT(X, X^2, 0, 1, 11)");
    ASSERT_EQ(program.Curves().size(), 1u);
    const CPlotSeries& s = program.Curves()[0];
    EXPECT_EQ(s.xName, "X");
    EXPECT_EQ(s.yName, "X^2");
    ASSERT_EQ(s.xValues.size(), 11u);
    ASSERT_EQ(s.yValues.size(), 11u);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_DOUBLE_EQ(s.xValues[i], i * 0.1);
        EXPECT_DOUBLE_EQ(s.yValues[i], s.xValues[i] * s.xValues[i]);
    }
    EXPECT_TRUE(program.IsPlotReady());
}

TEST_F(SamplingTest, NegativeCountSamplesLogarithmically)
{
    RunText("PLOT(X, X, 1, 100, -3)");
    ASSERT_EQ(program.Curves().size(), 1u);
    const std::vector<double>& x = program.Curves()[0].xValues;
    ASSERT_EQ(x.size(), 3u);
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_NEAR(x[1], 10.0, 1e-12);
    EXPECT_NEAR(x[2], 100.0, 1e-12);
}

// The ends of a logarithmic sweep are its limits exactly, in PLOT and in
// both directions of CPLOT: a last sample a rounding error beyond its limit
// (1.0000000000000004 for 0.01 .. 1 in 50 steps) gives a logarithmic axis a
// decade without data.
TEST_F(SamplingTest, LogarithmicSweepsEndExactlyOnTheirLimits)
{
    struct Case {
        const char* start;
        const char* end;
        int count;
        double first, last;
    } const cases[] = {
        {"0.01", "1", 50, 0.01, 1},     {"1", "100", 3, 1, 100},        {"0.001", "10", 41, 0.001, 10},
        {"0.01", "1", 25, 0.01, 1},     {"1", "0.01", 50, 1, 0.01},     {"2", "1000", 97, 2, 1000},
        {"-0.01", "-1", 50, -0.01, -1}, {"1E-6", "1", 73, 1e-6, 1},
    };
    for (const Case& c : cases) {
        const std::string limits = std::string(c.start) + ", " + c.end + ", -" + std::to_string(c.count);
        RunText("PLOT(X, X, " + limits + ")");
        ASSERT_EQ(program.Curves().size(), 1u) << limits;
        const std::vector<double>& x = program.Curves()[0].xValues;
        ASSERT_EQ(x.size(), static_cast<size_t>(c.count)) << limits;
        EXPECT_EQ(x.front(), c.first) << limits;
        EXPECT_EQ(x.back(), c.last) << limits;

        for (const char* along : {"X", "Y"}) {
            RunText("CPLOT(X, " + limits + ", Y, " + limits + ", " + along + ", 0, 1, 2)");
            ASSERT_TRUE(program.HasContourGrid()) << limits;
            const CContourResult& g = program.Contour();
            const bool alongX = along[0] == 'X';
            const double first = g.grid[0][0];
            const double last = alongX ? g.grid[g.nx - 1][0] : g.grid[0][g.ny - 1];
            EXPECT_EQ(first, c.first) << along << " " << limits;
            EXPECT_EQ(last, c.last) << along << " " << limits;
            EXPECT_EQ(alongX ? g.logX : g.logY, 1) << "the result says how the direction was swept";
        }
    }
    RunText("CPLOT(X, 0, 1, 3, Y, 1, 2, 3, X, 0, 1, 2)");
    EXPECT_EQ(program.Contour().logX, 0);
    EXPECT_EQ(program.Contour().logY, 0);
}

TEST_F(SamplingTest, ParametricPlotUsesBothExpressions)
{
    RunText("PLOT(T, COS(T), SIN(T), 0, 2*PI, 50)\nPLOT(U, U, 0, 1, 2)");
    ASSERT_EQ(program.Curves().size(), 2u);
    const CPlotSeries& s = program.Curves()[0];
    EXPECT_EQ(s.xName, "COS(T)");
    EXPECT_EQ(s.yName, "SIN(T)");
    ASSERT_EQ(s.xValues.size(), 50u);
    EXPECT_NEAR(s.xValues.front(), s.xValues.back(), 1e-12);
    EXPECT_NEAR(s.yValues.front(), s.yValues.back(), 1e-12);
    EXPECT_NEAR(s.xValues[10] * s.xValues[10] + s.yValues[10] * s.yValues[10], 1.0, 1e-12);
}

TEST_F(SamplingTest, ContourGridHoldsFunctionAtSamples)
{
    RunText("CPLOT(X, 0, 1, 3, Y, 0, 2, 5, X*Y, 0, 2, 5)");
    ASSERT_TRUE(program.HasContourGrid());
    const CContourResult& c = program.Contour();
    EXPECT_EQ(c.nx, 3);
    EXPECT_EQ(c.ny, 5);
    EXPECT_EQ(c.nz, 5);
    EXPECT_EQ(c.logZ, 0);
    EXPECT_EQ(c.z0, 0.0);
    EXPECT_EQ(c.dz, 0.5);
    EXPECT_EQ(c.xName, "X");
    EXPECT_EQ(c.yName, "Y");
    EXPECT_EQ(c.functionText, "X*Y");
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(c.grid[i][j], (i * 0.5) * (j * 0.5)) << i << j;
    // The next PLOT releases the grid.
    RunText("PLOT(X, X, 0, 1, 2)");
    EXPECT_FALSE(program.HasContourGrid());
}

TEST_F(SamplingTest, SingleContourLevelIsTheFirstLevel)
{
    // Linear and logarithmic levels: the one level drawn is z0 itself.
    for (const char* count : {"1", "-1"}) {
        RunText(std::string("CPLOT(X, 0, 1, 2, Y, 0, 1, 2, X+Y, 0.5, 3, ") + count + ")");
        ASSERT_TRUE(program.HasContourGrid()) << count;
        const CContourResult& c = program.Contour();
        EXPECT_EQ(c.nz, 1) << count;
        EXPECT_EQ(c.z0, 0.5) << count;
        EXPECT_EQ(c.dz, 0.0) << count;
    }
}

// The run finds the cells each level crosses, for the plot window to draw;
// 167,833 and 198,280 pieces (NumPy's counts) are within the most a map may
// have. Levels -1 and 1 cross no cell: no sample is -1 or less, none above 1.
TEST_F(SamplingTest, ContourResultListsTheCellsEachLevelCrosses)
{
    const struct {
        int levels;
        size_t pieces, levelsCrossing;
    } cases[] = {{100, 167833, 98}, {118, 198280, 116}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_EQ(RunText("CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, " + std::to_string(c.levels) + ")"),
                  "");
        ASSERT_TRUE(program.HasContourGrid());
        const ContourCrossings& crossings = program.Contour().crossings;
        EXPECT_EQ(crossings.cells.size(), c.pieces);
        EXPECT_EQ(crossings.levels.size(), c.levelsCrossing);
        EXPECT_TRUE(program.IsPlotReady());
    }
    // The next PLOT releases them with the grid.
    RunText("PLOT(X, X, 0, 1, 2)");
    EXPECT_FALSE(program.Contour().crossings.Found());
}

TEST_F(SamplingTest, IntegralIsPrintedOrStored)
{
    EXPECT_EQ(RunText("INTEG(X, X^2, 0, 1, 3)"), "Integral of X^2 is 0.333333\r\n");
    // An even point count takes one point more: 5 points for X^4.
    EXPECT_EQ(RunText("INTEG(X, X^4, 0, 1, 4)"), "Integral of X^4 is 0.200521\r\n");
    EXPECT_EQ(RunText("INTEG(X, 1, 0, 2, 101, A)"), "");
    EXPECT_DOUBLE_EQ(Real("A"), 2.0);
}

TEST_F(SamplingTest, SmallIntegralsKeepTheirDigits)
{
    struct Case {
        const char* function;
        const char* printed;
    } cases[] = {
        {"X*1.0E-7", "5.000000e-08"},
        {"-X*1.0E-7", "-5.000000e-08"},
        {"X*0.00198", "9.900000e-04"},
        {"X*0.004", "0.002000"},
        {"0", "0.000000"},
        {"X*1.0E7", "5000000.000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunText(std::string("INTEG(X, ") + c.function + ", 0, 1, 11)"),
                  std::string("Integral of ") + c.function + " is " + c.printed + "\r\n");
    }
}

TEST_F(SamplingTest, SolveBisectsToTheRoot)
{
    EXPECT_EQ(RunText("SOLVE(X, X^2 - 2, 0, 2, R)"), "");
    EXPECT_NEAR(Real("R"), std::sqrt(2.0), 1e-14);
    EXPECT_EQ(Real("X"), Real("R"));
    RunText("SOLVE(X, X - 2, 0, 2, R)");
    EXPECT_NEAR(Real("R"), 2.0, 1e-14);
    // Decreasing function: the ends are swapped.
    RunText("SOLVE(X, 2 - X*X, 0, 2, R)");
    EXPECT_NEAR(Real("R"), std::sqrt(2.0), 1e-14);
}

// Ends near the largest double, whose sum overflows: the root is found as
// anywhere else, within the last bisection step (the interval halved 50
// times) or one unit in the last place. Roots from scipy.optimize.brentq.
TEST_F(SamplingTest, SolveNearTheLargestDouble)
{
    struct Case {
        const char* function;
        const char* a;
        const char* b;
        double width;  // b - a
        double root;
    } const cases[] = {
        {"X - 1.6E308", "1.5E308", "1.7E308", 0.2e308, 1.6e308},
        {"1.6E308 - X", "1.5E308", "1.7E308", 0.2e308, 1.6e308},
        {"X + 1.6E308", "-1.7E308", "-1.5E308", 0.2e308, -1.6e308},
        {"X - 1.79E308", "1.0E308", "1.797E308", 0.797e308, 1.79e308},
        {"X - 1.797E308", "1.797E308", "1.797E308", 0.0, 1.797e308},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("SOLVE(X, ") + c.function + ", " + c.a + ", " + c.b + ", R)";
        EXPECT_EQ(RunText(text), "") << text;
        const double ulp = std::fabs(c.root - std::nextafter(c.root, 0.0));
        EXPECT_NEAR(Real("R"), c.root, std::max(ulp, std::ldexp(c.width, -50))) << text;
    }
}

// PLOT and CPLOT over ranges near the ends of the number range, whose width
// or a multiple of it overflows: every sample is a number (the plot showed
// "Invalid X-Coordinate Data" for -8e307 .. 8e307) and the exact position
// rounded once (Python fractions).
TEST_F(SamplingTest, PlotsNearTheEndsOfTheNumberRangeHaveEverySample)
{
    struct Case {
        const char* limits;
        std::vector<double> x;
    } const cases[] = {
        {"-8E307, 8E307, 5", {-8e307, -4e307, 0.0, 4e307, 8e307}},
        {"-1.7E308, 1.7E308, 5", {-1.7e308, -8.5e307, 0.0, 8.5e307, 1.7e308}},
        {"0, 1.5E308, 5", {0.0, 3.75e307, 7.5e307, 1.125e308, 1.5e308}},
    };
    for (const Case& c : cases) {
        RunText(std::string("PLOT(X, X, ") + c.limits + ")");
        ASSERT_EQ(program.Curves().size(), 1u) << c.limits;
        EXPECT_EQ(program.Curves()[0].xValues, c.x) << c.limits;
        EXPECT_EQ(program.Curves()[0].yValues, c.x) << c.limits;

        RunText(std::string("CPLOT(X, ") + c.limits + ", Y, " + c.limits + ", X + Y*0, 0, 1, 2)");
        ASSERT_TRUE(program.HasContourGrid()) << c.limits;
        for (size_t i = 0; i < c.x.size(); ++i)
            for (size_t j = 0; j < c.x.size(); ++j)
                EXPECT_EQ(program.Contour().grid[i][j], c.x[i]) << c.limits << " at " << i << ", " << j;
    }
}

// INTEG and SOLVE over ranges near the ends of the number range. INTEG's
// step (b - a) / (n - 1) was infinite where b - a overflows, and its
// integral infinite or not a number. References: mpmath, the exact integrals
// (Simpson's rule is exact for these functions up to rounding); SOLVE's
// roots within the last bisection step.
TEST_F(SamplingTest, IntegralsAndRootsNearTheEndsOfTheNumberRange)
{
    struct Case {
        const char* program;
        const char* result;
        double expected, tolerance;
    } const cases[] = {
        {"INTEG(X, 1E-300, -1.7E308, 1.7E308, 5, A)", "A", 3.4e8, 1e-15 * 3.4e8},
        {"INTEG(X, X*1E-10*1E-300, -1E308, 1.7976931348623157E308, 9, A)", "A", 1.11585030356555e306,
         1e-13 * 1.11585030356555e306},
        {"SOLVE(X, X - 1E308, -1.7E308, 1.7E308, R)", "R", 1e308, std::ldexp(1.7e308, -49)},
        {"SOLVE(X, X, -1.7976931348623157E308, 1.7976931348623157E308, R)", "R", 0.0, std::ldexp(DBL_MAX, -49)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunText(c.program), "") << c.program;
        EXPECT_NEAR(Real(c.result), c.expected, c.tolerance) << c.program;
    }
}

// A function with a square-root end, as an engineer writes it, is a number
// at every sample: the formulas put the last sample or node past the end
// (5.4000000000000021 for -5 .. 5.4 in 105 samples), where PLOT, CPLOT and
// INTEG stopped with "Invalid Variable SQRT(5.4 - X) Type"; INTEG did so
// for 99 of the counts from 5 to 105 over -10 .. 3.3 and for all of them
// over -2 .. 6.28. The values at the ends are from NumPy 1.24.
TEST_F(SamplingTest, SquareRootEndsAreSampledOnTheEnd)
{
    EXPECT_EQ(RunText("PLOT(X, SQRT(5.4 - X), -5, 5.4, 105)"), "");
    ASSERT_EQ(program.Curves().size(), 1u);
    const CPlotSeries& s = program.Curves()[0];
    ASSERT_EQ(s.xValues.size(), 105u);
    EXPECT_EQ(s.xValues.front(), -5.0);
    EXPECT_EQ(s.xValues.back(), 5.4);
    EXPECT_EQ(s.yValues.front(), 3.22490309931942);  // numpy.sqrt(10.4)
    EXPECT_EQ(s.yValues.back(), 0.0);

    EXPECT_EQ(RunText("CPLOT(X, -5, 5.4, 105, Y, -10, 3.3, 21, SQRT(5.4 - X)*SQRT(3.3 - Y), 0, 10, 5)"), "");
    ASSERT_TRUE(program.HasContourGrid());
    const CContourResult& c = program.Contour();
    EXPECT_NEAR(c.grid[0][0], 11.760952342391327, 1e-14);  // numpy.sqrt(10.4) * numpy.sqrt(13.3)
    for (int i = 0; i < c.nx; ++i) EXPECT_EQ(c.grid[i][c.ny - 1], 0.0) << "x sample " << i;
    for (int j = 0; j < c.ny; ++j) EXPECT_EQ(c.grid[c.nx - 1][j], 0.0) << "y sample " << j;

    for (const char* integral : {"INTEG(X, SQRT(3.3 - X), -10, 3.3, ", "INTEG(X, SQRT(6.28 - X), -2, 6.28, "})
        for (int n = 5; n <= 105; ++n) {
            const std::string text = integral + std::to_string(n) + ", A)";
            EXPECT_EQ(RunText(text), "") << text;
        }
}

// Simpson's rule over the nodes INTEG takes, the last on the end: mpmath,
// 40 digits, the square root taken exactly at each node.
TEST_F(SamplingTest, IntegralsWithASquareRootEnd)
{
    const struct {
        const char* program;
        const char* printed;
        double value;
    } cases[] = {
        {"INTEG(X, SQRT(3.3 - X), -10, 3.3, 5)", "31.844143", 31.844143071460206725},
        {"INTEG(X, SQRT(3.3 - X), -10, 3.3, 21)", "32.291968", 32.291967951291432916},
        {"INTEG(X, SQRT(3.3 - X), -10, 3.3, 105)", "32.332280", 32.332280221498047568},
        {"INTEG(X, SQRT(6.28 - X), -2, 6.28, 5)", "15.642192", 15.642191923464426128},
        {"INTEG(X, SQRT(6.28 - X), -2, 6.28, 21)", "15.862168", 15.862168410277176795},
        {"INTEG(X, SQRT(6.28 - X), -2, 6.28, 104)", "15.881970", 15.881970239016212881},
    };
    for (const auto& c : cases) {
        const std::string text(c.program);
        const std::string function = text.substr(9, text.find(',', 9) - 9);
        EXPECT_EQ(RunText(text), "Integral of " + function + " is " + c.printed + "\r\n");
        RunText(text.substr(0, text.size() - 1) + ", A)");
        EXPECT_NEAR(Real("A"), c.value, 1e-14 * c.value) << text;
    }
}

// A start far from a small end: 1 - 1e17 rounds to -1e17, and the formula's
// last sample was 0, where 1.0/X stopped with "Real divide by zero".
TEST_F(SamplingTest, LastSampleIsTheEndBesideAFarStart)
{
    EXPECT_EQ(RunText("PLOT(X, 1.0/X, 1E17, 1, 2)"), "");
    ASSERT_EQ(program.Curves().size(), 1u);
    EXPECT_EQ(program.Curves()[0].xValues, (std::vector<double>{1e17, 1.0}));
    EXPECT_EQ(program.Curves()[0].yValues, (std::vector<double>{1e-17, 1.0}));
    EXPECT_EQ(RunText("PLOT(X, X, 1E17, 1, 3)"), "");
    ASSERT_EQ(program.Curves().size(), 1u);
    EXPECT_EQ(program.Curves()[0].xValues, (std::vector<double>{1e17, 5e16, 1.0}));
}

// Simpson's weighted sum passes the largest double long before the
// integral does: 1E308 over 0 .. 1 printed inf, X over -1.7e308 .. 1.7e308
// -nan. Each integral is finite where Simpson's value over the nodes INTEG
// takes is; where that value is beyond the largest double it is infinite.
// References: Simpson's rule over those nodes in exact fractions (exact for
// these polynomials up to the rounding of the function's values).
TEST_F(SamplingTest, IntegralsAreFiniteWhereverSimpsonsValueIs)
{
    const struct {
        const char* program;
        double value, tolerance;
    } cases[] = {
        {"INTEG(X, 1E308, 0, 1, 5, A)", 1e308, 0.0},
        {"INTEG(X, X, -1.7E308, 1.7E308, 5, A)", 0.0, 0.0},
        {"INTEG(X, X, -1.7976931348623157E308, 1.7976931348623157E308, 3, A)", 0.0, 0.0},
        {"INTEG(X, 1.5E308 + X*0, -1E-300, 1E-300, 101, A)", 3e8, 4e-16 * 3e8},
        {"INTEG(X, 1E308*X*X, 0, 1, 11, A)", 3.3333333333333337e+307, 4e-16 * 3.3333333333333337e+307},
        {"INTEG(X, 1.7E308 - 1.7E308*X*X, -1, 1, 5, A)", INFINITY, 0.0},
        // Three times as many weighted values as nodes, each near the largest
        // double: the second sum's scale must keep 3e5 of them in range.
        {"INTEG(X, 1.7E308, 0, 1, 100001, A)", 1.7e308, 4e-16 * 1.7e308},
        // Limits in descending order: a negative step as large.
        {"INTEG(X, X*1E-200, 1.7E308, -1.7E308, 5, A)", 0.0, 0.0},
        // The large values cancel exactly; 4 * -2.32e99 at the middle node,
        // a step of 1.7e306 beside them, is the whole sum.
        {"INTEG(X, X*2.992 - 2.32E99, -5.056951493145898E306, 5.056951493145898E306, 7, A)", -INFINITY, 0.0},
        // The same with 2 * 5.13e-309 at the middle node, which the scaling
        // takes below the smallest normal double: it keeps all but its last
        // few digits.
        {"INTEG(X, X*0.605E-10 + 0.513E-308, -8.095075022927733E307, 8.095075022927733E307, 9, A)",
         0.06921289144603208, 1e-13 * 0.06921289144603208},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunText(c.program), "") << c.program;
        if (std::isinf(c.value))
            EXPECT_EQ(Real("A"), c.value) << c.program;
        else
            EXPECT_NEAR(Real("A"), c.value, c.tolerance) << c.program;
    }
    EXPECT_EQ(RunText("INTEG(X, X, -1.7E308, 1.7E308, 5)"), "Integral of X is 0.000000\r\n");
}

// Ordinary integrals to the last bit: the values main gave before the sum
// was made safe from overflow (their last node already on the end), beside
// the integral from mpmath, which Simpson's rule approaches.
TEST_F(SamplingTest, OrdinaryIntegralsKeepEveryBit)
{
    const struct {
        const char* program;
        double before, exact, tolerance;
    } cases[] = {
        {"INTEG(X, X^2, 0, 1, 11, A)", 0.33333333333333331, 1.0 / 3.0, 1e-15},
        {"INTEG(X, EXP(X), 0, 1, 21, A)", 1.7182818881038568, 1.7182818284590452, 1e-7},
        {"INTEG(X, 1.0/X, 1, 2, 51, A)", 0.69314718555495447, 0.69314718055994531, 1e-8},
        {"INTEG(X, X^4, 0, 1, 4, A)", 0.20052083333333331, 0.2, 1e-2},
        {"INTEG(X, SQRT(X), 0, 1, 11, A)", 0.66409958975742089, 2.0 / 3.0, 1e-2},
        {"INTEG(X, 1.0/(1 + X*X), -5, 5, 201, A)", 2.7468015334525022, 2.7468015338900318, 1e-8},
        {"INTEG(X, EXP(-X*X), -3, 3, 61, A)", 1.7724146724532484, 1.7724146965190428, 1e-7},
        {"INTEG(X, 1E-300*X, 0, 1, 11, A)", 5.0000000000000010e-301, 5e-301, 1e-315},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunText(c.program), "") << c.program;
        EXPECT_EQ(Real("A"), c.before) << c.program;
        EXPECT_NEAR(Real("A"), c.exact, c.tolerance) << c.program;
    }
}

// SOLVE halved its bracket 50 times and took the midpoint for the root: a
// bracket too wide for 50 halvings gave a wrong root (88817.84 for X - 2
// over 0 .. 1e20). It halves on until the root is known to the precision of
// a double: within two units in its last place of the root (exact, or
// mpmath for the square root of 2).
TEST_F(SamplingTest, SolveFindsTheRootOverWideBrackets)
{
    const struct {
        const char* program;
        double root;
    } cases[] = {
        {"SOLVE(X, X - 2, 0, 1E20, R)", 2.0},
        {"SOLVE(X, X*X - 2, 0, 1E9, R)", 1.4142135623730950488},
        {"SOLVE(X, X - 3E-5, -1E15, 1E15, R)", 3e-5},
        {"SOLVE(X, 2 - X, 1E20, -1E20, R)", 2.0},
        {"SOLVE(X, X + 7.5E-200, -1E300, 1E300, R)", -7.5e-200},
        {"SOLVE(X, X - 1E308, -1.7E308, 1.7E308, R)", 1e308},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunText(c.program), "") << c.program;
        const double unit = std::nextafter(std::fabs(c.root), INFINITY) - std::fabs(c.root);
        EXPECT_NEAR(Real("R"), c.root, 2 * unit) << c.program;
    }
}

// Brackets that 50 halvings narrow to the root's twelfth significant digit
// keep their root to the last bit: the values main gave before SOLVE learnt
// to halve on, beside the root (exact, or mpmath) that each is near.
TEST_F(SamplingTest, OrdinaryRootsKeepEveryBit)
{
    const struct {
        const char* program;
        double before, root;
    } cases[] = {
        {"SOLVE(X, X - 2, 0, 10, R)", 2.0000000000000018, 2.0},
        {"SOLVE(X, X^2 - 2, 0, 2, R)", 1.4142135623730940, 1.4142135623730950488},
        {"SOLVE(X, 2 - X*X, 0, 2, R)", 1.4142135623730940, 1.4142135623730950488},
        {"SOLVE(X, X - 2, 0, 2, R)", 1.9999999999999982, 2.0},
        {"SOLVE(X, X^3 - X - 1, 1, 2, R)", 1.3247179572447463, 1.3247179572447460260},
        {"SOLVE(X, EXP(X) - 10, 0, 5, R)", 2.3025850929940495, 2.3025850929940456840},
        {"SOLVE(X, X - 0.1, -1, 1, R)", 0.099999999999999645, 0.1},
        {"SOLVE(X, X - 2, 0, 1000, R)", 1.9999999999997797, 2.0},
        {"SOLVE(X, X - 1000, 0, 2000, R)", 1000.0000000000018, 1000.0},
        {"SOLVE(X, COS(X), 0, 3, R)", 1.5707963267948974, 1.5707963267948966192},
        {"SOLVE(X, X - 1.6E308, 1.5E308, 1.7E308, R)", 1.6000000000000002e+308, 1.6e308},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunText(c.program), "") << c.program;
        EXPECT_EQ(Real("R"), c.before) << c.program;
        EXPECT_NEAR(Real("R"), c.root, 1e-12 * std::fabs(c.root)) << c.program;
    }
}

// A root at 0 that no midpoint meets exactly is known to a double's
// precision only where the bracket's ends are neighbouring doubles about
// it: from the widest bracket that takes about 2,100 halvings, and the
// statements before SOLVE run once for each, besides the three run-ups
// before the bisection (N counts them), never more than the help's 2,203
// times in all. X + 1E-320 has its root at -1E-320, 2,024 times the
// smallest double (Python: float('1e-320') / 5e-324), which the bisection
// reaches as an end where the function is exactly 0.
TEST_F(SamplingTest, SolveHalvesTheWidestBracketToARootNearZero)
{
    const char* const brackets[] = {"-1.7976931348623157E308, 1.7976931348623157E308",
                                    "1.7976931348623157E308, -1.7976931348623157E308"};
    for (const char* bracket : brackets) {
        const std::string text = std::string("N = N + 1\nSOLVE(X, X + 1E-320, ") + bracket + ", R)";
        RunText(text);
        EXPECT_EQ(Real("R"), -1e-320) << text;
        EXPECT_GT(Real("N"), 3 + 2000) << text;
        EXPECT_LE(Real("N"), 2203) << text;
    }
}

// A bracket too wide for 50 halvings whose bisection meets a point where
// the function is exactly 0 reports that point as the root, known exactly,
// and the sample variable ends on it. Halving on walked away from it: from
// a midpoint 0 down to the smallest double 4.9e-324 after 1,078 run-ups
// where 53 had met 0, or to the double beside the point
// (5.000000000000001 for ATAN(X - 5), 0.5000000000000001 for a root on the
// start 0.5). A zero on an end of the bracket is converged to, as over a
// narrow bracket, so that the bisection may still find a root inside
// (X*(X - 3) over 0 .. 1e20 has its root 3, as over 0 .. 10). The roots are
// exact: 0, 0.5, 3, 5, and the double nearest 1e-320, at which X - 1E-320 is
// exactly 0 (Python: float('1e-320')). N counts the run-ups: 53 where a
// midpoint of the 50 halvings is the root.
TEST_F(SamplingTest, SolveKeepsARootWhereTheFunctionIsExactlyZero)
{
    const struct {
        const char* name;
        const char* solve;
        double root;
        double runUps;  // 0: more than 53
    } cases[] = {
        {"root at 0, the first midpoint", "SOLVE(X, X, -1, 1, R)", 0.0, 53},
        {"sine's root at 0", "SOLVE(X, SIN(X), -1, 1, R)", 0.0, 53},
        {"root at 0 of the widest bracket", "SOLVE(X, X, -1.7976931348623157E308, 1.7976931348623157E308, R)", 0.0,
         53},
        {"root on the start", "SOLVE(X, X, 0, 1, R)", 0.0, 0},
        {"root on the start, falling", "SOLVE(X, -X, 0, 1, R)", 0.0, 0},
        {"root on the end, reversed", "SOLVE(X, X, 1, 0, R)", 0.0, 0},
        {"root on the start of a wide bracket", "SOLVE(X, X - 0.5, 0.5, 1E20, R)", 0.5, 0},
        {"root inside beside a root on the start", "SOLVE(X, X*(X - 3), 0, 1E20, R)", 3.0, 0},
        {"root met by halving on", "SOLVE(X, ATAN(X - 5), -1E300, 1E300, R)", 5.0, 0},
        {"smallest root met by halving on", "SOLVE(X, X - 1E-320, -1, 1, R)", 1e-320, 0},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("N = N + 1\n") + c.solve;
        EXPECT_EQ(RunText(text), "") << c.name;
        EXPECT_EQ(Real("R"), c.root) << c.name;
        EXPECT_EQ(Real("X"), c.root) << c.name;
        if (c.runUps > 0)
            EXPECT_EQ(Real("N"), c.runUps) << c.name;
        else
            EXPECT_GT(Real("N"), 53) << c.name;
    }
}

struct MessageCase {
    const char* name;
    std::string text;
    std::string output;
};

class SamplingMessageTest : public ScriptTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SamplingMessageTest, ReportsOnce)
{
    EXPECT_EQ(RunText(GetParam().text), GetParam().output);
    EXPECT_FALSE(program.IsPlotReady());
}

const MessageCase messageCases[] = {
    {"PlotOneStep", "PLOT(X, X, 0, 1, 1)", "Line 1: Inadmissible number of steps (1) in PLOT(X, X, 0, 1, 1)\r\n"},
    {"PlotMinusOneStep", "PLOT(X, X, 0, 1, -1)", "Line 1: Inadmissible number of steps (1) in PLOT(X, X, 0, 1, -1)\r\n"},
    {"PlotFourArguments", "PLOT(X, X, 0, 1)", "Line 1: Command does not take 4 arguments in PLOT(X, X, 0, 1)\r\n"},
    {"CplotSteps", "CPLOT(X, 0, 1, 1, Y, 0, 1, 2, X, 0, 1, 0)",
     "Line 1: Inadmissible number of steps (1,2,0) in CPLOT(X, 0, 1, 1, Y, 0, 1, 2, X, 0, 1, 0)\r\n"},
    {"CplotArguments", "CPLOT(X, 0, 1, 2)", "Line 1: Command does not take 4 arguments in CPLOT(X, 0, 1, 2)\r\n"},
    {"IntegTwoPoints", "INTEG(X, X, 0, 1, 2)", "Line 1: Inadmissible number of steps (2) in INTEG(X, X, 0, 1, 2)\r\n"},
    {"IntegArguments", "INTEG(X, X, 0, 1)", "Line 1: Command does not take 4 arguments in INTEG(X, X, 0, 1)\r\n"},
    {"SolveNoSignChange", "SOLVE(X, X^2 + 1, 0, 2, R)",
     "Line 1: Inappropriate Solution Interval in SOLVE(X, X^2 + 1, 0, 2, R)\r\n"},
    {"SolveArguments", "SOLVE(X, X, 0, 2)", "Line 1: Command does not take 4 arguments in SOLVE(X, X, 0, 2)\r\n"},
    // A function that is not a number at an end brackets no root; at a
    // midpoint it ends the bisection there instead of steering it.
    {"SolveNotANumberAtLowerEnd", "SOLVE(X, LOG10(X) - 2, -10, 50, R)",
     "Line 1: Inappropriate Solution Interval in SOLVE(X, LOG10(X) - 2, -10, 50, R)\r\n"},
    {"SolveNotANumberAtUpperEnd", "SOLVE(X, ACOS(X) + 1, 0.5, 2, R)",
     "Line 1: Inappropriate Solution Interval in SOLVE(X, ACOS(X) + 1, 0.5, 2, R)\r\n"},
    {"SolveNotANumberAtMidpoint", "SOLVE(X, 1.1 - X + 0*LOG10(X*X - 1), -2, 2, R)",
     "Line 1: Function is not a number at X = 0 in SOLVE(X, 1.1 - X + 0*LOG10(X*X - 1), -2, 2, R)\r\n"},
    {"SolveNotANumberAtLaterMidpoint", "A = 0.075\nSOLVE(T, 1.1 - T + 0*LOG10(ABS(T - 0.975) - A), -2, 2, R)",
     "Line 2: Function is not a number at T = 1 in SOLVE(T, 1.1 - T + 0*LOG10(ABS(T - 0.975) - A), -2, 2, R)\r\n"},
    {"MatrixSampleVariable", "MATRIX X\n1\nEND\nPLOT(X, 1, 0, 1, 2)",
     "Line 4: Invalid Variable X Type in command PLOT(X, 1, 0, 1, 2)\r\n"},
    // The first run-up of PLOT is silent; the failure is reported once, from
    // the run-up after the start value has been stored.
    {"PlotRunUpFailsEveryTime", "A = 1 / Z\nPLOT(X, X, 0, 1, 3)", "Line 1: Integer divide by zero in command A = 1 / Z\r\n"},
    // INTEG and SOLVE end at their first failing run-up: one report.
    {"IntegRunUpFails", "A = 1 / Z\nINTEG(X, X, 0, 1, 3)", "Line 1: Integer divide by zero in command A = 1 / Z\r\n"},
    {"SolveRunUpFails", "A = 1 / Z\nSOLVE(X, X, -1, 1, R)", "Line 1: Integer divide by zero in command A = 1 / Z\r\n"},
    {"SilentRunUpSilencesCommandErrors", "REPEAT(CMPLX(1,1))\nEND\nPLOT(X, X, 0, 1, 2)",
     "Line 1: Invalid Argument Type in command REPEAT(CMPLX(1,1))\r\n"},
    // A map of more than 200,000 pieces of line (a level crossing a cell)
    // would keep the plot window drawing at every repaint. The counts are
    // NumPy's (np.sin of the same grid, every level tried on every cell);
    // the 2^31 - 1 levels from 1 to 4 cross the one cell (corners 1, 2, 2,
    // 4) all but the last.
    {"CplotJustTooManyPieces", "CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 119)",
     "Line 1: Too many contour line pieces (200031) in CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 119)\r\n"},
    {"CplotHundredThousandLevels", "CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 100000)",
     "Line 1: Too many contour line pieces (169816074) in CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, "
     "100000)\r\n"},
    {"CplotAllLogarithmicLevels", "CPLOT(X, 1, 2, 2, Y, 1, 2, 2, X*Y, 1, 4, -2147483647)",
     "Line 1: Too many contour line pieces (2147483646) in CPLOT(X, 1, 2, 2, Y, 1, 2, 2, X*Y, 1, 4, -2147483647)\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Commands, SamplingMessageTest, ::testing::ValuesIn(messageCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SamplingTest, EverySampleRerunsTheStatementsBefore)
{
    // A WRITE before a PLOT prints at every run-up: n + 2 times.
    const std::string text = RunText("WRITE(1)\nPLOT(X, X, 0, 1, 3)");
    std::string expected;
    for (int i = 0; i < 5; ++i) expected += "1 = 1\r\n";
    EXPECT_EQ(text, expected);
    // A BREAK left its REPEAT at -1; the next run-up counts from 0 again, so
    // N is 2 at every sample.
    EXPECT_EQ(RunText("N = 0\nREPEAT(5)\nN = N + 1\nIF(N == 2)\nBREAK\nEND\nEND\nINTEG(X, N, 0, 1, 3)"),
              "Integral of N is 2.000000\r\n");
}

}  // namespace
