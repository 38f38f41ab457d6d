#include "numeric/PlaneProjection.h"

#include "numeric/RealMatrix.h"

#include <cmath>

namespace {

// Zone parameters.
constexpr double SemiMajorAxis = 6378137;
constexpr double EccentricitySquared = 0.006694380022900787;
constexpr double StandardParallel1 = 0.31474104177631074;
constexpr double StandardParallel2 = 0.321722358784288;
constexpr double OriginLatitude = 0.311250383272322;
constexpr double CentralMeridian = -1.1594803997415664;
// pi/4 - phi/2 for the two standard parallels and the origin, as stored.
constexpr double Colatitude1 = 0.6280276425092929;
constexpr double Colatitude2 = 0.6245369840053043;
constexpr double Colatitude0 = 0.6297729717612872;
constexpr double FalseOffset = 199999.99999999994;
constexpr double UsSurveyFoot = 0.3048006096012192;
constexpr double QuarterPi = 0.7853981633974483;
constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 2 * Pi;

constexpr int LatitudeRounds = 10;
constexpr double LatitudeTolerance = 1e-10;

double Eccentricity() { return std::sqrt(EccentricitySquared); }

double ParallelRadiusFactor(double phi)
{
    const double s = std::sin(phi);
    return std::cos(phi) / std::sqrt(1 - s * (s * EccentricitySquared));
}

// The isometric-latitude function; q is pi/4 - phi/2.
double IsometricT(double q, double phi)
{
    const double e = Eccentricity();
    const double es = e * std::sin(phi);
    return std::tan(q) / std::pow((1 - es) / (es + 1), e / 2);
}

// The cone constants, recomputed at every call from the parameters above.
struct Cone {
    double n, aF, rho0;
    Cone()
    {
        const double m1 = ParallelRadiusFactor(StandardParallel1);
        const double m2 = ParallelRadiusFactor(StandardParallel2);
        const double t1 = IsometricT(Colatitude1, StandardParallel1);
        const double t2 = IsometricT(Colatitude2, StandardParallel2);
        const double t0 = IsometricT(Colatitude0, OriginLatitude);
        n = (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
        aF = m1 / (n * std::pow(t1, n)) * SemiMajorAxis;
        rho0 = aF * std::pow(t0, n);
    }
};

// An angle taken into [-pi, pi) by whole turns; an angle already in that
// range is returned exactly as it is.
double WithinHalfTurn(double angle)
{
    if (angle >= -Pi && angle < Pi)
        return angle;
    const double wrapped = std::remainder(angle, TwoPi);  // exact, within [-pi, pi]
    return wrapped >= Pi ? wrapped - TwoPi : wrapped;
}

// lambda - lambda0 taken into [-pi, pi): a longitude given the other way
// round the globe (293.5667 degrees for -66.4333) names the same meridian,
// and the cone must see it at the same angle, not one or two turns away.
double MeridianOffset(double longitude) { return WithinHalfTurn(longitude - CentralMeridian); }

}  // namespace

int GeographicToStatePlane(double longitude, double latitude, double& easting, double& northing)
{
    const Cone cone;
    const double rho = cone.aF * std::pow(IsometricT(QuarterPi - latitude * 0.5, latitude), cone.n);
    const double theta = MeridianOffset(longitude) * cone.n;
    easting = (rho * std::sin(theta) + FalseOffset) / UsSurveyFoot;
    northing = ((cone.rho0 + FalseOffset) - rho * std::cos(theta)) / UsSurveyFoot;
    return 1;
}

int StatePlaneToGeographic(double easting, double northing, double& longitude, double& latitude)
{
    const Cone cone;
    const double x = easting * UsSurveyFoot - FalseOffset;
    const double y = northing * UsSurveyFoot;
    const double dy = cone.rho0 - y + FalseOffset;
    double r = std::sqrt(IntPow(dy, 2) + IntPow(x, 2));
    if (cone.n < 0)
        r = -r;
    const double theta = std::atan(x / (cone.rho0 - (y - FalseOffset)));
    const double tp = std::pow(r / cone.aF, 1 / cone.n);
    const double e = Eccentricity();
    double phi = 2 * (QuarterPi - std::atan(tp));
    double next = phi;
    for (int round = 0; round < LatitudeRounds; ++round) {
        const double s = e * std::sin(phi);
        next = 2 * (QuarterPi - std::atan(tp * std::pow((1 - s) / (s + 1), e / 2)));
        if (std::fabs(phi / next - 1) < LatitudeTolerance)
            break;
        phi = next;
    }
    // The cone covers offsets from the central meridian of half a turn either
    // way, so a point west of the antimeridian comes out below -pi; it is
    // given in [-pi, pi), the range the forward conversion takes.
    longitude = WithinHalfTurn(theta / cone.n + CentralMeridian);
    latitude = next;
    return 1;
}

namespace {

constexpr double UtmMinorAxisRatio = 0.996647189328169;  // b / a of WGS 84
constexpr double UtmThirdFlattening = 0.0016792203899373642;
constexpr double UtmScale = 0.9996;
constexpr double UtmFalseEasting = 500000;
constexpr double UtmFalseNorthingSouth = 10000000;
constexpr double RadToDeg = 57.29577951308232;
constexpr double DegToRad = 0.017453292519943295;

// Meridian distance from the equator to latitude phi: Helmert's series in the
// third flattening n up to n^4 (well below a millimetre).
double MeridianDistance(double phi)
{
    const double n = UtmThirdFlattening;
    const double n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
    return SemiMajorAxis / (1 + n)
        * ((1 + n2 / 4 + n4 / 64) * phi
            - 1.5 * (n - n3 / 8) * std::sin(2 * phi)
            + 15.0 / 16 * (n2 - n4 / 4) * std::sin(4 * phi)
            - 35.0 / 48 * n3 * std::sin(6 * phi)
            + 315.0 / 512 * n4 * std::sin(8 * phi));
}

}  // namespace

int GeographicToUtm(double longitude, double latitude, double& easting, double& northing)
{
    const double e2 = 1 - UtmMinorAxisRatio * UtmMinorAxisRatio;
    const double ep2 = e2 / (1 - e2);
    // Truncated to an integer; a longitude that is not a number or far out of
    // range gives the integer conversion's failure value.
    const double zoneNumber = std::floor(longitude * RadToDeg / 6) + 31;
    const int zone = zoneNumber > -2147483648.0 && zoneNumber < 2147483648.0 ? static_cast<int>(zoneNumber)
                                                                           : -2147483647 - 1;
    const double centralMeridian = (static_cast<double>(zone) * 6 - 183) * DegToRad;
    const double L = longitude - centralMeridian;

    const double s = std::sin(latitude);
    const double c = std::cos(latitude);
    const double nu = SemiMajorAxis / std::sqrt(1 - e2 * s * s);
    const double T = std::tan(latitude) * std::tan(latitude);
    const double Q = ep2 * c * c;
    const double L2 = L * L;

    easting = UtmFalseEasting + UtmScale * nu * c * L + UtmScale * nu * c * c * c / 6 * (1 - T + Q) * L2 * L;
    northing = UtmScale
        * (MeridianDistance(latitude) + nu * s * c * L2 / 2
            + nu * s * c * c * c / 24 * (5 - T + 9 * Q + 4 * Q * Q) * L2 * L2);
    if (northing < 0)
        northing += UtmFalseNorthingSouth;
    return 1;
}
