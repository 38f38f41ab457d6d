#include "forms/AxisLabels.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "forms/AxisNumberFormat.h"
#include "numeric/WideRange.h"
#include "values/NumberText.h"

namespace {

std::string Fixed(double v, int decimals)
{
    std::string text;
    AppendFixed(text, v, 0, decimals);
    return text;
}

std::string FormText(double value, AxisLabelForm form)
{
    switch (form) {
    case AxisLabelForm::Axis: return FormatAxisNumber(value);
    case AxisLabelForm::Fixed: return FormatFixedNumber(value);
    case AxisLabelForm::Engineering: return FormatEngineering(value);
    case AxisLabelForm::Integer: break;
    }
    return Fixed(value, 0);
}

std::vector<double> TickValues(double low, double high, int n, AxisLabelForm form)
{
    std::vector<double> ticks;
    double value = low;  // a logarithmic axis: one decade per tick
    for (int i = 0; i <= n; ++i, value *= 10)
        ticks.push_back(form == AxisLabelForm::Engineering ? value : TickValue(low, high, i, n));
    return ticks;
}

// How far the number a label shows lies from the value it stands for. The
// label of a tick at the largest double rounds past it (1.798e+308) and
// reads as infinity in a double; it is then read in the wider long double.
double Misreading(const std::string& text, double value)
{
    const double read = ReadDecimal(text);
    if (!std::isinf(read) || !std::isfinite(value))
        return std::fabs(read - value);
    long double wide = 0;
    std::from_chars(text.data(), text.data() + text.size(), wide);
    return static_cast<double>(std::fabs(wide - value));
}

bool NeighboursDiffer(const std::vector<std::string>& texts)
{
    return std::adjacent_find(texts.begin(), texts.end()) == texts.end();
}

// Every label reads as its tick's value to within half a tick, and no two
// neighbours read alike.
bool ReadWithinHalfATick(const std::vector<std::string>& texts, const std::vector<double>& ticks, double step)
{
    const double tolerance = step / 2 * (1 + 1e-9);
    for (size_t i = 0; i < texts.size(); ++i)
        if (!(Misreading(texts[i], ticks[i]) <= tolerance))
            return false;
    return NeighboursDiffer(texts);
}

size_t LongestText(const std::vector<std::string>& texts)
{
    size_t longest = 0;
    for (const std::string& t : texts)
        longest = std::max(longest, t.size());
    return longest;
}

// Whether every tick prints exactly (to a millionth of a tick) with the
// given printer, so that 1000000.25 reads 1000000.25 and not 1000000.2.
template <typename Print>
bool PrintsExactly(const std::vector<double>& ticks, double step, Print print)
{
    for (double v : ticks)
        if (!(Misreading(print(v), v) <= 1e-6 * step))
            return false;
    return true;
}

// The digits a tick spacing needs: the fewest (from `fewest` on) that
// print every tick exactly, with up to two more than `fewest`, else
// `fewest` (whose last digit is no coarser than a tick).
template <typename Print>
int DigitsFor(const std::vector<double>& ticks, double step, int fewest, int most, Print print)
{
    for (int d = fewest; d <= std::min(fewest + 2, most); ++d)
        if (PrintsExactly(ticks, step, [&](double v) { return print(v, d); }))
            return d;
    return fewest;
}

std::string ZeroOr(double v, const std::string& text) { return v == 0 ? "0.00" : text; }

std::string Scientific(double v, int decimals)
{
    std::string text;
    AppendScientific(text, v, 0, decimals);
    return ZeroOr(v, text);
}

// Labels with the digits the tick spacing needs, in the fixed form or the
// scientific form, whichever is shorter (the fixed form on a tie).
std::vector<std::string> LabelsToTheTick(const std::vector<double>& ticks, double step)
{
    double largest = 0;
    for (double v : ticks)
        largest = std::max(largest, std::fabs(v));
    const double places = -std::log10(step);  // decimals of the tick spacing
    std::vector<std::string> scientific;
    {
        // The largest tick has the coarsest last digit: 10^(e - decimals).
        const int e = largest > 0 ? static_cast<int>(std::floor(std::log10(largest))) : 0;
        const int fewest = std::clamp(static_cast<int>(std::ceil(e + places - 1e-9)), 0, 16);
        const int d = DigitsFor(ticks, step, fewest, 16, Scientific);
        for (double v : ticks)
            scientific.push_back(Scientific(v, d));
    }
    // Beyond 1e15 the fixed form lists digits a double does not hold; below
    // a tick of 1e-20 it is all zeros.
    if (largest >= 1e15 || places > 20)
        return scientific;
    std::vector<std::string> fixed;
    const int d = DigitsFor(ticks, step, std::max(0, static_cast<int>(std::ceil(places - 1e-9))), 22, Fixed);
    for (double v : ticks)
        fixed.push_back(Fixed(v, d));
    return LongestText(fixed) <= LongestText(scientific) ? fixed : scientific;
}

// The factor of an engineering prefix letter; 1 without one.
double PrefixFactor(const std::string& text)
{
    switch (text.empty() ? ' ' : text.back()) {
    case 'p': return 1e-12;
    case 'n': return 1e-9;
    case 'u': return 1e-6;
    case 'm': return 1e-3;
    case 'k': return 1e3;
    case 'M': return 1e6;
    case 'G': return 1e9;
    default: return 1;
    }
}

// Engineering labels read well when each has a few digits before its
// letter, reads as its value to within a half (1e-16 is not 0.000p), and
// differs from its neighbours.
bool EngineeringReadsWell(const std::vector<std::string>& texts, const std::vector<double>& ticks)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        const size_t first = t.find_first_of("0123456789");
        const size_t end = t.find_first_not_of("0123456789", first);
        const size_t digits = (end == std::string::npos ? t.size() : end) - std::min(first, t.size());
        const double read = ReadDecimal(t) * PrefixFactor(t);
        if (digits > static_cast<size_t>(MaxEngineeringDigits) ||
            !(std::fabs(read - ticks[i]) <= 0.5 * std::fabs(ticks[i])))
            return false;
    }
    return NeighboursDiffer(texts);
}

bool Clear(const LabelSpan& a, const LabelSpan& b, int minGap)
{
    return std::max(b.from - a.to, a.from - b.to) >= minGap;
}

// Every k-th label from the first, and the last: in place of the k-th
// before it when the two would meet.
std::vector<int> EveryKth(const std::vector<LabelSpan>& spans, int k, int minGap)
{
    const int last = static_cast<int>(spans.size()) - 1;
    std::vector<int> drawn;
    for (int i = 0; i <= last; i += k)
        drawn.push_back(i);
    if (drawn.back() != last) {
        if (drawn.size() > 1 && !Clear(spans[drawn.back()], spans[last], minGap))
            drawn.back() = last;
        else
            drawn.push_back(last);
    }
    return drawn;
}

// The strides to try, smallest first: 1, 2, 5, 10, 20, ... and every
// divisor of the division count (so 6 ticks apart can be labelled every
// third).
bool IsStride(int k, int divisions)
{
    if (divisions % k == 0)
        return true;
    while (k % 10 == 0)
        k /= 10;
    return k == 1 || k == 2 || k == 5;
}

} // namespace

double TickValue(double low, double high, int i, int n)
{
    double value = low + i * (high - low) / n;
    if (!std::isfinite(value) && std::isfinite(low) && std::isfinite(high))
        value = (low / WideScale + i * (high / WideScale - low / WideScale) / n) * WideScale;
    const double noise = 64 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(low), std::fabs(high));
    return std::fabs(value) <= noise ? 0.0 : value;
}

std::vector<std::string> AxisLabelTexts(double low, double high, int n, AxisLabelForm form)
{
    n = std::max(n, 1);
    const std::vector<double> ticks = TickValues(low, high, n, form);
    std::vector<std::string> texts;
    for (double v : ticks)
        texts.push_back(FormText(v, form));
    if (form == AxisLabelForm::Engineering) {
        if (EngineeringReadsWell(texts, ticks))
            return texts;
        texts.clear();
        for (double v : ticks)
            texts.push_back(Scientific(v, 0));
        return texts;
    }
    const double step = DivisionWidth(low, high, n);
    if (form == AxisLabelForm::Integer || !(std::isfinite(step) && step > 0) ||
        ReadWithinHalfATick(texts, ticks, step))
        return texts;
    return LabelsToTheTick(ticks, step);
}

bool LabelsStayClear(const std::vector<LabelSpan>& spans, const std::vector<int>& drawn, int minGap)
{
    for (size_t j = 0; j < drawn.size(); ++j) {
        if (drawn[j] < 0 || drawn[j] >= static_cast<int>(spans.size()))
            return false;
        if (j > 0 && !(drawn[j - 1] < drawn[j] && Clear(spans[drawn[j - 1]], spans[drawn[j]], minGap)))
            return false;
    }
    return true;
}

std::vector<int> ChooseDrawnLabels(const std::vector<LabelSpan>& spans, int minGap)
{
    const int last = static_cast<int>(spans.size()) - 1;
    if (last < 0)
        return {};
    for (int k = 1; k <= std::max(last, 1); ++k) {
        if (!IsStride(k, std::max(last, 1)))
            continue;
        std::vector<int> drawn = EveryKth(spans, k, minGap);
        if (LabelsStayClear(spans, drawn, minGap))
            return drawn;
    }
    return {0};
}
