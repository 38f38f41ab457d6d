// SIN, COS and TAN of a real angle in the user's unit (AngleFactor). In
// degree mode the multiples of 90 degrees are exact: pi/180 is not, so
// SIN(180) would otherwise be 1.2246e-16 and COS(90) 6.1232e-17. The value
// functions and the evaluator's short cut for scalar loops share these.
#pragma once

#include <cmath>

#include "numeric/RunFlags.h"

// An angle in the user's unit turned into radians. Every angle of SIN, COS,
// TAN and POLAR goes through here. In degree mode whole turns are taken off
// first: fmod is exact, whereas x * pi/180 of a large x loses the angle
// (SIN(1866240030) would be 0.4999999988 instead of SIN(30)). An angle of
// less than a turn either way is left exactly as it is.
inline double AngleInRadians(double x, double angleFactor)
{
    if (angleFactor == DEG_TO_RAD)
        x = std::fmod(x, 360.0);
    return x * angleFactor;
}

// For a non-zero x that is a whole multiple of 90 degrees while the angle
// unit is degrees: the number of quarter turns modulo 4 (0 to 3); else -1.
// Zero keeps the library's own results, signed zero included.
inline int DegreeQuarterTurns(double x, double angleFactor)
{
    if (angleFactor != DEG_TO_RAD || x == 0.0 || std::fmod(x, 90.0) != 0.0)
        return -1;  // fmod of an infinity or not a number is not a number
    const int quarter = static_cast<int>(std::fmod(x, 360.0) / 90.0);  // both steps exact
    return quarter < 0 ? quarter + 4 : quarter;
}

inline double SineOfAngle(double x)
{
    const double factor = AngleFactor.load();
    switch (DegreeQuarterTurns(x, factor)) {
    case 0:
    case 2: return 0.0;
    case 1: return 1.0;
    case 3: return -1.0;
    default: return std::sin(AngleInRadians(x, factor));
    }
}

inline double CosineOfAngle(double x)
{
    const double factor = AngleFactor.load();
    switch (DegreeQuarterTurns(x, factor)) {
    case 0: return 1.0;
    case 2: return -1.0;
    case 1:
    case 3: return 0.0;
    default: return std::cos(AngleInRadians(x, factor));
    }
}

// Only the multiples of 180 degrees are exact (0); at odd multiples of 90
// TAN keeps the library's large finite value.
inline double TangentOfAngle(double x)
{
    const double factor = AngleFactor.load();
    const int quarter = DegreeQuarterTurns(x, factor);
    if (quarter == 0 || quarter == 2) return 0.0;
    return std::tan(AngleInRadians(x, factor));
}
