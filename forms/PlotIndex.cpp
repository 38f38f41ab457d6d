#include "forms/PlotIndex.h"

namespace {

// -1 before the data, count (as a marker) beyond, else lo of the bracket.
int Bracket(double value, const double* v, int n)
{
    // Values that are all one (a vertical line) count as rising: a window
    // around them holds them all.
    const bool ascending = v[0] <= v[n - 1];
    auto atOrBefore = [ascending](double a, double b) { return ascending ? a <= b : a >= b; };
    if (atOrBefore(value, v[0]))
        return -1;
    if (atOrBefore(v[n - 1], value))
        return n;
    int lo = 0, hi = n - 1;  // v[lo] at or before value, v[hi] beyond it
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (atOrBefore(v[mid], value))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

int FindIndexAbove(double value, const double* values, int count)
{
    if (count < 1)
        return 0;
    const int lo = Bracket(value, values, count);
    return lo < 0 ? 0 : lo >= count ? count - 1 : lo + 1;
}

int FindIndexBelow(double value, const double* values, int count)
{
    if (count < 1)
        return 0;
    const int lo = Bracket(value, values, count);
    return lo < 0 ? 0 : lo >= count ? count - 1 : lo;
}
