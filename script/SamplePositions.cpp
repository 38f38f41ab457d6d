#include "script/SamplePositions.h"

#include <cmath>

namespace {

// Beyond this magnitude exp comes near its overflow (709.8) and its
// subnormal results (below -708.4), where it keeps fewer digits.
constexpr double ExpComfort = 700.0;

// Sample i of a logarithmic sweep from the logarithms of the limits' sizes,
// which no ratio of the limits can overflow: 1e-300 .. 1e300 has a ratio of
// 1e600. Limits of different signs or a zero limit have no such sweep.
double SampleFromLogarithms(double start, double end, int32_t i, int32_t n)
{
    const bool sameSign = (start > 0.0 && end > 0.0) || (start < 0.0 && end < 0.0);
    if (!sameSign || !std::isfinite(start) || !std::isfinite(end)) return NAN;
    const double from = std::log(std::fabs(start)), to = std::log(std::fabs(end));
    const double size = std::exp(from + i * (to - from) / (n - 1));
    return start < 0.0 ? -size : size;
}

} // namespace

double SamplePosition(double start, double end, int32_t i, int32_t n, bool logarithmic)
{
    if (!logarithmic) return start + i * (end - start) / (n - 1);
    const double t = i * std::log(end / start) / (n - 1);
    // The ratio of the limits may overflow or vanish, or exp(t) may, while
    // the sample itself is an ordinary number: take the logarithms then.
    const double sample = std::fabs(t) <= ExpComfort ? start * std::exp(t) : SampleFromLogarithms(start, end, i, n);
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
