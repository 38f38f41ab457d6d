// Comparison and logical operators of CVariable. Results are the integers
// 1 and 0.
#include "values/Variable.h"

#include <cmath>

namespace {

enum Relation { Greater, GreaterEqual, Less, LessEqual };

bool IsScalar(ValueType t)
{
    return t == TypeInteger || t == TypeReal || t == TypeComplex;
}

// Largest column norm of left - right for two matrices of equal size, read
// straight from both operands so that a borrowed operand is never copied.
// The columns sum their squares in increasing row order, as the norm of the
// difference matrix would.
double MatrixDifferenceNorm(const CVariable& left, const CVariable& right)
{
    auto element = [](const CVariable& v, int32_t i, int32_t j) {
        return v.type == TypeRealMatrix ? Complex(v.realMatrix[i][j], 0.0)
                                        : v.complexMatrix[i][j];
    };
    // A complex matrix minus a complex matrix is turned real when every
    // imaginary part of the difference vanishes; then only the real parts
    // count, as in the norm of the demoted difference.
    bool complexResult = left.type == TypeComplexMatrix || right.type == TypeComplexMatrix;
    if (left.type == TypeComplexMatrix && right.type == TypeComplexMatrix) {
        bool demoted = true;
        for (int32_t i = 0; i < left.rows && demoted; ++i)
            for (int32_t j = 0; j < left.cols && demoted; ++j)
                demoted = std::fabs((left.complexMatrix[i][j] - right.complexMatrix[i][j]).imag())
                    <= ZeroThreshold;
        complexResult = !demoted;
    }
    double largest = 0.0;
    for (int32_t j = 0; j < left.cols; ++j) {
        double sum = 0.0;
        for (int32_t i = 0; i < left.rows; ++i) {
            Complex d = element(left, i, j) - element(right, i, j);
            sum += complexResult ? d.real() * d.real() + d.imag() * d.imag()
                                 : d.real() * d.real();
        }
        double norm = std::sqrt(sum);
        if (norm > largest)
            largest = norm;
    }
    return largest;
}

// The magnitude of left - right (the operation of ABS on the difference),
// with the integer magnitude kept apart. False when the operands cannot be
// subtracted.
bool DifferenceMagnitude(CVariable& left, const CVariable& right, bool& isInteger,
                         int32_t& integerMagnitude, double& realMagnitude)
{
    if (left.IsMatrix() && right.IsMatrix()) {
        if (left.rows != right.rows || left.cols != right.cols)
            return false;
        isInteger = false;
        realMagnitude = MatrixDifferenceNorm(left, right);
        return true;
    }
    if (!IsScalar(left.type) || !IsScalar(right.type))
        return false;
    std::string unused;
    left.Subtract(right, unused);
    isInteger = left.type == TypeInteger;
    if (isInteger)
        integerMagnitude = left.intValue;  // zero exactly when the values are equal
    else if (left.type == TypeReal)
        realMagnitude = std::fabs(left.realValue);
    else
        realMagnitude = std::abs(left.complexValue);
    return true;
}

bool Equality(CVariable& left, const CVariable& right, bool wantEqual, std::string& error)
{
    bool isInteger = false;
    int32_t n = 0;
    double m = 0.0;
    if (!DifferenceMagnitude(left, right, isInteger, n, m)) {
        error = wantEqual ? "Incompatible operands for == operator"
                          : "Incompatible operands for != operator";
        return false;
    }
    const bool equal = isInteger ? n == 0 : m < ZeroThreshold;
    left.SetInteger(equal == wantEqual ? 1 : 0);
    return true;
}

// Whether a difference (or the sign of one) stands in the relation to zero.
bool Holds(Relation relation, double d)
{
    switch (relation) {
    case Greater: return d > 0.0;
    case GreaterEqual: return d >= 0.0;
    case Less: return d < 0.0;
    case LessEqual: return d <= 0.0;
    }
    return false;  // not reached: every relation returns above (not a number gives false)
}

bool Order(CVariable& left, const CVariable& right, Relation relation, const char* failure,
           std::string& error)
{
    if (!left.IsIntegerOrReal() || !right.IsIntegerOrReal()) {
        error = failure;
        return false;
    }
    bool holds;
    if (left.type == TypeInteger && right.type == TypeInteger) {
        // The values themselves are compared: a wrapped 32-bit difference
        // would order 2147483647 below -1.
        const int32_t a = left.intValue, b = right.intValue;
        holds = Holds(relation, a > b ? 1 : (a < b ? -1 : 0));
    } else {
        holds = Holds(relation, left.IntegerOrRealValue() - right.IntegerOrRealValue());
    }
    left.SetInteger(holds ? 1 : 0);
    return true;
}

bool IsTrue(const CVariable& v)
{
    return v.type == TypeInteger ? v.intValue != 0 : v.realValue != 0.0;
}

}  // namespace

bool CVariable::IsEqual(const CVariable& right, std::string& error)
{
    return Equality(*this, right, true, error);
}

bool CVariable::IsNotEqual(const CVariable& right, std::string& error)
{
    return Equality(*this, right, false, error);
}

bool CVariable::IsGreater(const CVariable& right, std::string& error)
{
    return Order(*this, right, Greater, "Incompatible operands for > operator", error);
}

bool CVariable::IsGreaterEqual(const CVariable& right, std::string& error)
{
    return Order(*this, right, GreaterEqual, "Incompatible operands for >= operator", error);
}

bool CVariable::IsLess(const CVariable& right, std::string& error)
{
    return Order(*this, right, Less, "Incompatible operands for < operator", error);
}

bool CVariable::IsLessEqual(const CVariable& right, std::string& error)
{
    return Order(*this, right, LessEqual, "Incompatible operands for <= operator", error);
}

bool CVariable::LogicalAnd(const CVariable& right, std::string& error)
{
    if (!IsIntegerOrReal() || !right.IsIntegerOrReal()) {
        error = "Incompatible operands for & operator";
        return false;
    }
    SetInteger(IsTrue(*this) && IsTrue(right) ? 1 : 0);
    return true;
}

bool CVariable::LogicalOr(const CVariable& right, std::string& error)
{
    if (!IsIntegerOrReal() || !right.IsIntegerOrReal()) {
        error = "Incompatible operands for | operator";
        return false;
    }
    SetInteger(IsTrue(*this) || IsTrue(right) ? 1 : 0);
    return true;
}

bool CVariable::LogicalNot(std::string& error)
{
    if (!IsIntegerOrReal()) {
        error = "Incompatible operand for ! operator";
        return false;
    }
    SetInteger(type == TypeInteger ? (intValue == 0 ? 1 : 0) : (realValue == 0.0 ? 1 : 0));
    return true;
}
