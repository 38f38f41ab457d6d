#include "script/SamplePositions.h"

#include <cmath>

double SamplePosition(double start, double end, int32_t i, int32_t n, bool logarithmic)
{
    if (!logarithmic) return start + i * (end - start) / (n - 1);
    const double sample = start * std::exp(i * std::log(end / start) / (n - 1));
    // exp and log round: the last sample of 0.01 .. 1 in 50 steps would be
    // 1.0000000000000004, and a logarithmic axis would gain a decade beyond
    // the data. A sweep that has numbers ends on its limits.
    if (std::isfinite(sample) && (i == 0 || i == n - 1)) return i == 0 ? start : end;
    return sample;
}

std::vector<double> SamplePositions(double start, double end, int32_t n, bool logarithmic)
{
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) samples.push_back(SamplePosition(start, end, i, n, logarithmic));
    return samples;
}
