// The engineering built-in functions of the script language: Kelvin
// functions, error function, incomplete gamma, chi-square, two-layer earth and
// plane coordinates. Each checks its arguments' kinds (and some ranges),
// calls the numerical routine and leaves a real or complex scalar in the
// receiver.
#include "values/Variable.h"

#include "numeric/EarthPotential.h"
#include "numeric/GammaFunctions.h"
#include "numeric/KelvinFunctions.h"
#include "numeric/PlaneProjection.h"
#include "numeric/RunFlags.h"

#include <cmath>

namespace {

// Outcome of reading one argument: Usable with its value, or the kind of refusal, which picks the
// message in the overload below.
enum class ArgumentKind { Usable, Complex, Matrix };

// An integer or real, or a complex whose imaginary part is negligible (its
// real part is used). Matrices and reference values are not usable.
ArgumentKind ReadNearlyReal(const CVariable& v, double& x)
{
    switch (v.type) {
    case TypeInteger:
    case TypeReal:
        x = v.IntegerOrRealValue();
        return ArgumentKind::Usable;
    case TypeComplex:
        // ZeroThreshold decides what is negligible; e.g. 3+0j reads as x = 3, while an imaginary
        // part above the threshold is refused.
        if (std::fabs(v.complexValue.imag()) > ZeroThreshold)
            return ArgumentKind::Complex;
        x = v.complexValue.real();
        return ArgumentKind::Usable;
    // Every other type, reference included, reports as Matrix, so it gets the matrix message.
    default:
        return ArgumentKind::Matrix;
    }
}

// Turns a refusal into the caller's text for that kind; x is written only when the argument is
// usable.
bool ReadNearlyReal(const CVariable& v, double& x, const char* complexText, const char* matrixText,
                    std::string& error)
{
    switch (ReadNearlyReal(v, x)) {
    case ArgumentKind::Usable:
        return true;
    case ArgumentKind::Complex:
        error = complexText;
        return false;
    default:
        error = matrixText;
        return false;
    }
}

// An integer or real argument, else the given text.
bool ReadIntegerOrReal(const CVariable& v, double& x, const char* text, std::string& error)
{
    // There is no complex fallback here: any value failing IsIntegerOrReal gets the text, and x is
    // left untouched.
    if (!v.IsIntegerOrReal()) {
        error = text;
        return false;
    }
    x = v.IntegerOrRealValue();
    return true;
}

// Closed interval; not-a-number is outside.
bool InRange(double x, double low, double high) { return x >= low && x <= high; }

// Stores the text and returns false, so each check can fail in a single return.
bool Fail(const char* text, std::string& error)
{
    error = text;
    return false;
}

// Argument ranges of the earth functions.
constexpr double MaxReflection = 0.95;
// Thickness-ratio bounds for the earth functions; both ends are accepted.
constexpr double MinThickness = 0.001, MaxThickness = 1000;
// Radius bounds used only by FOPERROR, strictly inside 0 and 1.
constexpr double MinRuleRadius = 0.001, MaxRuleRadius = 0.999;

// Shared by EARTHRES, FOPDIST and FOPERROR. K is tested first, so when both are wrong only the K
// message is left.
bool CheckReflectionAndThickness(double k, double hd, std::string& error)
{
    if (!InRange(k, -MaxReflection, MaxReflection))
        return Fail("K argument out of range", error);
    if (!InRange(hd, MinThickness, MaxThickness))
        return Fail("H/D argument out of range", error);
    return true;
}

// Geographic arguments in the user's angle unit: a latitude beyond the poles
// has no plane coordinates (the projection would give not-a-number), so it is
// refused; longitudes may go once round either way.
constexpr double HalfPi = 1.5707963267948966;

bool ReadGeographic(const CVariable& longitudeArg, const CVariable& latitudeArg, const char* longitudeText,
                    const char* latitudeText, double& longitude, double& latitude, std::string& error)
{
    // Both type checks come before any range check, so a wrongly typed latitude is reported ahead
    // of a bad longitude range.
    if (!ReadIntegerOrReal(longitudeArg, longitude, longitudeText, error))
        return false;
    if (!ReadIntegerOrReal(latitudeArg, latitude, latitudeText, error))
        return false;
    // Read once, so the range test and both conversions use the same factor even if AngleFactor
    // changes meanwhile.
    const double factor = AngleFactor.load();
    // The latitude is tested after conversion against ±HalfPi; e.g. with a factor of pi/180, 90
    // maps to about 1.5708 and passes, while 91 fails.
    if (!InRange(latitude * factor, -HalfPi, HalfPi))
        return Fail("Latitude argument out of range", error);
    // Unlike the latitude, the longitude is compared before conversion, against ±360 in the user's
    // own unit.
    if (!InRange(longitude, -360, 360))
        return Fail("Longitude argument out of range", error);
    // Both values leave in the unit that AngleFactor converts to, the same one the latitude was
    // checked in.
    longitude *= factor;
    latitude *= factor;
    return true;
}

}  // namespace

// Kinds 0..2 and 3..5 call the same three routines (order 0, order 1, derivatives); the lower
// kinds keep ber + j·bei and the upper keep ker + j·kei. For example, kind 4 calls KelvinOrder1
// and keeps (ker, kei).
bool CVariable::GetBessel(int kind, std::string& error)
{
    double x = 0;
    if (!ReadNearlyReal(*this, x, "Complex Argument for Bessel/Kelvin Function not Supported",
                        "Matrix Argument for Bessel/Kelvin Function not Supported", error))
        return false;
    // The receiver is set to a complex zero before the routine runs, so any failure below leaves
    // it holding 0, not its argument.
    SetComplex(Complex(0.0, 0.0));
    double ber = 0, bei = 0, ker = 0, kei = 0;
    int32_t code = KelvinOk;
    switch (kind) {
    case 0:
    case 3:
        KelvinOrder0(x, ber, bei, ker, kei, code);
        break;
    case 1:
    case 4:
        KelvinOrder1(x, ber, bei, ker, kei, code);
        break;
    case 2:
    case 5:
        KelvinDerivatives(x, ber, bei, ker, kei, code);
        break;
    default:
        return Fail("Invalid argument iCode in CVariable::GetBessel", error);
    }
    // Any status other than KelvinOk gets the same out-of-range message.
    if (code != KelvinOk)
        return Fail("Argument of Bessel/Kelvin function is out of valid range", error);
    // The result stays complex even when its imaginary part is 0.
    complexValue = kind < 3 ? Complex(ber, bei) : Complex(ker, kei);
    return true;
}

bool CVariable::GetErf(std::string& error)
{
    double x = 0;
    if (!ReadNearlyReal(*this, x, "Complex Argument for Error Function not Supported",
                        "Matrix Argument for Error Function not Supported", error))
        return false;
    // A negligibly complex argument has already been reduced to its real part, and the result is
    // always stored as a real.
    SetReal(ErrorFunction(x));
    return true;
}

// The receiver is x and the second argument is the shape a. Both accept near-real complex values
// and share the same two messages.
bool CVariable::GetLowerIncGamma(const CVariable& shape, std::string& error)
{
    const char* complexText = "Complex Argument for Lower Incomplete Gamma Function not Supported";
    const char* matrixText = "Matrix Argument for Lower Incomplete Gamma Function not Supported";
    double x = 0, a = 0;
    if (!ReadNearlyReal(*this, x, complexText, matrixText, error))
        return false;
    if (!ReadNearlyReal(shape, a, complexText, matrixText, error))
        return false;
    const double p = IncompleteGammaP(a, x);
    // A not-a-number result is reported as non-convergence.
    if (std::isnan(p))
        return Fail("Lower Incomplete Gamma Function did not converge", error);
    SetReal(p);
    return true;
}

bool CVariable::GetChiSquare(const CVariable& degrees, std::string& error)
{
    double x = 0, nu = 0;
    if (!ReadIntegerOrReal(*this, x, "Invalid Objective Argument Type for CHISQUARE", error))
        return false;
    if (!ReadIntegerOrReal(degrees, nu, "Invalid Degrees of Freedom Argument Type for CHISQUARE", error))
        return false;
    // The count is truncated toward zero; one that does not fit in 32 bits
    // (or is not a number) has no count to pass on.
    const double count = std::trunc(nu);
    // For example, nu = 3.9 passes a count of 3, while 5e9 fails here.
    if (!FitsInt32(count))
        return Fail("Degrees of Freedom argument out of range", error);
    const double p = ChiSquareProbability(static_cast<int32_t>(count), x);
    if (std::isnan(p))
        return Fail("CHISQUARE did not converge", error);
    SetReal(p);
    return true;
}

// The receiver is the radius. The three type checks stop at the first failure, and the range
// checks come only after all three pass.
bool CVariable::GetEarthRes(const CVariable& k, const CVariable& hd, std::string& error)
{
    double radius = 0, kValue = 0, hdValue = 0;
    if (!ReadIntegerOrReal(*this, radius, "Invalid Radius Argument Type for GetEarthRes", error)
        || !ReadIntegerOrReal(k, kValue, "Invalid K Argument Type for GetEarthRes", error)
        || !ReadIntegerOrReal(hd, hdValue, "Invalid H/D Argument Type for GetEarthRes", error))
        return false;
    // The potential of a point source is infinite at 0 and meaningless for a
    // negative distance.
    if (!(radius > 0))
        return Fail("Radius argument out of range", error);
    // The radius range is checked first, then K, then H/D.
    if (!CheckReflectionAndThickness(kValue, hdValue, error))
        return false;
    SetReal(TwoLayerPotential(kValue, hdValue, radius));
    return true;
}

// The receiver carries K. There is no radius, and one message covers both type failures.
bool CVariable::GetFopDist(const CVariable& hd, std::string& error)
{
    const char* text = "Invalid Argument Type for GetFopDist";
    double kValue = 0, hdValue = 0;
    if (!ReadIntegerOrReal(*this, kValue, text, error) || !ReadIntegerOrReal(hd, hdValue, text, error))
        return false;
    if (!CheckReflectionAndThickness(kValue, hdValue, error))
        return false;
    SetReal(FopProbeDistance(kValue, hdValue));
    return true;
}

bool CVariable::GetFopError(const CVariable& k, const CVariable& hd, std::string& error)
{
    double radius = 0, kValue = 0, hdValue = 0;
    if (!ReadIntegerOrReal(*this, radius, "Invalid Radius Argument Type for GetFopError", error)
        || !ReadIntegerOrReal(k, kValue, "Invalid K Argument Type for GetFopError", error)
        || !ReadIntegerOrReal(hd, hdValue, "Invalid H/D Argument Type for GetFopError", error))
        return false;
    // Closed interval, so 0 and 1 themselves are refused, as is not-a-number.
    if (!InRange(radius, MinRuleRadius, MaxRuleRadius))
        return Fail("Radius argument out of range", error);
    if (!CheckReflectionAndThickness(kValue, hdValue, error))
        return false;
    SetReal(FopRuleError(radius, kValue, hdValue));
    return true;
}

// The receiver is the longitude and the argument is the latitude; ReadGeographic validates and
// converts both.
bool CVariable::GetEasting(const CVariable& latitude, std::string& error)
{
    double lon = 0, lat = 0;
    if (!ReadGeographic(*this, latitude, "Invalid Longitude Argument Type for GetEasting",
                        "Invalid Latitude Argument Type for GetEasting", lon, lat, error))
        return false;
    double easting = 0, northing = 0;
    // Both coordinates are computed each time; GetNorthing makes the same call and keeps the other
    // one.
    GeographicToStatePlane(lon, lat, easting, northing);
    SetReal(easting);
    return true;
}

bool CVariable::GetNorthing(const CVariable& latitude, std::string& error)
{
    double lon = 0, lat = 0;
    if (!ReadGeographic(*this, latitude, "Invalid Longitude Argument Type for GetNorthing",
                        "Invalid Latitude Argument Type for GetNorthing", lon, lat, error))
        return false;
    double easting = 0, northing = 0;
    GeographicToStatePlane(lon, lat, easting, northing);
    SetReal(northing);
    return true;
}

// The inverse direction: the receiver is the easting and the argument is the northing, checked
// only for type, with no range limits.
bool CVariable::GetLatitude(const CVariable& northing, std::string& error)
{
    double e = 0, n = 0;
    if (!ReadIntegerOrReal(*this, e, "Invalid Longitude Argument Type for GetLatitude", error)
        || !ReadIntegerOrReal(northing, n, "Invalid Latitude Argument Type for GetLatitude", error))
        return false;
    double longitude = 0, latitude = 0;
    StatePlaneToGeographic(e, n, longitude, latitude);
    // Dividing by AngleFactor undoes the conversion that ReadGeographic applies, giving the
    // latitude in the user's angle unit.
    SetReal(latitude / AngleFactor.load());
    return true;
}

bool CVariable::GetLongitude(const CVariable& northing, std::string& error)
{
    double e = 0, n = 0;
    if (!ReadIntegerOrReal(*this, e, "Invalid Longitude Argument Type for GetLongitude", error)
        || !ReadIntegerOrReal(northing, n, "Invalid Latitude Argument Type for GetLongitude", error))
        return false;
    double longitude = 0, latitude = 0;
    StatePlaneToGeographic(e, n, longitude, latitude);
    // Same conversion as GetLatitude, keeping the longitude instead.
    SetReal(longitude / AngleFactor.load());
    return true;
}
