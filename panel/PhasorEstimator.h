// The phasor of one sampled signal: RMS magnitude and phase of its
// fundamental, against a reference cosine at the nominal frequency, over a
// sliding window of whole nominal cycles. The window's length in samples
// need not be whole: a fractional correction weights the three oldest
// stored samples. Three running sums (sample times cosine, sample times
// sine, plain sample) are kept incrementally, so one Update costs the same
// for any window length.
#pragma once

#include <complex>
#include <cstdint>
#include <deque>
#include <limits>

class PhasorEstimator {
public:
    // The shortest window the sums can work with: L = floor(N) + 2 must be
    // at least 16 entries.
    static constexpr int kMinWindowLength = 16;
    // The longest window accepted (three windows of doubles, 24 MiB).
    static constexpr double kMaxWindowSpan = 1 << 20;
    // The largest sample size the sums take without overflowing. Every
    // coefficient lies in [-1, 0] and a sample enters a sum with weight 1
    // and leaves it with weight 1, so a sum, and each partial sum of an
    // Update, stays within (L + 2) samples' worth: below 2^21 samples for
    // the longest window. 1e301 * 2^21 is about 2.1e307, eight times below
    // the largest double, which also covers the drift of rounding over a
    // long run. The phasor (sum * sqrt(2) / N) and the mean are smaller.
    static constexpr double kLargestSample = 1e301;

    // N = cycles / (samplePeriod * frequency), the window span in samples,
    // or 0 when the arguments do not give a usable window: a period or
    // frequency that is not a positive finite number, cycles below 1, a
    // span below 14 samples (the sums never fill) or above kMaxWindowSpan.
    static double WindowSpan(double samplePeriod, double frequency, int cycles);

    // Prepares the estimator for samples every samplePeriod seconds and a
    // window of `cycles` cycles of `frequency` Hz, discarding earlier state.
    // False, and the estimator left idle (Update does nothing), when
    // WindowSpan refuses the arguments.
    bool Init(double samplePeriod, double frequency, int cycles);
    // Takes the next sample x with the reference cosine c and sine s at its
    // time.
    void Update(double x, double c, double s);
    // (R * scale, -I * scale): the RMS phasor, angle from the reference
    // cosine.
    std::complex<double> GetPhasor() const { return {R * scale, -I * scale}; }
    // The mean of the samples over the window: M / N.
    double GetMean() const { return span > 0.0 ? M / span : 0.0; }
    // Zeroes the windows and the sums; the window's shape stays.
    void Clear();

    std::deque<double> cosineWindow;
    std::deque<double> sineWindow;
    std::deque<double> sampleWindow;
    double frequency = 60.0;
    double R = 0.0;
    double I = 0.0;
    double M = 0.0;
    double scale = 0.0;
    double c1 = 0.0, c2 = 0.0, c3 = 0.0;
    int windowLength = 0;
    double span = 0.0;       // N
    int variableIndex = -1;  // the relay variable whose samples it receives
};

static_assert(PhasorEstimator::kLargestSample * 2 * (PhasorEstimator::kMaxWindowSpan + 4) * 8 <
              std::numeric_limits<double>::max());

// Ticks of the sample clock per second.
constexpr double kTicksPerSecond = 536870912.0;  // 2^29

// The reference cosine and sine at tick time t for frequency f. The phase
// runs over whole periods of truncated 2^29 / f ticks. A frequency that is
// not positive, or so high that a period is shorter than one tick, gives
// (1, 0).
void ReferencePhase(std::uint64_t t, double f, double& cosine, double& sine);
