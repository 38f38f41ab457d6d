// Compiling a meter equation: the number scanner, the words, the sign
// changes and the conversion to postfix order.
#include "panel/MeterEquation.h"

#include <cctype>

#include "panel/PanelNumbers.h"

// AdvanceScanner resets this to zero on every character it reads between words, so each number is
// counted from its own first character; JudgeScanner reads it when the number ends.
MeterScanCountersType MeterScanCounters;

namespace {

// Scanner states.
enum : int {
    // Inside a word that began with a letter or underscore. Digits here are not counted, so LOG10
    // stays one name until a blank or operator character ends the word.
    kInName = -1,
    kBetween = 0,
    // kMantissa to kExponent are the states inside a number. Tokenize and FinishNumberAtEnd test
    // for exactly this range, so the order of these values matters.
    kMantissa = 1,
    kAfterE = 2,
    kExponent = 3,
    // Reached on the character that closes a number. JudgeScanner checks the counters and returns
    // to kBetween in the same call, so these states never outlast one character.
    kMantissaEnded = 4,
    kExponentEnded = 5,
    // Both Bad states make JudgeScanner fail the compilation.
    kBadMantissa = 6,
    kBadExponent = 7,
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string UpperCase(std::string s)
{
    // The cast to unsigned char keeps std::toupper defined for characters with negative values.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The whole word as a number, read the same in every locale; false when the
// word does not start like a number or has anything after one.
bool WholeNumber(const std::string& word, double& value)
{
    // Only a word that starts with a digit or point reaches the parser, so a leftover name is
    // reported as an unrecognized keyword.
    if (word.empty() || !(IsDigit(word[0]) || word[0] == '.'))
        return false;
    return ParsePanelNumber(word, value);
}

}  // namespace

CMeterEquation::CMeterEquation()
{
    // ClassifyWord compares these names upper-cased and copies both values into the token. A real
    // evaluation reads value and a complex one reads complexValue.
    constants = {
        {"PI", 3.141592653589793, {3.141592653589793, 0.0}},
        {"DEG_TO_RAD", 0.017453292519943295, {0.017453292519943295, 0.0}},
        {"RAD_TO_DEG", 57.29577951308232, {57.29577951308232, 0.0}},
    };
}

void CMeterEquation::BindVariables(const std::vector<std::string>& names)
{
    // Compile turns each name into an index into these lists. Binding a different list afterwards
    // makes the same compiled tokens read other values; Walk only rejects indices past the end.
    variableNames.clear();
    for (const std::string& name : names)
        variableNames.push_back(UpperCase(name));
    // Every value list gets one default per name, which keeps all four lists the same length.
    complexValues.assign(names.size(), MeterComplex(1.0, 0.0));
    realValues.assign(names.size(), 1.0);
    logicalValues.assign(names.size(), 0);
}

void CMeterEquation::AddComplexVariable(const std::string& name, MeterComplex value)
{
    variableNames.push_back(UpperCase(name));
    complexValues.push_back(value);
    realValues.push_back(1.0);
    logicalValues.push_back(0);
}

void CMeterEquation::AddRealVariable(const std::string& name, double value)
{
    variableNames.push_back(UpperCase(name));
    complexValues.emplace_back(1.0, 0.0);
    realValues.push_back(value);
    logicalValues.push_back(0);
}

void CMeterEquation::AddLogicalVariable(const std::string& name, int32_t value)
{
    variableNames.push_back(UpperCase(name));
    complexValues.emplace_back(1.0, 0.0);
    realValues.push_back(1.0);
    logicalValues.push_back(value);
}

void CMeterEquation::ClearVariables()
{
    variableNames.clear();
    complexValues.clear();
    realValues.clear();
    logicalValues.clear();
}

// Tokenize pads these characters with blanks, and they end a number or a name; a comma is not
// among them.
bool CMeterEquation::IsOperatorChar(char c)
{
    switch (c) {
    case '(': case ')': case '+': case '-': case '*': case '/':
    case '^': case '!': case '&': case '|': case '#':
        return true;
    default:
        return false;
    }
}

// A higher number binds tighter. Everything not listed here (functions, NOT, sign change) gets 4,
// above power, so -A^2 compiles as (-A)^2.
int CMeterEquation::GetPrecedence(const MeterToken& token)
{
    switch (token.type) {
    case MeterAdd: case MeterSubtract: case MeterAnd: case MeterOr: case MeterXor:
        return 1;
    case MeterMultiply: case MeterDivide:
        return 2;
    case MeterPower:
        return 3;
    default:
        return 4;
    }
}

// Every message lands here. CheckStructure uses the value-dependent flag to let a failure pass.
void CMeterEquation::Fail(const std::string& message, bool valueDependent)
{
    errorText = message;
    lastFailureIsValue = valueDependent;
}

// Each step reads what the one before it built: text, then infix, then postfix. A failure before
// BuildPostfix leaves postfix as an earlier compilation left it, so only the return value tells
// whether postfix belongs to text.
bool CMeterEquation::Compile(const std::string& source)
{
    text = source;
    if (!Tokenize())
        return false;
    if (!CheckParentheses())
        return false;
    return BuildPostfix();
}

bool CMeterEquation::CheckParentheses()
{
    // Only the net depth is checked here. An order like ")(" nets to zero and is rejected later by
    // BuildPostfix, when a close finds no open.
    int depth = 0;
    for (const MeterToken& token : infix) {
        if (token.type == MeterOpen)
            ++depth;
        else if (token.type == MeterClose)
            --depth;
    }
    if (depth != 0) {
        Fail("Unmatched parenthesis in expression:\r\n" + text);
        return false;
    }
    return true;
}

// Operands go straight out, and operators wait on the stack until one of lower precedence or a
// close arrives. Example "2*3+4": 2 and 3 go out and * waits; + pops * (2 >= 1) and waits; 4 goes
// out; the end pops +, giving 2 3 * 4 +.
bool CMeterEquation::BuildPostfix()
{
    postfix.clear();
    std::vector<MeterToken> stack;
    for (const MeterToken& token : infix) {
        switch (token.type) {
        case MeterNumber: case MeterLogical: case MeterVariable:
            postfix.push_back(token);
            break;
        case MeterOpen:
            stack.push_back(token);
            break;
        case MeterClose:
            while (!stack.empty() && stack.back().type != MeterOpen) {
                postfix.push_back(stack.back());
                stack.pop_back();
            }
            if (stack.empty()) {
                Fail("Unmatched parenthesis in Expression:\r\n" + text);
                return false;
            }
            // The open is dropped, so with balanced brackets no open token ever reaches postfix.
            stack.pop_back();
            break;
        default:
            // The >= makes equal precedences associate to the left. A-B-C gives A B - C -, and
            // 2^3^2 gives 2 3 ^ 2 ^, which is 64.
            while (!stack.empty() && stack.back().type != MeterOpen &&
                   GetPrecedence(stack.back()) >= GetPrecedence(token)) {
                postfix.push_back(stack.back());
                stack.pop_back();
            }
            stack.push_back(token);
            break;
        }
    }
    // Brackets are balanced by now, so only operators remain to be emptied out.
    while (!stack.empty()) {
        postfix.push_back(stack.back());
        stack.pop_back();
    }
    return true;
}

bool CMeterEquation::Tokenize()
{
    infix.clear();
    variablesUsed.clear();
    // Upper-casing first lets AdvanceScanner look only for 'E' and lets words match the upper-case
    // keyword, variable and constant tables.
    text = UpperCase(text);
    scannerState = kBetween;
    // A message names only the number it is about, never a text scanned by
    // an earlier compilation.
    scannedText.clear();

    std::string spaced;
    for (char c : text) {
        // Every character passes through the scanner, blanks and operators too, since they are
        // what ends a number.
        if (!ScanNumberChar(c)) {
            // Fail has already put the scanner's message in errorText; the scanned characters and
            // the whole text are added to it.
            errorText += " : " + scannedText + "\r\nExpression: " + text;
            return false;
        }
        // The state is tested after the character was scanned. In "2+3" the '+' has already closed
        // the number and returned the state to kBetween, so it is padded. The '-' of "1E-3" leaves
        // the state at kExponent and stays inside the word.
        if (scannerState >= kMantissa && scannerState <= kExponent) {
            spaced += c;
        } else if (IsOperatorChar(c)) {
            spaced += ' ';
            spaced += c;
            spaced += ' ';
        } else if (c == ',') {
            // A comma outside a number becomes a blank, so CMPLX(A,B) splits into CMPLX ( A B ).
            spaced += ' ';
        } else {
            spaced += c;
        }
    }
    // A number that ends the text is judged like one that a blank ends.
    if (!FinishNumberAtEnd()) {
        errorText += " : " + scannedText + "\r\nExpression: " + text;
        return false;
    }

    std::size_t pos = 0;
    while (pos < spaced.size()) {
        // Words are the runs between blanks; several blanks in a row give no empty word.
        std::size_t start = spaced.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            break;
        std::size_t end = spaced.find(' ', start);
        if (end == std::string::npos)
            end = spaced.size();
        if (!ClassifyWord(spaced.substr(start, end - start)))
            return false;
        pos = end;
    }
    // Sign changes need the whole token list, since each depends on the token before it.
    return MarkSignChanges();
}

bool CMeterEquation::MarkSignChanges()
{
    // A '-' where an operand is expected (at the start, after '(' or after any operator) becomes a
    // sign change. It leaves operandExpected true, so "--A" gives two sign changes and "A*-B"
    // gives one. A '+' is never made unary, so "+A" fails at evaluation with a missing addition
    // operand.
    bool operandExpected = true;
    for (MeterToken& token : infix) {
        switch (token.type) {
        case MeterNumber: case MeterLogical: case MeterVariable: case MeterClose:
            operandExpected = false;
            break;
        case MeterSubtract:
            if (operandExpected)
                token.type = MeterSignChange;
            else
                operandExpected = true;
            break;
        default:
            operandExpected = true;
            break;
        }
    }
    return true;
}

// Moves the state on by one character without judging the number; JudgeScanner does that.
void CMeterEquation::AdvanceScanner(char c)
{
    const bool ends = c == ' ' || IsOperatorChar(c);
    switch (scannerState) {
    case kBetween:
        MeterScanCounters = {};
        // The counters restart at every character outside a word, so a number is counted from its
        // first digit or point.
        if (IsDigit(c)) {
            ++MeterScanCounters.mantissaDigits;
            scannerState = kMantissa;
        } else if (c == '.') {
            ++MeterScanCounters.decimalPoints;
            scannerState = kMantissa;
        } else if (IsLetter(c) || c == '_') {
            scannerState = kInName;
        }
        break;
    case kMantissa:
        if (IsDigit(c))
            ++MeterScanCounters.mantissaDigits;
        else if (c == '.')
            ++MeterScanCounters.decimalPoints;
        else if (c == 'E')
            scannerState = kAfterE;
        else
            scannerState = ends ? kMantissaEnded : kBadMantissa;
        break;
    case kAfterE:
        // One sign may follow E. It counts as no digit, so "1E+" alone ends with no exponent
        // digits.
        if (c == '+' || c == '-') {
            scannerState = kExponent;
        } else if (IsDigit(c)) {
            ++MeterScanCounters.exponentDigits;
            scannerState = kExponent;
        } else {
            scannerState = kBadExponent;
        }
        break;
    case kExponent:
        if (IsDigit(c))
            ++MeterScanCounters.exponentDigits;
        else
            scannerState = ends ? kExponentEnded : kBadExponent;
        break;
    case kInName:
        if (ends) {
            // Clearing at the end of a name means a later number's message shows only the
            // characters after that name.
            scannedText.clear();
            scannerState = kBetween;
        }
        break;
    default:
        break;
    }
}

// "." has no digit and fails with No Fractional Digits, "1.2.3" has two points, and "1E+" has no
// exponent digit. A number that passes sends the state back to kBetween.
bool CMeterEquation::JudgeScanner()
{
    const MeterScanCountersType& n = MeterScanCounters;
    switch (scannerState) {
    case kMantissaEnded:
    case kExponentEnded:
        if (n.mantissaDigits == 0) {
            Fail("Invalid Numeric Format - No Fractional Digits");
            return false;
        }
        if (n.decimalPoints > 1) {
            Fail("Invalid Numeric Format - Too Many Decimal Points");
            return false;
        }
        if (scannerState == kExponentEnded && n.exponentDigits == 0) {
            Fail("Invalid Numeric Format - No Exponent Digits");
            return false;
        }
        scannerState = kBetween;
        return true;
    case kBadMantissa:
        Fail("Invalid Character in Number");
        return false;
    case kBadExponent:
        Fail("Invalid Character in Exponent");
        return false;
    default:
        return true;
    }
}

bool CMeterEquation::ScanNumberChar(char c)
{
    scannedText += c;
    AdvanceScanner(c);
    return JudgeScanner();
}

// A number at the end of the text has no closing character, so a blank is fed. "1E" ends in
// kAfterE, the blank makes it kBadExponent, and the compilation fails with Invalid Character in
// Exponent. Outside a number there is nothing to finish.
bool CMeterEquation::FinishNumberAtEnd()
{
    if (scannerState < kMantissa || scannerState > kExponent)
        return true;
    AdvanceScanner(' ');
    return JudgeScanner();
}

// Lookups run in a fixed order and the first match wins: keywords, variables, TRUE/FALSE,
// constants, then numbers. So a variable named SIN is never reached, and one named PI hides the
// constant.
bool CMeterEquation::ClassifyWord(std::string word)
{
    word = UpperCase(word);
    MeterToken token;
    for (int type = MeterOpen; type <= MeterZero; ++type) {
        if (word == MeterKeywordTable[type]) {
            token.type = type;
            infix.push_back(token);
            return true;
        }
    }
    for (std::size_t i = 0; i < variableNames.size(); ++i) {
        if (word == variableNames[i]) {
            token.type = MeterVariable;
            token.variableIndex = static_cast<int>(i);
            infix.push_back(token);
            // Each use is recorded, so a variable written twice appears twice.
            variablesUsed.push_back(static_cast<int>(i));
            return true;
        }
    }
    if (word == "TRUE" || word == "FALSE") {
        token.type = MeterLogical;
        token.logicalValue = word == "TRUE" ? 1 : 0;
        infix.push_back(token);
        return true;
    }
    for (const MeterConstant& constant : constants) {
        if (word == UpperCase(constant.name)) {
            // Constant tokens keep the token's default type, the same as number literal tokens
            // below.
            token.realValue = constant.value;
            token.complexValue = constant.complexValue;
            infix.push_back(token);
            return true;
        }
    }
    double value = 0.0;
    if (WholeNumber(word, value)) {
        token.realValue = value;
        token.complexValue = MeterComplex(value, 0.0);
        infix.push_back(token);
        return true;
    }
    Fail("Unrecognized Keyword: " + word + " in expression:\r\n" + text);
    return false;
}

// Symmetrical components with a = 1∠120° and a2 = 1∠240°. For the balanced set va = 1, vb = a2, vc
// = a this gives 1, and NegativeSequence gives (1 + a + a2) / 3 = 0.
MeterComplex CMeterEquation::PositiveSequence(MeterComplex va, MeterComplex vb, MeterComplex vc)
{
    const MeterComplex a(-0.5, 0.8660254037844386), a2(-0.5, -0.8660254037844386);
    return (va + a * vb + a2 * vc) / 3.0;
}

MeterComplex CMeterEquation::NegativeSequence(MeterComplex va, MeterComplex vb, MeterComplex vc)
{
    const MeterComplex a(-0.5, 0.8660254037844386), a2(-0.5, -0.8660254037844386);
    return (va + a2 * vb + a * vc) / 3.0;
}

MeterComplex CMeterEquation::ZeroSequence(MeterComplex va, MeterComplex vb, MeterComplex vc)
{
    // The mean of the three phases, which is 0 for any balanced set.
    return (va + vb + vc) / 3.0;
}

std::string CMeterEquation::GetHelpText()
{
    return "Binary Operators\r\n"
           "----------------------\r\n"
           "+  Addition\r\n"
           "-  Subtraction\r\n"
           "*  Multiplication\r\n"
           "/  Division\r\n"
           "^  Exponentiation\r\n\r\n"
           "FUNCTIONS\r\n"
           "----------------\r\n"
           "SIN, COS, TAN, ASIN, ACOS, ATAN\r\n"
           "ABS, ANGLE, REAL, IMAG, CMPLX, CONJ\r\n"
           "SQRT, LOG, LOG10, EXP\r\n"
           "POS, NEG, ZERO\r\n"
           "CONSTANTS\r\n"
           "----------------\r\n"
           "PI\r\n";
}
