// Where PLOT and CPLOT sample, for logarithmic sweeps whose limits lie far
// apart. The references are the powers of ten that numpy.geomspace (NumPy
// 1.24) gives for these sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/SamplePositions.h"

namespace {

// Sample i of a sweep from start to end: sign * 10^(first + i * step).
struct DecadeSweep {
    const char* name;
    double start, end;
    int count;
    double sign, firstExponent, exponentStep;
};

// The limits' ratio (1e600) or the exponential of the step sum overflows
// when taken directly; every sample is a number, the ends are the limits
// themselves, and each sample is within a few units in the last place of
// its power of ten.
TEST(SamplePositions, LogarithmicSweepsOverHugeRatiosHaveEverySample)
{
    const DecadeSweep sweeps[] = {
        {"1e-300 .. 1e300", 1e-300, 1e300, 61, 1, -300, 10},
        {"1e300 .. 1e-300", 1e300, 1e-300, 61, 1, 300, -10},
        {"-1e-300 .. -1e300", -1e-300, -1e300, 61, -1, -300, 10},
        {"1e-200 .. 1e200, ratio 1e400", 1e-200, 1e200, 5, 1, -200, 100},
        {"1e-150 .. 1e155, ratio below the double range's end", 1e-150, 1e155, 62, 1, -150, 5},
    };
    for (const DecadeSweep& s : sweeps) {
        SCOPED_TRACE(s.name);
        const std::vector<double> x = SamplePositions(s.start, s.end, s.count, true);
        ASSERT_EQ(x.size(), static_cast<size_t>(s.count));
        EXPECT_EQ(x.front(), s.start);
        EXPECT_EQ(x.back(), s.end);
        for (int i = 1; i + 1 < s.count; ++i) {
            const double expected = s.sign * std::pow(10.0, s.firstExponent + i * s.exponentStep);
            // The exponent (up to 1382 in size) carries an absolute error of
            // a few units of its last place: 1e-12 relative in the sample.
            EXPECT_NEAR(x[static_cast<size_t>(i)] / expected, 1.0, 1e-12) << "sample " << i;
        }
    }
}

// Limits of different signs or a zero limit have no logarithmic sweep: no
// sample is a number (a zero end limit gave zeros after the first sample).
TEST(SamplePositions, ImpossibleLogarithmicSweepsHaveNoNumbers)
{
    const struct {
        double start, end;
    } impossible[] = {{-1, 1}, {1, -1}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& c : impossible)
        for (double x : SamplePositions(c.start, c.end, 4, true))
            EXPECT_TRUE(std::isnan(x)) << c.start << " .. " << c.end;
}

} // namespace
