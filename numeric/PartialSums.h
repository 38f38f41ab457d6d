// A sum of doubles kept exactly, as a short list of partial sums that do not
// overlap in their bits (Shewchuk's algorithm, as Python's math.fsum uses),
// and rounded once when it is read. A rounded running sum loses what its
// largest terms cancel: 1.7e308 - 2 * 1.7e308 + 2 * 1.7e308 - 1.7e308 (all
// scaled to stay in range) rounds to 2^932 times their scale, not 0.
#pragma once

#include <vector>

class PartialSums {
public:
    // Adds a finite term. The exact sum must stay below the largest double
    // in size; every partial does, then.
    void Add(double term);

    // The exact sum rounded to the nearest double, ties to even.
    double Rounded() const;

private:
    // Non-zero, non-overlapping, in increasing size.
    std::vector<double> partials;
};
