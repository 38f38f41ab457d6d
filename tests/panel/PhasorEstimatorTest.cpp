#include "panel/PhasorEstimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586;

// Feeds x(t) sampled every T seconds against the reference cosine and sine
// of f0 computed directly (not through ReferencePhase), for `count` samples.
template <class Signal>
void Feed(PhasorEstimator& e, double T, double f0, int count, Signal x)
{
    for (int n = 0; n < count; ++n) {
        const double t = n * T;
        e.Update(x(t), std::cos(kTwoPi * f0 * t), std::sin(kTwoPi * f0 * t));
    }
}

// A cosine A cos(theta + phi) at the nominal frequency gives the phasor of
// magnitude A / sqrt(2) and angle phi once the window has filled, for whole
// and fractional windows.
TEST(PhasorEstimator, NominalCosineGivesItsRmsPhasor)
{
    struct Row {
        const char* name;
        double samplesPerCycle;
        int cycles;
        double tolerance;
    };
    const std::vector<Row> rows = {
        {"whole window, 80 samples", 80, 1, 1e-12},
        {"whole window, two cycles", 80, 2, 1e-12},
        {"fractional window 80.5", 80.5, 1, 1e-4},
        {"fractional window 33.3", 33.3, 1, 1e-4},
        {"fractional window 16.7", 16.7, 1, 1e-3},
    };
    const double f0 = 60, A = 2.5, phi = 0.7;
    for (const Row& row : rows) {
        const double T = 1.0 / (row.samplesPerCycle * f0);
        PhasorEstimator e;
        ASSERT_TRUE(e.Init(T, f0, row.cycles)) << row.name;
        Feed(e, T, f0, 400, [&](double t) { return A * std::cos(kTwoPi * f0 * t + phi); });
        const Complex p = e.GetPhasor();
        EXPECT_NEAR(std::abs(p), A / std::sqrt(2.0), row.tolerance * A) << row.name;
        EXPECT_NEAR(std::arg(p), phi, row.tolerance * 10) << row.name;
    }
}

TEST(PhasorEstimator, WholeWindowShape)
{
    PhasorEstimator e;
    ASSERT_TRUE(e.Init(1.0 / 4800, 60, 1));
    EXPECT_EQ(e.windowLength, 82);
    EXPECT_EQ(e.scale, std::sqrt(2.0) / 80);
    EXPECT_EQ(e.c1, 0.0);
    EXPECT_EQ(e.c2, -0.5);
    EXPECT_EQ(e.c3, -0.5);
    EXPECT_EQ(e.sampleWindow.size(), 82u);
}

// A constant gives no fundamental; its mean is the constant (the sum is
// divided by the window span N, not by the number of stored entries).
TEST(PhasorEstimator, ConstantInput)
{
    for (double samplesPerCycle : {80.0, 33.3}) {
        const double T = 1.0 / (samplesPerCycle * 60);
        PhasorEstimator e;
        ASSERT_TRUE(e.Init(T, 60, 1));
        Feed(e, T, 60, 300, [](double) { return 5.0; });
        EXPECT_NEAR(std::abs(e.GetPhasor()), 0.0, 1e-3) << samplesPerCycle;
        EXPECT_NEAR(e.GetMean(), 5.0, 1e-3) << samplesPerCycle;
    }
}

// Harmonics below half the sample rate vanish over a whole window.
TEST(PhasorEstimator, HarmonicsAreRejected)
{
    const double T = 1.0 / 4800;
    PhasorEstimator e;
    ASSERT_TRUE(e.Init(T, 60, 1));
    Feed(e, T, 60, 300, [](double t) {
        const double w = kTwoPi * 60 * t;
        return std::cos(w) + 0.3 * std::cos(3 * w + 0.2) + 0.2 * std::sin(5 * w) + 0.1 * std::cos(39 * w);
    });
    const Complex p = e.GetPhasor();
    EXPECT_NEAR(p.real(), 1 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(p.imag(), 0.0, 1e-12);
}

// Off-nominal input: with t the newest sample time, Delta = w - w0 and
// Sigma = w + w0, the trapezoid sum over the whole window is
//   sqrt(2)/N * A/2 * (e^{j phi} e^{j Delta t} G(e^{-j Delta T})
//                      + e^{-j phi} e^{-j Sigma t} G(e^{j Sigma T}))
// with G(z) = (1 - z^(N+1)) / (1 - z) - (1 + z^N) / 2 (end points halved).
TEST(PhasorEstimator, OffNominalFrequencyMatchesClosedForm)
{
    const double f0 = 60, T = 1.0 / 4800, A = 1.3, phi = -0.4;
    const int N = 80;
    auto G = [&](Complex z) { return (1.0 - std::pow(z, N + 1)) / (1.0 - z) - 0.5 * (1.0 + std::pow(z, N)); };
    for (double f : {57.0, 61.0, 63.5}) {
        PhasorEstimator e;
        ASSERT_TRUE(e.Init(T, f0, 1));
        const int count = 250;
        Feed(e, T, f0, count, [&](double t) { return A * std::cos(kTwoPi * f * t + phi); });
        const double t = (count - 1) * T;
        const double delta = kTwoPi * (f - f0), sigma = kTwoPi * (f + f0);
        const Complex j(0, 1);
        const Complex expected = std::sqrt(2.0) / N * A / 2.0 *
                                 (std::exp(j * (phi + delta * t)) * G(std::exp(-j * delta * T)) +
                                  std::exp(-j * (phi + sigma * t)) * G(std::exp(j * sigma * T)));
        EXPECT_NEAR(std::abs(e.GetPhasor() - expected), 0.0, 1e-12) << f;
    }
}

TEST(PhasorEstimator, PhasorGrowsFromZeroUntilTheWindowFills)
{
    const double T = 1.0 / 4800;
    PhasorEstimator e;
    ASSERT_TRUE(e.Init(T, 60, 1));
    EXPECT_EQ(e.GetPhasor(), Complex(0, 0));
    Feed(e, T, 60, 40, [](double t) { return std::cos(kTwoPi * 60 * t); });
    EXPECT_NEAR(std::abs(e.GetPhasor()), 0.5 / std::sqrt(2.0), 0.02);
}

// Arguments that give no usable window refuse the start and leave the
// estimator idle, instead of never filling, dividing by zero or
// allocating without bound.
TEST(PhasorEstimator, RefusedWindows)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        double T, f;
        int k;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"13.5 samples (15 entries)", 1.0 / (13.5 * 60), 60, 1, false},
        {"14.5 samples (16 entries)", 1.0 / (14.5 * 60), 60, 1, true},
        {"zero period", 0, 60, 1, false},
        {"negative period", -1.0 / 4800, 60, 1, false},
        {"NaN period", kNaN, 60, 1, false},
        {"zero frequency", 1.0 / 4800, 0, 1, false},
        {"negative frequency", 1.0 / 4800, -60, 1, false},
        {"infinite frequency", 1.0 / 4800, kInf, 1, false},
        {"zero cycles", 1.0 / 4800, 60, 0, false},
        {"negative cycles", 1.0 / 4800, 60, -3, false},
        {"a billion samples", 1e-9, 1, 1, false},
        {"2^20 samples", 1.0 / (1 << 20), 1, 1, true},
    };
    for (const Row& row : rows) {
        PhasorEstimator e;
        EXPECT_EQ(e.Init(row.T, row.f, row.k), row.accepted) << row.name;
        if (row.accepted)
            continue;
        EXPECT_EQ(e.windowLength, 0) << row.name;
        e.Update(1.0, 1.0, 0.5);
        EXPECT_EQ(e.GetPhasor(), Complex(0, 0)) << row.name;
        EXPECT_EQ(e.GetMean(), 0.0) << row.name;
    }
}

TEST(PhasorEstimator, ClearRestartsTheSums)
{
    const double T = 1.0 / 4800;
    PhasorEstimator e;
    ASSERT_TRUE(e.Init(T, 60, 1));
    Feed(e, T, 60, 200, [](double t) { return std::cos(kTwoPi * 60 * t); });
    e.Clear();
    EXPECT_EQ(e.GetPhasor(), Complex(0, 0));
    EXPECT_EQ(e.windowLength, 82);
    Feed(e, T, 60, 200, [](double t) { return std::cos(kTwoPi * 60 * t); });
    EXPECT_NEAR(std::abs(e.GetPhasor()), 1 / std::sqrt(2.0), 1e-12);
}

// The largest sample a recording may hold, fed at full weight (its
// products all of one sign) through the longest window, then dropped:
// every sum stays finite, and so do the phasor and the mean.
TEST(PhasorEstimator, LargestSamplesKeepTheSumsFinite)
{
    PhasorEstimator e;
    ASSERT_TRUE(e.Init(1.0, 1.0, static_cast<int>(PhasorEstimator::kMaxWindowSpan)));
    const double x = PhasorEstimator::kLargestSample;
    for (int n = 0; n < e.windowLength + 4; ++n) {
        const double sign = n % 2 ? -1.0 : 1.0;
        e.Update(sign * x, sign, sign);
    }
    EXPECT_NEAR(e.R, PhasorEstimator::kMaxWindowSpan * x, 1e-9 * e.R);
    for (int n = 0; n < e.windowLength; ++n)
        e.Update(0.0, 1.0, 1.0);
    for (double v : {e.R, e.I, e.M, e.GetPhasor().real(), e.GetPhasor().imag(), e.GetMean()})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

TEST(ReferencePhase, Values)
{
    const double f = 60;
    const std::uint64_t P = static_cast<std::uint64_t>(kTicksPerSecond / f);
    struct Row {
        const char* name;
        std::uint64_t t;
        double frequency;
        double cosine, sine;
    };
    const std::vector<Row> rows = {
        {"start", 0, f, 1, 0},
        {"quarter period", P / 4, f, 0, 1},
        {"half period", P / 2, f, -1, 0},
        {"one period later", P + P / 4, f, 0, 1},
        {"many periods later", 1000 * P + P / 2, f, -1, 0},
        {"a period shorter than a tick", 12345, 1e9, 1, 0},
        {"zero frequency", 12345, 0, 1, 0},
        {"negative frequency", 12345, -60, 1, 0},
        {"NaN frequency", 12345, std::nan(""), 1, 0},
    };
    for (const Row& row : rows) {
        double c = 7, s = 7;
        ReferencePhase(row.t, row.frequency, c, s);
        EXPECT_NEAR(c, row.cosine, 1e-6) << row.name;
        EXPECT_NEAR(s, row.sine, 1e-6) << row.name;
    }
    double c1, s1, c2, s2;
    ReferencePhase(123456789, f, c1, s1);
    ReferencePhase(123456789 + P, f, c2, s2);
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(s1, s2);
}

}  // namespace
