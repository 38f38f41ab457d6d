// Where PLOT and CPLOT take their samples, for the interpreter that takes
// them and for the plot window that draws a contour grid's rows and columns
// at their places.
#pragma once

#include <cstdint>
#include <vector>

// Sample i of n (n >= 2) from start to end: evenly spaced, or (logarithmic)
// evenly spaced in the logarithm, which needs end / start > 0 (otherwise the
// samples are not numbers) but not a ratio within the double range
// (1e-300 .. 1e300 has every sample). Both ends are samples; those of a
// logarithmic sweep are start and end themselves.
double SamplePosition(double start, double end, int32_t i, int32_t n, bool logarithmic);

// All n samples from start to end.
std::vector<double> SamplePositions(double start, double end, int32_t n, bool logarithmic);
