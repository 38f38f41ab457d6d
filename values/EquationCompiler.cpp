// The second half of compiling an expression: the function argument check,
// the shunting-yard conversion to postfix order and the debug listing.
#include "values/Equation.h"
#include "values/KeywordTable.h"
#include "values/NumberText.h"
#include "values/Output.h"
#include "values/Settings.h"
#include "values/VariableTable.h"

#include <cstdio>

namespace {

// One function whose argument list is being checked. Nested calls get a
// frame of their own on an explicit stack, so nesting depth is bounded only
// by memory, not by the call stack.
struct ArgumentFrame {
    int32_t phase = 0;  // 0 looking for a function, 1 after its name, 2 in its arguments
    int32_t function = 0;  // its code
    int32_t expected = 0;
    int32_t depth = 0;
    int32_t count = 0;
};

std::string ArgumentCountMessage(const ArgumentFrame& frame)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "Function %s argument count is %d. Expected %d.",
                  KeywordTable[frame.function].name.c_str(), frame.count, frame.expected);
    return buffer;
}

std::string TokenText(const EquationToken& token)
{
    char buffer[32];
    switch (token.code) {
    case CODE_INTEGER:
        std::snprintf(buffer, sizeof buffer, "%d", token.integerValue);
        return buffer;
    case CODE_REAL: {
        std::string text;
        AppendFixed(text, token.realValue, 0, 4);
        return text;
    }
    case CODE_VARIABLE:
        return VariableName(token.variableIndex);
    default:
        if (token.code >= 0 && token.code < static_cast<int32_t>(KeywordTable.size()))
            return KeywordTable[token.code].name;
        return "";
    }
}

// Binding strength of an operator on the stack, on a scale that leaves
// room between the precedences: twice the precedence, except for a sign
// that follows a binary operator, which belongs to the operand after it.
// That sign binds more tightly than * and / but not than ^, so a/-b*c is
// (a/(-b))*c and 2^-3^2 is 2^(-(3^2)). A leading sign keeps the weaker
// binding of its precedence: -A^2 is -(A^2) and -A/B is -(A/B).
constexpr int32_t OperandSignRank = 7;

int32_t Rank(int32_t code)
{
    return 2 * GetPrecedence(code);
}

bool IsBinaryOperator(int32_t code)
{
    return code >= CODE_ADD && code <= CODE_OR;
}

bool DumpTokens(const std::vector<EquationToken>& tokens, std::string& text)
{
    text.clear();
    for (const EquationToken& token : tokens) text += TokenText(token) + " ";
    return true;
}

}  // namespace

bool CEquation::Compile(const std::string& text)
{
    return Compile(std::string(text));
}

bool CEquation::Compile(std::string&& text)
{
    Text = std::move(text);
    if (!Tokenize()) return false;
    if (!ConvertToPostfix()) return false;
    if (DebugMode) {
        std::string list;
        DumpInfix(list);
        PrintOutput("INFIX: " + list + "\r\n");
        DumpPostfix(list);
        PrintOutput("POSTFIX: " + list + "\r\n");
    }
    return true;
}

bool CEquation::ConvertToPostfix()
{
    Postfix.clear();
    Postfix.reserve(Infix.size());
    // The stacked operators, each with its binding strength (Rank). Kept
    // between compiles (one per thread), so that compiling a line allocates
    // nothing here.
    thread_local std::vector<EquationToken> operators;
    thread_local std::vector<int32_t> ranks;
    operators.clear();
    ranks.clear();
    auto push = [&](const EquationToken& token, int32_t rank) {
        operators.push_back(token);
        ranks.push_back(rank);
    };
    auto popToOutput = [&] {
        Postfix.push_back(operators.back());
        operators.pop_back();
        ranks.pop_back();
    };
    auto isBracket = [](const EquationToken& t) {
        return t.code == CODE_OPEN_PAREN || t.code == CODE_OPEN_BRACKET;
    };

    // Whether the last sign followed a binary operator, directly or through
    // other such signs; and the code of the token before the current one.
    bool operandSign = false;
    int32_t previous = -1;
    for (const EquationToken& token : Infix) {
        if (token.code == CODE_NEGATE)
            operandSign = IsBinaryOperator(previous) || (previous == CODE_NEGATE && operandSign);
        previous = token.code;
        switch (token.code) {
        case CODE_INTEGER:
        case CODE_REAL:
        case CODE_VARIABLE:
            Postfix.push_back(token);
            break;
        case CODE_NEGATE:
            push(token, operandSign ? OperandSignRank : Rank(token.code));
            break;
        case CODE_OPEN_PAREN:
            push(token, Rank(token.code));
            break;
        case CODE_CLOSE_PAREN:
            while (!operators.empty() && operators.back().code != CODE_OPEN_PAREN) popToOutput();
            if (operators.empty()) {
                ErrorMessage = "Unmatched parenthesis";
                return false;
            }
            operators.pop_back();
            ranks.pop_back();
            break;
        case CODE_CLOSE_BRACKET: {
            while (!operators.empty() && operators.back().code != CODE_OPEN_BRACKET) popToOutput();
            bool matched = !operators.empty();
            if (matched) {
                operators.pop_back();
                ranks.pop_back();
            }
            Postfix.push_back(token);  // the subscript operator
            if (!matched) {
                ErrorMessage = "Unmatched bracket";
                return false;
            }
            break;
        }
        case CODE_COMMA:
            while (!operators.empty() && !isBracket(operators.back())) popToOutput();
            break;
        default: {
            const int32_t rank = Rank(token.code);
            while (!operators.empty() && !isBracket(operators.back()) && ranks.back() >= rank)
                popToOutput();
            push(token, rank);
        }
        }
    }
    while (!operators.empty()) {
        if (operators.back().code == CODE_OPEN_PAREN) {
            ErrorMessage = "Unmatched parenthesis";
            return false;
        }
        if (operators.back().code == CODE_OPEN_BRACKET) {
            ErrorMessage = "Unmatched bracket";
            return false;
        }
        popToOutput();
    }
    return true;
}

bool CEquation::CheckFunctionArguments(int32_t& position)
{
    // frames[0]: the scan of the whole list. Kept between compiles (one per
    // thread), so that checking a line allocates nothing.
    thread_local std::vector<ArgumentFrame> frames;
    frames.assign(1, ArgumentFrame{});
    const int32_t size = static_cast<int32_t>(Infix.size());
    for (; position < size; ++position) {
        const int32_t code = Infix[position].code;
        ArgumentFrame& frame = frames.back();
        int32_t arguments = 0;
        switch (frame.phase) {
        case 0:
            if (IsFunction(code, arguments)) {
                frame.function = code;
                frame.expected = arguments;
                frame.phase = 1;
            }
            break;
        case 1:
            if (code != CODE_OPEN_PAREN) {
                ErrorMessage = "Expected ( after function " + KeywordTable[frame.function].name + ".";
                return false;
            }
            frame.depth = 1;
            frame.count = 0;
            frame.phase = 2;
            break;
        default:
            if (IsOperator(code, arguments)) {
                frame.count += 1 - arguments;
            } else if (IsFunction(code, arguments)) {
                ArgumentFrame nested;
                nested.function = code;
                nested.expected = arguments;
                nested.phase = 1;
                frames.push_back(std::move(nested));
            } else if (code == CODE_INTEGER || code == CODE_REAL || code == CODE_VARIABLE) {
                ++frame.count;
            } else if (code == CODE_OPEN_PAREN) {
                ++frame.depth;
            } else if (code == CODE_CLOSE_PAREN) {
                if (--frame.depth == 0) {
                    if (frame.count != frame.expected) {
                        ErrorMessage = ArgumentCountMessage(frame);
                        return false;
                    }
                    frame.phase = 0;
                    if (frames.size() > 1) {
                        // A nested function ends here and counts as one value.
                        frames.pop_back();
                        ++frames.back().count;
                    }
                }
            } else if (code == CODE_OPEN_BRACKET) {
                if (!SkipToBracket(position)) return false;
            }
        }
    }
    return true;
}

bool CEquation::SkipToBracket(int32_t& position)
{
    const int32_t size = static_cast<int32_t>(Infix.size());
    for (int32_t p = position + 1; p < size; ++p) {
        if (Infix[p].code == CODE_CLOSE_BRACKET) {
            position = p;
            return true;
        }
    }
    ErrorMessage = "Unmatched bracket";
    return false;
}

bool CEquation::DumpInfix(std::string& text) const { return DumpTokens(Infix, text); }

bool CEquation::DumpPostfix(std::string& text) const { return DumpTokens(Postfix, text); }
