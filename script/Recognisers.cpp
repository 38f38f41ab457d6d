// The statement recognisers of the compile pass, tried in a fixed order by
// CStatement::Classify.
#include "script/Program.h"
#include "script/TextFormat.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/VariableTable.h"

bool CStatement::ParseBlockOpening(const char* name, StatementType blockType, bool& recognised)
{
    std::string argumentText;
    if (!SplitNamedCommand(text, name, argumentText)) return true;
    if (argumentText.empty()) {
        ReportLineError(ScriptFormat("Line %d: Missing Command Argument: %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    // The whole bracket text is one value expression: commas are not split.
    arguments.clear();
    arguments.emplace_back();
    if (!arguments.back().Compile(std::move(argumentText))) {
        ReportEvaluationError();
        return false;
    }
    owner->openBlocks.push_back(this);
    jumpTarget = this;
    type = blockType;
    if (blockType == StatementType::Repeat) repeatCounter = 0;
    recognised = true;
    return true;
}

bool CStatement::ParseRepeat(bool& recognised)
{
    return ParseBlockOpening("REPEAT", StatementType::Repeat, recognised);
}

bool CStatement::ParseIf(bool& recognised)
{
    return ParseBlockOpening("IF", StatementType::If, recognised);
}

bool CStatement::ParseEnd(bool& recognised)
{
    if (text != "END") return true;
    std::vector<CStatement*>& blocks = owner->openBlocks;
    if (blocks.empty()) {
        ReportLineError(ScriptFormat("Line %d: Unexpected END command\r\n", lineNumber));
        return false;
    }
    CStatement* block = blocks.back();
    jumpTarget = block;
    type = block->type == StatementType::Repeat ? StatementType::Jump : StatementType::EndIf;
    block->jumpTarget = this;
    blocks.pop_back();
    recognised = true;
    return true;
}

bool CStatement::ParseElse(bool& recognised)
{
    if (text != "ELSE") return true;
    type = StatementType::Jump;
    std::vector<CStatement*>& blocks = owner->openBlocks;
    if (blocks.empty() || blocks.back()->type != StatementType::If) {
        ReportLineError(ScriptFormat("Line %d: Unexpected ELSE command\r\n", lineNumber));
        return false;
    }
    CStatement* block = blocks.back();
    jumpTarget = block;
    block->jumpTarget = this;
    blocks.back() = this;
    recognised = true;
    return true;
}

bool CStatement::ParseBreak(bool& recognised)
{
    if (text != "BREAK") return true;
    // The outermost REPEAT open where the BREAK stands.
    for (CStatement* block : owner->openBlocks) {
        if (block->type == StatementType::Repeat) {
            jumpTarget = block;
            type = StatementType::Break;
            recognised = true;
            return true;
        }
    }
    ReportLineError(ScriptFormat("Line %d: Unexpected BREAK command\r\n", lineNumber));
    return false;
}

bool CStatement::ParseWrite(bool& recognised)
{
    std::string argumentText;
    if (!SplitNamedCommand(text, "WRITE", argumentText)) return true;
    type = StatementType::Write;
    recognised = true;
    return ParseArguments(argumentText, {});
}

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// A name that an expression reads as this one variable: a letter or "_",
// then letters, digits and "_", and no reserved constant (PI in an
// expression is the constant, never the variable). Keywords are refused
// later by FindOrAddVariable with a message of its own.
bool IsVariableName(const std::string& name)
{
    if (name.empty() || !IsNameStart(name[0])) return false;
    for (char c : name) {
        if (!IsNameChar(c)) return false;
    }
    return FindReservedConstant(name) == nullptr;
}

}  // namespace

bool CStatement::ParseMatrix(bool& recognised)
{
    // The joined block of the line parser: MATRIX, a blank or ";", ...
    if (text.rfind("MATRIX", 0) != 0 || text.size() == 6 || (text[6] != ' ' && text[6] != ';')) return true;
    // The name stands between MATRIX and the first ";" (the end of the
    // MATRIX line), blanks around it removed.
    const size_t firstSemicolon = text.find(';');
    std::string name = text.substr(6, firstSemicolon == std::string::npos ? 0 : firstSemicolon - 6);
    TrimTrailingBlanks(name);
    name.erase(0, name.find_first_not_of(' '));
    if (name.empty()) {
        ReportLineError(ScriptFormat("Line %d: Missing Matrix Name in Command: %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    if (!IsVariableName(name)) {
        // A matrix that no expression could name ("MATRIX A =", "MATRIX C D",
        // "MATRIX A+B", "MATRIX PI") is refused instead of being made.
        ReportLineError(ScriptFormat("Line %d: Invalid Matrix Name in Command: %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    std::string_view entries = std::string_view(text).substr(firstSemicolon + 1);
    const size_t last = entries.find_last_not_of(' ');
    entries = entries.substr(0, last == std::string_view::npos ? 0 : last + 1);
    if (entries.empty()) {
        ReportLineError(ScriptFormat("Line %d: Missing Matrix Entries in Command: %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    type = StatementType::Matrix;
    if (!ParseMatrixEntries(entries)) return false;
    // A reserved name has printed its own message; no line report follows.
    int32_t index = 0;
    if (!FindOrAddVariable(name, index)) return false;
    variableIndex = index;
    recognised = true;
    return true;
}

bool CStatement::ParseSampling(const char* name, StatementType commandType,
                               const std::vector<int>& variableSlots, bool& recognised)
{
    std::string argumentText;
    if (!SplitNamedCommand(text, name, argumentText)) return true;
    type = commandType;
    jumpTarget = this;  // the run-ups of the command end here
    recognised = true;
    return ParseArguments(argumentText, variableSlots);
}

bool CStatement::ParsePlot(bool& recognised)
{
    return ParseSampling("PLOT", StatementType::Plot, {0}, recognised);
}

bool CStatement::ParseCplot(bool& recognised)
{
    return ParseSampling("CPLOT", StatementType::Cplot, {0, 4}, recognised);
}

bool CStatement::ParseInteg(bool& recognised)
{
    return ParseSampling("INTEG", StatementType::Integ, {0, 5}, recognised);
}

bool CStatement::ParseSolve(bool& recognised)
{
    return ParseSampling("SOLVE", StatementType::Solve, {0, 4}, recognised);
}

bool CStatement::ParseAssignment(bool& recognised)
{
    const size_t length = text.size();
    for (size_t i = 1; i + 1 < length; ++i) {
        if (text[i] != '=') continue;
        // "<=", ">=", "!=" and "==" are operators, not the assignment sign.
        const std::string_view view(text);
        if (IsReservedName(view.substr(i - 1, 2)) != 0 || IsReservedName(view.substr(i, 2)) != 0) continue;
        type = StatementType::Assignment;
        std::string left = text.substr(0, i);
        std::string right = text.substr(i + 1);
        TrimTrailingBlanks(left);
        TrimTrailingBlanks(right);
        if (left.empty()) {
            // Nothing but blanks before the sign: the compiler would fail on
            // the empty target without a message of its own.
            ReportLineError(ScriptFormat("Line %d: Missing Variable Name in Assignment: %s\r\n", lineNumber,
                                         text.c_str()));
            return false;
        }
        arguments.clear();
        arguments.resize(2);
        arguments[0].LeftSideFlag = 1;
        if (!arguments[0].Compile(std::move(left)) || !arguments[1].Compile(std::move(right))) {
            ReportEvaluationError();
            return false;
        }
        recognised = true;
        return true;
    }
    return true;
}
