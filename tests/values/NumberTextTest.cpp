// Numbers read and written with a point while the C library's locale has a
// decimal comma; the written texts are printf's in the "C" locale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/DecimalCommaLocale.h"
#include "values/NumberText.h"

namespace {

// One ReadDecimal expectation: the text, the value it must give and how many characters it must
// report as read.
struct ReadCase {
    const char* name;
    const char* text;
    double value;
    std::size_t used;
};

TEST(NumberText, ReadsDecimalsWithAPointUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    // Stops the test if the comma locale could not be set, because under a point locale every case
    // would pass without showing that reading ignores the locale.
    ASSERT_TRUE(locale.Active());
    const double inf = std::numeric_limits<double>::infinity();
    // Out-of-range texts still count all their characters. "-20000e305" is -2e309, past the double
    // range, so it gives -inf with 10 read. "123e-330" is 1.23e-328, below the smallest denormal,
    // so it gives 0 with 8 read. Text with no number, including "+-1", reports 0 read.
    const ReadCase cases[] = {
        {"fraction", "2.5", 2.5, 3},
        {"below_one", "0.5", 0.5, 3},
        {"leading_point", ".5", 0.5, 2},
        {"trailing_point", "5.", 5.0, 2},
        {"exponent", "1.5E-3", 0.0015, 6},
        {"signed_exponent", "1E+3", 1000.0, 4},
        {"negative", "-0.25", -0.25, 5},
        {"plus_sign", "+4", 4.0, 2},
        {"stops_at_other_text", "1.5E-3X", 0.0015, 6},
        {"comma_ends_the_number", "2,5", 2.0, 1},
        {"overflow", "1e400", inf, 5},
        {"negative_overflow", "-20000e305", -inf, 10},
        {"underflow", "1e-400", 0.0, 6},
        {"underflow_with_integer_digits", "123e-330", 0.0, 8},
        {"underflow_with_fraction_zeros", "0.0001e-330", 0.0, 11},
        {"smallest_denormal", "4.9e-324", 4.9406564584124654e-324, 8},
        {"no_number", "x", 0.0, 0},
        {"two_signs", "+-1", 0.0, 0},
        {"empty", "", 0.0, 0},
    };
    for (const ReadCase& c : cases) {
        // 99 is a sentinel, so a case where ReadDecimal never writes the count fails instead of
        // matching a leftover 0.
        std::size_t used = 99;
        // Exact equality, so infinities, zeros and the denormal must come out bit for bit.
        EXPECT_EQ(ReadDecimal(c.text, &used), c.value) << c.name;
        EXPECT_EQ(used, c.used) << c.name;
    }
}

// One FormatNumber expectation: a printf format, the value and the whole text it must give.
struct FormatCase {
    const char* name;
    const char* format;
    double value;
    const char* text;
};

TEST(NumberText, WritesPrintfTextWithAPointUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active());
    const double inf = std::numeric_limits<double>::infinity();
    // Ties go to even on the binary value: 2.5 gives "2", 3.5 gives "4", and 0.125, exact in
    // binary, gives "0.12". A width smaller than the text does not cut it. A format with no
    // conversion comes back unchanged, with the value ignored.
    const FormatCase cases[] = {
        {"width_and_decimals", "%9.4f", 3.5, "   3.5000"},
        {"tie_to_even_down", "%.0f", 2.5, "2"},
        {"tie_to_even_up", "%.0f", 3.5, "4"},
        {"binary_tie", "%.2f", 0.125, "0.12"},
        {"scientific", "%12.4e", -1234.5, " -1.2345e+03"},
        {"three_digit_exponent", "%.3e", 1e-300, "1.000e-300"},
        {"text_after", "%7.3fDeg", 45.0, " 45.000Deg"},
        {"unit_suffix", "%9.1fk", 12.34, "     12.3k"},
        {"default_precision", "%f", 1.5, "1.500000"},
        {"negative_zero", "%.4f", -0.0, "-0.0000"},
        {"width_narrower_than_text", "%3.4f", 12.5, "12.5000"},
        {"not_a_number", "%9.4f", std::nan(""), "      nan"},
        {"infinity", "%9.4e", -inf, "     -inf"},
        {"no_conversion", "0.00", 7.0, "0.00"},
        {"percent", "100%%", 1.0, "100%"},
        {"thirty_two_decimals", "%.32f", 0.1, "0.10000000000000000555111512312578"},
        {"large_fixed", "%.2f", 1e20, "100000000000000000000.00"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatNumber(c.format, c.value), c.text) << c.name;
    std::string out = "x=";
    // Going by the expected text, 6 is the field width and 1 the decimals, so 2.25 ties to even as
    // "   2.2". The next call's width of 0 adds no padding and gives "2.25e+00".
    AppendFixed(out, 2.25, 6, 1);
    AppendScientific(out, 2.25, 0, 2);
    EXPECT_EQ(out, "x=   2.22.25e+00");
}

} // namespace
