#include "numeric/EarthPotential.h"
#include "tests/numeric/ReferenceTable.h"

#include <gtest/gtest.h>

namespace {

// Against the image series summed without truncation: the 500 images leave a
// tail below 1e-10 of the potential over the whole range of K and h.
TEST(TwoLayerPotential, MatchesUntruncatedSeries)
{
    const auto rows = ReadReferenceTable("two_layer_potential.txt");
    ASSERT_GE(rows.size(), 8u);
    for (const auto& row : rows)
        EXPECT_NEAR(TwoLayerPotential(row[0], row[1], row[2]), row[3], 1e-9 * row[3]) << row.text;
}

TEST(TwoLayerPotential, UniformEarthIsThePointSource)
{
    for (double h : {0.001, 0.1, 1000.0})
        EXPECT_EQ(TwoLayerPotential(0, h, 1), 0.15915494309189535) << h;
    EXPECT_EQ(TwoLayerPotential(0, 1, 0.5), 2 * 0.15915494309189535);
}

// The root of true minus measured resistance; 20 halvings of [0.05, 0.95]
// resolve it to 0.9 / 2^20, about 8.6e-7.
TEST(FopProbeDistance, MatchesRootOfUntruncatedSeries)
{
    const auto rows = ReadReferenceTable("fop_probe_distance.txt");
    ASSERT_GE(rows.size(), 6u);
    for (const auto& row : rows)
        EXPECT_NEAR(FopProbeDistance(row[0], row[1]), row[2], 9e-7) << row.text;
}

TEST(FopRuleError, MatchesUntruncatedSeries)
{
    const auto rows = ReadReferenceTable("fop_rule_error.txt");
    ASSERT_GE(rows.size(), 6u);
    for (const auto& row : rows)
        EXPECT_NEAR(FopRuleError(row[0], row[1], row[2]), row[3], 1e-10) << row.text;
}

}  // namespace
