// The arithmetic operators + - * / and unary minus of CVariable, with the
// promotion rule of every pair of operand kinds.
#include "values/IntegerResult.h"
#include "values/Variable.h"

#include <cmath>
#include <cstdint>

namespace {

// Integer division keeps 32 bits: -2147483648 / -1 wraps to itself instead
// of trapping.
int32_t WrapNegate(int32_t a)
{
    // Negation is done in unsigned arithmetic, which wraps modulo 2^32, so no signed overflow
    // occurs: for -2147483648 the unsigned value 2147483648 converts back to -2147483648, and for
    // 5 the result is -5.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

bool IsScalar(ValueType t)
{
    // Integers, reals and complex numbers are scalars; matrices and references are not.
    return t == TypeInteger || t == TypeReal || t == TypeComplex;
}

bool SameSize(const CVariable& a, const CVariable& b)
{
    return a.rows == b.rows && a.cols == b.cols;
}

// The shared error text for element-wise operands of unequal shape, and for a matrix product whose
// left operand is not real.
const char* const DimensionText = "Incompatible matrix dimensions";

}  // namespace

// ---- Addition and subtraction ----
// Both share one table; 'subtract' selects differences in place of sums.

namespace {

void AddOrSubtractScalars(CVariable& left, const CVariable& right, bool subtract)
{
    // Two integers give an exact sum or difference; by the note on Negate, a result outside 32
    // bits is stored as a real rather than wrapped.
    if (left.type == TypeInteger && right.type == TypeInteger) {
        SetExactInteger(left, subtract ? ExactDifference(left.intValue, right.intValue)
                                       : ExactSum(left.intValue, right.intValue));
        return;
    }
    // At least one operand is real and neither is complex, so the result is real even when it is
    // whole: 1.5 + 1.5 gives the real 3.0.
    if (left.type != TypeComplex && right.type != TypeComplex) {
        double a = left.IntegerOrRealValue();
        double b = right.IntegerOrRealValue();
        left.SetReal(subtract ? a - b : a + b);
        return;
    }
    if (left.type != TypeComplex) {
        // Integer or real minus complex: (n - re, 0 - im); no demotion.
        double a = left.IntegerOrRealValue();
        Complex w = right.complexValue;
        left.SetComplex(subtract ? Complex(a - w.real(), 0.0 - w.imag())
                                 : Complex(a + w.real(), w.imag()));
        return;
    }
    if (right.type != TypeComplex) {
        // Complex and a real number: only the real part changes.
        double b = right.IntegerOrRealValue();
        // Left stays complex without demotion, so (2+3j) - 0 keeps its imaginary part in the
        // complex kind.
        Complex z = left.complexValue;
        left.complexValue = Complex(subtract ? z.real() - b : z.real() + b, z.imag());
        return;
    }
    Complex z = left.complexValue;
    Complex w = right.complexValue;
    left.complexValue = subtract ? Complex(z.real() - w.real(), z.imag() - w.imag())
                                 : Complex(z.real() + w.real(), z.imag() + w.imag());
    // Only a complex-with-complex result is demoted, e.g. (1+2j) + (3-2j) = 4+0j, which is turned
    // real because its imaginary part vanishes.
    left.DemoteComplex();
}

bool AddOrSubtractMatrices(CVariable& left, const CVariable& right, bool subtract,
                           std::string& error)
{
    // The shapes are checked before anything is written, so on failure left keeps its value.
    if (!SameSize(left, right)) {
        error = DimensionText;
        return false;
    }
    const int32_t r = left.rows, c = left.cols;
    if (left.type == TypeRealMatrix && right.type == TypeRealMatrix) {
        // The sums are written in place, so left must own its storage before the borrowed matrix
        // it may refer to is changed.
        left.MakeOwned();
        if (subtract)
            SubtractRealMatrix(left.realMatrix, right.realMatrix, r, c);
        else
            AddRealMatrix(left.realMatrix, right.realMatrix, r, c);
        return true;
    }
    // Both operands are matrices and not both real, so here the right one is complex.
    if (left.type == TypeRealMatrix) {
        // Widening builds the new complex matrix, so a borrowed left is
        // never copied first.
        left.RealToComplexMatrix(error);
        if (subtract)
            SubtractComplexMatrix(left.complexMatrix, right.complexMatrix, r, c);
        else
            AddComplexMatrix(left.complexMatrix, right.complexMatrix, r, c);
        return true;
    }
    // From here on left is a complex matrix, updated in place.
    left.MakeOwned();
    if (right.type == TypeRealMatrix) {
        if (subtract)
            SubtractRealFromComplexMatrix(left.complexMatrix, right.realMatrix, r, c);
        else
            AddRealToComplexMatrix(left.complexMatrix, right.realMatrix, r, c);
        return true;
    }
    if (subtract)
        SubtractComplexMatrix(left.complexMatrix, right.complexMatrix, r, c);
    else
        AddComplexMatrix(left.complexMatrix, right.complexMatrix, r, c);
    // Only a complex-minus-complex result can be demoted; a mixed real and complex pair always
    // stays a complex matrix.
    left.DemoteComplex();
    return true;
}

bool AddOrSubtract(CVariable& left, const CVariable& right, bool subtract,
                   std::string& error)
{
    if (IsScalar(left.type) && IsScalar(right.type)) {
        AddOrSubtractScalars(left, right, subtract);
        return true;
    }
    // A scalar paired with a matrix reaches the error below; addition never broadcasts a scalar
    // over a matrix.
    if (left.IsMatrix() && right.IsMatrix())
        return AddOrSubtractMatrices(left, right, subtract, error);
    error = subtract ? "Incompatible subtraction operands" : "Incompatible addition operands";
    return false;
}

}  // namespace

bool CVariable::Add(const CVariable& right, std::string& error)
{
    // The result replaces this variable; right is only read.
    return AddOrSubtract(*this, right, false, error);
}

bool CVariable::Subtract(const CVariable& right, std::string& error)
{
    return AddOrSubtract(*this, right, true, error);
}

// ---- Multiplication ----

namespace {

// Scalar on the left, real or complex matrix on the right (except a complex
// scalar times a real matrix): the left takes the right's matrix over and
// scales it in place.
void ScalarTimesMatrix(CVariable& left, CVariable& right)
{
    const ValueType scalarType = left.type;
    // x serves integer and real scalars and s serves complex ones; both are read before left's
    // value is replaced by the matrix.
    const double x = left.IntegerOrRealValue();
    const Complex s = left.complexValue;
    // right must own its matrix before it gives the matrix to left, because after the hand-over
    // right's pointers are cleared.
    if (right.IsBorrowed())
        right.MakeOwned();
    if (right.type == TypeRealMatrix) {
        left.SetRealMatrix(right.realMatrix, right.rows, right.cols);
        ScaleRealMatrix(left.realMatrix, x, left.rows, left.cols);
    } else {
        left.SetComplexMatrix(right.complexMatrix, right.rows, right.cols);
        if (scalarType == TypeComplex)
            ScaleComplexByComplex(left.complexMatrix, s, left.rows, left.cols);
        else
            ScaleComplexByReal(left.complexMatrix, x, left.rows, left.cols);
    }
    // The right operand has handed its matrix over; it is left a plain
    // integer 0 rather than a matrix without elements.
    right.realMatrix = nullptr;
    right.complexMatrix = nullptr;
    right.SetInteger(0);
    right.rows = 0;
    right.cols = 0;
    // A real matrix never meets a complex scalar here, because Multiply handles that pair itself,
    // so only the complex branch can need demotion.
    if (scalarType == TypeComplex)
        left.DemoteComplex();
}

void MultiplyScalars(CVariable& left, const CVariable& right)
{
    if (left.type == TypeInteger && right.type == TypeInteger) {
        // For example, 65536 * 65536 = 4294967296 does not fit in 32 bits and so becomes a real.
        SetExactInteger(left, ExactProduct(left.intValue, right.intValue));
        return;
    }
    if (left.type != TypeComplex && right.type != TypeComplex) {
        left.SetReal(left.IntegerOrRealValue() * right.IntegerOrRealValue());
        return;
    }
    if (left.type != TypeComplex) {
        double x = left.IntegerOrRealValue();
        Complex w = right.complexValue;
        left.SetComplex(Complex(w.real() * x, w.imag() * x));
        return;
    }
    Complex z = left.complexValue;
    if (right.type != TypeComplex) {
        double x = right.IntegerOrRealValue();
        left.complexValue = Complex(z.real() * x, z.imag() * x);
        return;
    }
    Complex w = right.complexValue;
    const double a = z.real(), b = z.imag(), c = w.real(), d = w.imag();
    // (a+bj)(c+dj) = (ac-bd) + (bc+ad)j; for example (1+j)(1-j) gives 2+0j, which is then demoted.
    left.complexValue = Complex(a * c - b * d, b * c + a * d);
    left.DemoteComplex();
}

// Real or complex matrix on the left, scalar on the right: scaled in place.
void MatrixTimesScalar(CVariable& left, const CVariable& right, std::string& error)
{
    // A complex scalar times a real matrix needs a complex result, so the matrix is widened first;
    // after that step left.type is a complex matrix.
    if (right.type == TypeComplex && left.type == TypeRealMatrix)
        left.RealToComplexMatrix(error);  // builds a new matrix: no copy first
    else
        left.MakeOwned();
    if (left.type == TypeRealMatrix) {
        ScaleRealMatrix(left.realMatrix, right.IntegerOrRealValue(), left.rows, left.cols);
    } else if (right.type == TypeComplex) {
        ScaleComplexByComplex(left.complexMatrix, right.complexValue, left.rows, left.cols);
    } else {
        ScaleComplexByReal(left.complexMatrix, right.IntegerOrRealValue(), left.rows,
                           left.cols);
    }
}

bool MatrixProduct(CVariable& left, const CVariable& right, std::string& error)
{
    // The inner sizes must agree: a 2x3 left times a 3x4 right gives a 2x4 result with r=2,
    // inner=3 and c=4.
    if (left.cols != right.rows) {
        error = left.type == TypeRealMatrix
            ? "Incompatible matrix dimensions for multiplication" : DimensionText;
        return false;
    }
    const int32_t r = left.rows, inner = left.cols, c = right.cols;
    if (left.type == TypeRealMatrix && right.type == TypeRealMatrix) {
        // Each product is a freshly built matrix that replaces left, so a borrowed left needs no
        // copy first.
        left.SetRealMatrix(MultiplyRealReal(left.realMatrix, right.realMatrix, r, inner, c),
                           r, c);
    } else if (left.type == TypeRealMatrix) {
        left.SetComplexMatrix(
            MultiplyRealComplex(left.realMatrix, right.complexMatrix, r, inner, c), r, c);
    } else if (right.type == TypeRealMatrix) {
        left.SetComplexMatrix(
            MultiplyComplexReal(left.complexMatrix, right.realMatrix, r, inner, c), r, c);
    } else {
        left.SetComplexMatrix(
            MultiplyComplexComplex(left.complexMatrix, right.complexMatrix, r, inner, c), r, c);
        left.DemoteComplex();
    }
    return true;
}

}  // namespace

bool CVariable::Multiply(CVariable& right, std::string& error)
{
    // References are rejected before the scalar test; any other kind pairs with anything, and
    // matrix sizes are checked only in MatrixProduct.
    if (type == TypeReference || right.type == TypeReference) {
        error = "Incompatible multiplication operands";
        return false;
    }
    if (IsScalar(type) && IsScalar(right.type)) {
        MultiplyScalars(*this, right);
        return true;
    }
    if (IsScalar(type)) {
        // Unlike ScalarTimesMatrix, this branch builds a complex copy of right's real matrix and
        // leaves right intact; s is saved because SetComplexMatrix overwrites the scalar.
        if (type == TypeComplex && right.type == TypeRealMatrix) {
            Complex s = complexValue;
            SetComplexMatrix(NewComplexFromReal(right.rows, right.cols, right.realMatrix),
                             right.rows, right.cols);
            ScaleComplexByComplex(complexMatrix, s, rows, cols);
            return true;
        }
        // This call takes over right's matrix and leaves right as integer 0, which is why right is
        // not const.
        ScalarTimesMatrix(*this, right);
        return true;
    }
    if (IsScalar(right.type)) {
        MatrixTimesScalar(*this, right, error);
        return true;
    }
    return MatrixProduct(*this, right, error);
}

// ---- Division ----

bool CVariable::Divide(const CVariable& right, std::string& error)
{
    // Only scalar pairs can be divided; any matrix operand is refused.
    if (!IsScalar(type) || !IsScalar(right.type)) {
        error = "Incompatible division operands";
        return false;
    }
    if (right.type == TypeInteger) {
        const int32_t n = right.intValue;
        if (n == 0) {
            error = "Integer divide by zero";
            return false;
        }
        if (type == TypeInteger) {
            // Integer division truncates toward zero, so 7 / -2 gives -3; the divisor -1 goes
            // through WrapNegate, avoiding the overflow of -2147483648 / -1.
            intValue = (n == -1) ? WrapNegate(intValue) : intValue / n;
        } else if (type == TypeReal) {
            realValue = realValue / n;
        } else {
            // A complex number divided by an integer stays complex, even when its imaginary part
            // is zero.
            complexValue = Complex(complexValue.real() / n, complexValue.imag() / n);
        }
        return true;
    }
    if (right.type == TypeReal) {
        const double d = right.realValue;
        // Any real divisor smaller in magnitude than ZeroThreshold is treated as zero, not just
        // exactly 0.0.
        if (std::fabs(d) < ZeroThreshold) {
            error = "Real divide by zero";
            return false;
        }
        if (type == TypeComplex)
            complexValue = Complex(complexValue.real() / d, complexValue.imag() / d);
        else
            SetReal(IntegerOrRealValue() / d);
        return true;
    }
    const Complex w = right.complexValue;
    // std::abs gives the complex modulus, so a divisor is refused when both of its parts are near
    // zero.
    if (std::abs(w) < ZeroThreshold) {
        error = "Complex divide by zero";
        return false;
    }
    if (type == TypeComplex) {
        // A complex quotient is demoted, e.g. (2+2j) / (1+1j) = 2+0j becomes real.
        complexValue = complexValue / w;
        DemoteComplex();
    } else {
        // An integer or real dividend over a complex divisor stays complex without demotion, e.g.
        // 2 / (1+j) = 1-1j.
        SetComplex(Complex(IntegerOrRealValue(), 0.0) / w);
    }
    return true;
}

// ---- Unary minus ----

bool CVariable::Negate(std::string& error)
{
    switch (type) {
    case TypeInteger:
        // The value is widened to 64 bits before negation, so no 32-bit overflow occurs.
        SetExactInteger(*this, -static_cast<int64_t>(intValue));  // -(-2147483648) is real
        break;
    case TypeReal:
        realValue = -realValue;
        break;
    case TypeComplex:
        complexValue = Complex(-complexValue.real(), -complexValue.imag());
        break;
    case TypeRealMatrix:
        // The matrix is negated in place, so it must be owned first.
        MakeOwned();
        NegateRealMatrix(realMatrix, rows, cols);
        break;
    case TypeComplexMatrix:
        MakeOwned();
        NegateComplexMatrix(complexMatrix, rows, cols);
        break;
    // A reference is left unchanged, and the operation still reports success.
    case TypeReference:
        break;
    }
    return true;
}
