#include "numeric/PartialSums.h"

#include <cmath>
#include <utility>

void PartialSums::Add(double term)
{
    // Each partial in turn is added to the term: the rounded sum goes on,
    // the exact rest of its rounding stays as a partial.
    size_t kept = 0;
    for (double partial : partials) {
        if (std::fabs(term) < std::fabs(partial)) std::swap(term, partial);
        const double sum = term + partial;
        const double rest = partial - (sum - term);
        if (rest != 0.0) partials[kept++] = rest;
        term = sum;
    }
    partials.resize(kept);
    partials.push_back(term);
}

double PartialSums::Rounded() const
{
    if (partials.empty()) return 0.0;
    // From the largest partial down, until a rounding leaves a rest: the
    // partials below it are too small to move the sum but for a tie.
    size_t next = partials.size() - 1;
    double sum = partials[next];
    double rest = 0.0;
    while (next > 0) {
        const double partial = partials[--next];
        const double before = sum;
        sum = before + partial;
        rest = partial - (sum - before);
        if (rest != 0.0) break;
    }
    // A rest of exactly half a unit was rounded to even; the partials below
    // it, of the same sign, tip the tie the other way.
    if (next > 0 && ((rest < 0.0 && partials[next - 1] < 0.0) || (rest > 0.0 && partials[next - 1] > 0.0))) {
        const double twice = rest * 2.0;
        const double tipped = sum + twice;
        if (twice == tipped - sum) sum = tipped;
    }
    return sum;
}
