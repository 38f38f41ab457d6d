#include "numeric/PlaneProjection.h"
#include "tests/numeric/ReferenceTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double DegToRad = 0.017453292519943295;

// Against PROJ for points across the zone and far outside it. The formulas
// are closed forms, so they agree to rounding: a micro-foot on millions of feet.
TEST(GeographicToStatePlane, MatchesProj)
{
    const auto rows = ReadReferenceTable("plane_forward.txt");
    ASSERT_GE(rows.size(), 8u);
    for (const auto& row : rows) {
        double easting = 0, northing = 0;
        EXPECT_EQ(GeographicToStatePlane(row[0] * DegToRad, row[1] * DegToRad, easting, northing), 1);
        EXPECT_NEAR(easting, row[2], 1e-6 + 1e-12 * std::fabs(row[2])) << row.text;
        EXPECT_NEAR(northing, row[3], 1e-6 + 1e-12 * std::fabs(row[3])) << row.text;
    }
}

// A longitude a turn or two away names the same meridian: PROJ's values for
// the longitude without its whole turns. Wrapping by a rounded 2 pi moves the
// angle by a few 1e-16 radians, a tenth of a micro-foot here.
TEST(GeographicToStatePlane, LongitudesTurnsAwayMatchProj)
{
    const auto rows = ReadReferenceTable("plane_forward_turned.txt");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& row : rows) {
        double easting = 0, northing = 0;
        GeographicToStatePlane(row[0] * DegToRad, row[1] * DegToRad, easting, northing);
        EXPECT_NEAR(easting, row[2], 1e-6 + 1e-12 * std::fabs(row[2])) << row.text;
        EXPECT_NEAR(northing, row[3], 1e-6 + 1e-12 * std::fabs(row[3])) << row.text;
    }
}

TEST(GeographicToStatePlane, OriginIsTheFalseOffsets)
{
    double easting = 0, northing = 0;
    GeographicToStatePlane(-1.1594803997415664, 0.311250383272322, easting, northing);
    EXPECT_NEAR(easting, 656166.6666666665, 1e-6);
    EXPECT_NEAR(northing, 656166.6666666665, 1e-6);
}

// The latitude iteration stops at 1e-10 relative change; PROJ's table holds
// ten decimals of a degree.
TEST(StatePlaneToGeographic, MatchesProj)
{
    const auto rows = ReadReferenceTable("plane_inverse.txt");
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        double longitude = 0, latitude = 0;
        EXPECT_EQ(StatePlaneToGeographic(row[0], row[1], longitude, latitude), 1);
        EXPECT_NEAR(longitude / DegToRad, row[2], 2e-10) << row.text;
        EXPECT_NEAR(latitude / DegToRad, row[3], 2e-10) << row.text;
    }
}

// The inverse gives longitudes in [-pi, pi), the range the forward side
// takes: PROJ's plane images of longitudes given turns away come back as the
// same meridians within that range (a point just west of the antimeridian
// came back 0.2 degrees beyond -180).
TEST(StatePlaneToGeographic, LongitudesLieWithinHalfATurn)
{
    const auto rows = ReadReferenceTable("plane_forward_turned.txt");
    ASSERT_GE(rows.size(), 10u);
    const double pi = 3.141592653589793;
    for (const auto& row : rows) {
        double longitude = 0, latitude = 0;
        StatePlaneToGeographic(row[2], row[3], longitude, latitude);
        EXPECT_GE(longitude, -pi) << row.text;
        EXPECT_LT(longitude, pi) << row.text;
        EXPECT_NEAR(std::remainder(longitude - row[0] * DegToRad, 2 * pi), 0.0, 1e-11) << row.text;
        EXPECT_NEAR(latitude / DegToRad, row[1], 2e-10) << row.text;
    }
}

TEST(StatePlaneToGeographic, InvertsTheForwardConversion)
{
    const auto rows = ReadReferenceTable("plane_forward.txt");
    for (const auto& row : rows) {
        const double lon = row[0] * DegToRad, lat = row[1] * DegToRad;
        double easting = 0, northing = 0, longitude = 0, latitude = 0;
        GeographicToStatePlane(lon, lat, easting, northing);
        StatePlaneToGeographic(easting, northing, longitude, latitude);
        EXPECT_NEAR(longitude, lon, 1e-9 * std::fabs(lon)) << row.text;
        EXPECT_NEAR(latitude, lat, 1e-9 * std::fabs(lat)) << row.text;
    }
}

// Against PROJ's exact transverse Mercator within 1.5 degrees of the central
// meridian, where the series in L (to L^3 east and L^4 north) is good to a few
// millimetres and the meridian distance to well below one.
TEST(GeographicToUtm, MatchesProj)
{
    const auto rows = ReadReferenceTable("utm_forward.txt");
    ASSERT_GE(rows.size(), 6u);
    for (const auto& row : rows) {
        double easting = 0, northing = 0;
        EXPECT_EQ(GeographicToUtm(row[0] * DegToRad, row[1] * DegToRad, easting, northing), 1);
        EXPECT_NEAR(easting, row[2], 0.005) << row.text;
        EXPECT_NEAR(northing, row[3], 0.005) << row.text;
    }
}

}  // namespace
