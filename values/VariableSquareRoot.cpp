// SQRT of any kind of value: scalars here, square matrices through
// CVariable::MatrixSquareRoot.
#include "values/Variable.h"

#include <cmath>

bool CVariable::SquareRoot(std::string& error)
{
    if (IsIntegerOrReal()) {
        const double x = IntegerOrRealValue();
        if (x >= 0.0)
            SetReal(std::sqrt(x));
        else
            SetComplex(std::sqrt(Complex(x, 0.0)));  // (0, sqrt(-x)), kept complex
        return true;
    }
    if (type == TypeComplex) {
        complexValue = std::sqrt(complexValue);
        DemoteComplex();
        return true;
    }
    if (IsMatrix()) {
        // The matrix routines work in place on the receiver's matrix.
        MakeOwned();
        return MatrixSquareRoot(error);
    }
    error = "Invalid argument in SquareRoot function";
    return false;
}
