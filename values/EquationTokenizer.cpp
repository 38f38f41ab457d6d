// The first half of compiling an expression: splitting the text into token
// texts, checking the syntax of numbers, merging two-character operators and
// turning each token text into an infix token.
#include "values/ConstantTable.h"
#include "values/Equation.h"
#include "values/KeywordTable.h"
#include "values/NumberText.h"
#include "values/VariableTable.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

// Scan states of CheckNumberChar.
enum NumberScanState : int32_t {
    SCAN_IN_NAME = -1,
    SCAN_BETWEEN = 0,
    SCAN_MANTISSA = 1,
    SCAN_AFTER_E = 2,
    SCAN_EXPONENT = 3,
    SCAN_MANTISSA_ENDED = 4,
    SCAN_EXPONENT_ENDED = 5,
    SCAN_BAD_MANTISSA = 6,
    SCAN_BAD_EXPONENT = 7,
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An equals sign is no operator by itself, but it always stands as a token
// of its own: the merge pass joins it with a "<", ">", "!" or "=" beside it,
// so "A<=B" and "A==B" compare whether or not blanks surround the operator,
// and no name or number ever takes it in.
bool SeparatesTokens(char c) { return c == '=' || IsOperatorChar(c); }
bool EndsNumber(char c) { return c == ' ' || SeparatesTokens(c); }

// An equals sign that the merge pass left alone: there is no assignment
// inside an expression.
const char* const MisplacedEqualsMessage = "Misplaced = sign (compare with ==)";
bool IsLoneEquals(std::string_view text) { return text == "="; }

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    size_t end = text.find_last_not_of(' ');
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// A number token: real when it holds a point or an exponent, else integer.
// Values beyond the double range read as infinity; an integer literal that
// does not fit 32 bits becomes the real number it spells instead of being
// silently cut to garbage.
EquationToken NumberToken(const std::string& text)
{
    EquationToken token;
    if (text.find_first_of(".E") == std::string::npos) {
        errno = 0;
        long long value = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == 0 && value >= INT32_MIN && value <= INT32_MAX) {
            token.code = CODE_INTEGER;
            token.integerValue = static_cast<int32_t>(value);
            return token;
        }
    }
    token.code = CODE_REAL;
    token.realValue = ReadDecimal(text);
    return token;
}

// Length of the run of digits at the start of text.
size_t DigitRun(std::string_view text)
{
    size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    return n;
}

}  // namespace

bool PlainNumberValue(std::string_view text, double& value)
{
    const bool negated = !text.empty() && text[0] == '-';
    const std::string_view number = negated ? text.substr(1) : text;
    // The forms the number check accepts: digits with at most one point
    // among them, at least one digit, then perhaps E, a sign and digits.
    size_t position = DigitRun(number);
    size_t mantissaDigits = position;
    if (position < number.size() && number[position] == '.') {
        const size_t fraction = DigitRun(number.substr(position + 1));
        mantissaDigits += fraction;
        position += 1 + fraction;
    }
    if (mantissaDigits == 0) return false;
    if (position < number.size() && number[position] == 'E') {
        ++position;
        if (position < number.size() && (number[position] == '+' || number[position] == '-')) ++position;
        const size_t exponentDigits = DigitRun(number.substr(position));
        if (exponentDigits == 0) return false;
        position += exponentDigits;
    }
    if (position != number.size()) return false;

    // Read exactly as the compiler reads the token.
    const EquationToken token = NumberToken(std::string(number));
    value = token.code == CODE_INTEGER ? token.integerValue : token.realValue;
    // The unary minus: an integer 0 stays 0 (no negative integer zero).
    if (negated) value = token.code == CODE_INTEGER && value == 0.0 ? 0.0 : -value;
    return true;
}

bool CEquation::Tokenize()
{
    for (char& c : Text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

    // The tokens are gathered in a buffer kept between compiles (one per
    // thread) and copied once, at their exact count.
    thread_local std::vector<std::string> tokens;
    size_t count = 0;
    NumberScanState = SCAN_BETWEEN;
    // The current token is always the run of text from tokenStart to the
    // character in hand: a character that does not join it ends it.
    const char* const text = Text.data();
    size_t tokenStart = 0;
    size_t tokenLength = 0;
    auto addToken = [&](const char* start, size_t length) {
        if (count == tokens.size())
            tokens.emplace_back(start, length);
        else
            tokens[count].assign(start, length);
        ++count;
    };
    auto endToken = [&] {
        if (tokenLength != 0) addToken(text + tokenStart, tokenLength);
        tokenLength = 0;
    };
    auto extendToken = [&](size_t i) {
        if (tokenLength == 0) tokenStart = i;
        ++tokenLength;
    };
    const size_t length = Text.size();
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (!SeparatesTokens(c)) {
            if (c == ' ')
                endToken();
            else
                extendToken(i);
        } else if (NumberScanState == SCAN_AFTER_E) {
            extendToken(i);  // the sign of an exponent, as in 1E-5
        } else {
            endToken();
            addToken(text + i, 1);
        }
        if (!CheckNumberChar(c)) {
            TokenTexts.assign(tokens.begin(), tokens.begin() + count);
            return false;
        }
    }
    endToken();
    TokenTexts.assign(tokens.begin(), tokens.begin() + count);
    if (!CheckNumberChar(' ')) return false;
    if (TokenTexts.empty()) return false;

    // Two tokens that together name a keyword become one: "<" "=" gives "<=",
    // "=" "=" gives "==".
    for (size_t i = 1; i < TokenTexts.size(); ++i) {
        const std::string& first = TokenTexts[i - 1];
        const std::string& second = TokenTexts[i];
        if (first.size() + second.size() > LongestKeywordName) continue;
        char joined[LongestKeywordName];
        first.copy(joined, first.size());
        second.copy(joined + first.size(), second.size());
        if (IsReservedName(std::string_view(joined, first.size() + second.size())) != 0) {
            TokenTexts[i - 1] += second;
            TokenTexts[i].clear();
        }
    }

    Infix.clear();
    Infix.reserve(TokenTexts.size());  // at most one token per text
    size_t first = 0;
    if (LeftSideFlag) {
        if (!ParseLeftSide(TokenTexts[0])) return false;
        first = 1;
    }
    for (size_t i = first; i < TokenTexts.size(); ++i)
        if (!AddToken(TokenTexts[i])) return false;
    if (Infix.empty()) return false;

    // A minus that does not follow an operand is a sign change.
    bool operandCameLast = false;
    for (EquationToken& token : Infix) {
        switch (token.code) {
        case CODE_INTEGER:
        case CODE_REAL:
        case CODE_VARIABLE:
        case CODE_CLOSE_PAREN:
        case CODE_CLOSE_BRACKET:
            operandCameLast = true;
            break;
        case CODE_SUBTRACT:
            if (!operandCameLast) token.code = CODE_NEGATE;
            operandCameLast = false;
            break;
        default:
            operandCameLast = false;
        }
    }

    int32_t position = 0;
    if (!CheckFunctionArguments(position)) return false;

    for (size_t i = 0; i + 1 < Infix.size(); ++i) {
        if (Infix[i].code == CODE_VARIABLE && Infix[i + 1].code == CODE_OPEN_PAREN) {
            ErrorMessage = VariableName(Infix[i].variableIndex) + " is not a function";
            return false;
        }
    }
    return true;
}

bool CEquation::CheckNumberChar(char c)
{
    NumberScanCountersType& n = NumberScanCounters;
    int32_t& s = NumberScanState;
    switch (s) {
    case SCAN_BETWEEN:
        n = NumberScanCountersType{};
        if (IsDigit(c)) {
            ++n.mantissaDigits;
            s = SCAN_MANTISSA;
        } else if (c == '.') {
            ++n.points;
            s = SCAN_MANTISSA;
        } else if (IsLetter(c) || c == '_') {
            s = SCAN_IN_NAME;
        }
        break;
    case SCAN_MANTISSA:
        if (IsDigit(c))
            ++n.mantissaDigits;
        else if (c == '.')
            ++n.points;
        else if (c == 'E')
            s = SCAN_AFTER_E;
        else
            s = EndsNumber(c) ? SCAN_MANTISSA_ENDED : SCAN_BAD_MANTISSA;
        break;
    case SCAN_AFTER_E:
        if (c == '+' || c == '-') {
            s = SCAN_EXPONENT;
        } else if (IsDigit(c)) {
            ++n.exponentDigits;
            s = SCAN_EXPONENT;
        } else {
            s = SCAN_BAD_EXPONENT;
        }
        break;
    case SCAN_EXPONENT:
        if (IsDigit(c))
            ++n.exponentDigits;
        else
            s = EndsNumber(c) ? SCAN_EXPONENT_ENDED : SCAN_BAD_EXPONENT;
        break;
    case SCAN_IN_NAME:
        if (EndsNumber(c)) s = SCAN_BETWEEN;
        break;
    default:
        break;
    }

    switch (s) {
    case SCAN_MANTISSA_ENDED:
    case SCAN_EXPONENT_ENDED:
        if (n.mantissaDigits < 1) {
            ErrorMessage = "Invalid Numeric Format - No Fractional Digits.";
            return false;
        }
        if (n.points > 1) {
            ErrorMessage = "Invalid Numeric Format - Too Many Decimal Points.";
            return false;
        }
        if (s == SCAN_EXPONENT_ENDED && n.exponentDigits < 1) {
            ErrorMessage = "Invalid Numeric Format - No Exponent Digits.";
            return false;
        }
        s = SCAN_BETWEEN;
        return true;
    case SCAN_BAD_MANTISSA:
        ErrorMessage = "Invalid Character in Number.";
        return false;
    case SCAN_BAD_EXPONENT:
        ErrorMessage = "Invalid Character in Exponent.";
        return false;
    default:
        return true;
    }
}

bool CEquation::ParseLeftSide(const std::string& tokenText)
{
    const std::string_view name = WithoutTrailingBlanks(tokenText);
    if (name.empty()) {
        ErrorMessage = "Oops?";
        return false;
    }
    if (IsLoneEquals(name)) {
        ErrorMessage = MisplacedEqualsMessage;
        return false;
    }
    if (IsReservedName(name) != 0) {
        ErrorMessage = "Left side variable name " + std::string(name) + " is reserved.";
        return false;
    }
    if (IsDigit(name[0]) || name[0] == '.') {
        ErrorMessage = "Equation cannot begin with a number: " + std::string(name) + ".";
        return false;
    }
    if (FindReservedConstant(name)) {
        ErrorMessage = "Equation cannot begin with a reserved constant: " + std::string(name) + ".";
        return false;
    }
    int32_t index = FindVariable(name);
    if (index < 0 && !FindOrAddVariable(std::string(name), index)) return false;
    EquationToken token;
    token.code = CODE_TARGET;
    token.variableIndex = index;
    Infix.push_back(token);
    return true;
}

bool CEquation::AddToken(const std::string& tokenText)
{
    const std::string_view text = WithoutTrailingBlanks(tokenText);
    if (text.empty()) return true;
    if (IsLoneEquals(text)) {
        ErrorMessage = MisplacedEqualsMessage;
        return false;
    }

    EquationToken token;
    int32_t code = -1;
    if (IsDigit(text[0]) || text[0] == '.') {
        token = NumberToken(std::string(text));
    } else if (const ReservedConstant* constant = FindReservedConstant(text)) {
        token.code = CODE_REAL;
        token.realValue = constant->value;
    } else if ((code = GetKeywordCode(text)) != -1) {
        token.code = code;
    } else {
        int32_t index = FindVariable(text);
        if (index < 0 && !FindOrAddVariable(std::string(text), index)) return false;
        token.code = CODE_VARIABLE;
        token.variableIndex = index;
    }
    Infix.push_back(token);
    return true;
}
