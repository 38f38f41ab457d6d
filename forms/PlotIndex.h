// Bracket lookups on ordered data (ascending when the first value is not
// above the last, else descending), used to draw only the points near a zoomed
// window. A value at or before the first value gives 0, one at or beyond the
// last gives count - 1; otherwise the two neighbours lo, lo + 1 around the
// value are found by bisection and FindIndexAbove returns lo + 1 while
// FindIndexBelow returns lo. A count below 1 gives 0.
#pragma once

int FindIndexAbove(double value, const double* values, int count);
int FindIndexBelow(double value, const double* values, int count);
