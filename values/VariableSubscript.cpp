// The matrix subscript A[row, col] of CVariable: reads one element, or in
// target mode records the element an assignment will write.
#include "values/Variable.h"

#include <cstdio>

namespace {

// A subscript value as a 0-based index: an integer as it is, a real x as
// x + 0.5 truncated toward zero. For x >= 0 that is rounding half up, done
// exactly (adding 0.5 in floating point would turn 0.49999999999999994 into
// 1); a negative x keeps the plain rule, so -0.4 still addresses 0.
bool SubscriptIndex(const CVariable& v, int32_t& index)
{
    if (v.type == TypeInteger) {
        index = v.intValue;
        return true;
    }
    if (v.type != TypeReal)
        return false;
    const double x = v.realValue;
    index = x >= 0.0 ? RoundToInt32(x) : DoubleToInt32(x + 0.5);
    return true;
}

std::string RangeText(const char* format, const std::string& name, int32_t index,
                      int32_t last)
{
    // The name is a variable name, short by construction; the buffer leaves
    // room for any name plus the numbers.
    std::string text(name.size() + 96, '\0');
    int n = std::snprintf(text.data(), text.size(), format, name.c_str(), index, last);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

}  // namespace

bool CVariable::MatrixSubscript(const CVariable& row, const CVariable& col, bool targetMode,
                                std::string& error)
{
    if (!IsMatrix() && type != TypeReference) {
        error = "Entry preceding matrix subscript brackets [] is not a matrix";
        return false;
    }
    int32_t i = 0, j = 0;
    if (!SubscriptIndex(row, i)) {
        error = "Invalid matrix subscript (1)";
        return false;
    }
    if (!SubscriptIndex(col, j)) {
        error = "Invalid matrix subscript (2)";
        return false;
    }
    if (i < 0 || i >= rows) {
        error = RangeText("Matrix %s Row Subscript is %d. Range(0,%d).\r\n", name, i, rows - 1)
            + "Matrix subscript out of bounds";
        return false;
    }
    if (j < 0 || j >= cols) {
        error = RangeText("Matrix %s Column Subscript is %d. Range(0,%d).\r\n", name, j,
                          cols - 1)
            + "Subscript out of bounds";
        return false;
    }
    if (targetMode) {
        rows = i;
        cols = j;
        return true;
    }
    if (type == TypeRealMatrix)
        SetReal(realMatrix[i][j]);
    else if (type == TypeComplexMatrix)
        SetComplex(complexMatrix[i][j]);
    return true;
}
