// The compile pass: statement kinds, block matching, argument splitting and
// the messages of malformed statements.
#include "tests/script/ScriptTestSupport.h"
#include "values/VariableTable.h"

namespace {

using T = StatementType;

// From the cases: blanks between the name and '(' are dropped, leading blanks are kept, trailing
// blanks inside the brackets are trimmed, nested brackets stay in the arguments and text after the
// closing bracket is ignored. It fails on empty text, on no name before '(', on no bracket at all,
// and on ')' before '('.
TEST(SplitCommandTest, CutsNameAndBracketText)
{
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        const char* arguments;
    } cases[] = {
        {"REPEAT(3)", true, "REPEAT", "3"},
        {"REPEAT (3)", true, "REPEAT", "3"},
        {" REPEAT(3)", true, " REPEAT", "3"},
        {"WRITE(A, (B)) tail", true, "WRITE", "A, (B)"},
        {"F(X  )", true, "F", "X"},
        {"F()", true, "F", ""},
        {"", false, "", ""},
        {"(3)", false, "", ""},
        {"NOBRACKET", false, "", ""},
        {"A)(", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string name, arguments;
        EXPECT_EQ(SplitCommand(c.text, name, arguments), c.ok) << c.text;
        // On failure, name and arguments are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(arguments, c.arguments) << c.text;
    }
}

struct CompileCase {
    const char* name;
    std::string text;
    bool result;
    // Only this many leading statements are checked, so an empty list checks none.
    std::vector<T> types;  // of the statements classified
    std::string output;    // exact text of the output pane
};

class CompilePassTest : public ScriptTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(CompilePassTest, ClassifiesOrReports)
{
    const CompileCase& c = GetParam();
    program.programText = c.text;
    // Parse must succeed, so any false result or message comes from Compile.
    ASSERT_TRUE(program.Parse());
    EXPECT_EQ(program.Compile(), c.result);
    EXPECT_EQ(output.text, c.output);
    // statements[i] must exist for each listed type.
    for (size_t i = 0; i < c.types.size(); ++i) EXPECT_EQ(program.statements[i].type, c.types[i]) << i;
}

// In "AllKinds" the fifteen lines give thirteen statements, because a MATRIX block with its entry
// lines and END forms one statement. ELSE and the END of a REPEAT are classified as Jump, and the
// END of an IF as EndIf. Matrix errors name the block's END line and join its lines with ';', as
// in "MATRIX A =;1;". After the first error the later statements stay Unclassified.
const CompileCase compileCases[] = {
    {"AllKinds",
     "A = 1\nMATRIX M\n1\nEND\nPLOT(X, X, 0, 1, 2)\nCPLOT(X,0,1,2,Y,0,1,2,X,0,1,1)\nINTEG(X, X, 0, 1, 3)\n"
     "SOLVE(X, X, -1, 1, R)\nWRITE(A)\nREPEAT(2)\nIF(A)\nBREAK\nELSE\nEND\nEND",
     true,
     {T::Assignment, T::Matrix, T::Plot, T::Cplot, T::Integ, T::Solve, T::Write, T::Repeat, T::If, T::Break,
      T::Jump, T::EndIf, T::Jump},
     ""},
    {"BlankBeforeNameIsInvalid", " REPEAT(3)\nEND", false, {}, "Line 1: Invalid Command:  REPEAT(3)\r\n"},
    {"EmptyRepeat", "REPEAT()\nEND", false, {}, "Line 1: Missing Command Argument: REPEAT()\r\n"},
    {"UnexpectedEnd", "A = 1\n\nEND", false, {T::Assignment}, "Line 3: Unexpected END command\r\n"},
    {"ElseAfterElse", "IF(1)\nELSE\nELSE\nEND", false, {}, "Line 3: Unexpected ELSE command\r\n"},
    {"ElseInRepeat", "REPEAT(1)\nELSE\nEND", false, {}, "Line 2: Unexpected ELSE command\r\n"},
    {"BreakOutsideRepeat", "IF(1)\nBREAK\nEND", false, {}, "Line 2: Unexpected BREAK command\r\n"},
    {"MissingEndOfIf", "IF(X)\nWRITE(X)\nELSE\nWRITE(0)", false, {}, "Missing END statement\r\n"},
    {"MissingEndOfRepeat", "REPEAT(2)\nA = 1", false, {}, "Missing END statement\r\n"},
    {"EqualityIsNoAssignment", "X == 5", false, {}, "Line 1: Invalid Command: X == 5\r\n"},
    {"LessEqualIsNoAssignment", "X<=5", false, {}, "Line 1: Invalid Command: X<=5\r\n"},
    {"AssignedComparison", "X = Y == 5", true, {T::Assignment}, ""},
    {"EqualsAtEdgesIsNoAssignment", "=X", false, {}, "Line 1: Invalid Command: =X\r\n"},
    {"UnspacedComparisonAssigned", "X=Y>=5", true, {T::Assignment}, ""},
    {"BlankTarget", " = 5", false, {}, "Line 1: Missing Variable Name in Assignment:  = 5\r\n"},
    {"BlankTargetLater", "A = 1\n\n   = A + 1", false, {T::Assignment},
     "Line 3: Missing Variable Name in Assignment:    = A + 1\r\n"},
    {"MatrixNameWithEquals", "MATRIX A =\n1\nEND", false, {},
     "Line 3: Invalid Matrix Name in Command: MATRIX A =;1;\r\n"},
    {"MatrixNameOfTwoWords", "MATRIX C D\n1, 2\nEND", false, {},
     "Line 3: Invalid Matrix Name in Command: MATRIX C D;1, 2;\r\n"},
    {"MatrixNameWithOperator", "MATRIX A+B\n1, 2\nEND", false, {},
     "Line 3: Invalid Matrix Name in Command: MATRIX A+B;1, 2;\r\n"},
    {"MatrixNameIsAConstant", "MATRIX PI\n1\nEND", false, {}, "Line 3: Invalid Matrix Name in Command: MATRIX PI;1;\r\n"},
    {"MatrixNameStartsWithDigit", "MATRIX 2A\n1\nEND", false, {}, "Line 3: Invalid Matrix Name in Command: MATRIX 2A;1;\r\n"},
    {"MatrixNamesThatWork", "MATRIX   B  \n1\nEND\nMATRIX _C1\n1\nEND", true, {T::Matrix, T::Matrix}, ""},
    {"MissingEndOfMatrix", "A = 1\nMATRIX M\n1, 2\nWRITE(M)", false, {T::Assignment}, "Missing END statement\r\n"},
    {"MissingEndOfMatrixAlone", "MATRIX M\n1, 2", false, {}, "Missing END statement\r\n"},
    {"MatrixWordStartsAnAssignment", "MATRIXN = 2", true, {T::Assignment}, ""},
    {"MatrixWithBracketIsNoBlock", "MATRIX(2)", false, {}, "Line 1: Invalid Command: MATRIX(2)\r\n"},
    {"CompileErrorWithPeriod", "A = 1.2.3", false, {},
     "Line 1: Invalid Numeric Format - Too Many Decimal Points.\r\n"},
    {"CompileErrorWithoutPeriod", "A = (1", false, {}, "Line 1: Unmatched parenthesis in command A = (1\r\n"},
    {"ReservedMatrixName", "MATRIX SIN\n1\nEND", false, {}, "Reserved keyword used as a variable: SIN\r\n"},
    {"MissingMatrixEntries", "MATRIX A\nEND", false, {}, "Line 2: Missing Matrix Entries in Command: MATRIX A;\r\n"},
    {"MissingMatrixName", "MATRIX\n1, 2\nEND", false, {}, "Line 3: Missing Matrix Name in Command: MATRIX;1, 2;\r\n"},
    {"MissingMatrixNameOneEntry", "MATRIX\n1\nEND", false, {}, "Line 3: Missing Matrix Name in Command: MATRIX;1;\r\n"},
    {"EmptyWrite", "WRITE()", false, {}, "Line 1: Missing Command Argument: WRITE()\r\n"},
    {"LaterStatementsNotClassified", "A = 1\nFOO\nB = 2", false, {T::Assignment, T::Unclassified, T::Unclassified},
     "Line 2: Invalid Command: FOO\r\n"},
};

// Names each instance after its case, so a failure names the program.
INSTANTIATE_TEST_SUITE_P(Programs, CompilePassTest, ::testing::ValuesIn(compileCases),
                         [](const auto& info) { return info.param.name; });

class BlockBindingTest : public ScriptTest {
protected:
    CStatement& At(size_t i) { return program.statements[i]; }
    // Both steps must succeed, and a failed Compile prints the pane text; an ASSERT here ends only
    // this helper, not the calling test.
    void Compile(const std::string& text)
    {
        program.programText = text;
        ASSERT_TRUE(program.Parse());
        ASSERT_TRUE(program.Compile()) << output.text;
    }
};

TEST_F(BlockBindingTest, BreakBindsToOutermostOpenRepeat)
{
    // A BREAK inside an IF still points at the enclosing REPEAT's statement, not at the IF.
    Compile("REPEAT(2)\nIF(X)\nBREAK\nEND\nEND");
    EXPECT_EQ(At(2).jumpTarget, &At(0));
    // With nested loops the BREAK points at the outer REPEAT at 0. Each REPEAT points at its END,
    // and each END points back at its REPEAT.
    Compile("REPEAT(2)\nREPEAT(3)\nBREAK\nEND\nEND");
    EXPECT_EQ(At(2).jumpTarget, &At(0));
    EXPECT_EQ(At(0).jumpTarget, &At(4));
    EXPECT_EQ(At(1).jumpTarget, &At(3));
    EXPECT_EQ(At(3).jumpTarget, &At(1));
}

TEST_F(BlockBindingTest, IfElseEndAreBoundBothWays)
{
    // IF points at its ELSE, ELSE at the END, and the END back at the ELSE. A PLOT outside any
    // block points at itself, and compiling it sets hasPlot but not hasInteg.
    Compile("IF(X)\nA = 1\nELSE\nA = 2\nEND\nPLOT(X, X, 0, 1, 2)");
    EXPECT_EQ(At(0).jumpTarget, &At(2));
    EXPECT_EQ(At(2).jumpTarget, &At(4));
    EXPECT_EQ(At(4).jumpTarget, &At(2));
    EXPECT_EQ(At(5).jumpTarget, &At(5));
    EXPECT_EQ(program.hasPlot, 1);
    EXPECT_EQ(program.hasInteg, 0);
}

TEST_F(BlockBindingTest, ArgumentsSplitAtTopLevelOnly)
{
    // Commas inside brackets do not split, so "B[0,1]" and "MIN(A,B)" each stay one argument; the
    // empty argument of "WRITE(,A)" leaves one. The rows "1, 2" and "3,, 4" give four entries with
    // row ends after the second and fourth, the empty entry dropped.
    Compile("WRITE(A, B[0,1], MIN(A,B))\nWRITE(,A)\nREPEAT(MIN(1,2))\nEND\nMATRIX M\n1, 2\n3,, 4\nEND");
    EXPECT_EQ(At(0).arguments.size(), 3u);
    EXPECT_EQ(At(0).arguments[1].Text, "B[0,1]");
    EXPECT_EQ(At(1).arguments.size(), 1u);
    EXPECT_EQ(At(2).arguments.size(), 1u);
    const MatrixEntries& entries = At(4).matrixEntries;
    ASSERT_EQ(entries.Size(), 4u);
    const int rowEnds[] = {0, 1, 0, 1};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(entries.IsRowEnd(i), rowEnds[i] != 0) << i;
}

TEST_F(BlockBindingTest, VariableSlotsNameVariablesInCompileOrder)
{
    // Only argument 0 of PLOT is flagged as a variable being set. In CPLOT, argument 4 (V) is
    // flagged and argument 8 (W, the function) is not, yet W still gets a slot.
    Compile("PLOT(X, 0, 1, 10, X^2)\nCPLOT(U, 0, 1, 2, V, 0, 1, 2, W, 0, 1, 1)\nMATRIX M\nK\nEND");
    const std::vector<CEquation>& plot = At(0).arguments;
    EXPECT_EQ(plot[0].LeftSideFlag, 1);
    for (size_t i = 1; i < plot.size(); ++i) EXPECT_EQ(plot[i].LeftSideFlag, 0) << i;
    EXPECT_EQ(At(1).arguments[4].LeftSideFlag, 1);
    EXPECT_EQ(At(1).arguments[8].LeftSideFlag, 0);
    // Entries of a matrix get their indices before the matrix itself.
    const std::vector<std::string> names = {"X", "U", "V", "W", "K", "M"};
    ASSERT_EQ(VariableTable.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(VariableTable[i].name, names[i]);
    // M is the sixth name, so its MATRIX statement at index 2 holds slot 5.
    EXPECT_EQ(At(2).variableIndex, 5);
}

TEST_F(BlockBindingTest, CompileEmptiesVariableTable)
{
    // The second Compile starts an empty table, so A and B are gone and C holds slot 0.
    Compile("A = 1\nB = 2");
    Compile("C = 1");
    ASSERT_EQ(VariableTable.size(), 1u);
    EXPECT_EQ(VariableTable[0].name, "C");
}

}  // namespace
