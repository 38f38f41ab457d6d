/*
 * Checks five number formatters for plot labels and readouts against tables of values and the
 * exact text each must give, and checks that infinities and NaN still give some text. Every table
 * goes through ExpectFormats, which runs it twice: first under the process's starting locale, then
 * while a DecimalCommaLocale object is alive. Each formatter must therefore write the same text
 * whatever decimal separator the C library uses.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "forms/AxisNumberFormat.h"
#include "tests/DecimalCommaLocale.h"

namespace {

struct FormatCase {
    double value;
    const char* text;
};

using Formatter = std::string (*)(double);

// Each table holds under "C" and while the C library's locale has a
// decimal comma, as the window system sets it on a German desktop.
void ExpectFormats(Formatter format, const FormatCase* begin, const FormatCase* end)
{
    for (const FormatCase* c = begin; c != end; ++c)
        EXPECT_EQ(format(c->value), c->text) << "value " << c->value;
    // From here to the end of the function the locale has a decimal comma, while the first loop
    // ran before this object existed.
    DecimalCommaLocale locale;
    for (const FormatCase* c = begin; c != end; ++c)
        EXPECT_EQ(format(c->value), c->text) << "value " << c->value << " under a decimal-comma locale";
}

TEST(AxisNumberFormat, FixedNumbersForLinearYLabels)
{
    // Three significant digits here: 1.5 gives 1.50, 12.25 gives 12.2 and 250.4 gives 250, while
    // 0.000009 and -0.000009 both give 0.00 with no minus sign.
    const FormatCase cases[] = {
        {0, "0.00"},          {0.000009, "0.00"},    {-0.000009, "0.00"}, {0.00005, "0.000050"},
        {0.0005, "0.00050"},  {0.005, "0.0050"},     {0.05, "0.050"},     {1.5, "1.50"},
        {-1.5, "-1.50"},      {12.25, "12.2"},       {250.4, "250"},      {99999, "99999"},
        // From 100000 on the scientific form of the x axis (138 kV in volts).
        {100000, "1.000e+05"}, {138000, "1.380e+05"}, {-250000, "-2.500e+05"}, {2e12, "2.000e+12"},
        // The bound is the single-precision 0.1 (slightly above 0.1): 0.1 itself
        // still takes three decimals.
        {0.1, "0.100"},
    };
    ExpectFormats(FormatFixedNumber, std::begin(cases), std::end(cases));
}

TEST(AxisNumberFormat, AxisNumbersForLinearXLabels)
{
    // Four significant digits, turning scientific already at 0.00005 and at 250000: 0.25 gives
    // 0.2500 and 250 gives 250.0.
    const FormatCase cases[] = {
        {0, "0.00"},        {0.00005, "5.000e-05"}, {0.0005, "0.0005000"}, {0.005, "0.005000"},
        {0.05, "0.05000"},  {0.25, "0.2500"},       {-0.25, "-0.2500"},    {2.5, "2.500"},
        {25, "25.00"},      {250, "250.0"},         {2500, "2500"},        {250000, "2.500e+05"},
    };
    ExpectFormats(FormatAxisNumber, std::begin(cases), std::end(cases));
}

TEST(AxisNumberFormat, ReadoutNumbers)
{
    // Five significant digits: 5 gives 5.0000, 50000 gives 50000 and 5e6 turns scientific, while
    // zero still gives 0.00.
    const FormatCase cases[] = {
        {0, "0.00"},         {0.00005, "5.0000e-05"}, {0.0005, "0.00050000"}, {0.005, "0.0050000"},
        {0.05, "0.050000"},  {0.5, "0.50000"},        {5, "5.0000"},          {50, "50.000"},
        {500, "500.00"},     {5000, "5000.0"},        {50000, "50000"},       {5e6, "5.0000e+06"},
    };
    ExpectFormats(FormatReadoutNumber, std::begin(cases), std::end(cases));
}

TEST(AxisNumberFormat, EngineeringPrefixes)
{
    // Trailing zeros mostly go (1e-10 gives 100p), and no prefix above G appears, so 1e12 gives
    // 1000G.
    const FormatCase cases[] = {
        {0, "0"},        {5e-13, "0.500p"}, {1e-10, "100p"}, {2e-7, "200.000n"}, {5e-5, "50u"},
        {0.1, "100m"},   {1, "1"},          {10000, "10k"},  {-10000, "-10k"},   {2e6, "2M"},
        {1e9, "1G"},     {1e12, "1000G"},
    };
    ExpectFormats(FormatEngineering, std::begin(cases), std::end(cases));
}

TEST(AxisNumberFormat, EngineeringWithOneDecimal)
{
    // One decimal after the prefix, reaching T and P, though 4e15 shows two decimals.
    const FormatCase cases[] = {
        {0, "0.00"},     {5e-10, "500.0p"}, {2.5e-3, "2.5m"}, {1.25, "1.2"},   {1500, "1.5k"},
        {2e9, "2.0G"},   {3e12, "3.0T"},    {4e15, "4.00P"},
    };
    ExpectFormats(FormatEngineeringFixed, std::begin(cases), std::end(cases));
}

TEST(AxisNumberFormat, NonFiniteValuesGiveText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only non-empty text is required; the exact text for non-finite input is left open.
    for (Formatter f : {FormatFixedNumber, FormatAxisNumber, FormatReadoutNumber, FormatEngineering,
                        FormatEngineeringFixed}) {
        EXPECT_FALSE(f(inf).empty());
        EXPECT_FALSE(f(nan).empty());
    }
}

} // namespace
