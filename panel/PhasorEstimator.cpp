/*
 * Sizes a sliding window from the sample period, frequency and cycle count. Init derives the
 * window length and three fractional-removal coefficients from it. Update then moves three running
 * sums by one sample each, and until Init succeeds Update does nothing. ReferencePhase supplies
 * the cosine and sine that Update's caller multiplies into the samples.
 */
#include "panel/PhasorEstimator.h"

#include <cmath>

double PhasorEstimator::WindowSpan(double samplePeriod, double frequency, int cycles)
{
    // Negated comparisons also reject NaN.
    if (!(samplePeriod > 0.0) || !std::isfinite(samplePeriod) || !(frequency > 0.0) || !std::isfinite(frequency) ||
        cycles < 1)
        return 0.0;
    // For example, a period of 1/4800 s at 60 Hz over 1 cycle gives n = 80.
    const double n = cycles / (samplePeriod * frequency);
    // trunc(n) + 2 < 16 refuses any span below 14 samples.
    if (!std::isfinite(n) || n > kMaxWindowSpan || std::trunc(n) + 2 < kMinWindowLength)
        return 0.0;
    return n;
}

bool PhasorEstimator::Init(double samplePeriod, double frequencyHz, int cycles)
{
    R = I = M = 0.0;
    frequency = frequencyHz;
    const double n = WindowSpan(samplePeriod, frequencyHz, cycles);
    span = n;
    if (n == 0.0) {
        windowLength = 0;
        scale = c1 = c2 = c3 = 0.0;
        cosineWindow.clear();
        sineWindow.clear();
        sampleWindow.clear();
        return false;
    }
    const double whole = std::trunc(n);
    // n = 80 gives 82 entries; the two extra hold the samples that the fractional removal weights.
    windowLength = static_cast<int>(whole) + 2;
    const double frac = n - whole;
    // The coefficients always add up to -1, balancing the 0.5 + 0.5 that each Advance adds. For
    // frac 0: c1 = 0, c2 = -0.5, c3 = -0.5. For frac 0.5: h = 0.125, l = 0.875, giving -0.125,
    // -0.75, -0.125.
    const double h = frac * 0.5 * frac;
    const double l = frac + 0.5 - h;
    c1 = -h;
    c2 = h - l;
    c3 = l - 1.0;
    // For n = 80 this is about 0.01768, turning a sum over n samples into an RMS value.
    scale = std::sqrt(2.0) / n;
    cosineWindow.assign(static_cast<std::size_t>(windowLength), 0.0);
    sineWindow.assign(static_cast<std::size_t>(windowLength), 0.0);
    sampleWindow.assign(static_cast<std::size_t>(windowLength), 0.0);
    return true;
}

namespace {

// Trapezoid step for the newest interval, then the fractional removal of
// the oldest part, then the window moves on by one entry.
void Advance(std::deque<double>& window, double& sum, double value, double c1, double c2, double c3)
{
    sum += 0.5 * value;
    // back() is read before push_back and window[0..2] before pop_front, so the newest and the
    // three oldest entries are the ones from before this step.
    sum += 0.5 * window.back();
    sum += c1 * window[0];
    sum += c2 * window[1];
    sum += c3 * window[2];
    window.pop_front();
    window.push_back(value);
}

}  // namespace

void PhasorEstimator::Update(double x, double c, double s)
{
    // An estimator whose Init failed has windowLength 0 and ignores samples.
    if (windowLength < kMinWindowLength)
        return;
    Advance(cosineWindow, R, x * c, c1, c2, c3);
    Advance(sineWindow, I, x * s, c1, c2, c3);
    Advance(sampleWindow, M, x, c1, c2, c3);
}

void PhasorEstimator::Clear()
{
    // The deques keep their length, so windowLength and the coefficients still match them.
    for (auto* window : {&cosineWindow, &sineWindow, &sampleWindow})
        for (double& entry : *window)
            entry = 0.0;
    R = I = M = 0.0;
}

void ReferencePhase(std::uint64_t t, double f, double& cosine, double& sine)
{
    cosine = 1.0;
    sine = 0.0;
    if (!(f > 0.0))
        return;
    // At 60 Hz this is about 8947848.53 ticks, truncated below to 8947848.
    const double ticks = kTicksPerSecond / f;
    double theta = 0.0;
    // 2^64: a tick count this large cannot convert to uint64_t.
    if (ticks >= 18446744073709551616.0) {
        // A period longer than the tick counter can hold: t is always
        // within the first period.
        theta = static_cast<double>(t) * 6.283185307179586 / ticks;
    } else {
        const std::uint64_t period = static_cast<std::uint64_t>(ticks);
        // Zero when f exceeds 2^29, leaving (1, 0).
        if (period == 0)
            return;
        const std::uint64_t r = t % period;
        theta = static_cast<double>(r) * 6.283185307179586 / static_cast<double>(period);
    }
    cosine = std::cos(theta);
    sine = std::sin(theta);
}
