// Executing one statement and reporting its errors.
#include "script/Statement.h"

#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "script/TextFormat.h"
#include "values/KeywordTable.h"
#include "values/Output.h"
#include "values/VariableTable.h"

// While the first run-up of PLOT or CPLOT runs silently, no statement
// reports its errors.
void CStatement::ReportLineError(const std::string& message) const
{
    if (SuppressErrorReports != 0) return;
    if (owner) owner->NoteErrorReported();
    ReportError(message, lineNumber);
}

void CStatement::ReportEvaluationError() const
{
    if (ErrorMessage.empty()) return;
    if (ErrorMessage.back() == '.') {
        ReportLineError(ScriptFormat("Line %d: %s\r\n", lineNumber, ErrorMessage.c_str()));
    } else {
        ReportLineError(ScriptFormat("Line %d: %s in command %s\r\n", lineNumber, ErrorMessage.c_str(),
                                     text.c_str()));
    }
}

namespace {

// A target without subscript (the left side of most assignments) evaluates
// to its table entry and nothing else: give that at once.
bool IsBareTarget(const CEquation& argument)
{
    return argument.LeftSideFlag && argument.Postfix.size() == 1 && argument.Postfix[0].code == CODE_TARGET;
}

// An expression that is a single number.
bool IsNumber(const CEquation& argument)
{
    return argument.Postfix.size() == 1 &&
           (argument.Postfix[0].code == CODE_INTEGER || argument.Postfix[0].code == CODE_REAL);
}

}  // namespace

bool CStatement::EvaluateArguments()
{
    for (CEquation& argument : arguments) {
        if (IsBareTarget(argument)) {
            argument.Result = &VariableTable[argument.Postfix[0].variableIndex];
            argument.TargetRow = -1;
            argument.TargetColumn = -1;
            continue;
        }
        if (!argument.Evaluate()) {
            ReportEvaluationError();
            return false;
        }
    }
    return true;
}

// A REPEAT count written as a number is that number on every pass: it is
// taken from its token instead of being evaluated each time.
bool CStatement::RepeatByNumber(CStatement*& pointer)
{
    if (type != StatementType::Repeat || !IsNumber(arguments[0])) return false;
    const EquationToken& count = arguments[0].Postfix[0];
    // A count outside the 32-bit range is reported by ExecuteRepeat.
    if (count.code == CODE_REAL && !IsRepeatCount(count.realValue)) return false;
    CountRepeat(count.code == CODE_INTEGER ? count.integerValue : RoundToInt32(count.realValue), pointer);
    ++pointer;
    return true;
}

bool CStatement::Execute(CStatement*& pointer)
{
    // The END of a REPEAT (and an ELSE) has nothing to evaluate: jump at
    // once; to a REPEAT with a number for its count, take its step here too.
    if (type == StatementType::Jump && arguments.empty()) {
        pointer = jumpTarget;
        jumpTarget->RepeatByNumber(pointer);
        return true;
    }
    if (type == StatementType::Repeat && RepeatByNumber(pointer)) return true;
    if (type == StatementType::Assignment) {
        // The common statement of loops, without the general argument loop.
        CEquation& target = arguments[0];
        if (IsBareTarget(target)) {
            target.Result = &VariableTable[target.Postfix[0].variableIndex];
            target.TargetRow = -1;
            target.TargetColumn = -1;
        } else if (!target.Evaluate()) {
            ReportEvaluationError();
            return false;
        }
        if (!arguments[1].Evaluate()) {
            ReportEvaluationError();
            return false;
        }
        CVariable& left = *target.Result;
        const CVariable& right = *arguments[1].Result;
        if (!left.IsMatrix() && !right.IsMatrix())
            left.TakeScalarFrom(right);
        else if (!ExecuteAssignment())
            return false;
        ++pointer;
        return true;
    }
    if (!EvaluateArguments()) return false;
    switch (type) {
    case StatementType::Matrix:
        if (!ExecuteMatrix()) return false;
        ++pointer;
        return true;
    case StatementType::Write:
        if (!ExecuteWrite()) return false;
        ++pointer;
        return true;
    case StatementType::Repeat:
        if (!ExecuteRepeat(pointer)) return false;
        ++pointer;
        return true;
    case StatementType::If:
        if (!ExecuteIf(pointer)) return false;
        ++pointer;
        return true;
    case StatementType::Jump:
        pointer = jumpTarget;
        return true;
    case StatementType::Break:
        jumpTarget->repeatCounter = -1;
        pointer = jumpTarget;
        return true;
    default:
        // PLOT, CPLOT, INTEG and SOLVE met in sequence, and the END of an IF.
        ++pointer;
        return true;
    }
}
