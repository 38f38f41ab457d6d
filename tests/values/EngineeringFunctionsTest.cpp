/*
 * Checks the engineering functions of CVariable: the Bessel and Kelvin kinds, the error function,
 * the lower incomplete gamma and chi-square. It also covers the EARTHRES, FOPDIST and FOPERROR
 * routines and the plane conversions EASTING, NORTHING, LATITUDE and LONGITUDE. Each function is
 * reached through a Call, which runs a method on a receiver with further arguments and an error
 * string. The method replaces the receiver by its result, or fills in the error string when it
 * refuses. Case tables give either the expected error text or an expected real value, taken from
 * reference tables read by TableValue or from closed forms. The fixture sets the global
 * AngleFactor to DEG_TO_RAD before each test and back to 1.0 afterwards.
 */
#include "numeric/KelvinFunctions.h"
#include "numeric/RunFlags.h"
#include "tests/numeric/ReferenceTable.h"
#include "tests/values/VariableTestSupport.h"
#include "values/Variable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace valuetest;

namespace {

// One engineering function applied to a receiver and its further arguments.
using Call = bool (*)(CVariable&, std::vector<CVariable>&, std::string&);

// Captureless lambdas, so they convert to the Call pointer type. The integer given to GetBessel
// selects the kind: 0 to 5 are exercised as valid and 6 is refused. Single-argument functions
// ignore the vector.
const Call Bessel0 = [](CVariable& x, std::vector<CVariable>&, std::string& e) { return x.GetBessel(0, e); };
const Call Kelvin0 = [](CVariable& x, std::vector<CVariable>&, std::string& e) { return x.GetBessel(3, e); };
const Call BesselKind6 = [](CVariable& x, std::vector<CVariable>&, std::string& e) { return x.GetBessel(6, e); };
const Call Erf = [](CVariable& x, std::vector<CVariable>&, std::string& e) { return x.GetErf(e); };
// The multi-argument wrappers index the vector without checks. Each case must therefore supply at
// least one argument here, and two for EARTHRES and FOPERROR.
const Call LGamma = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetLowerIncGamma(a[0], e); };
const Call ChiSquare = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetChiSquare(a[0], e); };
const Call EarthRes = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetEarthRes(a[0], a[1], e); };
const Call FopDist = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetFopDist(a[0], e); };
const Call FopError = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetFopError(a[0], a[1], e); };
const Call Easting = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetEasting(a[0], e); };
const Call Northing = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetNorthing(a[0], e); };
const Call Latitude = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetLatitude(a[0], e); };
const Call Longitude = [](CVariable& x, std::vector<CVariable>& a, std::string& e) { return x.GetLongitude(a[0], e); };

// Column 'column' of the reference-table row whose leading columns are 'key'
// (the last column when 'column' is -1).
double TableValue(const std::string& table, std::vector<double> key, int column = -1)
{
    // Rows are scanned in file order, and the first whose leading key.size() columns equal the key
    // wins. The comparison is exact double equality, so keys must be written as the table stores
    // them, e.g. {1, 3.84} for chi-square.
    for (const auto& row : ReadReferenceTable(table)) {
        bool match = true;
        for (size_t i = 0; i < key.size(); ++i)
            match = match && row[i] == key[i];
        if (match)
            return column < 0 ? row.values.back() : row[column];
    }
    // A missing row records a nonfatal failure and returns 0, so the calling test goes on with 0
    // as its expected value.
    ADD_FAILURE() << "no row for the key in " << table;
    return 0;
}

// Angles in degrees unless a test switches to radians.
class EngineeringFunctions : public ::testing::Test {
protected:
    // AngleFactor is global state shared by every test. TearDown puts it back to 1.0, so a test
    // that changes it leaves no trace.
    void SetUp() override { AngleFactor = DEG_TO_RAD; }
    void TearDown() override { AngleFactor = 1.0; }
};

// The receiver and arguments are held by value and copied before each call, because the call
// overwrites the receiver.
struct FailureCase {
    const char* label;
    Call call;
    CVariable receiver;
    std::vector<CVariable> arguments;
    const char* text;
};

// Kind checks in argument order, then range checks in their order. Besides
// the established checks: a radius <= 0 for EARTHRES, latitudes beyond the
// poles for EASTING and NORTHING, and incomplete gammas that cannot be
// computed are refused.
TEST_F(EngineeringFunctions, RefuseWithTheirTexts)
{
    const char* besselComplex = "Complex Argument for Bessel/Kelvin Function not Supported";
    const char* besselMatrix = "Matrix Argument for Bessel/Kelvin Function not Supported";
    const char* besselRange = "Argument of Bessel/Kelvin function is out of valid range";
    const char* gammaComplex = "Complex Argument for Lower Incomplete Gamma Function not Supported";
    const char* gammaMatrix = "Matrix Argument for Lower Incomplete Gamma Function not Supported";
    // Order shows where a case breaks two rules. "EASTING both" has longitude and latitude both
    // 400 and is refused for the latitude, so the latitude range check runs first. Bounds are
    // probed from both sides: K of 0.96 and -0.951 for EARTHRES, and radius 0.0009 and 1 for
    // FOPERROR, while 0.1 passes. ERF refuses Z(1, 1e-99), yet accepts Z(1, 1e-200) in
    // RealResults.
    const FailureCase cases[] = {
        {"BESSEL0 complex", Bessel0, Z(1, 1), {}, besselComplex},
        {"BESSEL0 matrix", Bessel0, RM({{1}}), {}, besselMatrix},
        {"BESSEL0 reference", Bessel0, Reference(1, 1), {}, besselMatrix},
        {"BESSEL0 negative", Bessel0, I(-1), {}, besselRange},
        {"BESSEL0 beyond 1000", Bessel0, I(1001), {}, besselRange},
        {"KELVIN0 negative", Kelvin0, R(-0.5), {}, besselRange},
        {"kind 6", BesselKind6, I(1), {}, "Invalid argument iCode in CVariable::GetBessel"},
        {"ERF complex", Erf, Z(1, 1e-99), {}, "Complex Argument for Error Function not Supported"},
        {"ERF matrix", Erf, RM({{1}}), {}, "Matrix Argument for Error Function not Supported"},
        {"LGAMMA complex x", LGamma, Z(1, 1), {I(1)}, gammaComplex},
        {"LGAMMA complex a", LGamma, I(1), {Z(1, 1)}, gammaComplex},
        {"LGAMMA matrix a", LGamma, I(1), {RM({{1}})}, gammaMatrix},
        {"LGAMMA no value", LGamma, R(1e10), {R(1e10)}, "Lower Incomplete Gamma Function did not converge"},
        {"CHISQUARE complex x", ChiSquare, Z(1, 0), {I(1)}, "Invalid Objective Argument Type for CHISQUARE"},
        {"CHISQUARE matrix nu", ChiSquare, I(1), {RM({{1}})}, "Invalid Degrees of Freedom Argument Type for CHISQUARE"},
        {"CHISQUARE no value", ChiSquare, R(2147483647.0), {I(2147483647)}, "CHISQUARE did not converge"},
        {"EARTHRES radius kind", EarthRes, Z(1, 1), {I(0), I(1)}, "Invalid Radius Argument Type for GetEarthRes"},
        {"EARTHRES K kind", EarthRes, I(1), {RM({{0}}), I(1)}, "Invalid K Argument Type for GetEarthRes"},
        {"EARTHRES H/D kind", EarthRes, I(1), {I(0), Z(1, 0)}, "Invalid H/D Argument Type for GetEarthRes"},
        {"EARTHRES K high", EarthRes, I(1), {R(0.96), I(1)}, "K argument out of range"},
        {"EARTHRES K low", EarthRes, I(1), {R(-0.951), I(1)}, "K argument out of range"},
        {"EARTHRES H/D low", EarthRes, I(1), {R(0.5), R(0.0005)}, "H/D argument out of range"},
        {"EARTHRES H/D high", EarthRes, I(1), {R(0.5), R(1000.5)}, "H/D argument out of range"},
        {"EARTHRES radius 0", EarthRes, I(0), {R(0.5), I(1)}, "Radius argument out of range"},
        {"EARTHRES radius < 0", EarthRes, R(-1), {R(0.5), I(1)}, "Radius argument out of range"},
        {"FOPDIST K kind", FopDist, Z(0, 1), {I(1)}, "Invalid Argument Type for GetFopDist"},
        {"FOPDIST H/D kind", FopDist, I(0), {RM({{1}})}, "Invalid Argument Type for GetFopDist"},
        {"FOPDIST K", FopDist, I(1), {I(1)}, "K argument out of range"},
        {"FOPDIST H/D", FopDist, I(0), {I(0)}, "H/D argument out of range"},
        {"FOPERROR radius kind", FopError, Z(0.1, 1), {I(0), I(1)}, "Invalid Radius Argument Type for GetFopError"},
        {"FOPERROR K kind", FopError, R(0.1), {Z(0, 1), I(1)}, "Invalid K Argument Type for GetFopError"},
        {"FOPERROR H/D kind", FopError, R(0.1), {I(0), RM({{1}})}, "Invalid H/D Argument Type for GetFopError"},
        {"FOPERROR radius 1", FopError, I(1), {R(0.5), I(1)}, "Radius argument out of range"},
        {"FOPERROR radius small", FopError, R(0.0009), {R(0.5), I(1)}, "Radius argument out of range"},
        {"FOPERROR K", FopError, R(0.1), {R(-0.96), I(1)}, "K argument out of range"},
        {"FOPERROR H/D", FopError, R(0.1), {R(0.5), I(2000)}, "H/D argument out of range"},
        {"EASTING longitude kind", Easting, Z(1, 1), {I(18)}, "Invalid Longitude Argument Type for GetEasting"},
        {"EASTING latitude kind", Easting, I(-66), {Z(1, 1)}, "Invalid Latitude Argument Type for GetEasting"},
        {"EASTING longitude", Easting, I(400), {I(18)}, "Longitude argument out of range"},
        {"EASTING both", Easting, I(400), {I(400)}, "Latitude argument out of range"},
        {"EASTING beyond north pole", Easting, I(-66), {R(90.0001)}, "Latitude argument out of range"},
        {"EASTING beyond south pole", Easting, I(-66), {I(-91)}, "Latitude argument out of range"},
        {"NORTHING longitude kind", Northing, RM({{1}}), {I(18)}, "Invalid Longitude Argument Type for GetNorthing"},
        {"NORTHING latitude kind", Northing, I(-66), {RM({{1}})}, "Invalid Latitude Argument Type for GetNorthing"},
        {"NORTHING beyond pole", Northing, I(-66), {I(180)}, "Latitude argument out of range"},
        {"NORTHING longitude", Northing, R(-360.5), {I(18)}, "Longitude argument out of range"},
        {"LATITUDE easting kind", Latitude, Z(1, 1), {I(1)}, "Invalid Longitude Argument Type for GetLatitude"},
        {"LATITUDE northing kind", Latitude, I(1), {Z(1, 1)}, "Invalid Latitude Argument Type for GetLatitude"},
        {"LONGITUDE easting kind", Longitude, RM({{1}}), {I(1)}, "Invalid Longitude Argument Type for GetLongitude"},
        {"LONGITUDE northing kind", Longitude, I(1), {RM({{1}})}, "Invalid Latitude Argument Type for GetLongitude"},
    };
    for (const auto& c : cases) {
        // Copied so every run starts from the case's own values. error starts as "previous", so a
        // refusal that leaves it unchanged fails the text check.
        CVariable receiver = c.receiver;
        std::vector<CVariable> arguments = c.arguments;
        std::string error = "previous";
        EXPECT_FALSE(c.call(receiver, arguments, error)) << c.label;
        EXPECT_EQ(error, c.text) << c.label;
    }
}

// In radian mode the latitude limit is pi/2 radians.
TEST_F(EngineeringFunctions, LatitudeLimitFollowsTheAngleUnit)
{
    // In radians, 1.5708 lies just above pi/2 and is refused, while 1.5707 lies just below and is
    // accepted with a finite northing.
    AngleFactor = 1.0;
    std::string error;
    CVariable x = R(-1.15);
    EXPECT_FALSE(x.GetEasting(R(1.5708), error));
    EXPECT_EQ(error, "Latitude argument out of range");
    CVariable y = R(-1.15);
    EXPECT_TRUE(y.GetNorthing(R(1.5707), error)) << error;
    EXPECT_TRUE(std::isfinite(y.realValue));
}

// tolerance is the absolute bound given to EXPECT_NEAR. Cases scale it by the expected value for a
// relative bound, and 0.0 demands the exact value.
struct ValueCase {
    const char* label;
    Call call;
    CVariable receiver;
    std::vector<CVariable> arguments;
    double expected;
    double tolerance;
};

// Real results against independent values (the reference tables of the
// numerical routines, or closed forms).
TEST_F(EngineeringFunctions, RealResults)
{
    // Keys are the leading table columns, here (nu, x) for chi-square, as in {1, 3.84} for the
    // receiver 3.84 with one degree. Gamma keys are ordered likewise, and erf is keyed by x alone.
    const double p800 = TableValue("incomplete_gamma.txt", {800, 800});
    const double chi1000 = TableValue("chi_square.txt", {1000, 1000});
    const double chi95 = TableValue("chi_square.txt", {1, 3.84});
    const double erf1 = TableValue("erf.txt", {1});
    const double erf160 = TableValue("erf.txt", {1e-160}), erf200 = TableValue("erf.txt", {1e-200});
    const double potential = TableValue("two_layer_potential.txt", {0.5, 0.1, 1});
    const double ruleError = TableValue("fop_rule_error.txt", {0.01, 0.5, 0.1});
    // The EASTING and NORTHING origin cases map (-66.43333333333334, 17.833333333333332) to
    // 656166.6666666665 on both axes. The LATITUDE and LONGITUDE origin cases invert that point
    // back to the same pair, so together they form a round trip. As the kind-error texts show, the
    // receiver is the longitude and the argument the latitude.
    const ValueCase cases[] = {
        {"ERF(1)", Erf, I(1), {}, erf1, 3e-7 * erf1},
        {"ERF(-1)", Erf, R(-1), {}, -erf1, 3e-7 * erf1},
        {"ERF nearly real", Erf, Z(1, 1e-200), {}, erf1, 3e-7 * erf1},
        {"LGAMMA(1, 1)", LGamma, I(1), {I(1)}, 1 - std::exp(-1.0), 3e-7},
        {"LGAMMA(2, 0)", LGamma, I(2), {I(0)}, 0.0, 0.0},
        {"LGAMMA(800, 800)", LGamma, I(800), {I(800)}, p800, 2e-6 * p800},
        {"CHISQUARE(3.84, 1)", ChiSquare, R(3.84), {I(1)}, chi95, 1e-6},
        {"CHISQUARE(2, 2.9)", ChiSquare, I(2), {R(2.9)}, 1 - std::exp(-1.0), 3e-7},
        {"CHISQUARE(1000, 1000)", ChiSquare, I(1000), {I(1000)}, chi1000, 2e-6 * chi1000},
        {"EARTHRES(1, 0, 1)", EarthRes, I(1), {I(0), I(1)}, 0.15915494309189535, 0.0},
        {"EARTHRES(1, 0.5, 0.1)", EarthRes, I(1), {R(0.5), R(0.1)}, potential, 1e-9 * potential},
        {"FOPDIST(0, 1)", FopDist, I(0), {I(1)}, 0.6180339887498948, 9e-7},
        {"FOPERROR(0.01, 0.5, 0.1)", FopError, R(0.01), {R(0.5), R(0.1)}, ruleError, 1e-10},
        {"EASTING origin", Easting, R(-66.43333333333334), {R(17.833333333333332)}, 656166.6666666665, 1e-6},
        {"NORTHING origin", Northing, R(-66.43333333333334), {R(17.833333333333332)}, 656166.6666666665, 1e-6},
        {"EASTING(-66, 18)", Easting, I(-66), {I(18)}, TableValue("plane_forward.txt", {-66, 18}, 2), 1e-6},
        {"EASTING(294, 18)", Easting, I(294), {I(18)}, TableValue("plane_forward_turned.txt", {294, 18}, 2), 1e-6},
        {"NORTHING(180, 0)", Northing, I(180), {I(0)}, TableValue("plane_forward_turned.txt", {180, 0}), 1e-5},
        {"NORTHING(-66, 18)", Northing, I(-66), {I(18)}, TableValue("plane_forward.txt", {-66, 18}), 1e-6},
        {"LATITUDE origin", Latitude, R(656166.6666666665), {R(656166.6666666665)}, 17.833333333333332, 1e-9},
        {"LONGITUDE origin", Longitude, R(656166.6666666665), {R(656166.6666666665)}, -66.43333333333334, 1e-9},
        // West of the antimeridian: PROJ's plane point of (179.9, 18) from
        // plane_inverse.txt (it came back as -180.1).
        {"LONGITUDE at 179.9", Longitude, R(-36350371.5409762710), {R(12585704.8360662069)}, 179.9, 2e-10},
        // Where x^2 underflows: 2x / sqrt(pi) to rounding (mpmath).
        {"ERF(1E-200)", Erf, R(1e-200), {}, erf200, 4.5e-16 * erf200},
        {"ERF(1E-160)", Erf, R(1e-160), {}, erf160, 4.5e-16 * erf160},
    };
    // Every result must be real, even for the complex receiver given to ERF. ASSERT stops at the
    // first refusal, since that receiver then holds no result.
    for (const auto& c : cases) {
        CVariable receiver = c.receiver;
        std::vector<CVariable> arguments = c.arguments;
        std::string error;
        ASSERT_TRUE(c.call(receiver, arguments, error)) << c.label << ": " << error;
        EXPECT_EQ(receiver.type, TypeReal) << c.label;
        EXPECT_NEAR(receiver.realValue, c.expected, c.tolerance) << c.label;
    }
}

// The degree count is truncated toward zero; a count that does not fit in 32
// bits is refused rather than passed on as a negative count (which gave 0).
// References: the chi-square table (mpmath), 1 - exp(-1) for two degrees.
TEST_F(EngineeringFunctions, ChiSquareCountsMustFitThirtyTwoBits)
{
    const char* refused = "Degrees of Freedom argument out of range";
    const double chi95 = TableValue("chi_square.txt", {1, 3.84});
    // Counts of 2^31 or more, counts below -2^31, NaN and infinity are all refused. -2^31 - 0.5
    // truncates toward zero to -2^31, which fits, and yields 0.0. 2^31 - 0.5 truncates to
    // 2147483647, which fits but does not converge. 1.99 truncates to 1 and so matches the
    // one-degree table value.
    const struct {
        const char* label;
        CVariable x, nu;
        const char* text;  // null: the value below
        double expected;
    } cases[] = {
        {"CHISQUARE(3E9, 3E9)", R(3e9), R(3e9), refused, 0},
        {"CHISQUARE(1E12, 1E12)", R(1e12), R(1e12), refused, 0},
        {"count 2^31", I(1), R(2147483648.0), refused, 0},
        {"count below -2^31", I(1), R(-2147483649.0), refused, 0},
        {"count not a number", I(1), R(std::nan("")), refused, 0},
        {"count infinite", I(1), R(INFINITY), refused, 0},
        {"count 2^31 - 0.5", R(2147483647.0), R(2147483647.5), "CHISQUARE did not converge", 0},
        {"count -2^31 - 0.5", I(1), R(-2147483648.5), nullptr, 0.0},
        {"count 1.99", R(3.84), R(1.99), nullptr, chi95},
        {"count 2.9", I(2), R(2.9), nullptr, 1 - std::exp(-1.0)},
    };
    for (const auto& c : cases) {
        CVariable x = c.x;
        std::string error;
        const bool ok = x.GetChiSquare(c.nu, error);
        // A non-null text marks a case that must be refused with that text. A null text marks one
        // that must succeed within 1e-6 of expected.
        if (c.text) {
            EXPECT_FALSE(ok) << c.label;
            EXPECT_EQ(error, c.text) << c.label;
            continue;
        }
        ASSERT_TRUE(ok) << c.label << ": " << error;
        EXPECT_NEAR(x.realValue, c.expected, 1e-6) << c.label;
    }
}

// The poles themselves are still accepted, in either unit.
TEST_F(EngineeringFunctions, PolesAreAccepted)
{
    for (double factor : {DEG_TO_RAD, 1.0}) {
        AngleFactor = factor;
        // pole is pi/2 in the active unit: 90 in degree mode and 1.5707963267948966 in radian
        // mode. The longitude of -66 degrees is converted the same way.
        const double pole = 1.5707963267948966 / factor;
        for (double latitude : {pole, -pole}) {
            CVariable x = R(-66 * DEG_TO_RAD / factor);
            std::string error;
            EXPECT_TRUE(x.GetEasting(R(latitude), error)) << latitude << ": " << error;
            EXPECT_TRUE(std::isfinite(x.realValue)) << latitude;
        }
    }
}

// Each kind takes its routine and its half of the outputs; the result stays
// complex even with a zero imaginary part.
TEST_F(EngineeringFunctions, BesselAndKelvinKinds)
{
    ReferenceRow two;
    // The loop keeps the last row whose x is 2. If values stays empty afterwards, the table has no
    // such row.
    for (const auto& row : ReadReferenceTable("kelvin.txt"))
        if (row[0] == 2)
            two = row;
    ASSERT_FALSE(two.values.empty());
    for (int kind = 0; kind < 6; ++kind) {
        // Columns: x, then (ber bei ker kei) of order 0, order 1, derivative.
        const size_t col = 1 + 4 * (kind % 3) + (kind < 3 ? 0 : 2);
        CVariable x = I(2);
        std::string error;
        ASSERT_TRUE(x.GetBessel(kind, error)) << kind << ": " << error;
        EXPECT_EQ(x.type, TypeComplex) << kind;
        // The bound is relative to the magnitude of the expected complex value and applies to both
        // parts.
        const double bound = 1e-7 * std::hypot(two[col], two[col + 1]);
        EXPECT_NEAR(x.complexValue.real(), two[col], bound) << kind;
        EXPECT_NEAR(x.complexValue.imag(), two[col + 1], bound) << kind;
    }

    std::string error;
    // Kind 0 at zero gives a complex 1 with a zero imaginary part rather than a real.
    CVariable zero = I(0);
    ASSERT_TRUE(zero.GetBessel(0, error));
    EXPECT_EQ(Describe(zero), "Z (1,0)");
    CVariable kelvinZero = R(0.0);
    // Kind 3 at zero gives KelvinOverflowValue as the real part instead of failing.
    ASSERT_TRUE(kelvinZero.GetBessel(3, error));
    EXPECT_EQ(kelvinZero.type, TypeComplex);
    EXPECT_EQ(kelvinZero.complexValue, Complex(KelvinOverflowValue, -0.7853981633974485));
    // A complex receiver with a 1e-200 imaginary part is accepted, while Z(1, 1) is refused. 1000
    // is accepted, while 1001 is refused in RefuseWithTheirTexts.
    CVariable nearlyReal = Z(1, 1e-200);
    EXPECT_TRUE(nearlyReal.GetBessel(0, error)) << error;
    CVariable thousand = I(1000);
    EXPECT_TRUE(thousand.GetBessel(0, error)) << error;
}

TEST_F(EngineeringFunctions, ReceiverKeepsNameAndIndex)
{
    // Only the value changes: the name and index set on the receiver must survive the call.
    CVariable x = R(0.5);
    x.name = "X";
    x.index = 7;
    std::string error;
    ASSERT_TRUE(x.GetErf(error));
    EXPECT_EQ(x.name, "X");
    EXPECT_EQ(x.index, 7);
}

}  // namespace
