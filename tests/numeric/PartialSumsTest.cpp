// The exact sum of doubles rounded once: references are the sums in Python
// fractions, rounded to the nearest double (math.fsum gives the same).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/PartialSums.h"

namespace {

TEST(PartialSums, RoundTheExactSumOnce)
{
    const struct {
        const char* name;
        std::vector<double> terms;
        double sum;
    } rows[] = {
        {"no terms", {}, 0.0},
        // Simpson's terms of X over -1.7e308 .. 1.7e308 in 5 points, scaled
        // by 2^-40: a running sum leaves 2^932.
        {"terms near the largest double that cancel",
         {-0x1.e42d130773b76p+983, -4 * 0x1.e42d130773b76p+982, 0.0, 4 * 0x1.e42d130773b76p+982,
          0x1.e42d130773b76p+983},
         0.0},
        {"a small term between two large that cancel", {1e100, 1.0, -1e100}, 1.0},
        {"ten times 0.1: a running sum gives 0.9999999999999999", std::vector<double>(10, 0.1), 1.0},
        {"half a unit and a little more rounds up", {1.0, 0x1p-53, 0x1p-106}, 1.0000000000000002},
        {"half a unit exactly rounds to even, down", {1.0, 0x1p-53}, 1.0},
        {"half a unit exactly rounds to even, up", {1.0000000000000002, 0x1p-53}, 1.0000000000000004},
        {"less than half a unit rounds down", {1.0, -0x1p-54, 0x1p-53, 1e-300}, 1.0},
    };
    for (const auto& row : rows) {
        PartialSums sum;
        for (double term : row.terms) sum.Add(term);
        EXPECT_EQ(sum.Rounded(), row.sum) << row.name;
    }
}

}  // namespace
