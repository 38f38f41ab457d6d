// The compile pass: classifies every statement, compiles its arguments once
// and matches the blocks through the open-block stack.
#include "script/Program.h"
#include "script/TextFormat.h"
#include "values/Output.h"
#include "values/VariableTable.h"

bool CProgram::Compile()
{
    VariableTable.clear();
    openBlocks.clear();
    hasPlot = 0;
    hasInteg = 0;
    for (CStatement& statement : statements) {
        if (!statement.Classify()) return false;
        switch (statement.type) {
        case StatementType::Plot:
        case StatementType::Cplot: hasPlot = 1; break;
        case StatementType::Integ:
        case StatementType::Solve: hasInteg = 1; break;
        default: break;
        }
    }
    if (!openBlocks.empty()) {
        PrintOutput("Missing END statement\r\n");
        return false;
    }
    return true;
}

bool CStatement::Classify()
{
    using Recogniser = bool (CStatement::*)(bool&);
    static constexpr Recogniser recognisers[] = {
        &CStatement::ParseRepeat, &CStatement::ParseEnd,   &CStatement::ParseIf,
        &CStatement::ParseElse,   &CStatement::ParseBreak, &CStatement::ParseWrite,
        &CStatement::ParseMatrix, &CStatement::ParsePlot,  &CStatement::ParseCplot,
        &CStatement::ParseInteg,  &CStatement::ParseSolve, &CStatement::ParseAssignment,
    };
    for (Recogniser recogniser : recognisers) {
        bool recognised = false;
        if (!(this->*recogniser)(recognised)) return false;
        if (recognised) return true;
    }
    ReportLineError(ScriptFormat("Line %d: Invalid Command: %s\r\n", lineNumber, text.c_str()));
    return false;
}

bool SplitCommand(const std::string& text, std::string& name, std::string& argumentText)
{
    if (text.empty()) return false;
    const size_t open = text.find('(');
    if (open == std::string::npos || open == 0) return false;
    name = text.substr(0, open);
    TrimTrailingBlanks(name);
    const size_t close = text.rfind(')');
    if (close == std::string::npos || close < open) return false;
    argumentText = text.substr(open + 1, close - open - 1);
    TrimTrailingBlanks(argumentText);
    return true;
}

bool SplitNamedCommand(const std::string& text, std::string_view name, std::string& argumentText)
{
    // The name is compared in place first: every recogniser of a bracketed
    // command asks, so most lines are refused without copying anything.
    const size_t open = text.find('(');
    if (open == std::string::npos || open == 0) return false;
    std::string_view before(text.data(), open);
    const size_t last = before.find_last_not_of(' ');
    if (before.substr(0, last == std::string_view::npos ? 0 : last + 1) != name) return false;
    std::string commandName;
    return SplitCommand(text, commandName, argumentText);
}

namespace {

struct ArgumentPiece {
    std::string text;
    bool rowEnd = false;
};

std::string TrimBothEnds(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Splits at "," and ";" outside brackets. Empty pieces are dropped; a row end
// met with an empty piece passes to the next non-empty one.
std::vector<ArgumentPiece> SplitArguments(const std::string& text)
{
    std::vector<ArgumentPiece> pieces;
    std::string current;
    bool pendingRowEnd = false;
    int depth = 0;
    auto endPiece = [&](bool rowEnd) {
        pendingRowEnd = pendingRowEnd || rowEnd;
        std::string trimmed = TrimBothEnds(current);
        current.clear();
        if (trimmed.empty()) return;
        pieces.push_back({std::move(trimmed), pendingRowEnd});
        pendingRowEnd = false;
    };
    for (char c : text) {
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (depth == 0 && c == ',') {
            endPiece(false);
        } else if (depth == 0 && c == ';') {
            endPiece(true);
        } else {
            current.push_back(c);
        }
    }
    endPiece(false);
    return pieces;
}

}  // namespace

bool CStatement::ParseArguments(const std::string& argumentText, const std::vector<int>& variableSlots)
{
    if (argumentText.empty()) {
        ReportLineError(ScriptFormat("Line %d: Missing Command Argument: %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    arguments.clear();
    std::vector<ArgumentPiece> pieces = SplitArguments(argumentText);
    arguments.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        CEquation equation;
        equation.RowEndFlag = pieces[i].rowEnd ? 1 : 0;
        for (int slot : variableSlots) {
            if (static_cast<size_t>(slot) == i) equation.LeftSideFlag = 1;
        }
        if (!equation.Compile(std::move(pieces[i].text))) {
            ReportEvaluationError();
            return false;
        }
        arguments.push_back(std::move(equation));
    }
    return true;
}
