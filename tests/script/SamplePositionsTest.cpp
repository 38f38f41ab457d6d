// Where PLOT, CPLOT and INTEG sample: logarithmic sweeps whose limits lie far
// apart (references: the powers of ten that numpy.geomspace, NumPy 1.24,
// gives for them), and sweeps near the ends of the number range, where the
// formula's sums overflow although every sample is a number (references from
// data/make_sample_positions.py: exact fractions rounded once, and mpmath).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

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

struct Sweep {
    const char* name;
    double start, end;
    int count;
    std::vector<double> samples;
};

// The width end - start, or i times it, overflows: the formula gave inf
// from the third sample of -8e307 .. 8e307 on (the plot showed "Invalid
// X-Coordinate Data") and not a number at the first of -1.7e308 .. 1.7e308.
// Every sample is the exact position rounded once, and the last is the limit.
TEST(SamplePositions, EvenSweepsNearTheEndsOfTheNumberRangeHaveEverySample)
{
    const Sweep sweeps[] = {
        {"-8e307 .. 8e307: i (e - s) overflows from the third sample", -8e+307, 8e+307, 5,
         {-8e+307, -4e+307, 0.0, 4e+307, 8e+307}},
        {"-1.7e308 .. 1.7e308: e - s overflows, 0 (e - s) is not a number", -1.7e+308, 1.7e+308, 5,
         {-1.7e+308, -8.5e+307, 0.0, 8.5e+307, 1.7e+308}},
        {"0 .. 1.5e308: i (e - s) overflows from the third sample", 0.0, 1.5e+308, 5,
         {0.0, 3.75e+307, 7.5e+307, 1.125e+308, 1.5e+308}},
        {"-DBL_MAX .. DBL_MAX in 4", -DBL_MAX, DBL_MAX, 4,
         {-DBL_MAX, -5.992310449541053e+307, 5.992310449541053e+307, DBL_MAX}},
        {"0 .. DBL_MAX in 7, the last sample on the limit", 0.0, DBL_MAX, 7,
         {0.0, 2.9961552247705263e+307, 5.992310449541053e+307, 8.988465674311579e+307, 1.1984620899082105e+308,
          1.4980776123852631e+308, DBL_MAX}},
        {"DBL_MAX .. -DBL_MAX, falling", DBL_MAX, -DBL_MAX, 5,
         {DBL_MAX, 8.988465674311579e+307, 0.0, -8.988465674311579e+307, -DBL_MAX}},
        {"-1e308 .. DBL_MAX in 9", -1e+308, DBL_MAX, 9,
         {-1e+308, -6.502883581422105e+307, -3.005767162844211e+307, 4.9134925573368384e+306,
          3.9884656743115785e+307, 7.485582092889473e+307, 1.0982698511467367e+308, 1.4479814930045262e+308,
          DBL_MAX}},
        {"-1.7e308 .. 1e100: the last sample is the limit, not 0", -1.7e+308, 1e+100, 3,
         {-1.7e+308, -8.5e+307, 1e+100}},
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(SamplePositions(s.start, s.end, s.count, false), s.samples);
    }
}

// Where the formula start + i (end - start) / (n - 1) does not overflow, its
// samples between the ends are kept to the last bit, also where they are
// not the exactly rounded positions (named in the comments): plots, contour
// grids and everything computed from them stay as they were. The ends are
// the limits, where the formula's last sample missed the end limit.
TEST(SamplePositions, OrdinaryEvenSweepsAreTheFormulaToTheLastBit)
{
    const Sweep sweeps[] = {
        {"0 .. 1 in 11", 0.0, 1.0, 11, {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
        // Exactly rounded: 0.3333333333333333, 3.6666666666666665, 5.333333333333333.
        {"-3 .. 7 in 7", -3.0, 7.0, 7,
         {-3.0, -1.3333333333333333, 0.3333333333333335, 2.0, 3.666666666666667, 5.333333333333334, 7.0}},
        {"2.5 .. -2.5 in 9, falling", 2.5, -2.5, 9, {2.5, 1.875, 1.25, 0.625, 0.0, -0.625, -1.25, -1.875, -2.5}},
        // The formula's last sample is 3.000000000000001e-300, a unit beyond the limit.
        {"1e-300 .. 3e-300 in 4", 1e-300, 3e-300, 4, {1e-300, 1.666666666666667e-300, 2.3333333333333336e-300, 3e-300}},
        {"-8e307 .. 8e307 in 2: nothing overflows", -8e+307, 8e+307, 2, {-8e+307, 8e+307}},
        {"-4e307 .. 4e307 in 3: nothing overflows", -4e+307, 4e+307, 3, {-4e+307, 0.0, 4e+307}},
        {"1e300 .. 1e307 in 6", 1e+300, 1e+307, 6,
         {1e+300, 2.0000008e+306, 4.0000006e+306, 6.0000004e+306, 8.0000002e+306, 1e+307}},
        // The formula's last sample is 3.3000000000000007, past the end.
        {"-10 .. 3.3 in 21", -10.0, 3.3, 21,
         {-10.0, -9.335, -8.67, -8.004999999999999, -7.34, -6.675, -6.01, -5.345, -4.68, -4.015, -3.3499999999999996,
          -2.6849999999999996, -2.0199999999999987, -1.3550000000000004, -0.6899999999999995, -0.025000000000000355,
          0.6400000000000006, 1.3050000000000015, 1.9700000000000006, 2.6350000000000016, 3.3}},
        // The formula's last sample is 0, as 1 - 1e17 rounds to -1e17.
        {"1e17 .. 1 in 3", 1e+17, 1.0, 3, {1e+17, 5e+16, 1.0}},
        {"1e17 .. 1 in 2", 1e+17, 1.0, 2, {1e+17, 1.0}},
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(SamplePositions(s.start, s.end, s.count, false), s.samples);
    }
}

// The samples a sampler takes from start to end: PLOT and CPLOT's even and
// logarithmic sweeps, and INTEG's Simpson nodes (odd counts of at least 3).
enum class Sampler { Even, Logarithmic, Simpson };

std::vector<double> Samples(Sampler sampler, double start, double end, int count)
{
    if (sampler != Sampler::Simpson) return SamplePositions(start, end, count, sampler == Sampler::Logarithmic);
    std::vector<double> nodes;
    const double h = SimpsonStep(start, end, count);
    for (int i = 0; i < count; ++i) nodes.push_back(SimpsonNode(start, end, h, i, count));
    return nodes;
}

// The first sample is the start and the last the end themselves, and every
// sample lies between them: a sample past the end is where a function such
// as SQRT(5.4 - X) is not a number.
void ExpectEndsOnLimitsAndAllBetween(Sampler sampler, double start, double end, int count)
{
    const std::vector<double> x = Samples(sampler, start, end, count);
    ASSERT_EQ(x.size(), static_cast<size_t>(count));
    EXPECT_EQ(x.front(), start) << "first of " << count;
    EXPECT_EQ(x.back(), end) << "last of " << count;
    const double low = std::min(start, end), high = std::max(start, end);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_TRUE(x[i] >= low && x[i] <= high) << "sample " << i << " of " << count << " is " << x[i];
}

// Every sampler over a grid of ordinary ranges, from 2 (or 3) to 401
// samples: the formulas put the last sample past the end in 4,194 of the
// 12,000 even sweeps, and short of it in 641 (data/make_sample_positions.py,
// the formula in Python's IEEE doubles), and INTEG's last node past the end
// for every count from 5 to 105 over -2 .. 6.28. Limits of one sign are
// swept logarithmically too.
TEST(SamplePositions, EverySamplerStartsAndEndsOnItsLimitsWithEverySampleBetween)
{
    const double limits[] = {-5.0, 5.4, 0.3, 6.28, -10.0, 3.3};
    for (double start : limits)
        for (double end : limits) {
            if (start == end) continue;
            SCOPED_TRACE(std::to_string(start) + " .. " + std::to_string(end));
            for (int count = 2; count <= 401; ++count) {
                ExpectEndsOnLimitsAndAllBetween(Sampler::Even, start, end, count);
                if (start * end > 0) ExpectEndsOnLimitsAndAllBetween(Sampler::Logarithmic, start, end, count);
                if (count >= 3 && count % 2 == 1) ExpectEndsOnLimitsAndAllBetween(Sampler::Simpson, start, end, count);
            }
        }
}

// Ranges the grid does not hold: a start far from a small end, whose width
// rounds to the start's size (the last sample of 1e17 .. 1 was 0), limits
// near the ends of the number range, and limits a few units apart.
TEST(SamplePositions, EverySamplerEndsOnItsLimitsOverRangesOfEverySize)
{
    const struct {
        const char* name;
        double start, end;
    } ranges[] = {
        {"1e17 .. 1: the formula's last sample is 0", 1e17, 1.0},
        {"1 .. 1e17", 1.0, 1e17},
        {"-1e17 .. -1", -1e17, -1.0},
        {"1e-300 .. 3e-300", 1e-300, 3e-300},
        {"-1.7e308 .. 1e100", -1.7e308, 1e100},
        {"DBL_MAX .. -DBL_MAX", DBL_MAX, -DBL_MAX},
        {"1 .. three units more", 1.0, 1.0000000000000007},
        {"3.095661484173171e-91 .. two units more", 3.095661484173171e-91, 3.095661484173172e-91},
    };
    const Sampler samplers[] = {Sampler::Even, Sampler::Logarithmic, Sampler::Simpson};
    for (const auto& r : ranges)
        for (Sampler sampler : samplers) {
            if (sampler == Sampler::Logarithmic && !(r.start * r.end > 0)) continue;
            SCOPED_TRACE(std::string(r.name) + ", sampler " + std::to_string(static_cast<int>(sampler)));
            for (int count : {2, 3, 4, 5, 40, 105, 336})
                if (sampler != Sampler::Simpson || (count >= 3 && count % 2 == 1))
                    ExpectEndsOnLimitsAndAllBetween(sampler, r.start, r.end, count);
        }
}

// Logarithmic samples that exp and log round past a limit: beyond the
// largest double to inf, or, for limits a few units apart, past the nearer
// limit. Each is the exact sample rounded to the nearest double (mpmath, 40
// digits; data/make_sample_positions.py).
TEST(SamplePositions, LogarithmicSamplesRoundedPastALimitStayOnIt)
{
    const struct {
        const char* name;
        double start, end;
        int count, index;
        double sample;
    } samples[] = {
        {"beside the largest double: inf", 0x1.fffffffffff88p+1023, DBL_MAX, 336, 334, DBL_MAX},
        {"limits two units apart: 3.0956614841731728e-91", 3.095661484173171e-91, 3.095661484173172e-91, 40, 30,
         3.095661484173172e-91},
    };
    for (const auto& s : samples) EXPECT_EQ(SamplePosition(s.start, s.end, s.index, s.count, true), s.sample) << s.name;
}

// A logarithmic sweep to the largest double: exp rounded its last sample
// beyond it (1e-300 .. DBL_MAX ended on inf). Every sample is a number, the
// ends are the limits and the others are within 1e-12 of their value.
TEST(SamplePositions, LogarithmicSweepsToTheLargestDoubleEndOnIt)
{
    const Sweep sweeps[] = {
        {"1e-300 .. DBL_MAX", 1e-300, DBL_MAX, 7,
         {1e-300, 2.375668978229577e-199, 5.643803094122362e-98, 13407.807929942597, 3.185251336522515e+105,
          7.567102788040837e+206, DBL_MAX}},
        {"DBL_MAX .. 1e-300", DBL_MAX, 1e-300, 7,
         {DBL_MAX, 7.567102788040837e+206, 3.185251336522515e+105, 13407.807929942597, 5.643803094122362e-98,
          2.375668978229577e-199, 1e-300}},
        {"-1e-300 .. -DBL_MAX", -1e-300, -DBL_MAX, 7,
         {-1e-300, -2.375668978229577e-199, -5.643803094122362e-98, -13407.807929942597, -3.185251336522515e+105,
          -7.567102788040837e+206, -DBL_MAX}},
        {"1e308 .. DBL_MAX", 1e+308, DBL_MAX, 5,
         {1e+308, 1.157920892373162e+308, 1.3407807929942596e+308, 1.552518092300709e+308, DBL_MAX}},
        {"5e-324 .. DBL_MAX", 5e-324, DBL_MAX, 9,
         {5e-324, 4.354126273026357e-245, 3.837226036871652e-166, 3.381689628356029e-87, 2.980232238769531e-08,
          2.62643387569516e+71, 2.3146366963157168e+150, 2.039854528800315e+229, DBL_MAX}},
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.name);
        const std::vector<double> x = SamplePositions(s.start, s.end, s.count, true);
        ASSERT_EQ(x.size(), s.samples.size());
        EXPECT_EQ(x.front(), s.start);
        EXPECT_EQ(x.back(), s.end);
        for (size_t i = 1; i + 1 < x.size(); ++i) EXPECT_NEAR(x[i] / s.samples[i], 1.0, 1e-12) << "sample " << i;
    }
}

// INTEG's step (b - a) / (n - 1) and nodes a + i h near the ends of the
// number range: b - a overflowed to an infinite step, and i h to infinite
// nodes. The step is the exact one rounded once; every node is within a few
// units in the last place of the larger limit from its exact position (the
// formula's own rounding, kept where it does not overflow).
TEST(SamplePositions, SimpsonStepsAndNodesNearTheEndsOfTheNumberRange)
{
    const struct {
        const char* name;
        double a, b;
        int count;
        double step;
        std::vector<double> nodes;
    } rules[] = {
        {"-8e307 .. 8e307: 3 h and 4 h are finite", -8e+307, 8e+307, 5, 4e+307, {-8e+307, -4e+307, 0.0, 4e+307, 8e+307}},
        {"-1.7e308 .. 1.7e308: b - a overflows", -1.7e+308, 1.7e+308, 5, 8.5e+307, {-1.7e+308, -8.5e+307, 0.0, 8.5e+307, 1.7e+308}},
        {"0 .. DBL_MAX in 7", 0.0, DBL_MAX, 7, 2.9961552247705263e+307,
         {0.0, 2.9961552247705263e+307, 5.992310449541053e+307, 8.988465674311579e+307, 1.1984620899082105e+308,
          1.4980776123852631e+308, DBL_MAX}},
        {"DBL_MAX .. -DBL_MAX in 3: the step is -DBL_MAX", DBL_MAX, -DBL_MAX, 3, -DBL_MAX, {DBL_MAX, 0.0, -DBL_MAX}},
        {"-1e308 .. DBL_MAX in 9", -1e+308, DBL_MAX, 9, 3.497116418577895e+307,
         {-1e+308, -6.502883581422105e+307, -3.005767162844211e+307, 4.9134925573368384e+306,
          3.9884656743115785e+307, 7.485582092889473e+307, 1.0982698511467367e+308, 1.4479814930045262e+308,
          DBL_MAX}},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.name);
        const double h = SimpsonStep(r.a, r.b, r.count);
        EXPECT_EQ(h, r.step);
        const double tolerance = std::ldexp(std::max(std::fabs(r.a), std::fabs(r.b)), -50);
        for (int i = 0; i < r.count; ++i) {
            const double node = SimpsonNode(r.a, r.b, h, i, r.count);
            EXPECT_TRUE(std::isfinite(node)) << "node " << i;
            EXPECT_NEAR(node, r.nodes[static_cast<size_t>(i)], tolerance) << "node " << i;
        }
    }
}

} // namespace
