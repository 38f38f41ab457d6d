// Comparisons in running programs: "<=", ">=", "==" and "!=" are the same
// operators with or without blanks, in WRITE items, assignments, IF
// conditions and SOLVE functions; an equals sign that belongs to no
// comparison is reported, never taken as a name.
#include <cstdio>
#include <cstdlib>

#include "tests/script/ScriptTestSupport.h"
#include "values/VariableTable.h"

namespace {

// Ways of writing "left op right".
const char* const kSpellings[] = {"%s%s%s", "%s %s %s", "%s%s %s", "%s %s%s"};

// Fills the format with left, op and right in that order, so "%s %s%s" with "R", "<=" and "1"
// gives "R <=1"; the 64-byte buffer holds every text these tests build, and snprintf would cut a
// longer one short.
std::string Spell(const char* spelling, const char* left, const char* op, const char* right)
{
    char text[64];
    std::snprintf(text, sizeof text, spelling, left, op, right);
    return text;
}

// Pairs an operator's text with a C++ function that gives the truth value the script must
// reproduce for the same operands.
struct Comparison {
    const char* op;
    bool (*holds)(int, int);
};

const Comparison kComparisons[] = {
    {"<=", [](int a, int b) { return a <= b; }}, {">=", [](int a, int b) { return a >= b; }},
    {"==", [](int a, int b) { return a == b; }}, {"!=", [](int a, int b) { return a != b; }},
    {"<", [](int a, int b) { return a < b; }},   {">", [](int a, int b) { return a > b; }},
};

class ComparisonSpellingTest : public ScriptTest {};

TEST_F(ComparisonSpellingTest, WriteAssignmentAndIfAgreeWithTheOperator)
{
    for (const Comparison& c : kComparisons) {
        for (const char* right : {"0", "1", "2"}) {
            // R is always 1 in the program, so the expected value is the C++ comparison of 1 with
            // the right operand; for "<" and "2", 1 < 2 holds and "1" is expected.
            const std::string expected = c.holds(1, std::atoi(right)) ? "1" : "0";
            for (const char* spelling : kSpellings) {
                const std::string e = Spell(spelling, "R", c.op, right);
                // The same spelled comparison is used as an assignment value, as the IF condition
                // that sets B to 1 or 0, and as a WRITE item, so all three routes must agree.
                const std::string text = "R = 1\nV=" + e + "\nIF(" + e + ")\nB = 1\nELSE\nB = 0\nEND\nWRITE(" + e +
                                         ", V, B)";
                // WRITE echoes each item's text exactly as typed, blanks included, before its
                // value, while V and B print under their names.
                EXPECT_EQ(RunText(text), e + " = " + expected + ", V = " + expected + ", B = " + expected + "\r\n")
                    << text;
            }
        }
    }
}

TEST_F(ComparisonSpellingTest, SolveFindsTheStepOfAComparison)
{
    // (X op 1) - 0.5 changes sign at X = 1 for the four ordering operators.
    for (const char* op : {"<=", ">=", "<", ">"}) {
        for (const char* spelling : kSpellings) {
            // For "(X >= 1) - 0.5" the function is -0.5 below 1 and 0.5 from 1 on, so the only
            // sign change in [0, 2] is at X = 1, whichever spelling is used.
            const std::string f = "(" + Spell(spelling, "X", op, "1") + ") - 0.5";
            EXPECT_EQ(RunText("SOLVE(X, " + f + ", 0, 2, S)\nWRITE(S)"), "S =  1.0000\r\n") << f;
        }
    }
}

TEST_F(ComparisonSpellingTest, LoneEqualsSignIsReportedWithItsCommand)
{
    const struct {
        const char* text;
        const char* output;
    } cases[] = {
        {"A = B = 3", "Line 1: Misplaced = sign (compare with ==) in command A = B = 3\r\n"},
        {"R = 1\nWRITE(R=1)", "Line 2: Misplaced = sign (compare with ==) in command WRITE(R=1)\r\n"},
        {"IF(R=<1)\nEND", "Line 1: Misplaced = sign (compare with ==) in command IF(R=<1)\r\n"},
        {"IF(R===1)\nEND", "Line 1: Misplaced = sign (compare with ==) in command IF(R===1)\r\n"},
        {"SOLVE(=X, X, 0, 1, R)", "Line 1: Misplaced = sign (compare with ==) in command SOLVE(=X, X, 0, 1, R)\r\n"},
    };
    for (const auto& c : cases) {
        // Each case must stop with one message giving the line and the whole command.
        EXPECT_EQ(RunText(c.text), c.output) << c.text;
        // No variable whose name holds '=' may be created, so the stray sign was not read as part
        // of a name.
        for (size_t i = 0; i < VariableTable.size(); ++i)
            EXPECT_EQ(VariableTable[i].name.find('='), std::string::npos) << c.text << ": " << VariableTable[i].name;
    }
}

}  // namespace
