// The levels of a contour map as CPLOT gives them, one at a time: a map may
// ask for two thousand million of them, and no list of them all is made.
#pragma once

#include <cstdint>

struct ContourLevels {
    int32_t count = 0;
    bool logarithmic = false;
    double first = 0.0;
    double step = 0.0;  // from one even level to the next
    double last = 0.0;  // the end of a logarithmic series

    // Level k (0 <= k < count). Even levels: first + k * step. Logarithmic
    // ones: the geometric series from first to last, taken as the samples of
    // a logarithmic sweep (both ends exact, and no level a number when first
    // and last differ in sign or one is 0); a single one is first. Inline for
    // even levels: the run's search asks for tens of levels per grid cell.
    double At(int32_t k) const { return logarithmic ? LogarithmicAt(k) : first + k * step; }

private:
    double LogarithmicAt(int32_t k) const;
};
