#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "forms/AxisScale.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct LinearCase {
    double min, max;
    int count;
    double wantMin, wantMax;
};

TEST(AdjustScale, RoundsOutwardToTidySteps)
{
    const LinearCase cases[] = {
        {0, 7.3, 5, 0, 7.5},          // step 1.5
        {0.3, 9.7, 5, 0, 10},         // step 2
        {12, 88, 4, 0, 100},          // step 2 stops short of 88, 2.5 reaches it
        {-3, 7, 5, -5, 7.5},          // step 2 gives [-4, 6]: too short
        {-1, 0, 5, -1.25, 0},         // a negative multiple drops one more step
        {-3, -1, 4, -3.75, -0.75},
        {2.697, 3.297, 4, 2.6, 3.4},  // a widened constant curve
        {0, 9.995, 5, 0, 10},         // 0.999 lets the top fall a thousandth short
        {1e-9, 3e-9, 2, 1e-9, 3e-9},    // tiny steps
        {1e-9, 3.1e-9, 2, 0, 4e-9},
        {-250000, 250000, 10, -300000, 450000},  // 5e4 falls short after the extra step
    };
    for (const LinearCase& c : cases) {
        double lo = c.min, hi = c.max;
        ASSERT_EQ(AdjustScale(lo, hi, c.count), 1) << c.min << " " << c.max;
        EXPECT_NEAR(lo, c.wantMin, 1e-9 * std::fabs(c.wantMax - c.wantMin)) << c.min << " " << c.max;
        EXPECT_NEAR(hi, c.wantMax, 1e-9 * std::fabs(c.wantMax - c.wantMin)) << c.min << " " << c.max;
    }
}

// Ranges whose rounding, or whose width, passes the largest double. The
// references are the exact multiples of the step the table gives (worked out
// with Python's Fractions); where every step rounds an end out past the
// largest double, the data's own ends stay.
TEST(AdjustScale, RangesNearTheEndsOfTheDoublesStayFiniteAndCoverTheData)
{
    const struct {
        const char* name;
        double min, max;
        int count;
        double wantMin, wantMax;
    } rows[] = {
        {"+-8e307 in 2: step 8e307 falls short, 1e308 reaches", -8e307, 8e307, 2, -1e308, 1e308},
        {"+-8e307 in 4: step 4e307 falls short, 5e307 reaches", -8e307, 8e307, 4, -1e308, 1e308},
        {"+-8e307 in 6", -8e307, 8e307, 6, -9e307, 9e307},
        {"+-1e308 in 2: step 1e308 would start at -2e308, 1.5e308 fits", -1e308, 1e308, 2, -1.5e308, 1.5e308},
        {"0 .. 1.5e308 in 4", 0, 1.5e308, 4, 0, 1.6e308},
        {"0 .. 1.5e308 in 5", 0, 1.5e308, 5, 0, 1.5e308},
        {"+-1e308 in 20: 1e307 falls short, larger steps pass the largest double", -1e308, 1e308, 20, -1e308,
         1e308},
        {"+-1.7e308 in 4: every step passes the largest double", -1.7e308, 1.7e308, 4, -1.7e308, 1.7e308},
        {"+-1.7e308 in 6", -1.7e308, 1.7e308, 6, -1.7e308, 1.7e308},
        {"+-DBL_MAX in 6", -DBL_MAX, DBL_MAX, 6, -DBL_MAX, DBL_MAX},
        {"0 .. DBL_MAX in 5", 0, DBL_MAX, 5, 0, DBL_MAX},
    };
    for (const auto& r : rows) {
        double lo = r.min, hi = r.max;
        ASSERT_EQ(AdjustScale(lo, hi, r.count), 1) << r.name;
        EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi)) << r.name << ": " << lo << " .. " << hi;
        EXPECT_LE(lo, r.min) << r.name;
        EXPECT_GE(hi, r.max * 0.999) << r.name;
        const double ulps = 4 * DBL_EPSILON * std::max(std::fabs(r.wantMin), std::fabs(r.wantMax));
        EXPECT_NEAR(lo, r.wantMin, ulps) << r.name;
        EXPECT_NEAR(hi, r.wantMax, ulps) << r.name;
    }
}

TEST(AdjustScale, FailuresLeaveTheRangeAndSayWhy)
{
    struct Case {
        double min, max;
        int count;
        const char* error;
    } const cases[] = {
        {2, 2, 5, "delta <= 0.0 in AdjustScale()"},
        {3, 1, 5, "delta <= 0.0 in AdjustScale()"},
        {0, 1, 0, "nseg < 1 in AdjustScale()"},
        {0, 1, -3, "nseg < 1 in AdjustScale()"},
        {NaN, 1, 5, "delta <= 0.0 in AdjustScale()"},
        {0, Inf, 5, "AdjustScale() Failed"},
        {-1e308, 1e308, 1, "AdjustScale() Failed"},  // one division wider than the largest double
        {-DBL_MAX, DBL_MAX, 1, "AdjustScale() Failed"},
        // One division whose multiples of every tidy step end at 0 or start
        // above the minimum: no step covers the range, and none overflowed.
        {-1, 1, 1, "AdjustScale() Failed"},
        {-3, 5, 1, "AdjustScale() Failed"},
        {-0.5, 20, 1, "AdjustScale() Failed"},
    };
    for (const Case& c : cases) {
        AxisScaleError.clear();
        double lo = c.min, hi = c.max;
        EXPECT_EQ(AdjustScale(lo, hi, c.count), 0);
        EXPECT_EQ(AxisScaleError, c.error) << c.min << " " << c.max << " " << c.count;
        EXPECT_TRUE(lo == c.min || (std::isnan(lo) && std::isnan(c.min)));
        EXPECT_EQ(hi, c.max);
    }
}

// AdjustScale as it was before it learned the ends of the number range:
// the reference for every range where no tidy step overflows. overflowed
// tells whether the width or a step's rounded range passed the largest
// double on the way (those ranges are the ones the new rounding changes).
int AdjustScaleBeforeWideRanges(double& min, double& max, int count, bool& overflowed)
{
    constexpr double steps[] = {1,  1.5,  2,  2.5, 3,  4,  5,  7.5, 8,  10, 12.5,
                                15, 20, 25, 30, 40, 50, 75, 80, 100, 0.0};
    overflowed = false;
    if (count < 1)
        return 0;
    const double delta = (max - min) / count;
    overflowed = std::isinf(max - min);
    if (!(delta > 0.0))
        return 0;
    const double p = std::pow(10.0, std::floor(std::log10(delta)));
    const double r = delta / p;
    int k = 0;
    while (steps[k] != 0.0 && steps[k] < r)
        ++k;
    if (std::isnan(r))
        while (steps[k] != 0.0)
            ++k;
    for (; steps[k] != 0.0; ++k) {
        const double step = steps[k] * p;
        double q = min / step;
        if (min < 0)
            q -= 1;
        const double newMin = std::trunc(q) * step;
        const double newMax = count * step + newMin;
        overflowed = overflowed || !std::isfinite(newMin) || !std::isfinite(newMax);
        if (max * 0.999 <= newMax) {
            min = newMin;
            max = newMax;
            return 1;
        }
    }
    return 0;
}

// Random pairs of values, widened as a plot widens its data and rounded
// to 1 .. 12 divisions: wherever no tidy step overflows, the result, both
// ends (to the bit) and the message are the ones the rounding gave before
// it learned the ends of the number range. Ranges of one division that no
// step covers (about one in forty here) keep failing.
TEST(AdjustScale, EveryRangeWithoutAnOverflowRoundsAsBefore)
{
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 12), nearTheEnd(300, 308), divisions(1, 12);
    int compared = 0, refused = 0;
    for (int i = 0; i < 400000; ++i) {
        // One range in eight near the ends of the number range.
        auto value = [&] {
            const int e = i % 8 == 0 ? nearTheEnd(random) : exponent(random);
            return std::clamp(mantissa(random) * std::pow(10.0, e), -DBL_MAX, DBL_MAX);
        };
        const double pair[2] = {value(), value()};
        double lo = 0, hi = 0;
        GetDataRange(pair, 2, lo, hi, i % 2 == 0);
        const int count = divisions(random);
        double wantLo = lo, wantHi = hi, gotLo = lo, gotHi = hi;
        bool overflowed = false;
        const int want = AdjustScaleBeforeWideRanges(wantLo, wantHi, count, overflowed);
        if (overflowed)
            continue;
        AxisScaleError.clear();
        const int got = AdjustScale(gotLo, gotHi, count);
        ++compared;
        refused += want == 0;
        ASSERT_EQ(got, want) << lo << " .. " << hi << " in " << count;
        ASSERT_EQ(gotLo, wantLo) << lo << " .. " << hi << " in " << count;
        ASSERT_EQ(gotHi, wantHi) << lo << " .. " << hi << " in " << count;
        if (want == 0) {
            ASSERT_EQ(AxisScaleError, "AdjustScale() Failed") << lo << " .. " << hi << " in " << count;
        }
    }
    EXPECT_GT(compared, 390000);
    EXPECT_GT(refused, 1000) << "one-division ranges that no step covers are among them";
}

TEST(AdjustLScale, RoundsToWholeDecades)
{
    struct Case {
        double min, max, wantMin, wantMax;
        int decades;
    } const cases[] = {
        {1, 1000, 1, 1000, 3},
        {0.5, 300, 0.1, 1000, 4},
        {1e-9, 1, 1e-6, 1, 6},  // the minimum rises to 5e-6 of the maximum first
        {2, 3, 1, 10, 1},
        {1e300, 1e308, 1e302, 1e308, 6},  // the top decade that is a double
        {1e-322, 1e-318, 1e-323, 1e-318, 5},  // the lowest decade whose start is a double
    };
    for (const Case& c : cases) {
        double lo = c.min, hi = c.max;
        int n = -1;
        ASSERT_EQ(AdjustLScale(lo, hi, n), 1) << c.min;
        EXPECT_DOUBLE_EQ(lo, c.wantMin);
        EXPECT_DOUBLE_EQ(hi, c.wantMax);
        EXPECT_EQ(n, c.decades);
    }
}

TEST(AdjustLScale, RefusesRangesALogAxisCannotShow)
{
    // 1.1e308 and above would round up to the decade 1e309, past the
    // largest double.
    // A minimum below 1e-323 (1E-323 itself reads as 9.88e-324, just below
    // it) would round down to the decade 1e-324, which is below the smallest
    // double and reads as 0: no axis starts there.
    const double cases[][2] = {{2, 2}, {0, 10}, {-1, 10}, {5, 1}, {NaN, 10}, {1, Inf}, {1, NaN},
                               {1e300, 1.1e308}, {1e300, DBL_MAX}, {1e-323, 1e-318}, {4.9e-324, 1e-323},
                               {4.9e-324, 2e-318}};
    for (const auto& c : cases) {
        AxisScaleError.clear();
        double lo = c[0], hi = c[1];
        int n = 77;
        EXPECT_EQ(AdjustLScale(lo, hi, n), 0) << c[0] << " " << c[1];
        EXPECT_EQ(AxisScaleError, "Range error in AdjustLScale()");
        EXPECT_EQ(n, 77);
    }
}

TEST(GetDataRange, OrderAndWidening)
{
    struct Case {
        std::vector<double> values;
        bool widen;
        int result;
        double min, max;
    } const cases[] = {
        {{1, 2, 3}, false, 1, 1, 3},
        {{3, 1, 2}, false, 2, 1, 3},
        {{1, 3, 2}, false, 2, 1, 3},  // ends below its maximum
        {{3, 2, 1}, false, 2, 1, 3},  // descending data
        {{7}, false, 1, 7, 7},
        {{5, 5.1}, true, 1, 0.899 * 5.05, 1.099 * 5.05},
        {{-5, -5.1}, true, 2, 1.099 * -5.05, 0.899 * -5.05},
        {{0, 0}, true, 1, -1, 1},
        {{3, 3}, false, 1, 3, 3},
        {{0, 10}, true, 1, 0, 10},  // wide enough: unchanged
        // Centres whose sum passes the largest double, and widened ends
        // that would: they end at the largest double.
        {{1.6e308, 1.6e308}, true, 1, 0.899 * 1.6e308, 1.099 * 1.6e308},
        {{1.6e308, 1.7e308}, true, 1, 0.899 * 1.65e308, DBL_MAX},
        {{1.7e308, 1.7e308}, true, 1, 0.899 * 1.7e308, DBL_MAX},
        {{-1.7e308, -1.7e308}, true, 1, -DBL_MAX, 0.899 * -1.7e308},
    };
    for (const Case& c : cases) {
        double lo = 0, hi = 0;
        EXPECT_EQ(GetDataRange(c.values.data(), static_cast<int>(c.values.size()), lo, hi, c.widen), c.result);
        EXPECT_DOUBLE_EQ(lo, c.min) << c.values[0];
        EXPECT_DOUBLE_EQ(hi, c.max) << c.values[0];
    }
}

TEST(GetDataRange, NonFiniteValuesAreInvalidAndKeepWhatWasReached)
{
    const double values[][3] = {{1, NaN, 5}, {1, Inf, 5}, {1, -Inf, 5}};
    for (const auto& v : values) {
        double lo = 0, hi = 0;
        EXPECT_EQ(GetDataRange(v, 3, lo, hi, true), 0);
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, 1);
    }
}

} // namespace
