/*
 * Compiles expression texts through a CEquation held by the fixture, then checks the token lists,
 * postfix dumps, error messages, variable table and debug output that result. Each Compile call
 * replaces the equation with a fresh one, so Infix, Postfix and Postfix() describe only the latest
 * text. VariableTable and ErrorMessage come from ExpressionTables and persist across calls within
 * a test. A failing compile of empty text leaves ErrorMessage untouched, so failure tests clear or
 * preset it before compiling. The last test checks that PlainNumberValue, which reads a number
 * without the compiler, agrees bit for bit with compiling and evaluating the same text.
 */
#include "ExpressionTables.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class Compiler : public expression_tests::ExpressionTables {
protected:
    // Assigning a default CEquation drops the tokens of the previous case before compiling. A
    // nonzero leftSide compiles the text as an assignment target: the leading name becomes a
    // CODE_TARGET token, and numbers and reserved words there are refused.
    bool Compile(const std::string& text, int leftSide = 0)
    {
        equation = CEquation();
        equation.LeftSideFlag = leftSide;
        return equation.Compile(text);
    }
    // Scans every variable registered so far in the test, not just those of the last compile,
    // since VariableTable keeps growing across Compile calls.
    void ExpectNoNameHoldsEquals()
    {
        for (size_t i = 0; i < VariableTable.size(); ++i)
            EXPECT_EQ(VariableTable[i].name.find('='), std::string::npos) << VariableTable[i].name;
    }
    // DumpPostfix writes each postfix token followed by one blank. Tokens that print as nothing,
    // such as a unary minus or an assignment target, leave just their blank, as in "3  " for -3.
    std::string Postfix()
    {
        std::string text;
        equation.DumpPostfix(text);
        return text;
    }
    CEquation equation;
};

TEST_F(Compiler, NumberLiterals)
{
    struct Case {
        const char* text;
        int code;
        double value;
    };
    const Case cases[] = {
        {"12", CODE_INTEGER, 12},
        {"2147483647", CODE_INTEGER, 2147483647},
        {"1E-5", CODE_REAL, 1e-05},
        {"2E+3", CODE_REAL, 2000},
        {"1e3", CODE_REAL, 1000},
        {".5", CODE_REAL, 0.5},
        {"5.", CODE_REAL, 5.0},
        {"007", CODE_INTEGER, 7},
        // Literals beyond int32 keep their value as reals instead of wrapping.
        {"2147483648", CODE_REAL, 2147483648.0},
        {"123456789012345678901234567890", CODE_REAL, 1.2345678901234568e29},
        {"1E400", CODE_REAL, HUGE_VAL},
        {"1E99999999999999999999", CODE_REAL, HUGE_VAL},
        {"1E-400", CODE_REAL, 0.0},
        {"PI", CODE_REAL, 3.141592653589793},
    };
    for (const Case& c : cases) {
        // ASSERT stops at the first text that fails to compile, because the token checks below
        // need a one-token Infix.
        ASSERT_TRUE(Compile(c.text)) << c.text << ": " << ErrorMessage;
        ASSERT_EQ(equation.Infix.size(), 1u) << c.text;
        const EquationToken& token = equation.Infix[0];
        EXPECT_EQ(token.code, c.code) << c.text;
        // Integer cases compare integerValue with the expected double cast to int32_t, which is
        // exact up to 2147483647. Real cases use exact equality, so 1E400 must give HUGE_VAL and
        // 1E-400 must give 0.0 exactly.
        if (c.code == CODE_INTEGER)
            EXPECT_EQ(token.integerValue, static_cast<int32_t>(c.value)) << c.text;
        else
            EXPECT_EQ(token.realValue, c.value) << c.text;
    }
}

TEST_F(Compiler, PostfixOrder)
{
    struct Case {
        const char* text;
        const char* postfix;  // codes 3 and 4 print as nothing but their blank
    };
    // Power groups left to right here: 2^3^2 gives 2 3 ^ 2 ^, not 2 3 2 ^ ^. PI prints with four
    // decimals as 3.1416, 1E-5 prints as 0.0000, and lower-case names come out upper-cased.
    const Case cases[] = {
        {"1+2*3", "1 2 3 * + "},
        {"2^3^2", "2 3 ^ 2 ^ "},
        {"-3", "3  "},
        {"2--3", "2 3  - "},
        {"2^-3", "2 3  ^ "},
        {"+3", "3 + "},
        {"-A^2", "A 2 ^  "},
        {"-A/B", "A B /  "},
        // A sign after an operator belongs to the operand that follows it,
        // a power inside that operand included.
        {"A/-B*C", "A B  / C * "},
        {"A^-B*C", "A B  ^ C * "},
        {"A*-B*C", "A B  * C * "},
        {"A^-B^C", "A B C ^  ^ "},
        {"A/--B*C", "A B   / C * "},
        {"A-(-B*C)", "A B C *  - "},
        {"-A+B", "A  B + "},
        {"(A-B)*C", "A B - C * "},
        {"A <= B", "A B <= "},
        {"A<= B", "A B <= "},
        {"A<=B", "A B <= "},
        {"A == B", "A B == "},
        {"A = = B", "A B == "},
        {"A ! = B", "A B != "},
        {"A != B", "A B != "},
        {"A ==5", "A 5 == "},
        {"A==B", "A B == "},
        {"A > B & C > D", "A B > C & D > "},
        {"A & !B", "A & B ! "},
        {"A & (!B)", "A B ! & "},
        {"A | B", "A B | "},
        {"SIN(X)^2", "X SIN 2 ^ "},
        {"MIN(SIN(X),2)", "X SIN 2 MIN "},
        {"MODEXP(A,B+1,C)", "A B 1 + C MODEXP "},
        {"A[I,J]+1", "A I J ] 1 + "},
        {"A[B[0,0],1]", "A B 0 0 ] 1 ] "},
        {"A[(1,2]", "A 1 2 ( ] "},
        {"1,2", "1 2 "},
        {"2*PI", "2 3.1416 * "},
        {"1E-5*X1", "0.0000 X1 * "},
        {"A.B + _K2 + E5", "A.B _K2 + E5 + "},
        {"sin(x) ", "X SIN "},
    };
    // EXPECT rather than ASSERT, so every case is reported even after one fails.
    for (const Case& c : cases) {
        EXPECT_TRUE(Compile(c.text)) << c.text << ": " << ErrorMessage;
        EXPECT_EQ(Postfix(), c.postfix) << c.text;
    }
}

TEST_F(Compiler, AssignmentTargets)
{
    // With leftSide set, the target X becomes the first infix token and prints as nothing in the
    // postfix, hence the leading blank before the subscripts. Text keeps the source as given.
    ASSERT_TRUE(Compile("X[I,J]", 1));
    ASSERT_FALSE(equation.Infix.empty());
    EXPECT_EQ(equation.Infix[0].code, CODE_TARGET);
    EXPECT_EQ(VariableTable[equation.Infix[0].variableIndex].name, "X");
    EXPECT_EQ(Postfix(), " I J ] ");
    EXPECT_EQ(equation.Text, "X[I,J]");

    // Names are upper-cased before lookup, so x finds the X registered by the first compile at
    // index 0.
    ASSERT_TRUE(Compile("x", 1));
    EXPECT_EQ(equation.Postfix.size(), 1u);
    EXPECT_EQ(equation.Postfix[0].code, CODE_TARGET);
    EXPECT_EQ(equation.Postfix[0].variableIndex, 0);  // X again, not a new variable
}

TEST_F(Compiler, FailureMessages)
{
    struct Case {
        const char* text;
        int leftSide;
        const char* message;
    };
    // Number format errors come before left-side checks: "3X" on the left side reports the bad
    // character rather than the leading number. Argument counts are checked per call, so
    // SIN(COS(X,Y)) reports the inner COS.
    const Case cases[] = {
        {"1.2.3", 0, "Invalid Numeric Format - Too Many Decimal Points."},
        {"2X", 0, "Invalid Character in Number."},
        {"2E", 0, "Invalid Character in Exponent."},
        {"1E5X", 0, "Invalid Character in Exponent."},
        {"2E*3", 0, "Invalid Character in Exponent."},
        {"2E+", 0, "Invalid Numeric Format - No Exponent Digits."},
        {"2E-*3", 0, "Invalid Numeric Format - No Exponent Digits."},
        {".", 0, "Invalid Numeric Format - No Fractional Digits."},
        {"..E5", 0, "Invalid Numeric Format - No Fractional Digits."},
        {"SIN X", 0, "Expected ( after function SIN."},
        {"MIN(1)", 0, "Function MIN argument count is 1. Expected 2."},
        {"MIN(SIN(X))", 0, "Function MIN argument count is 1. Expected 2."},
        {"SIN(X,Y)", 0, "Function SIN argument count is 2. Expected 1."},
        {"SIN(COS(X,Y))", 0, "Function COS argument count is 2. Expected 1."},
        {"SVD(A,B)", 0, "Function SVD argument count is 2. Expected 3."},
        {"SIN(A[1)", 0, "Unmatched bracket"},
        {"X(2)", 0, "X is not a function"},
        {"(1+2", 0, "Unmatched parenthesis"},
        {"1+2)", 0, "Unmatched parenthesis"},
        {"SIN(X", 0, "Unmatched parenthesis"},
        {"A[1,2", 0, "Unmatched bracket"},
        {"A1,2]", 0, "Unmatched bracket"},
        {"3", 1, "Equation cannot begin with a number: 3."},
        {".5", 1, "Equation cannot begin with a number: .5."},
        {"PI", 1, "Equation cannot begin with a reserved constant: PI."},
        {"COS", 1, "Left side variable name COS is reserved."},
        {"3X", 1, "Invalid Character in Number."},
    };
    for (const Case& c : cases) {
        // Cleared so that a message left by an earlier case cannot satisfy the check.
        ErrorMessage = "";
        EXPECT_FALSE(Compile(c.text, c.leftSide)) << c.text;
        EXPECT_EQ(ErrorMessage, c.message) << c.text;
    }
}

// A comparison is the same operator whether or not blanks stand around it or
// between its two characters, next to names and numbers alike; no name ever
// takes in an equals sign.
TEST_F(Compiler, ComparisonsWithAndWithoutBlanks)
{
    // The four layouts: no blanks, blanks on both sides, a blank only after the operator, and a
    // blank only before it.
    const char* const spellings[] = {"%s%s%s", "%s %s %s", "%s%s %s", "%s %s%s"};
    const struct {
        const char* left;
        const char* right;
        const char* postfixOperands;
    } operands[] = {
        {"A", "B", "A B "},
        {"A", "2", "A 2 "},
        {"5", "A", "5 A "},
        {"2.5", "1E-5", "2.5000 0.0000 "},
        {"A[0,1]", "-B", "A 0 1 ] B  "},
    };
    // Every operator is tried with every operand pair in every layout, 6 × 5 × 4 = 120 compiles.
    // The longest text, "A[0,1] <= -B", easily fits the 64-byte buffer.
    for (const char* op : {"<=", ">=", "==", "!=", "<", ">"}) {
        for (const auto& o : operands) {
            for (const char* spelling : spellings) {
                char text[64];
                std::snprintf(text, sizeof text, spelling, o.left, op, o.right);
                ASSERT_TRUE(Compile(text)) << text << ": " << ErrorMessage;
                // The operands dump before the operator. -B dumps as B followed by two blanks,
                // because the unary sign prints as nothing.
                EXPECT_EQ(Postfix(), std::string(o.postfixOperands) + op + " ") << text;
            }
        }
    }
    // A blank between the two characters of <=, == or != still yields the comparison.
    for (const char* text : {"A < = B", "A = = B", "A ! = B"}) EXPECT_TRUE(Compile(text)) << text;
    ExpectNoNameHoldsEquals();
}

// An equals sign that is part of no comparison is no name and no operator.
TEST_F(Compiler, LoneEqualsSignIsAnError)
{
    const char* const message = "Misplaced = sign (compare with ==)";
    // Every case must fail with the same message, on either side of an assignment. Doubled or
    // reversed signs such as <==, === or =< also count as a lone = sign.
    const struct {
        const char* text;
        int leftSide;
    } cases[] = {
        {"A=B", 0}, {"A = B", 0}, {"A=", 0}, {"=A", 0}, {"1=2", 0}, {"A<==B", 0},
        {"A===B", 0}, {"A!==B", 0}, {"A=<B", 0}, {"SIN(X=1)", 0}, {"=X", 1}, {"X[1,2]=3", 1},
    };
    for (const auto& c : cases) {
        ErrorMessage = "";
        EXPECT_FALSE(Compile(c.text, c.leftSide)) << c.text;
        EXPECT_EQ(ErrorMessage, message) << c.text;
    }
    ExpectNoNameHoldsEquals();
    // The sign still ends a number or exponent as any operator would.
    ErrorMessage = "";
    // The exponent check fires before the equals check, so this text reports the exponent error.
    EXPECT_FALSE(Compile("1E=5"));
    EXPECT_EQ(ErrorMessage, "Invalid Character in Exponent.");
}

TEST_F(Compiler, EmptyTextFailsSilently)
{
    for (const char* text : {"", "   "}) {
        // Preset to a marker, so that any message written by the failing compile would show.
        ErrorMessage = "previous";
        EXPECT_FALSE(Compile(text)) << '"' << text << '"';
        EXPECT_EQ(ErrorMessage, "previous");
    }
}

TEST_F(Compiler, NamesAndConstants)
{
    // X1 and x1 share one entry, and E5 is read as a name rather than an exponent. This gives four
    // variables in order of first appearance, with E5 last.
    ASSERT_TRUE(Compile("X1 + A.B + _K2 + E5 + x1"));
    ASSERT_EQ(VariableTable.size(), 4u);
    EXPECT_EQ(VariableTable[3].name, "E5");
    int32_t pi = -1;
    // Registers a variable named PI directly, so the next compile shows whether the name resolves
    // to it or to the constant.
    ASSERT_TRUE(FindOrAddVariable("PI", pi));
    // A reserved constant shadows a variable of the same name.
    ASSERT_TRUE(Compile("PI"));
    EXPECT_EQ(equation.Infix[0].code, CODE_REAL);
    // Neither compile in this test wrote anything to output.
    EXPECT_EQ(output.text, "");
}

TEST_F(Compiler, DebugModePrintsBothLists)
{
    // With DebugMode set, a successful compile writes one INFIX and one POSTFIX line, each ending
    // in CRLF. A failing compile writes nothing.
    DebugMode = 1;
    ASSERT_TRUE(Compile("2*PI"));
    EXPECT_EQ(output.text, "INFIX: 2 * 3.1416 \r\nPOSTFIX: 2 3.1416 * \r\n");
    output.text.clear();
    EXPECT_FALSE(Compile("(2"));
    EXPECT_EQ(output.text, "");
}

TEST_F(Compiler, DeepNestingAndLongTextsDoNotCrash)
{
    // Nesting 200000 levels deep, in parentheses, function calls and subscripts, must either
    // compile or fail with a message rather than crash.
    const int depth = 200000;
    std::string brackets = std::string(depth, '(') + "1" + std::string(depth, ')');
    EXPECT_TRUE(Compile(brackets));
    std::string functions;
    for (int i = 0; i < depth; ++i) functions += "SIN(";
    functions += "X" + std::string(depth, ')');
    EXPECT_TRUE(Compile(functions));
    // One closing parenthesis too many is reported as unmatched even at this depth.
    EXPECT_FALSE(Compile(functions + ")"));
    EXPECT_EQ(ErrorMessage, "Unmatched parenthesis");
    std::string subscripts;
    for (int i = 0; i < depth; ++i) subscripts += "A[";
    EXPECT_FALSE(Compile(subscripts));
    // 100000 nines overflow a double, so the literal becomes a real of HUGE_VAL, just as 1E400
    // does.
    EXPECT_TRUE(Compile(std::string(100000, '9')));
    EXPECT_EQ(equation.Infix[0].realValue, HUGE_VAL);
}

// A text that is only a number is read without the compiler (matrix entries);
// it must give bit for bit what compiling and evaluating it gives, and every
// other text must be left to the compiler.
TEST_F(Compiler, PlainNumbersReadAsTheCompilerReadsThem)
{
    const char* const plain[] = {
        "12",   "-12", "0",     "-0",   "-0.0",   ".5",    "5.",  "-5.", "007",    "1E-5", "-2E+3",
        "1.5E3", "2147483647", "-2147483647", "2147483648", "-2147483648", "3000000000",
        "123456789012345678901234567890", "0.1", "-0.30000000000000004", "1E400", "-1E400",
        "1E-400", "-1E-400", "4.9406564584124654E-324", "1.E5", "99999999999999999999",
    };
    for (const char* text : plain) {
        // Preset to a value no case yields, so a call that reports success without storing a value
        // would fail the comparison.
        double value = 1234.0;
        ASSERT_TRUE(PlainNumberValue(text, value)) << text;
        ASSERT_TRUE(Compile(text)) << text << ": " << ErrorMessage;
        ASSERT_TRUE(equation.Evaluate()) << text << ": " << ErrorMessage;
        const double compiled = equation.Result->IntegerOrRealValue();
        // memcmp compares bits, so -0 and 0, which == treats as equal, must also agree in sign
        // between the two readings.
        EXPECT_EQ(std::memcmp(&value, &compiled, sizeof value), 0) << text << ": " << value << " vs " << compiled;
    }
    // These are texts the compiler treats as more than a single number: doubled or plus signs,
    // blanks, names, constants, parentheses, trailing operators and commas.
    const char* const notPlain[] = {
        "", "-", ".", "-.", "1.2.3", "2X", "2E", "2E+", "1E5.5", "--5", "+5", "- 5", "1 2",
        "PI", "A", "E5", "5-", "1E5E5", "(5)", "-(5)", "5,",
    };
    for (const char* text : notPlain) {
        double value = 0.0;
        EXPECT_FALSE(PlainNumberValue(text, value)) << text;
    }
}

}  // namespace
