#include "script/SamplePositions.h"

#include <algorithm>
#include <cmath>

#include "numeric/WideRange.h"

namespace {

// Beyond this magnitude exp comes near its overflow (709.8) and its
// subnormal results (below -708.4), where it keeps fewer digits.
constexpr double ExpComfort = 700.0;

// Where the larger limit has this size or more, both are scaled by
// 2^-LimitShift for the even spacing's exact work: i < 2^31 and
// |end - start| < 2^1025, so i times the width stays below 2^1016. The
// scaling is exact for numbers above 2^-982; a smaller limit beside one of
// 2^960 changes no digit of a sample between the ends, which is at least
// 2^929 in size.
constexpr double ScaledLimit = 0x1p960;
constexpr int LimitShift = 40;

// A rounded sum and the exact error of its rounding: a + b = value + error.
struct ExactSum {
    double value, error;
};

ExactSum TwoSum(double a, double b)
{
    const double value = a + b;
    const double bPart = value - a;
    return {value, (a - (value - bPart)) + (b - bPart)};
}

// The first and the last sample of a sweep, which are its limits themselves:
// the formulas round them off the limits, and past them, where a function
// such as SQRT(5.4 - X) is not a number.
bool IsEnd(int32_t i, int32_t n)
{
    return i == 0 || i == n - 1;
}

// Limits of one sign, neither zero nor infinite, have a logarithmic sweep.
bool HasLogarithmicSweep(double start, double end)
{
    const bool sameSign = (start > 0.0 && end > 0.0) || (start < 0.0 && end < 0.0);
    return sameSign && std::isfinite(start) && std::isfinite(end);
}

// Sample i of a logarithmic sweep from the logarithms of the limits' sizes,
// which no ratio of the limits can overflow: 1e-300 .. 1e300 has a ratio of
// 1e600.
double SampleFromLogarithms(double start, double end, int32_t i, int32_t n)
{
    const double from = std::log(std::fabs(start)), to = std::log(std::fabs(end));
    const double size = std::exp(from + i * (to - from) / (n - 1));
    return start < 0.0 ? -size : size;
}

double LogarithmicPosition(double start, double end, int32_t i, int32_t n)
{
    // Limits of different signs, a zero limit or an infinite one have no
    // sweep: no sample is a number, the ends neither.
    if (!HasLogarithmicSweep(start, end)) return NAN;
    // exp and log round: the last sample of 0.01 .. 1 in 50 steps would be
    // 1.0000000000000004, and a logarithmic axis would gain a decade beyond
    // the data.
    if (IsEnd(i, n)) return i == 0 ? start : end;
    const double t = i * std::log(end / start) / (n - 1);
    // The ratio of the limits may overflow or vanish, or exp(t) may, while
    // the sample itself is an ordinary number: take the logarithms then.
    const double sample = std::fabs(t) <= ExpComfort ? start * std::exp(t) : SampleFromLogarithms(start, end, i, n);
    // The same rounding puts a sample beyond a limit where the limits lie a
    // few units in the last place apart (the ratio is rounded by as much as
    // the step), and beyond the largest double near it: it belongs on the
    // limit it passed.
    return std::clamp(sample, std::fmin(start, end), std::fmax(start, end));
}

// start + i (end - start) / (n - 1) for finite limits and 0 < i < n - 1,
// without overflow: the sample that the even spacing falls back on where its
// own sums overflow. It is the exact value rounded once, except where that
// lies halfway between two doubles, or where the sum cancels to a sample far
// below the limits in size: then within a unit or two in its last place.
double RoundedEvenPosition(double start, double end, int32_t i, int32_t n)
{
    const int shift = std::fmax(std::fabs(start), std::fabs(end)) >= ScaledLimit ? LimitShift : 0;
    const double s = std::ldexp(start, -shift), e = std::ldexp(end, -shift), k = i, m = n - 1;
    // The width, i times it and the quotient by m, each as a rounded value
    // and the exact rest that its rounding left (the remainder of a division
    // and the rest of a product are exact through fma); the sum of all is
    // rounded once at the end.
    const ExactSum width = TwoSum(e, -s);
    const double product = k * width.value;
    const double productRest = std::fma(k, width.value, -product);
    const double quotient = product / m;
    const double remainder = std::fma(-quotient, m, product);
    const double quotientRest = (remainder + productRest + k * width.error) / m;
    const ExactSum position = TwoSum(s, quotient);
    return std::ldexp(position.value + (position.error + quotientRest), shift);
}

// Sample i between the ends as the plain sum gave it, or, where that sum
// overflowed between finite limits, as RoundedEvenPosition gives it.
double UnlessOverflowed(double plain, double start, double end, int32_t i, int32_t n)
{
    if (std::isfinite(plain) || !std::isfinite(start) || !std::isfinite(end)) return plain;
    return RoundedEvenPosition(start, end, i, n);
}

double EvenPosition(double start, double end, int32_t i, int32_t n)
{
    // The last sample of -5 .. 5.4 in 105 samples was 5.4000000000000021,
    // and that of 1e17 .. 1 was 0, as 1 - 1e17 rounds to -1e17. Between the
    // ends the formula stays within the limits: the step to spare outweighs
    // its rounding.
    if (IsEnd(i, n)) return i == 0 ? start : end;
    // The width, or i times it, overflows for limits near the ends of the
    // number range (-8e307 .. 8e307 in 5 samples gave inf from the third
    // sample on), although every sample lies between the limits.
    return UnlessOverflowed(start + i * (end - start) / (n - 1), start, end, i, n);
}

} // namespace

double SamplePosition(double start, double end, int32_t i, int32_t n, bool logarithmic)
{
    return logarithmic ? LogarithmicPosition(start, end, i, n) : EvenPosition(start, end, i, n);
}

std::vector<double> SamplePositions(double start, double end, int32_t n, bool logarithmic)
{
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) samples.push_back(SamplePosition(start, end, i, n, logarithmic));
    return samples;
}

double SimpsonStep(double a, double b, int32_t n)
{
    // (b - a) / (n - 1), also where b - a overflows: finite for n >= 3.
    return DivisionWidth(a, b, n - 1);
}

double SimpsonNode(double a, double b, double h, int32_t i, int32_t n)
{
    // (n - 1) h rounds past b as often as not: INTEG(X, SQRT(3.3 - X), -10,
    // 3.3, n) met a last node where its function is not a number.
    if (IsEnd(i, n)) return i == 0 ? a : b;
    return UnlessOverflowed(a + i * h, a, b, i, n);
}
