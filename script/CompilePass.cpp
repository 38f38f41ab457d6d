// The compile pass: classifies every statement, compiles its arguments once
// and matches the blocks through the open-block stack.
#include <algorithm>
#include <string_view>

#include "script/Program.h"
#include "script/TextFormat.h"
#include "values/Output.h"
#include "values/Settings.h"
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
    if (!openBlocks.empty() || unclosedMatrixBlock) {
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

std::string_view TrimBothEnds(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Splits at "," and ";" outside brackets and hands each piece, trimmed at
// both ends, to take(piece, rowEnd) in order; stops at the first false.
// Empty pieces are dropped; a row end met with an empty piece passes to the
// next non-empty one. A piece is a run of the text itself, since only the
// separators between pieces are left out.
template <typename Take>
bool ForEachArgument(std::string_view text, Take take)
{
    bool pendingRowEnd = false;
    int depth = 0;
    size_t start = 0;
    auto endPiece = [&](size_t end, bool rowEnd) {
        pendingRowEnd = pendingRowEnd || rowEnd;
        const std::string_view piece = TrimBothEnds(text.substr(start, end - start));
        start = end + 1;
        if (piece.empty()) return true;
        const bool pieceRowEnd = pendingRowEnd;
        pendingRowEnd = false;
        return take(piece, pieceRowEnd);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (depth == 0 && (c == ',' || c == ';')) {
            if (!endPiece(i, c == ';')) return false;
        }
    }
    return endPiece(text.size(), false);
}

}  // namespace

bool CStatement::ParseArguments(const std::string& argumentText, const std::vector<int>& variableSlots)
{
    if (argumentText.empty()) {
        ReportLineError(ScriptFormat("Line %d: Missing Command Argument: %s\r\n", lineNumber, text.c_str()));
        return false;
    }
    arguments.clear();
    return ForEachArgument(argumentText, [&](std::string_view piece, bool rowEnd) {
        CEquation equation;
        equation.RowEndFlag = rowEnd ? 1 : 0;
        for (int slot : variableSlots) {
            if (static_cast<size_t>(slot) == arguments.size()) equation.LeftSideFlag = 1;
        }
        if (!equation.Compile(std::string(piece))) {
            ReportEvaluationError();
            return false;
        }
        arguments.push_back(std::move(equation));
        return true;
    });
}

bool CStatement::ParseMatrixEntries(std::string_view entryText)
{
    arguments.clear();
    matrixEntries.Clear();
    // Every entry but the last ends at a separator.
    matrixEntries.Reserve(1 + static_cast<size_t>(std::count_if(
        entryText.begin(), entryText.end(), [](char c) { return c == ',' || c == ';'; })));
    return ForEachArgument(entryText, [&](std::string_view piece, bool rowEnd) {
        double value = 0.0;
        if (PlainNumberValue(piece, value)) {
            // Compiled only for the token lists that the debug mode prints.
            if (DebugMode) CEquation().Compile(std::string(piece));
            matrixEntries.AddNumber(value, rowEnd);
            return true;
        }
        CEquation equation;
        equation.RowEndFlag = rowEnd ? 1 : 0;
        if (!equation.Compile(std::string(piece))) {
            ReportEvaluationError();
            return false;
        }
        arguments.push_back(std::move(equation));
        matrixEntries.AddExpression(rowEnd);
        return true;
    });
}
