// Text forms of values as WRITE prints them: exact number fields for every
// notation, coordinate form and angle unit, matrices, and the decimals
// setting out of its range.
#include "VariableTestSupport.h"

#include "numeric/RunFlags.h"
#include "values/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace valuetest;

struct Settings {
    int decimals = 4;
    int scientific = 0;
    int polar = 0;
    int degrees = 1;
};

class ValueFormatting : public ::testing::Test {
protected:
    void Use(const Settings& s)
    {
        NumDecimals = s.decimals;
        NumberFormat = s.scientific;
        CoordinateMode = s.polar;
        AngleMode = s.degrees;
        AngleFactor = s.degrees ? DEG_TO_RAD : 1.0;
    }
    void TearDown() override { Use(Settings{}); }
};

TEST_F(ValueFormatting, ValuesByteExact)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        Settings settings;
        std::function<CVariable()> value;
        const char* expected;
    } cases[] = {
        {{}, [] { return I(5); }, "5"},
        {{}, [] { return I(-2147483647 - 1); }, "-2147483648"},
        {{}, [] { return R(5); }, " 5.0000"},
        {{}, [] { return R(0.5); }, " 0.5000"},
        {{}, [] { return R(123.456); }, " 123.4560"},
        {{}, [] { return R(-3); }, "-3.0000"},
        {{}, [] { return Z(3, -4); }, " 3.0000-j4.0000"},
        {{}, [] { return Z(3, 4); }, " 3.0000+j4.0000"},
        // A negative zero imaginary part takes "+j" and keeps its printed sign.
        {{}, [] { return Z(3, -0.0); }, " 3.0000+j-0.0000"},
        {{4, 0, 1, 1}, [] { return Z(3, -4); }, " 5.0000,-53.130Deg"},
        {{4, 0, 1, 0}, [] { return Z(3, -4); }, " 5.0000,-0.92730Rad"},
        {{4, 1, 0, 1}, [] { return R(123.456); }, "  1.2346e+02"},
        {{4, 1, 0, 1}, [] { return Z(3, -4); }, "  3.0000e+00-j 4.0000e+00"},
        {{0, 0, 0, 1}, [] { return R(5); }, "  5"},
        {{2, 0, 0, 1}, [&] { return R(inf); }, "  inf"},
        {{2, 0, 0, 1}, [] { return R(1e20); }, " 100000000000000000000.00"},
        // A decimals setting outside 0 .. 32 is clamped where the format is built.
        {{-5, 0, 0, 1}, [] { return R(5); }, "  5"},
        {{-5, 1, 0, 1}, [] { return R(5); }, "   5e+00"},
        {{40, 0, 0, 1}, [] { return R(0.5); }, " 0.50000000000000000000000000000000"},
        {{}, [] { return RM({{1, -20}, {3, 4}}); },
         "\r\n  1.0000 -20.0000 \r\n  3.0000   4.0000 \r\n"},
        {{}, [] { return ZM({{{3, 4}, {0, -1}}}); }, "\r\n 3.0000+j4.0000  0.0000-j1.0000 \r\n"},
        {{4, 0, 1, 1}, [] { return ZM({{{0, 2}}}); }, "\r\n 2.0000, 90.000Deg \r\n"},
        {{}, [] {
             CVariable empty;
             empty.SetRealMatrix(NewRealMatrix(0, 3), 0, 3);
             return empty;
         }, "\r\n"},
        {{}, [] { return Reference(1, 1); }, ""},
    };
    for (auto& c : cases) {
        Use(c.settings);
        EXPECT_EQ(c.value().FormatValue(), c.expected) << c.expected;
    }
}

TEST_F(ValueFormatting, NullMatricesAreReportedInTheText)
{
    Use(Settings{});
    EXPECT_EQ(CVariable::FormatRealMatrix(nullptr, 2, 2), "NULL Pointer in FormatRealMatrix()\r\n");
    EXPECT_EQ(CVariable::FormatComplexMatrix(nullptr, 2, 2),
              "NULL Pointer in FormatComplexMatrix()\r\n");
}

// The largest magnitude sets the width, so numbers of one set line up.
TEST_F(ValueFormatting, SharedWidth)
{
    Use(Settings{});
    EXPECT_EQ(CVariable::FormatReal(1.5, 250.0), "   1.5000");
    EXPECT_EQ(CVariable::FormatComplex(Complex(1, 1), 1000.0), "    1.0000+j   1.0000");
}

}  // namespace
