#include "forms/AxisScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/WideRange.h"

std::string AxisScaleError;

namespace {

// Step multipliers in the order they are tried; 0 ends the table.
constexpr double StepTable[] = {1,  1.5,  2,  2.5, 3,  4,  5,  7.5, 8,  10, 12.5,
                                15, 20, 25, 30, 40, 50, 75, 80, 100, 0.0};

// 1.099 c, which passes the largest double for a centre above 1.636e308:
// the range then ends at the largest double.
double WidenedEnd(double c)
{
    return std::clamp(1.099 * c, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

void Widen(double& min, double& max)
{
    double c = (min + max) / 2;
    if (std::isinf(c))  // the sum of two values near the largest double
        c = min / 2 + max / 2;
    // "Not below" rather than "above": a range of one repeated value (width 0)
    // at a centre of 0 must widen too.
    if (std::fabs(c) * 0.1 < max - min)
        return;
    if (c > 1e-10) {
        min = 0.899 * c;
        max = WidenedEnd(c);
    } else if (c < -1e-10) {
        min = WidenedEnd(c);
        max = 0.899 * c;
    } else {
        min = -1;
        max = 1;
    }
}

// The top of count steps from newMin: count * step + newMin, also where
// count * step alone passes the largest double (newMin is then negative).
double TopOfSteps(double newMin, double step, int count)
{
    const double top = count * step + newMin;
    if (!std::isinf(count * step))
        return top;
    return (count * (step / WideScale) + newMin / WideScale) * WideScale;
}

} // namespace

int GetDataRange(const double* values, int count, double& min, double& max, bool widen)
{
    min = std::numeric_limits<double>::infinity();
    max = -std::numeric_limits<double>::infinity();
    if (values == nullptr || count < 1)
        return 0;
    for (int i = 0; i < count; ++i) {
        const double v = values[i];
        if (!std::isfinite(v))
            return 0;
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
    const int order = (values[0] > min || values[count - 1] < max) ? 2 : 1;
    if (widen)
        Widen(min, max);
    return order;
}

int AdjustScale(double& min, double& max, int count)
{
    if (count < 1) {
        AxisScaleError = "nseg < 1 in AdjustScale()";
        return 0;
    }
    const double delta = DivisionWidth(min, max, count);
    if (!(delta > 0.0)) {
        AxisScaleError = "delta <= 0.0 in AdjustScale()";
        return 0;
    }
    const double p = std::pow(10.0, std::floor(std::log10(delta)));
    const double r = delta / p;
    int k = 0;
    while (StepTable[k] != 0.0 && StepTable[k] < r)
        ++k;
    // A division wider than the largest double (an infinite range, or
    // -1e308 .. 1e308 in one division) gives r = NaN, which no entry
    // reaches, so the search starts (and ends) at the end mark.
    if (std::isnan(r))
        while (StepTable[k] != 0.0)
            ++k;
    bool overflowed = false;
    for (; StepTable[k] != 0.0; ++k) {
        const double step = StepTable[k] * p;
        double q = min / step;
        if (min < 0)
            q -= 1;
        const double newMin = std::trunc(q) * step;
        const double newMax = TopOfSteps(newMin, step, count);
        // A step whose rounded range would pass the largest double is
        // passed over: the next may fit.
        if (!std::isfinite(newMin) || !std::isfinite(newMax)) {
            overflowed = true;
            continue;
        }
        if (max * 0.999 <= newMax) {
            min = newMin;
            max = newMax;
            return 1;
        }
    }
    // Ranges so near the ends of the doubles that the tidy steps wide enough
    // round them out past the largest double (-1.7e308 .. 1.7e308) keep their
    // own ends: the data are shown whole, with ticks at even divisions
    // between them. Any other range that no step covers (-1 .. 1 in one
    // division: its multiples of a step end at 0) fails.
    if (overflowed)
        return 1;
    AxisScaleError = "AdjustScale() Failed";
    return 0;
}

int AdjustLScale(double& min, double& max, int& decades)
{
    // Not above 0, not below max, or a bound that is not a finite number; or
    // a maximum above 1e308, whose decade would end past the largest double.
    const double hi = std::ceil(std::log10(max));
    if (!(min > 0) || !(min < max) || !std::isfinite(max) || hi > 308) {
        AxisScaleError = "Range error in AdjustLScale()";
        return 0;
    }
    const double lo = std::floor(std::log10(std::max(min, max * 5e-6)));
    // A minimum below 1e-323 would start the axis at the decade 1e-324,
    // below the smallest double, where it reads as 0: refused as the top.
    const double start = std::pow(10.0, lo);
    if (!(start > 0)) {
        AxisScaleError = "Range error in AdjustLScale()";
        return 0;
    }
    min = start;
    max = std::pow(10.0, hi);
    decades = static_cast<int>(hi - lo + 0.5);
    return 1;
}
