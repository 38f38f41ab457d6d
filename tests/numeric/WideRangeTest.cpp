// Values within ranges near the ends of the doubles. References are exact
// fractions in Python, low + t * (high - low) rounded once to the nearest
// double; where that lies within the range it is finite.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "numeric/WideRange.h"

namespace {

// A fraction 0 .. 1 of a range whose end is the largest double gives a
// finite value: the end itself where the sum rounds past it. Ordinary
// ranges keep the plain sum's bits.
TEST(WideRange, AValueWithinTheRangeIsFiniteAlsoAtAnEndThatIsTheLargestDouble)
{
    const struct {
        const char* name;
        double low, high, t;
        double value;
    } rows[] = {
        {"the top of a range wider than the largest double", -5e307, DBL_MAX, 1, DBL_MAX},
        {"the top of a range whose plain width is finite", 7.212836256773693e+307, DBL_MAX, 1, DBL_MAX},
        {"the bottom of a falling range", DBL_MAX, -5e307, 0, DBL_MAX},
        {"a column below the top", -5e307, DBL_MAX, 426.0 / 427, 1.7923121204949566e+308},
        {"the bottom of the lowest range", -DBL_MAX, 5e307, 0, -DBL_MAX},
        {"an ordinary range", 0.1, 0.7, 1.0 / 3, 0.1 + 1.0 / 3 * (0.7 - 0.1)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const double v = ValueAtFraction(r.low, r.high, r.t);
        EXPECT_TRUE(std::isfinite(v)) << v;
        if (std::isfinite(v)) {
            EXPECT_NEAR(v / r.value, 1, 2 * DBL_EPSILON) << v;
        }
    }
    EXPECT_EQ(ValueAtFraction(0.1, 0.7, 1.0 / 3), 0.1 + 1.0 / 3 * (0.7 - 0.1)) << "the plain sum's bits";
}

} // namespace
