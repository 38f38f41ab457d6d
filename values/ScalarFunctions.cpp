// Scalar built-in functions of the script language as CVariable operations:
// trigonometric and hyperbolic functions and their inverses, SIGN, ABS, ARG,
// logarithms, EXP, INT, REAL, IMAG, CMPLX, POLAR, MIN, MAX and MODEXP.
// Integer arguments become reals wherever the result is real. Angles are in
// the user's unit through AngleFactor; hyperbolic functions ignore it.
#include "values/AngleTrig.h"
#include "values/IntegerResult.h"
#include "values/Variable.h"

#include <cmath>

#include "numeric/RunFlags.h"

namespace {

double Angle()
{
    return AngleFactor.load();
}

// Applies a real function to an integer or real receiver and a complex one
// to a complex receiver; anything else fails with 'refused'.
template <typename RealFn, typename ComplexFn>
bool Elementary(CVariable& v, RealFn realFn, ComplexFn complexFn, const char* refused,
                std::string& error)
{
    if (v.IsIntegerOrReal()) {
        v.SetReal(realFn(v.IntegerOrRealValue()));
        return true;
    }
    if (v.type == TypeComplex) {
        v.complexValue = complexFn(v.complexValue);
        return true;
    }
    error = refused;
    return false;
}

// Trigonometric functions scale only the real part of a complex argument.
Complex ScaledAngle(Complex z)
{
    return Complex(AngleInRadians(z.real(), Angle()), z.imag());
}

// An inverse trigonometric function: real arguments only.
template <typename RealFn>
bool InverseTrig(CVariable& v, RealFn fn, const char* complexText, const char* matrixText,
                 std::string& error)
{
    if (v.IsIntegerOrReal()) {
        v.SetReal(fn(v.IntegerOrRealValue()) / Angle());
        return true;
    }
    error = v.type == TypeComplex ? complexText : matrixText;
    return false;
}

// The complex inverse hyperbolic functions are the standard library's
// principal values, accurate at every magnitude: the formulas
// log(z + sqrt(z^2 +- 1)) cancel for large negative arguments and overflow
// for large ones.
//
// On the cut of ATANH beyond 1 an argument with a zero imaginary part, of
// either sign, lies on the branch with a negative imaginary part (ATANH(2)
// is 0.549 - 1.571j); below -1 a real argument lies on the positive one
// (ATANH(-2) is -0.549 + 1.571j).
Complex ComplexArcTanh(Complex z)
{
    if (z.imag() == 0.0 && z.real() > 1.0)
        z = Complex(z.real(), -0.0);
    return std::atanh(z);
}

// The real number a MIN/MAX argument stands for; false for other kinds.
bool MinMaxValue(const CVariable& v, double& x)
{
    if (v.IsIntegerOrReal()) {
        x = v.IntegerOrRealValue();
        return true;
    }
    if (v.type == TypeComplex && std::fabs(v.complexValue.imag()) <= ZeroThreshold) {
        x = v.complexValue.real();
        return true;
    }
    return false;
}

bool InModExpRange(int32_t n)
{
    return n >= 1 && n <= 2000000000;
}

}  // namespace

// ---- Trigonometric ----

bool CVariable::Sin(std::string& error)
{
    return Elementary(
        *this, [](double x) { return SineOfAngle(x); },
        [](Complex z) { return std::sin(ScaledAngle(z)); }, "Invalid argument in SIN function",
        error);
}

bool CVariable::Cos(std::string& error)
{
    return Elementary(
        *this, [](double x) { return CosineOfAngle(x); },
        [](Complex z) { return std::cos(ScaledAngle(z)); }, "Invalid argument in COS function",
        error);
}

bool CVariable::Tan(std::string& error)
{
    return Elementary(
        *this, [](double x) { return TangentOfAngle(x); },
        [](Complex z) { return std::tan(ScaledAngle(z)); }, "Invalid argument in TAN function",
        error);
}

bool CVariable::ArcSin(std::string& error)
{
    return InverseTrig(*this, [](double x) { return std::asin(x); },
                       "Complex argument in ArcSin function", "Invalid argument in ArcSin function",
                       error);
}

bool CVariable::ArcCos(std::string& error)
{
    return InverseTrig(*this, [](double x) { return std::acos(x); },
                       "Complex argument in ArcCos function", "Invalid argument in ArcCos function",
                       error);
}

bool CVariable::ArcTan(std::string& error)
{
    return InverseTrig(*this, [](double x) { return std::atan(x); },
                       "Complex argument in ArcTan function", "Invalid argument in ArcTan function",
                       error);
}

// ---- Hyperbolic ----
// Real arguments use the library's own functions, which stay exact for tiny
// arguments and finite where exp overflows (TANH(710) is 1, ASINH(-1e8) is
// finite). So do complex arguments: the library's complex functions form
// sinh x cos y + j cosh x sin y and its twins, and tanh from sinh x, cosh x,
// sin y and cos y with a branch for large |x|. The exponential formulas
// (e - 1/e) / 2 lose half the digits near zero, and TANH's quotient of two
// infinities is not a number from |x| of about 710 on.

bool CVariable::Sinh(std::string& error)
{
    return Elementary(
        *this, [](double x) { return std::sinh(x); }, [](Complex z) { return std::sinh(z); },
        "Invalid argument in SINH function", error);
}

bool CVariable::Cosh(std::string& error)
{
    return Elementary(
        *this, [](double x) { return std::cosh(x); }, [](Complex z) { return std::cosh(z); },
        "Invalid argument in COSH function", error);
}

bool CVariable::Tanh(std::string& error)
{
    return Elementary(
        *this, [](double x) { return std::tanh(x); }, [](Complex z) { return std::tanh(z); },
        "Invalid argument in TANH function", error);
}

bool CVariable::ArcSinh(std::string& error)
{
    return Elementary(
        *this, [](double x) { return std::asinh(x); },
        [](Complex z) { return std::asinh(z); }, "Invalid argument in ASINH function", error);
}

bool CVariable::ArcCosh(std::string& error)
{
    if (IsIntegerOrReal()) {
        const double x = IntegerOrRealValue();
        if (x >= 1.0)
            SetReal(std::acosh(x));
        else
            SetComplex(std::acosh(Complex(x, 0.0)));  // ACOSH(-2) is 1.317 + 3.142j
        return true;
    }
    if (type == TypeComplex) {
        complexValue = std::acosh(complexValue);
        return true;
    }
    error = "Invalid argument in ACOSH function";
    return false;
}

bool CVariable::ArcTanh(std::string& error)
{
    const char* const refused = "Invalid argument in ATANH function";
    if (IsIntegerOrReal()) {
        const double x = IntegerOrRealValue();
        const bool atOne = type == TypeInteger ? intValue == 1 : std::fabs(x - 1.0) < 1e-16;
        if (atOne) {
            error = refused;
            return false;
        }
        if (std::fabs(x) > 1.0)
            SetComplex(ComplexArcTanh(Complex(x, 0.0)));
        else
            SetReal(std::atanh(x));  // ATANH(-1) is minus infinity
        return true;
    }
    if (type == TypeComplex && !(std::abs(complexValue - 1.0) < 1e-16)) {
        complexValue = ComplexArcTanh(complexValue);
        return true;
    }
    error = refused;
    return false;
}

// ---- Sign, magnitude, argument ----

bool CVariable::Sign(std::string& error)
{
    if (type == TypeInteger) {
        intValue = intValue >= 0 ? 1 : -1;
        return true;
    }
    if (type == TypeReal) {
        realValue = realValue >= 0.0 ? 1.0 : -1.0;  // not a number gives -1.0
        return true;
    }
    error = "Invalid argument in SIGN function";
    return false;
}

bool CVariable::Magnitude(std::string& error)
{
    switch (type) {
    case TypeInteger:
        // As for a sign change: |-2147483648| does not fit in 32 bits and
        // becomes the real 2147483648.
        if (intValue < 0)
            SetExactInteger(*this, -static_cast<int64_t>(intValue));
        break;
    case TypeReal:
        realValue = std::fabs(realValue);
        break;
    case TypeComplex:
        SetReal(std::abs(complexValue));
        break;
    case TypeRealMatrix:
        // Read from the (possibly borrowed) matrix, then let it go.
        SetReal(MaxColumnNorm(realMatrix, rows, cols));
        break;
    case TypeComplexMatrix:
        SetReal(ComplexMaxColumnNorm(complexMatrix, rows, cols));
        break;
    case TypeReference:
        break;
    }
    return true;
}

bool CVariable::Arg(std::string& error)
{
    switch (type) {
    case TypeInteger:
    case TypeReal:
        // A negative number lies on the negative real axis: half a turn, in
        // the user's unit as for a complex number. Zero and positive
        // numbers (and not a number) keep their kind with the value 0.
        if (IntegerOrRealValue() < 0.0)
            SetReal(std::arg(Complex(-1.0, 0.0)) / Angle());
        else if (type == TypeInteger)
            intValue = 0;
        else
            realValue = 0.0;
        return true;
    case TypeComplex:
        SetReal(std::arg(complexValue) / Angle());
        return true;
    case TypeReference:
        return true;
    default:
        error = "Matrix argument in ARG function not supported";
        return false;
    }
}

// ---- Logarithms and exponential ----

bool CVariable::Log(std::string& error)
{
    return Elementary(
        *this, [](double x) { return std::log(x); }, [](Complex z) { return std::log(z); },
        "Invalid argument in LOG function", error);
}

bool CVariable::Log10(std::string& error)
{
    return Elementary(
        *this, [](double x) { return std::log10(x); },
        [](Complex z) { return std::log(z) / std::log(10.0); },
        "Invalid argument in LOG10 function", error);
}

bool CVariable::Exp(std::string& error)
{
    return Elementary(
        *this, [](double x) { return std::exp(x); }, [](Complex z) { return std::exp(z); },
        "Invalid argument in EXP function", error);
}

// ---- Rounding and complex parts ----

bool CVariable::Int(std::string& error)
{
    if (type == TypeInteger)
        return true;
    if (type == TypeReal) {
        // The rounded value stays a real when it does not fit in 32 bits
        // (and so does not a number).
        const double rounded = std::round(realValue);  // halves away from zero
        if (FitsInt32(rounded))
            SetInteger(static_cast<int32_t>(rounded));
        else
            realValue = rounded;
        return true;
    }
    error = "Invalid argument in INT function";
    return false;
}

bool CVariable::Real(std::string& error)
{
    switch (type) {
    case TypeInteger:
        SetReal(static_cast<double>(intValue));
        break;
    case TypeComplex:
        SetReal(complexValue.real());
        break;
    case TypeComplexMatrix:
        SetRealMatrix(RealPartMatrix(rows, cols, complexMatrix), rows, cols);
        break;
    default:  // real, real matrix and reference values are unchanged
        break;
    }
    return true;
}

bool CVariable::Imag(std::string& error)
{
    switch (type) {
    case TypeInteger:
    case TypeReal:
        SetReal(0.0);
        break;
    case TypeComplex:
        SetReal(complexValue.imag());
        break;
    case TypeRealMatrix:
        SetRealMatrix(NewRealMatrix(rows, cols), rows, cols);
        break;
    case TypeComplexMatrix:
        SetRealMatrix(ImagPartMatrix(rows, cols, complexMatrix), rows, cols);
        break;
    case TypeReference:
        break;
    }
    return true;
}

bool CVariable::Cmplx(const CVariable& imaginary, std::string& error)
{
    if (IsIntegerOrReal() && imaginary.IsIntegerOrReal()) {
        SetComplex(Complex(IntegerOrRealValue(), imaginary.IntegerOrRealValue()));
        DemoteComplex();
        return true;
    }
    if (type == TypeRealMatrix && imaginary.type == TypeRealMatrix) {
        if (rows != imaginary.rows || cols != imaginary.cols) {
            error = "Dimension mismatch in CMPLX arguments";
            return false;
        }
        SetComplexMatrix(NewComplexFromParts(rows, cols, realMatrix, imaginary.realMatrix), rows,
                         cols);
        DemoteComplex();
        return true;
    }
    error = "Invalid CMPLX function arguments";
    return false;
}

bool CVariable::Polar(const CVariable& angle, std::string& error)
{
    if (!IsIntegerOrReal() || !angle.IsIntegerOrReal()) {
        error = "Invalid POLAR function arguments";
        return false;
    }
    // The same cosine and sine as COS and SIN, so that a point on an axis
    // has an exact zero part: POLAR(230, 180) is the real -230.
    const double m = IntegerOrRealValue();
    const double t = angle.IntegerOrRealValue();
    SetComplex(Complex(m * CosineOfAngle(t), m * SineOfAngle(t)));
    DemoteComplex();
    return true;
}

// ---- MIN, MAX, MODEXP ----

bool CVariable::GetMinMax(const CVariable& other, int selector, std::string& error)
{
    double a = 0.0, b = 0.0;
    if (!MinMaxValue(other, b) || !MinMaxValue(*this, a)) {
        error = "Invalid Argument Type for MIN/MAX";
        return false;
    }
    if (selector != 1 && selector != 2) {
        error = "Invalid GetMinMax() Argument minmax";
        return false;
    }
    if (type == TypeInteger && other.type == TypeInteger) {
        const int32_t m = intValue, n = other.intValue;
        intValue = selector == 1 ? (m < n ? m : n) : (m > n ? m : n);
        return true;
    }
    SetReal(selector == 1 ? (a < b ? a : b) : (a > b ? a : b));
    return true;
}

bool CVariable::GetModExp(const CVariable& exponent, const CVariable& modulus,
                          std::string& error)
{
    if (type != TypeInteger) {
        error = "Base must be integer";
        return false;
    }
    if (exponent.type != TypeInteger) {
        error = "Exponent must be integer";
        return false;
    }
    if (modulus.type != TypeInteger) {
        error = "Modulus must be integer";
        return false;
    }
    if (!InModExpRange(intValue) || !InModExpRange(exponent.intValue)
        || !InModExpRange(modulus.intValue)) {
        error = "Arguments out of range (1 to 2-billion)";
        return false;
    }
    const uint64_t m = static_cast<uint64_t>(modulus.intValue);
    if (m == 1) {
        intValue = 0;
        return true;
    }
    uint64_t u = static_cast<uint64_t>(intValue) % m;
    uint64_t w = 1;
    for (uint64_t e = static_cast<uint64_t>(exponent.intValue); e != 0; e >>= 1) {
        if (e & 1)
            w = (w * u) % m;
        u = (u * u) % m;
    }
    intValue = static_cast<int32_t>(w);
    return true;
}
