// Axis ranges of plots: the range of the data, widening of a range that is
// too narrow to show, and rounding outward to a whole number of divisions of
// a tidy step (linear axes) or to whole decades (logarithmic axes).
#pragma once

#include <string>

// The message of the last failed AdjustScale or AdjustLScale call.
extern std::string AxisScaleError;

// The smallest and largest of count values. Returns 0 when a value is not a
// number or infinite (min and max keep what they reached), 2 when the data
// do not start at their minimum or do not end at their maximum, else 1.
// With widen set, a range narrower than a tenth of its centre c becomes
// [0.899 c, 1.099 c] (or [1.099 c, 0.899 c] for a negative centre), and
// [-1, 1] when the centre is about 0. A widened end beyond the largest
// double ends there.
int GetDataRange(const double* values, int count, double& min, double& max, bool widen);

// Rounds [min, max] outward to count divisions of a step taken from a table
// of tidy multipliers times a power of ten. 1 on success; 0 leaves the range
// unchanged and sets AxisScaleError. A step whose rounded range would pass
// the largest double is passed over; a range that no step covers, where a
// step was passed over so (-1.7e308 .. 1.7e308), keeps its own ends (1).
// Ranges no step covers otherwise (-1 .. 1 in one division) fail, as does a
// division wider than the largest double (-1e308 .. 1e308 in one).
int AdjustScale(double& min, double& max, int count);

// Rounds [min, max] outward to whole decades (at most a factor of 200000
// below max is kept) and gives the number of decades. 1 on success; 0 leaves
// the range unchanged and sets AxisScaleError. A maximum whose decade ends
// past the largest double (above 1e308) fails, as does a minimum whose
// decade starts below the smallest double (below 1e-323).
int AdjustLScale(double& min, double& max, int& decades);
