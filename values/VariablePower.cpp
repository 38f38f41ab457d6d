// The power operator ^ of CVariable: integer, real and complex bases and
// exponents. 0^0 is 1 in every kind; a zero base otherwise keeps its kind
// and value. Complex powers go through ComplexPower, which keeps whole
// exponents and real operands exact.
#include "values/ComplexPower.h"
#include "values/Variable.h"

#include <cmath>

namespace {

// An exponent is whole when it equals its truncation to a 32-bit integer.
bool IsWhole(double e)
{
    return e - static_cast<double>(DoubleToInt32(e)) == 0.0;
}

// A real base to a real exponent: the real power, or the principal complex
// power when a negative base meets a fractional exponent.
void RealBaseRealExponent(CVariable& base, double x, double e)
{
    if (x < 0.0 && !IsWhole(e)) {
        base.SetComplex(std::pow(Complex(x, 0.0), e));
        base.DemoteComplex();
        return;
    }
    base.SetReal(std::pow(x, e));
}

void IntegerBase(CVariable& base, const CVariable& exponent)
{
    const int32_t m = base.intValue;
    switch (exponent.type) {
    case TypeInteger:
        if (m == 0)
            base.intValue = exponent.intValue == 0 ? 1 : 0;
        else
            base.intValue = RoundToInt32(IntPow(m, exponent.intValue));
        return;
    case TypeReal:
        if (m == 0)
            base.intValue = exponent.realValue == 0.0 ? 1 : 0;
        else
            RealBaseRealExponent(base, m, exponent.realValue);
        return;
    default:
        if (m == 0) {
            base.intValue = std::abs(exponent.complexValue) == 0.0 ? 1 : 0;
        } else {
            base.SetComplex(ComplexPower(Complex(m, 0.0), exponent.complexValue));
            base.DemoteComplex();
        }
        return;
    }
}

void RealBase(CVariable& base, const CVariable& exponent)
{
    const double x = base.realValue;
    bool zeroExponent = false;
    switch (exponent.type) {
    case TypeInteger:
        zeroExponent = exponent.intValue == 0;
        break;
    case TypeReal:
        zeroExponent = exponent.realValue == 0.0;
        break;
    default:
        zeroExponent = std::abs(exponent.complexValue) == 0.0;
        break;
    }
    if (x == 0.0) {
        if (zeroExponent)
            base.realValue = 1.0;
        return;
    }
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
    if (std::abs(z) == 0.0) {
        bool zeroExponent = exponent.type == TypeInteger ? exponent.intValue == 0
            : exponent.type == TypeReal                  ? exponent.realValue == 0.0
                                                         : std::abs(exponent.complexValue) == 0.0;
        if (zeroExponent)
            base.complexValue = Complex(1.0, 0.0);
        return;
    }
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
    if (type == TypeInteger)
        IntegerBase(*this, right);
    else if (type == TypeReal)
        RealBase(*this, right);
    else
        ComplexBase(*this, right);
    return true;
}
