// The power operator ^ of CVariable: integer, real and complex bases and
// exponents. 0^0 is 1 in every kind; a zero base to a positive exponent
// keeps its kind and value, and to a negative one (negative real part for a
// complex exponent) is refused like the division 1/0 of its kind. Complex
// powers go through ComplexPower, which keeps whole exponents and real
// operands exact.
#include "values/ComplexPower.h"
#include "values/Variable.h"

#include <cmath>

namespace {

// A real base to a real exponent: the real power, or the principal complex
// power when a negative base meets a fractional exponent.
void RealBaseRealExponent(CVariable& base, double x, double e)
{
    if (x < 0.0 && !IsWholeExponent(e)) {
        base.SetComplex(ComplexPower(Complex(x, 0.0), Complex(e, 0.0)));
        base.DemoteComplex();
        return;
    }
    base.SetReal(std::pow(x, e));
}

// An integer to an integer power: an integer while the result fits in 32
// bits, else the real power; a negative exponent gives the real power
// (10^-3 is 0.001).
void IntegerToInteger(CVariable& base, int32_t m, int32_t n)
{
    const double p = IntPow(m, n);
    if (n >= 0 && FitsInt32(p))
        base.intValue = static_cast<int32_t>(p);  // a whole number here
    else
        base.SetReal(p);
}

// A zero number of any kind (a base or an exponent).
bool IsZeroNumber(const CVariable& v)
{
    switch (v.type) {
    case TypeInteger: return v.intValue == 0;
    case TypeReal: return v.realValue == 0.0;
    default: return std::abs(v.complexValue) == 0.0;
    }
}

// An exponent below zero (a complex one by its real part): the power of a
// zero base would divide by zero.
bool IsNegativeExponent(const CVariable& exponent)
{
    switch (exponent.type) {
    case TypeInteger: return exponent.intValue < 0;
    case TypeReal: return exponent.realValue < 0.0;
    default: return exponent.complexValue.real() < 0.0;
    }
}

// A zero base of any kind: 1 in its kind for a zero exponent, refused with
// the division text of its kind for a negative one, else unchanged.
bool ZeroBase(CVariable& base, const CVariable& exponent, std::string& error)
{
    if (IsZeroNumber(exponent)) {
        if (base.type == TypeInteger)
            base.intValue = 1;
        else if (base.type == TypeReal)
            base.realValue = 1.0;
        else
            base.complexValue = Complex(1.0, 0.0);
        return true;
    }
    if (IsNegativeExponent(exponent)) {
        error = base.type == TypeInteger ? "Integer divide by zero"
            : base.type == TypeReal      ? "Real divide by zero"
                                         : "Complex divide by zero";
        return false;
    }
    return true;
}

void IntegerBase(CVariable& base, const CVariable& exponent)
{
    const int32_t m = base.intValue;
    switch (exponent.type) {
    case TypeInteger:
        IntegerToInteger(base, m, exponent.intValue);
        return;
    case TypeReal:
        RealBaseRealExponent(base, m, exponent.realValue);
        return;
    default:
        base.SetComplex(ComplexPower(Complex(m, 0.0), exponent.complexValue));
        base.DemoteComplex();
        return;
    }
}

void RealBase(CVariable& base, const CVariable& exponent)
{
    const double x = base.realValue;
    if (exponent.type == TypeInteger) {
        base.realValue = IntPow(x, exponent.intValue);
    } else if (exponent.type == TypeReal) {
        RealBaseRealExponent(base, x, exponent.realValue);
    } else {
        base.SetComplex(ComplexPower(Complex(x, 0.0), exponent.complexValue));
        base.DemoteComplex();
    }
}

void ComplexBase(CVariable& base, const CVariable& exponent)
{
    const Complex z = base.complexValue;
    if (exponent.type == TypeComplex) {
        base.complexValue = ComplexPower(z, exponent.complexValue);
        base.DemoteComplex();
    } else {
        // Integer and real exponents: no demotion.
        base.complexValue = ComplexPower(z, Complex(exponent.IntegerOrRealValue(), 0.0));
    }
}

bool IsNumber(ValueType t)
{
    return t == TypeInteger || t == TypeReal || t == TypeComplex;
}

}  // namespace

bool CVariable::Power(const CVariable& right, std::string& error)
{
    if (!IsNumber(type) || !IsNumber(right.type)) {
        error = "Incompatible exponentiation operands";
        return false;
    }
    if (IsZeroNumber(*this))
        return ZeroBase(*this, right, error);
    if (type == TypeInteger)
        IntegerBase(*this, right);
    else if (type == TypeReal)
        RealBase(*this, right);
    else
        ComplexBase(*this, right);
    return true;
}
