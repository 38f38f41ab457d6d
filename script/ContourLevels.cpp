#include "script/ContourLevels.h"

#include <cmath>

#include "script/SamplePositions.h"

double ContourLevels::LogarithmicAt(int32_t k) const
{
    if (count > 1)
        return SamplePosition(first, last, k, count, true);
    // A single logarithmic level has a step of 0: first itself.
    return first * std::exp(k * step);
}
