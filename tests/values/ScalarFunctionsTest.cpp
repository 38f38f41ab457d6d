// Scalar built-in functions: results and kinds in degree and radian mode,
// the hyperbolic functions at the ends of their range, rounding, and every
// refusal text.
#include "VariableTestSupport.h"

#include "numeric/RunFlags.h"
#include "tests/numeric/ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace valuetest;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

using Unary = bool (CVariable::*)(std::string&);

// Switches the shared angle unit and runs one-argument members on copies of values, turning each
// result into text.
class ScalarFunctions : public ::testing::Test {
protected:
    // Degree mode sets the shared AngleFactor to DEG_TO_RAD; radians use 1.0, so angles pass
    // through unchanged.
    void Degrees(bool on) { AngleFactor = on ? DEG_TO_RAD : 1.0; }
    // Puts radians back after every test, so a test that ends in degree mode cannot affect the
    // next one.
    void TearDown() override { AngleFactor = 1.0; }

    // Takes the value by copy, so the member changes only this copy. The text is the kind and
    // value, as in "I 1" or "R 5", or "error: " and the message when the call fails.
    static std::string Call(Unary f, CVariable v)
    {
        std::string error;
        bool ok = (v.*f)(error);
        return Outcome(ok, v, error);
    }
    // Real result within a few units of the last place.
    static void ExpectReal(Unary f, CVariable v, double expected, const char* label)
    {
        std::string error;
        ASSERT_TRUE((v.*f)(error)) << label << ": " << error;
        ASSERT_EQ(v.type, TypeReal) << label;
        // The 1e-300 term lets an expected 0 accept a result of at most 1e-300. For an expected
        // 1.0 the bound is 4e-16, about two units in the last place.
        EXPECT_NEAR(v.realValue, expected, 4e-16 * std::fabs(expected) + 1e-300) << label;
    }
};

// Kinds are part of each result. SIGN(0) is the integer 1 and SIGN(NaN) is -1. ABS of the 32-bit
// minimum becomes the real 2147483648, since no 32-bit integer holds it. SQRT(-4) turns an integer
// into a complex value. A complex result with a zero imaginary part, as SQRT(4+0j) gives, drops to
// a real. LOG(0) is -inf, not a refusal.
TEST_F(ScalarFunctions, ExactResultsAndKinds)
{
    // Radians, so ARG of a negative value is expected as pi.
    Degrees(false);
    // INT rounds halves away from zero. 0.49999999999999994 is the largest double below 0.5, and
    // adding 0.5 to it rounds to exactly 1.0 in double arithmetic, so the expected "I 0" rules out
    // rounding through x + 0.5. INT(1e10) stays real because the rounded value is past 32 bits.
    struct {
        const char* label;
        Unary f;
        // A lambda builds each argument anew, so no case sees a value left by an earlier one.
        // Large arguments test range: exp(710) is past the double maximum of about 1.8e308, yet
        // COSH(710) must be about 1.117e308 and TANH(710) exactly 1. ACOSH(1e200) must come out
        // near ln(2e200), about 461.21, although the square of 1e200 is past the double range.
        std::function<CVariable()> arg;
        // Refusal texts are matched exactly, capitals included, so "ArcSin" and "SquareRoot" must
        // stay as shown. ASIN and ATANH refuse a complex argument even when its imaginary part is
        // zero. A reference is refused by TAN and SQRT but passes through ABS and REAL unchanged.
        const char* expected;
    } cases[] = {
        {"SIGN(0)", &CVariable::Sign, [] { return I(0); }, "I 1"},
        {"SIGN(-0.5)", &CVariable::Sign, [] { return R(-0.5); }, "R -1"},
        {"SIGN(NaN)", &CVariable::Sign, [] { return R(NaN); }, "R -1"},
        {"ABS(-7)", &CVariable::Magnitude, [] { return I(-7); }, "I 7"},
        {"ABS(-2147483647)", &CVariable::Magnitude, [] { return I(-2147483647); }, "I 2147483647"},
        // Past 32 bits, as for a sign change.
        {"ABS(int min)", &CVariable::Magnitude, [] { return I(-2147483647 - 1); }, "R 2147483648"},
        {"ABS(3+4j)", &CVariable::Magnitude, [] { return Z(3, 4); }, "R 5"},
        {"ABS(real matrix)", &CVariable::Magnitude, [] { return RM({{3, 1}, {4, 1}}); }, "R 5"},
        {"ABS(complex matrix)", &CVariable::Magnitude, [] { return ZM({{{3, 4}}}); }, "R 5"},
        {"ARG(-1)", &CVariable::Arg, [] { return I(-1); }, "R 3.1415926535897931"},
        {"ARG(-2.5)", &CVariable::Arg, [] { return R(-2.5); }, "R 3.1415926535897931"},
        {"ARG(-1+j)", &CVariable::Arg, [] { return Z(-1, 1); }, "R 2.3561944901923448"},
        {"SQRT(-4)", &CVariable::SquareRoot, [] { return I(-4); }, "Z (0,2)"},
        {"SQRT(3+4j)", &CVariable::SquareRoot, [] { return Z(3, 4); }, "Z (2,1)"},
        {"SQRT(4+0j) demotes", &CVariable::SquareRoot, [] { return Z(4, 0); }, "R 2"},
        {"SQRT(2.25)", &CVariable::SquareRoot, [] { return R(2.25); }, "R 1.5"},
        {"LOG(0)", &CVariable::Log, [] { return I(0); }, "R -inf"},
        {"LOG10(1000)", &CVariable::Log10, [] { return I(1000); }, "R 3"},
        {"EXP(0)", &CVariable::Exp, [] { return I(0); }, "R 1"},
        {"INT(2.5)", &CVariable::Int, [] { return R(2.5); }, "I 3"},
        {"INT(-2.5)", &CVariable::Int, [] { return R(-2.5); }, "I -3"},
        {"INT(2.49)", &CVariable::Int, [] { return R(2.49); }, "I 2"},
        {"INT(0.49999999999999994)", &CVariable::Int, [] { return R(0.49999999999999994); }, "I 0"},
        {"INT(7)", &CVariable::Int, [] { return I(7); }, "I 7"},
        {"INT(1e10)", &CVariable::Int, [] { return R(1e10); }, "R 10000000000"},
        {"REAL(5)", &CVariable::Real, [] { return I(5); }, "R 5"},
        {"REAL(1+2j)", &CVariable::Real, [] { return Z(1, 2); }, "R 1"},
        {"REAL(real matrix)", &CVariable::Real, [] { return RM({{1, 2}}); }, "RM 1x2 [1 2]"},
        {"REAL(complex matrix)", &CVariable::Real, [] { return ZM({{{1, 2}}}); }, "RM 1x1 [1]"},
        {"IMAG(5)", &CVariable::Imag, [] { return I(5); }, "R 0"},
        {"IMAG(1+2j)", &CVariable::Imag, [] { return Z(1, 2); }, "R 2"},
        {"IMAG(real 2x3)", &CVariable::Imag, [] { return RM({{1, 2, 3}, {4, 5, 6}}); },
         "RM 2x3 [0 0 0;0 0 0]"},
        {"IMAG(complex matrix)", &CVariable::Imag, [] { return ZM({{{1, 2}}}); }, "RM 1x1 [2]"},
        // Hyperbolic functions of reals keep full range and precision.
        {"SINH(1e-12)", &CVariable::Sinh, [] { return R(1e-12); }, "R 9.9999999999999998e-13"},
        {"TANH(710)", &CVariable::Tanh, [] { return I(710); }, "R 1"},
        {"TANH(-1000)", &CVariable::Tanh, [] { return R(-1000); }, "R -1"},
        {"COSH(710)", &CVariable::Cosh, [] { return I(710); }, "R 1.1169973830808557e+308"},
        {"ASINH(-1e8)", &CVariable::ArcSinh, [] { return R(-1e8); }, "R -19.113827924512311"},
        {"ACOSH(1e200)", &CVariable::ArcCosh, [] { return R(1e200); }, "R 461.21016577936911"},
        {"ATANH(1e-12)", &CVariable::ArcTanh, [] { return R(1e-12); }, "R 9.9999999999999998e-13"},
        {"ASINH(1e-12)", &CVariable::ArcSinh, [] { return R(1e-12); }, "R 9.9999999999999998e-13"},
        {"ACOSH(1)", &CVariable::ArcCosh, [] { return I(1); }, "R 0"},
        {"ATANH(-1)", &CVariable::ArcTanh, [] { return I(-1); }, "R -inf"},
        {"ATANH(0)", &CVariable::ArcTanh, [] { return I(0); }, "R 0"},
        // Refusals.
        {"SIN(matrix)", &CVariable::Sin, [] { return RM({{1}}); }, "error: Invalid argument in SIN function"},
        {"COS(matrix)", &CVariable::Cos, [] { return ZM({{{1, 0}}}); }, "error: Invalid argument in COS function"},
        {"TAN(reference)", &CVariable::Tan, [] { return Reference(1, 1); }, "error: Invalid argument in TAN function"},
        {"ASIN(complex)", &CVariable::ArcSin, [] { return Z(0.5, 0); }, "error: Complex argument in ArcSin function"},
        {"ASIN(matrix)", &CVariable::ArcSin, [] { return RM({{1}}); }, "error: Invalid argument in ArcSin function"},
        {"ACOS(complex)", &CVariable::ArcCos, [] { return Z(0.5, 1); }, "error: Complex argument in ArcCos function"},
        {"ACOS(matrix)", &CVariable::ArcCos, [] { return RM({{1}}); }, "error: Invalid argument in ArcCos function"},
        {"ATAN(complex)", &CVariable::ArcTan, [] { return Z(0.5, 1); }, "error: Complex argument in ArcTan function"},
        {"ATAN(matrix)", &CVariable::ArcTan, [] { return RM({{1}}); }, "error: Invalid argument in ArcTan function"},
        {"SINH(matrix)", &CVariable::Sinh, [] { return RM({{1}}); }, "error: Invalid argument in SINH function"},
        {"COSH(matrix)", &CVariable::Cosh, [] { return RM({{1}}); }, "error: Invalid argument in COSH function"},
        {"TANH(matrix)", &CVariable::Tanh, [] { return RM({{1}}); }, "error: Invalid argument in TANH function"},
        {"ASINH(matrix)", &CVariable::ArcSinh, [] { return RM({{1}}); }, "error: Invalid argument in ASINH function"},
        {"ACOSH(matrix)", &CVariable::ArcCosh, [] { return RM({{1}}); }, "error: Invalid argument in ACOSH function"},
        {"ATANH(1)", &CVariable::ArcTanh, [] { return I(1); }, "error: Invalid argument in ATANH function"},
        {"ATANH(1.0)", &CVariable::ArcTanh, [] { return R(1.0); }, "error: Invalid argument in ATANH function"},
        {"ATANH(1+0j)", &CVariable::ArcTanh, [] { return Z(1, 0); }, "error: Invalid argument in ATANH function"},
        {"ATANH(matrix)", &CVariable::ArcTanh, [] { return RM({{1}}); }, "error: Invalid argument in ATANH function"},
        {"SIGN(complex)", &CVariable::Sign, [] { return Z(1, 0); }, "error: Invalid argument in SIGN function"},
        {"SIGN(matrix)", &CVariable::Sign, [] { return RM({{1}}); }, "error: Invalid argument in SIGN function"},
        {"ARG(matrix)", &CVariable::Arg, [] { return RM({{1}}); }, "error: Matrix argument in ARG function not supported"},
        {"SQRT(reference)", &CVariable::SquareRoot, [] { return Reference(1, 1); }, "error: Invalid argument in SquareRoot function"},
        {"LOG(matrix)", &CVariable::Log, [] { return RM({{1}}); }, "error: Invalid argument in LOG function"},
        {"LOG10(matrix)", &CVariable::Log10, [] { return RM({{1}}); }, "error: Invalid argument in LOG10 function"},
        {"EXP(matrix)", &CVariable::Exp, [] { return RM({{1}}); }, "error: Invalid argument in EXP function"},
        {"INT(complex)", &CVariable::Int, [] { return Z(1, 1); }, "error: Invalid argument in INT function"},
        {"INT(matrix)", &CVariable::Int, [] { return RM({{1}}); }, "error: Invalid argument in INT function"},
        // Functions that leave a reference value alone.
        {"ABS(reference)", &CVariable::Magnitude, [] { return Reference(1, 2); }, "REF 1x2"},
        {"REAL(reference)", &CVariable::Real, [] { return Reference(1, 2); }, "REF 1x2"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Call(c.f, c.arg()), c.expected) << c.label;
}

TEST_F(ScalarFunctions, AnglesFollowTheAngleUnit)
{
    // Degree mode for this group. SINH takes no angle, so it still matches std::sinh(1).
    Degrees(true);
    ExpectReal(&CVariable::Sin, I(90), 1.0, "SIN(90)");
    ExpectReal(&CVariable::Sin, I(30), 0.5, "SIN(30)");
    ExpectReal(&CVariable::ArcSin, R(0.5), 30.0, "ASIN(0.5)");
    ExpectReal(&CVariable::ArcTan, I(1), 45.0, "ATAN(1)");
    ExpectReal(&CVariable::Arg, Z(-1, 1), 135.0, "ARG(-1+j)");
    ExpectReal(&CVariable::Sinh, I(1), std::sinh(1.0), "SINH ignores degrees");

    // A complex argument scales only its real part.
    CVariable z = Z(90, 1);
    std::string error;
    // Only the real part is converted: 90 degrees becomes pi/2 while the imaginary 1 stays as it
    // is. So sin(pi/2 + j) = sin(pi/2)cosh(1) + j cos(pi/2)sinh(1), which is cosh(1) with an
    // imaginary part of 0 up to rounding.
    ASSERT_TRUE(z.Sin(error));
    EXPECT_NEAR(z.complexValue.real(), std::cosh(1.0), 1e-15);
    EXPECT_NEAR(z.complexValue.imag(), 0.0, 1e-15);

    // The same kinds of call in radians.
    Degrees(false);
    ExpectReal(&CVariable::Sin, R(M_PI / 2), 1.0, "SIN(PI/2)");
    ExpectReal(&CVariable::Tanh, I(1), 0.7615941559557649, "TANH(1)");
    ExpectReal(&CVariable::ArcTanh, R(0.5), 0.5493061443340549, "ATANH(0.5)");

    CVariable nan = R(2);
    // 2 lies outside [-1, 1], yet ASIN succeeds with a NaN real instead of refusing or going
    // complex.
    ASSERT_TRUE(nan.ArcSin(error));
    EXPECT_TRUE(std::isnan(nan.realValue));
}

// Arguments outside the real domain of the inverse hyperbolic functions
// give complex values on the documented branches.
TEST_F(ScalarFunctions, ComplexBranches)
{
    std::string error;
    CVariable a = I(2);
    // An integer outside ATANH's real domain turns complex: ATANH(2) is 0.5493... - j pi/2, with
    // the negative imaginary half on this branch.
    ASSERT_TRUE(a.ArcTanh(error));
    ASSERT_EQ(a.type, TypeComplex);
    EXPECT_NEAR(a.complexValue.real(), 0.5493061443340549, 1e-15);
    EXPECT_NEAR(a.complexValue.imag(), -1.5707963267948966, 1e-15);

    CVariable b = R(0.5);
    // ACOSH(0.5) is j times acos(0.5), about 1.0472j, with a zero real part.
    ASSERT_TRUE(b.ArcCosh(error));
    ASSERT_EQ(b.type, TypeComplex);
    EXPECT_NEAR(b.complexValue.real(), 0.0, 1e-15);
    EXPECT_NEAR(b.complexValue.imag(), std::acos(0.5), 1e-15);

    CVariable c = Z(0, 1);  // SINH(j) = j sin(1)
    ASSERT_TRUE(c.Sinh(error));
    EXPECT_NEAR(c.complexValue.imag(), std::sin(1.0), 1e-15);

    CVariable d = Z(-1, 0.001);
    // LOG of a point just above the negative real axis must give a complex result; only the kind
    // is checked.
    ASSERT_TRUE(d.Log(error));
    EXPECT_EQ(d.type, TypeComplex);
}

// ARG of a negative integer or real is half a turn, in the angle unit as
// for a complex value; zero and positive values keep 0 of their kind.
TEST_F(ScalarFunctions, ArgOfRealNumbersFollowsTheirSign)
{
    // -0.0 counts as zero, so R(-0.0) gives "R 0", not pi. Zero and positive values keep their own
    // kind, so I(0) stays an integer, but any negative gives a real. Z(-230, 0) gives a real 180
    // in degrees, just as a real -230 does.
    struct {
        bool degrees;
        std::function<CVariable()> arg;
        const char* expected;
    } cases[] = {
        {false, [] { return I(-1); }, "R 3.1415926535897931"},
        {false, [] { return R(-2.5); }, "R 3.1415926535897931"},
        {false, [] { return R(-1e-300); }, "R 3.1415926535897931"},
        {true, [] { return I(-230); }, "R 180"},
        {true, [] { return R(-0.5); }, "R 180"},
        {false, [] { return I(0); }, "I 0"},
        {false, [] { return R(-0.0); }, "R 0"},
        {false, [] { return R(3); }, "R 0"},
        {true, [] { return I(5); }, "I 0"},
        {true, [] { return Z(-230, 0); }, "R 180"},
    };
    for (auto& c : cases) {
        // Set for each case, because the table mixes units.
        Degrees(c.degrees);
        const CVariable arg = c.arg();
        // Describe names the argument, since these cases carry no label.
        EXPECT_EQ(Call(&CVariable::Arg, arg), c.expected)
            << Describe(arg) << (c.degrees ? " degrees" : " radians");
    }
}

// INT rounds halves away from zero; a rounded value outside the 32-bit range
// stays a real instead of becoming -2147483648.
TEST_F(ScalarFunctions, IntPastThirtyTwoBitsIsReal)
{
    // 2147483647.5 rounds away from zero to 2147483648 = 2^31, one past the largest 32-bit
    // integer, so it stays real. 2147483647.4 rounds down to that largest value and becomes an
    // integer. On the negative side, -2147483648.4 reaches the 32-bit minimum as an integer, while
    // -2147483648.5 goes one past it. -3e9 - 0.5 is exact in a double, so its half rounds away to
    // -3000000001.
    struct {
        double x;
        const char* expected;
    } cases[] = {
        {3.0e9, "R 3000000000"},
        {-3.0e9 - 0.5, "R -3000000001"},
        {2147483647.5, "R 2147483648"},
        {2147483647.4, "I 2147483647"},
        {-2147483648.4, "I -2147483648"},
        {-2147483648.5, "R -2147483649"},
        {1e300, "R 1.0000000000000001e+300"},
        {-Inf, "R -inf"},
        {NaN, "R nan"},
    };
    // Number(c.x) labels a failure with its input.
    for (auto& c : cases)
        EXPECT_EQ(Call(&CVariable::Int, R(c.x)), c.expected) << Number(c.x);
}

// The complex values of the inverse hyperbolic functions are the principal
// values to rounding at every magnitude (reference values from mpmath).
TEST_F(ScalarFunctions, InverseHyperbolicPrincipalValues)
{
    // Every case must give a complex result, even for real arguments such as -1e8 to ACOSH.
    struct {
        const char* label;
        Unary f;
        CVariable arg;
        Complex expected;
    } cases[] = {
        {"ACOSH(-1.0E8)", &CVariable::ArcCosh, R(-1e8), {19.11382792451231, 3.141592653589793}},
        {"ACOSH(-1.0E7)", &CVariable::ArcCosh, R(-1e7), {16.811242831518264, 3.141592653589793}},
        {"ACOSH(-2)", &CVariable::ArcCosh, I(-2), {1.3169578969248168, 3.141592653589793}},
        {"ACOSH(0.5)", &CVariable::ArcCosh, R(0.5), {0.0, 1.0471975511965979}},
        {"ACOSH(1e200+1e200j)", &CVariable::ArcCosh, Z(1e200, 1e200),
         {461.55673936964905, 0.7853981633974483}},
        {"ACOSH(-1e-8+1e-8j)", &CVariable::ArcCosh, Z(-1e-8, 1e-8),
         {1e-08, 1.5707963367948967}},
        {"ASINH(-1.0E8+j)", &CVariable::ArcSinh, Z(-1e8, 1),
         {-19.11382792451231, 9.999999999999999e-09}},
        {"ASINH(1.0E200+j)", &CVariable::ArcSinh, Z(1e200, 1), {461.2101657793691, 1e-200}},
        {"ASINH(1e-10+1e-10j)", &CVariable::ArcSinh, Z(1e-10, 1e-10), {1e-10, 1e-10}},
        {"ASINH(-1e300-1e300j)", &CVariable::ArcSinh, Z(-1e300, -1e300),
         {-691.8152486690536, -0.7853981633974483}},
        {"ATANH(1e-10+1e-10j)", &CVariable::ArcTanh, Z(1e-10, 1e-10), {1e-10, 1e-10}},
        {"ATANH(1e-9+2j)", &CVariable::ArcTanh, Z(1e-9, 2), {2e-10, 1.1071487177940904}},
        {"ATANH(2)", &CVariable::ArcTanh, I(2), {0.5493061443340549, -1.5707963267948966}},
        {"ATANH(-2)", &CVariable::ArcTanh, R(-2), {-0.5493061443340549, 1.5707963267948966}},
    };
    // The bound is relative only, so an expected part of exactly 0, as in ACOSH(0.5), must come
    // out exactly 0.
    auto close = [](double got, double want) {
        return std::fabs(got - want) <= 4e-16 * std::fabs(want);
    };
    for (auto& c : cases) {
        // Copied, so the table entry keeps its argument.
        CVariable v = c.arg;
        std::string error;
        ASSERT_TRUE((v.*c.f)(error)) << c.label << ": " << error;
        ASSERT_EQ(v.type, TypeComplex) << c.label;
        EXPECT_TRUE(close(v.complexValue.real(), c.expected.real())
                    && close(v.complexValue.imag(), c.expected.imag()))
            << c.label << " gives " << Number(v.complexValue);
    }
}

// Complex SINH, COSH and TANH against mpmath (tests/numeric/data/
// complex_hyperbolic.txt) to a few units of the last place in each part:
// ordinary arguments as before, arguments near zero where (e - 1/e) / 2 kept
// half the digits, and large ones where TANH was not a number. A part beyond
// the double range is infinite, one below it 0; the kind stays complex.
TEST_F(ScalarFunctions, ComplexHyperbolicFunctionsMatchMpmath)
{
    // Each row holds the argument's real and imaginary parts in columns 0 and 1, then the expected
    // SINH, COSH and TANH as real and imaginary pairs in columns 2-3, 4-5 and 6-7.
    const auto rows = ReadReferenceTable("complex_hyperbolic.txt");
    // A floor on the row count: an empty or short table fails here instead of the loop passing
    // with few or no checks.
    ASSERT_GE(rows.size(), 15u);
    const struct {
        const char* name;
        Unary f;
        size_t column;
    } functions[] = {{"SINH", &CVariable::Sinh, 2}, {"COSH", &CVariable::Cosh, 4}, {"TANH", &CVariable::Tanh, 6}};
    auto close = [](double got, double want) {
        // An infinite expected part must match exactly, sign included. A finite one must lie
        // within 8e-16 relative, so an expected 0 demands exactly 0.
        if (std::isinf(want))
            return got == want;
        return std::fabs(got - want) <= 8e-16 * std::fabs(want);
    };
    for (const auto& row : rows)
        for (const auto& f : functions) {
            CVariable v = Z(row[0], row[1]);
            std::string error;
            ASSERT_TRUE((v.*f.f)(error)) << f.name << " " << row.text;
            ASSERT_EQ(v.type, TypeComplex) << f.name << " " << row.text;
            EXPECT_TRUE(close(v.complexValue.real(), row[f.column])
                        && close(v.complexValue.imag(), row[f.column + 1]))
                << f.name << "(" << Number(Complex(row[0], row[1])) << ") gives " << Number(v.complexValue)
                << ", not " << Number(Complex(row[f.column], row[f.column + 1]));
        }
}

// In degree mode SIN and COS of whole multiples of 90 degrees and TAN of
// whole multiples of 180 are exact; other angles, and radians, as the
// library gives them.
TEST_F(ScalarFunctions, DegreeQuarterTurnsAreExact)
{
    // 9.0E20 is 5e18 times 180, a whole multiple, so its sine must be exactly 0. TAN(90) is not
    // among the exact cases, since only multiples of 180 are for TAN, and it gives whatever the
    // library's tan of the converted angle is.
    struct {
        const char* label;
        Unary f;
        bool degrees;
        double x;
        double expected;
    } cases[] = {
        {"SIN(180)", &CVariable::Sin, true, 180, 0.0},
        {"SIN(90)", &CVariable::Sin, true, 90, 1.0},
        {"SIN(270)", &CVariable::Sin, true, 270, -1.0},
        {"SIN(-90)", &CVariable::Sin, true, -90, -1.0},
        {"SIN(-360)", &CVariable::Sin, true, -360, 0.0},
        {"SIN(450)", &CVariable::Sin, true, 450, 1.0},
        {"SIN(9.0E20)", &CVariable::Sin, true, 9.0e20, 0.0},
        {"COS(90)", &CVariable::Cos, true, 90, 0.0},
        {"COS(180)", &CVariable::Cos, true, 180, -1.0},
        {"COS(-270)", &CVariable::Cos, true, -270, 0.0},
        {"COS(720)", &CVariable::Cos, true, 720, 1.0},
        {"TAN(180)", &CVariable::Tan, true, 180, 0.0},
        {"TAN(-540)", &CVariable::Tan, true, -540, 0.0},
        {"TAN(360)", &CVariable::Tan, true, 360, 0.0},
        // As the library gives them.
        {"SIN(30)", &CVariable::Sin, true, 30, std::sin(30 * DEG_TO_RAD)},
        {"SIN(180.5)", &CVariable::Sin, true, 180.5, std::sin(180.5 * DEG_TO_RAD)},
        {"TAN(90)", &CVariable::Tan, true, 90, std::tan(90 * DEG_TO_RAD)},
        {"COS(0)", &CVariable::Cos, true, 0, 1.0},
        {"SIN(-0.0)", &CVariable::Sin, true, -0.0, -0.0},
        {"SIN(180) radians", &CVariable::Sin, false, 180, std::sin(180.0)},
        {"SIN(1E15) radians", &CVariable::Sin, false, 1e15, std::sin(1e15)},
        {"COS(90) radians", &CVariable::Cos, false, 90, std::cos(90.0)},
    };
    for (auto& c : cases) {
        Degrees(c.degrees);
        // The comparison is between texts from Number, so each result must match to every digit
        // Number writes, and SIN(-0.0) must keep its sign as far as Number shows it.
        EXPECT_EQ(Call(c.f, R(c.x)), "R " + Number(c.expected)) << c.label;
    }
}

// In degree mode whole turns come off an angle exactly before it becomes
// radians, for SIN, COS, TAN (real and complex) and POLAR alike. References:
// mpmath at 50 digits of the exact angle (1866240030 is 30 degrees after whole
// turns, 1E15 is 280, 1E22 is 280 too). The degrees-to-radians product still
// rounds, by up to an ulp of an angle below 2 pi: a few 1e-16, more for TAN
// where its slope is steep.
TEST_F(ScalarFunctions, DegreeAnglesKeepTheirPlaceInTheTurn)
{
    Degrees(true);
    struct {
        const char* label;
        // A lambda per case, so the two-argument POLAR fits the same table as the one-argument
        // members.
        std::function<bool(CVariable&, std::string&)> call;
        CVariable arg;
        Complex expected;
    } cases[] = {
        {"SIN(1866240030)", [](CVariable& v, std::string& e) { return v.Sin(e); }, I(1866240030), {0.5, 0}},
        {"COS(-1866240030)", [](CVariable& v, std::string& e) { return v.Cos(e); }, I(-1866240030),
         {0.86602540378443864676, 0}},
        {"COS(1E15)", [](CVariable& v, std::string& e) { return v.Cos(e); }, R(1e15), {0.17364817766693034885, 0}},
        {"SIN(-1E15)", [](CVariable& v, std::string& e) { return v.Sin(e); }, R(-1e15), {0.98480775301220805937, 0}},
        {"TAN(1E22)", [](CVariable& v, std::string& e) { return v.Tan(e); }, R(1e22), {-5.6712818196177095310, 0}},
        {"SIN(1E15+j)", [](CVariable& v, std::string& e) { return v.Sin(e); }, Z(1e15, 1),
         {-1.5196377726890518156, 0.20407154566824745239}},
        {"COS(1E15+j)", [](CVariable& v, std::string& e) { return v.Cos(e); }, Z(1e15, 1),
         {0.26795314022879712003, 1.1573472468496169211}},
        {"POLAR(2, 1E15)", [](CVariable& v, std::string& e) { return v.Polar(R(1e15), e); }, I(2),
         {0.3472963553338606977, -1.9696155060244161187}},
    };
    for (auto& c : cases) {
        CVariable v = c.arg;
        std::string error;
        ASSERT_TRUE(c.call(v, error)) << c.label << ": " << error;
        // A zero expected imaginary part means the result must be real; any other means complex.
        ASSERT_EQ(v.type, c.expected.imag() == 0 ? TypeReal : TypeComplex) << c.label;
        // Widens a real to complex so one distance check covers both kinds.
        const Complex got = v.type == TypeReal ? Complex(v.realValue) : v.complexValue;
        // For POLAR(2, 1E15), 1E15 degrees is 280 after whole turns. That gives 2cos280 ≈ 0.3473
        // and 2sin280 ≈ -1.9696, and the distance must stay within 4e-15 of |2|.
        EXPECT_LE(std::abs(got - c.expected), 4e-15 * std::abs(c.expected)) << c.label << " gives " << Number(got);
    }
}

// CMPLX(1, 0) drops to a real 1. A matrix pair whose second matrix is all zero drops to a real
// matrix. The two matrices must match in size, and a matrix paired with a scalar is refused.
TEST_F(ScalarFunctions, TwoAndThreeArgumentFunctions)
{
    // Degree mode throughout, so POLAR angles are degrees: 90 gives exactly (0,2), 180 gives a
    // real -230, and -720 gives a real 3.
    Degrees(true);
    // GetMinMax selects MIN with 1 and MAX with 2, and refuses any other selector. 4+1e-100j is
    // taken as the real 4, but 4+j is refused. MIN of an integer and a real gives a real.
    struct {
        const char* label;
        // For MODEXP, 1999999998 is -1 modulo 1999999999, so raised to the even power 2000000000
        // it gives 1. A product of two residues near 2e9 is about 4e18, past 32 bits. Any number
        // modulo 1 gives 0. Each argument must be an integer in kind and within 1 to 2e9, so R(2)
        // and a base of 0 are refused.
        std::function<bool(CVariable&, std::string&)> call;
        std::function<CVariable()> first;
        // A std::string, because the POLAR(2,30) expectation is built at run time from Number and
        // DEG_TO_RAD.
        std::string expected;
    } cases[] = {
        {"CMPLX(1,2)", [](CVariable& v, std::string& e) { return v.Cmplx(I(2), e); }, [] { return I(1); }, "Z (1,2)"},
        {"CMPLX(1,0) demotes", [](CVariable& v, std::string& e) { return v.Cmplx(R(0), e); }, [] { return I(1); }, "R 1"},
        {"CMPLX(A,B)", [](CVariable& v, std::string& e) { return v.Cmplx(RM({{3, 4}}), e); },
         [] { return RM({{1, 2}}); }, "ZM 1x2 [(1,3) (2,4)]"},
        {"CMPLX(A,0*A) demotes", [](CVariable& v, std::string& e) { return v.Cmplx(RM({{0, 0}}), e); },
         [] { return RM({{1, 2}}); }, "RM 1x2 [1 2]"},
        {"CMPLX sizes", [](CVariable& v, std::string& e) { return v.Cmplx(RM({{1, 2, 3}}), e); },
         [] { return RM({{1, 2}}); }, "error: Dimension mismatch in CMPLX arguments"},
        {"CMPLX(A,1)", [](CVariable& v, std::string& e) { return v.Cmplx(I(1), e); },
         [] { return RM({{1}}); }, "error: Invalid CMPLX function arguments"},
        {"POLAR(2,0) demotes", [](CVariable& v, std::string& e) { return v.Polar(I(0), e); }, [] { return I(2); }, "R 2"},
        // On the axes the same exact cosine and sine as COS and SIN.
        {"POLAR(2,90) in degrees", [](CVariable& v, std::string& e) { return v.Polar(I(90), e); },
         [] { return I(2); }, "Z (0,2)"},
        {"POLAR(230,180) demotes", [](CVariable& v, std::string& e) { return v.Polar(I(180), e); },
         [] { return I(230); }, "R -230"},
        {"POLAR(2.5,-90)", [](CVariable& v, std::string& e) { return v.Polar(R(-90), e); },
         [] { return R(2.5); }, "Z (0,-2.5)"},
        {"POLAR(3,-720) demotes", [](CVariable& v, std::string& e) { return v.Polar(I(-720), e); },
         [] { return I(3); }, "R 3"},
        {"POLAR(2,30) as before", [](CVariable& v, std::string& e) { return v.Polar(I(30), e); },
         [] { return I(2); }, "Z " + Number(Complex(2 * std::cos(30 * DEG_TO_RAD), 2 * std::sin(30 * DEG_TO_RAD)))},
        {"POLAR complex", [](CVariable& v, std::string& e) { return v.Polar(I(0), e); },
         [] { return Z(1, 1); }, "error: Invalid POLAR function arguments"},
        {"MIN(2,3)", [](CVariable& v, std::string& e) { return v.GetMinMax(I(3), 1, e); }, [] { return I(2); }, "I 2"},
        {"MIN(2,3.5)", [](CVariable& v, std::string& e) { return v.GetMinMax(R(3.5), 1, e); }, [] { return I(2); }, "R 2"},
        {"MAX(2,3.5)", [](CVariable& v, std::string& e) { return v.GetMinMax(R(3.5), 2, e); }, [] { return I(2); }, "R 3.5"},
        {"MAX(real complex, 1)", [](CVariable& v, std::string& e) { return v.GetMinMax(I(1), 2, e); },
         [] { return Z(4, 1e-100); }, "R 4"},
        {"MAX(complex)", [](CVariable& v, std::string& e) { return v.GetMinMax(I(1), 2, e); },
         [] { return Z(4, 1); }, "error: Invalid Argument Type for MIN/MAX"},
        {"MIN(matrix)", [](CVariable& v, std::string& e) { return v.GetMinMax(RM({{1}}), 1, e); },
         [] { return I(1); }, "error: Invalid Argument Type for MIN/MAX"},
        {"selector", [](CVariable& v, std::string& e) { return v.GetMinMax(I(1), 3, e); },
         [] { return I(1); }, "error: Invalid GetMinMax() Argument minmax"},
        {"MODEXP(3,200,1000000007)", [](CVariable& v, std::string& e) { return v.GetModExp(I(200), I(1000000007), e); },
         [] { return I(3); }, "I 136318165"},
        {"MODEXP near the limit", [](CVariable& v, std::string& e) { return v.GetModExp(I(2000000000), I(1999999999), e); },
         [] { return I(1999999998); }, "I 1"},
        {"MODEXP(5,3,1)", [](CVariable& v, std::string& e) { return v.GetModExp(I(3), I(1), e); }, [] { return I(5); }, "I 0"},
        {"MODEXP(0,3,7)", [](CVariable& v, std::string& e) { return v.GetModExp(I(3), I(7), e); },
         [] { return I(0); }, "error: Arguments out of range (1 to 2-billion)"},
        {"MODEXP(2,3,2000000001)", [](CVariable& v, std::string& e) { return v.GetModExp(I(3), I(2000000001), e); },
         [] { return I(2); }, "error: Arguments out of range (1 to 2-billion)"},
        {"MODEXP(2.0,3,7)", [](CVariable& v, std::string& e) { return v.GetModExp(I(3), I(7), e); },
         [] { return R(2); }, "error: Base must be integer"},
        {"MODEXP(2,3.0,7)", [](CVariable& v, std::string& e) { return v.GetModExp(R(3), I(7), e); },
         [] { return I(2); }, "error: Exponent must be integer"},
        {"MODEXP(2,3,7.0)", [](CVariable& v, std::string& e) { return v.GetModExp(I(3), R(7), e); },
         [] { return I(2); }, "error: Modulus must be integer"},
    };
    for (auto& c : cases) {
        // Built fresh for each case; the member replaces it in place with the result.
        CVariable v = c.first();
        std::string error;
        bool ok = c.call(v, error);
        EXPECT_EQ(Outcome(ok, v, error), c.expected) << c.label;
    }
}

}  // namespace
