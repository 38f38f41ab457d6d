// The ordinary statements: assignment, MATRIX, WRITE, REPEAT and IF. Each
// works on the results of its already evaluated arguments.
#include <cmath>
#include <cstdint>

#include "script/Program.h"
#include "script/TextFormat.h"
#include "values/Output.h"
#include "values/Variable.h"
#include "values/VariableTable.h"

namespace {

// The element value of an integer, real or complex scalar.
Complex ScalarAsComplex(const CVariable& value)
{
    if (value.type == TypeComplex) return value.complexValue;
    return Complex(value.IntegerOrRealValue(), 0.0);
}

}  // namespace

bool CStatement::ExecuteAssignment()
{
    CVariable& target = *arguments[0].Result;
    CVariable& value = *arguments[1].Result;
    const int32_t row = arguments[0].TargetRow;
    const int32_t col = arguments[0].TargetColumn;

    if (!target.IsMatrix() && !value.IsMatrix()) {
        // Scalar into scalar, the common case of loops: take the value
        // fields; name and index stay the target's.
        target.TakeScalarFrom(value);
        return true;
    }
    if (!target.IsMatrix() || row < 0 || col < 0) {
        // The value on the evaluation stack is not needed any more: take its
        // matrix over instead of copying it.
        target = std::move(value);
        return true;
    }
    if (value.IsMatrix()) {
        ReportLineError(ScriptFormat("Line %d: Incompatible Equation Sides: %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    if (row >= target.rows) {
        ReportLineError(ScriptFormat("Line %d: Row S.O.B. in matrix %s\r\n", lineNumber, target.name.c_str()));
        return false;
    }
    if (col >= target.cols) {
        ReportLineError(ScriptFormat("Line %d: Column S.O.B. in matrix %s\r\n", lineNumber, target.name.c_str()));
        return false;
    }
    if (target.type == TypeRealMatrix && value.type != TypeComplex) {
        target.realMatrix[row][col] = value.IntegerOrRealValue();
        return true;
    }
    if (target.type == TypeRealMatrix && !target.RealToComplexMatrix(ErrorMessage)) {
        ReportEvaluationError();
        return false;
    }
    target.complexMatrix[row][col] = ScalarAsComplex(value);
    return true;
}

bool CStatement::ExecuteMatrix()
{
    CVariable& matrix = VariableTable[variableIndex];
    const MatrixEntries& entries = matrixEntries;
    const size_t entryCount = entries.Size();

    int32_t rows = 0;
    int32_t cols = 0;
    int32_t count = 0;
    bool complex = false;
    for (size_t k = 0, e = 0; k < entryCount; ++k) {
        ++count;
        if (entries.IsRowEnd(k)) {
            if (count > cols) cols = count;
            ++rows;
            count = 0;
        }
        if (entries.IsExpression(k)) {
            const CVariable* value = arguments[e++].Result;
            if (value && value->type == TypeComplex) complex = true;
        }
    }
    if (static_cast<int64_t>(rows) * cols != static_cast<int64_t>(entryCount)) {
        ReportLineError(ScriptFormat("Line %d: Missing elelemns in matrix %s\r\n", lineNumber, matrix.name.c_str()));
    }

    if (complex) {
        matrix.SetComplexMatrix(NewComplexMatrix(rows, cols), rows, cols);
    } else {
        matrix.SetRealMatrix(NewRealMatrix(rows, cols), rows, cols);
    }

    int32_t row = 0;
    int32_t col = 0;
    for (size_t k = 0, e = 0; k < entryCount; ++k) {
        // Entries after the last row end belong to no row.
        if (row >= rows) break;
        if (!entries.IsExpression(k)) {
            if (complex)
                matrix.complexMatrix[row][col] = Complex(entries.Value(k), 0.0);
            else
                matrix.realMatrix[row][col] = entries.Value(k);
        } else {
            const CVariable* value = arguments[e++].Result;
            if (!value) {
                ReportLineError("NULL pVar in Matrix Setup Loop\r\n");
                return false;
            }
            if (value->IsMatrix()) {
                ReportLineError(ScriptFormat("Line %d: Incompatible argument in matrix %s\r\n", lineNumber,
                                             matrix.name.c_str()));
            } else if (complex) {
                matrix.complexMatrix[row][col] = ScalarAsComplex(*value);
            } else {
                matrix.realMatrix[row][col] = value->IntegerOrRealValue();
            }
        }
        ++col;
        if (entries.IsRowEnd(k)) {
            ++row;
            col = 0;
        }
    }
    return true;
}

bool CStatement::ExecuteWrite()
{
    std::string output;
    bool previousWasMatrix = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const CVariable& value = *arguments[i].Result;
        const bool isMatrix = value.IsMatrix();
        if (i > 0) {
            if (isMatrix) {
                output += "\r\n";
            } else if (!previousWasMatrix) {
                output += ", ";
            }
        }
        if (isMatrix) {
            output += "Matrix ";
            output += arguments[i].Text;
        } else {
            output += arguments[i].Text;
            output += " = ";
        }
        output += value.FormatValue();
        previousWasMatrix = isMatrix;
    }
    output += "\r\n";
    PrintOutput(output);
    return true;
}

namespace {

// The count of REPEAT and the condition of IF: an integer as it is, a real
// rounded to the nearest integer (halves away from zero).
bool ControlValue(const CVariable& value, int32_t& result)
{
    if (value.type == TypeInteger) {
        result = value.intValue;
        return true;
    }
    if (value.type == TypeReal) {
        result = RoundToInt32(value.realValue);
        return true;
    }
    return false;
}

}  // namespace

bool IsRepeatCount(double count)
{
    // Rounded as the count is; a NaN fails.
    return FitsInt32(std::round(count));
}

bool CStatement::ExecuteRepeat(CStatement*& pointer)
{
    const CVariable& value = *arguments[0].Result;
    int32_t count = 0;
    if (!ControlValue(value, count)) {
        ReportLineError(ScriptFormat("Line %d: Invalid Argument Type in command %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    if (value.type == TypeReal && !IsRepeatCount(value.realValue)) {
        // Rounding would make such a count -2147483648, and the block would
        // be skipped without a word.
        ReportLineError(ScriptFormat("Line %d: Repeat count outside the 32-bit range in command %s\r\n", lineNumber,
                                     text.c_str()));
        return false;
    }
    CountRepeat(count, pointer);
    return true;
}

void CStatement::CountRepeat(int32_t count, CStatement*& pointer)
{
    if (repeatCounter < 0 || static_cast<int64_t>(repeatCounter) + 1 > count) {
        // Done, or left by a BREAK: continue after the END.
        repeatCounter = 0;
        pointer = jumpTarget;
    } else {
        ++repeatCounter;
    }
}

bool CStatement::ExecuteIf(CStatement*& pointer)
{
    const CVariable& value = *arguments[0].Result;
    int32_t condition = 0;
    if (!ControlValue(value, condition)) {
        ReportLineError(ScriptFormat("Line %d: Invalid Argument Type in command %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    if (value.type == TypeReal && std::isnan(value.realValue)) {
        // No comparison with a NaN is true, so it would count as non-zero
        // and run the body without a word.
        ReportLineError(ScriptFormat("Line %d: Condition is not a number in command %s\r\n", lineNumber,
                                     text.c_str()));
        return false;
    }
    // A real is false exactly when it rounds to 0, -0.5 < x < 0.5.
    const bool isFalse = value.type == TypeInteger ? condition == 0 : (value.realValue > -0.5 && value.realValue < 0.5);
    if (isFalse) pointer = jumpTarget;
    return true;
}
