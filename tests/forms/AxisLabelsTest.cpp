#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/AxisLabels.h"
#include "values/NumberText.h"

namespace {

using Texts = std::vector<std::string>;

// Ordinary ranges keep each form's own labels; ranges narrow beside their
// values get the digits their ticks need; logarithmic labels beyond a few
// digits before the prefix letter, or reading 0.000p, take the scientific
// form.
TEST(AxisLabelTexts, KeepWhatReadsWellAndMendWhatDoesNot)
{
    const struct {
        const char* name;
        double low, high;
        int n;
        AxisLabelForm form;
        Texts texts;
    } rows[] = {
        {"ordinary x", 0, 10, 4, AxisLabelForm::Axis, {"0.00", "2.500", "5.000", "7.500", "10.00"}},
        {"ordinary y", 0, 100000, 4, AxisLabelForm::Fixed, {"0.00", "25000", "50000", "75000", "1.000e+05"}},
        {"ordinary log", 1, 1000, 3, AxisLabelForm::Engineering, {"1", "10", "100", "1k"}},
        {"1000G still", 1e9, 1e12, 3, AxisLabelForm::Engineering, {"1G", "10G", "100G", "1000G"}},
        {"whole numbers as asked", 0, 1, 4, AxisLabelForm::Integer, {"0", "0", "0", "1", "1"}},
        {"1E6 .. 1E6+1", 1e6, 1e6 + 1, 5, AxisLabelForm::Axis,
         {"1000000.0", "1000000.2", "1000000.4", "1000000.6", "1000000.8", "1000001.0"}},
        {"1E6 .. 1E6+1, y", 1e6, 1e6 + 1, 4, AxisLabelForm::Fixed,
         {"1000000.00", "1000000.25", "1000000.50", "1000000.75", "1000001.00"}},
        {"123456789 .. 123456790", 123456789, 123456790, 2, AxisLabelForm::Axis,
         {"123456789.0", "123456789.5", "123456790.0"}},
        {"beyond the fixed form's digits", 1e20, 1.000001e20, 4, AxisLabelForm::Axis,
         {"1.00000000e+20", "1.00000025e+20", "1.00000050e+20", "1.00000075e+20", "1.00000100e+20"}},
        // Fixed y labels read 0.00 below 1e-5: the shorter form to the tick.
        {"tiny values of fixed y labels", 0, 4e-6, 4, AxisLabelForm::Fixed, {"0.00", "1e-06", "2e-06", "3e-06", "4e-06"}},
        {"huge log", 1e290, 1e295, 5, AxisLabelForm::Engineering,
         {"1e+290", "1e+291", "1e+292", "1e+293", "1e+294", "1e+295"}},
        {"10000G", 1e12, 1e13, 1, AxisLabelForm::Engineering, {"1e+12", "1e+13"}},
        {"0.000p", 1e-18, 1e-13, 5, AxisLabelForm::Engineering,
         {"1e-18", "1e-17", "1e-16", "1e-15", "1e-14", "1e-13"}},
        {"+-1e308, y", -1e308, 1e308, 4, AxisLabelForm::Fixed,
         {"-1.000e+308", "-5.000e+307", "0.00", "5.000e+307", "1.000e+308"}},
        {"+-DBL_MAX, x", -DBL_MAX, DBL_MAX, 6, AxisLabelForm::Axis,
         {"-1.798e+308", "-1.198e+308", "-5.992e+307", "0.00", "5.992e+307", "1.198e+308", "1.798e+308"}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(AxisLabelTexts(r.low, r.high, r.n, r.form), r.texts) << r.name;
}

// Every label of a linear axis reads as its tick's value to within half a
// tick, and no two neighbours alike, however narrow the range beside its
// values.
TEST(AxisLabelTexts, LabelsReadAsTheirTicks)
{
    const struct {
        double low, high;
        int n;
    } ranges[] = {{1e6, 1e6 + 1, 6},    {123456789, 123456790, 10}, {-123456, -100000, 6}, {-1e300, 1e300, 20},
                  {-1e-300, 1e-300, 7}, {0.5, 0.5000001, 20},       {99990, 100010, 20},   {-2.5e-7, 1e-6, 3}};
    for (const auto& r : ranges)
        for (AxisLabelForm form : {AxisLabelForm::Axis, AxisLabelForm::Fixed}) {
            const Texts texts = AxisLabelTexts(r.low, r.high, r.n, form);
            const double step = (r.high - r.low) / r.n;
            for (int i = 0; i <= r.n; ++i) {
                EXPECT_LE(std::fabs(ReadDecimal(texts[i]) - TickValue(r.low, r.high, i, r.n)), step / 2)
                    << r.low << " .. " << r.high << ": " << texts[i];
                if (i > 0) {
                    EXPECT_NE(texts[i], texts[i - 1]) << r.low << " .. " << r.high;
                }
            }
        }
}

// Ranges near the ends of the doubles, whose width or a tick's distance
// from the low end passes the largest double: no label is "nan" or "inf",
// and each reads as its tick. Ticks and labels are compared in long double,
// where neither overflows (1.798e+308 is the label of the largest double).
TEST(AxisLabelTexts, RangesNearTheEndsOfTheDoublesReadAsTheirTicks)
{
    const struct {
        const char* name;
        double low, high;
        int n;
    } rows[] = {
        {"+-1e308 in 4 (the first tick was 0 times an infinite width)", -1e308, 1e308, 4},
        {"+-8e307 in 5 (twice the width passes the largest double)", -8e307, 8e307, 5},
        {"-1.2e308 .. 8e307 in 5", -1.2e308, 8e307, 5},
        {"0 .. 1.6e308 in 4", 0, 1.6e308, 4},
        {"0 .. 1.5e308 in 5", 0, 1.5e308, 5},
        {"+-1.7e308 in 6", -1.7e308, 1.7e308, 6},
        {"+-DBL_MAX in 6", -DBL_MAX, DBL_MAX, 6},
        {"+-DBL_MAX in 20", -DBL_MAX, DBL_MAX, 20},
        {"0 .. DBL_MAX in 7", 0, DBL_MAX, 7},
    };
    for (const auto& r : rows)
        for (AxisLabelForm form : {AxisLabelForm::Axis, AxisLabelForm::Fixed}) {
            const Texts texts = AxisLabelTexts(r.low, r.high, r.n, form);
            ASSERT_EQ(texts.size(), static_cast<size_t>(r.n + 1)) << r.name;
            const long double low = r.low, step = (static_cast<long double>(r.high) - low) / r.n;
            for (int i = 0; i <= r.n; ++i) {
                const std::string& t = texts[static_cast<size_t>(i)];
                EXPECT_EQ(t.find_first_of("naif"), std::string::npos) << r.name << ": " << t;
                char* end = nullptr;
                const long double read = std::strtold(t.c_str(), &end);
                EXPECT_EQ(*end, '\0') << r.name << ": " << t;
                EXPECT_LE(std::fabs(read - (low + i * step)), step / 2) << r.name << ": " << t << " at tick " << i;
                if (i > 0) {
                    EXPECT_NE(t, texts[static_cast<size_t>(i - 1)]) << r.name;
                }
            }
        }
}

// Labels w wide every `pitch` pixels along an axis.
std::vector<LabelSpan> Spans(int count, int pitch, int w)
{
    std::vector<LabelSpan> spans;
    for (int i = 0; i < count; ++i)
        spans.push_back({i * pitch, i * pitch + w});
    return spans;
}

TEST(ChooseDrawnLabels, FewerLabelsWhereNeighboursWouldMeetAlwaysWithTheEnds)
{
    const struct {
        const char* name;
        std::vector<LabelSpan> spans;
        int minGap;
        std::vector<int> drawn;
    } rows[] = {
        {"all apart", Spans(5, 20, 15), 5, {0, 1, 2, 3, 4}},
        {"a gap too small", Spans(5, 20, 16), 5, {0, 2, 4}},
        {"every third of six divisions", Spans(7, 10, 22), 5, {0, 3, 6}},
        {"every fifth of ten", Spans(11, 10, 40), 5, {0, 5, 10}},
        // 11 divisions: every second, the last in place of the tenth.
        {"the last in place of its neighbour", Spans(12, 10, 15), 5, {0, 2, 4, 6, 8, 11}},
        {"the ends only", Spans(6, 10, 40), 5, {0, 5}},
        {"not even the ends", Spans(2, 10, 40), 5, {0}},
        // Rows of a y axis, upwards: text cells may touch, not overlap.
        {"cells that touch", {{100, 120}, {80, 100}, {60, 80}}, 0, {0, 1, 2}},
        {"cells that overlap", {{100, 120}, {85, 105}, {70, 90}}, 0, {0, 2}},
        // A label moved inside the box onto its neighbour.
        {"a moved last label", {{0, 60}, {80, 140}, {160, 220}, {215, 275}}, 7, {0, 3}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ChooseDrawnLabels(r.spans, r.minGap), r.drawn) << r.name;
        EXPECT_TRUE(LabelsStayClear(r.spans, r.drawn, r.minGap) || r.drawn.size() == 1) << r.name;
    }
}

} // namespace
