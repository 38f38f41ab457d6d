// Where PLOT, CPLOT and INTEG sample, for the interpreter that takes the
// samples and for the plot window that draws a contour grid's rows and
// columns at their places.
#pragma once

#include <cstdint>
#include <vector>

// Sample i of n (n >= 2) from start to end: evenly spaced, or (logarithmic)
// evenly spaced in the logarithm, which needs end / start > 0 (otherwise the
// samples are not numbers) but not a ratio within the double range
// (1e-300 .. 1e300 has every sample). Both ends are samples: the first is
// start and the last is end themselves, and no sample lies outside the
// range. Between finite limits every sample is a number, even where the
// width of the range or a multiple of it is beyond the largest double
// (-1.7e308 .. 1.7e308).
double SamplePosition(double start, double end, int32_t i, int32_t n, bool logarithmic);

// All n samples from start to end.
std::vector<double> SamplePositions(double start, double end, int32_t n, bool logarithmic);

// The step of Simpson's rule over n points (n >= 3) from a to b,
// (b - a) / (n - 1), which is finite for finite limits even where b - a is
// beyond the largest double.
double SimpsonStep(double a, double b, int32_t n);

// Node i of Simpson's rule with step h from a to b: a + i h, and a number for
// finite limits even where that sum or product overflows. The first node is
// a and the last is b themselves; none lies outside the range.
double SimpsonNode(double a, double b, double h, int32_t i, int32_t n);
