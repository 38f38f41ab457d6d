// Running programs: assignment, MATRIX, WRITE, REPEAT, IF, BREAK, the choice
// of passes and the reports of evaluation errors.
#include "tests/script/ScriptTestSupport.h"
#include "values/VariableTable.h"

namespace {

// One row of the table: the name becomes the test's suffix, and the output is compared whole, so
// every "\r\n" and every error line the program writes must appear in it.
struct RunCase {
    const char* name;
    std::string text;
    std::string output;  // exact text of the output pane
};

// Each row gets its own fixture, so SetUp resets the angle, format and decimal settings and
// TearDown restores them around every program.
class ProgramOutputTest : public ScriptTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ProgramOutputTest, PrintsExactly)
{
    // RunText clears the captured pane before it runs, so only this program's output is compared.
    EXPECT_EQ(RunText(GetParam().text), GetParam().output);
}

// A counter program: N counts the passes through a REPEAT body.
std::string CountPasses(const std::string& count)
{
    return "N = 0\nREPEAT(" + count + ")\nN = N + 1\nEND\nWRITE(N)";
}

// Which branch an IF takes: 1 for the IF branch, 2 for the ELSE branch.
std::string Branch(const std::string& condition)
{
    return "IF(" + condition + ")\nB = 1\nELSE\nB = 2\nEND\nWRITE(B)";
}

const RunCase runCases[] = {
    {"SingleWrite", "WRITE(1)", "1 = 1\r\n"},
    {"WriteSeparators", "A = 1\nB = 2\nWRITE(A, B, A+B)", "A = 1, B = 2, A+B = 3\r\n"},
    {"Repeat3", CountPasses("3"), "N = 3\r\n"},
    {"Repeat0", CountPasses("0"), "N = 0\r\n"},
    {"RepeatNegative", CountPasses("-2"), "N = 0\r\n"},
    {"RepeatSmallReal", CountPasses("0.4"), "N = 0\r\n"},
    {"RepeatHalfRoundsAway", CountPasses("2.5"), "N = 3\r\n"},
    {"RepeatJustBelowHalf", CountPasses("0.49999999999999994"), "N = 0\r\n"},
    // Rounded to an integer, a count beyond 32 bits would skip the block.
    {"RepeatCountBeyond32Bits", CountPasses("3.0E9"),
     "Line 2: Repeat count outside the 32-bit range in command REPEAT(3.0E9)\r\n"},
    {"RepeatCountBelow32Bits", CountPasses("-3.0E9"),
     "Line 2: Repeat count outside the 32-bit range in command REPEAT(-3.0E9)\r\n"},
    {"RepeatCountEvaluatedBeyond32Bits", "K = 2.0E10\nREPEAT(K)\nEND",
     "Line 2: Repeat count outside the 32-bit range in command REPEAT(K)\r\n"},
    {"RepeatCountNotANumber", CountPasses("ACOS(2)"),
     "Line 2: Repeat count outside the 32-bit range in command REPEAT(ACOS(2))\r\n"},
    {"RepeatLowestCount", CountPasses("-2147483648.4"), "N = 0\r\n"},
    {"RepeatCountReevaluated", "K = 3\nN = 0\nREPEAT(K)\nK = K - 1\nN = N + 1\nEND\nWRITE(N)", "N = 2\r\n"},
    {"NestedRepeat", "N = 0\nREPEAT(3)\nREPEAT(4)\nN = N + 1\nEND\nEND\nWRITE(N)", "N = 12\r\n"},
    {"IfZero", Branch("0"), "B = 2\r\n"},
    {"IfSmallPositive", Branch("0.49"), "B = 2\r\n"},
    {"IfSmallNegative", Branch("-0.49"), "B = 2\r\n"},
    {"IfMinusOne", Branch("-1"), "B = 1\r\n"},
    {"IfMinusOneReal", Branch("-1.0"), "B = 1\r\n"},
    {"IfHalf", Branch("0.5"), "B = 1\r\n"},
    // No comparison with a NaN is true: rounded, it would count as non-zero.
    {"IfConditionNotANumber", "X = ASIN(2)\nIF(X)\nWRITE(1)\nEND",
     "Line 2: Condition is not a number in command IF(X)\r\n"},
    {"IfConditionNotANumberWithElse", Branch("ACOS(2)"), "Line 1: Condition is not a number in command IF(ACOS(2))\r\n"},
    {"IfInfinite", Branch("-1.0E308*10"), "B = 1\r\n"},
    {"IfWithoutElse", "B = 0\nIF(0)\nB = 1\nEND\nWRITE(B)", "B = 0\r\n"},
    {"BreakLeavesOutermostRepeat",
     "N = 0\nREPEAT(3)\nREPEAT(3)\nN = N + 1\nIF(N == 2)\nBREAK\nEND\nEND\nEND\nWRITE(N)", "N = 2\r\n"},
    {"RepeatComplexCount", "REPEAT(CMPLX(1,1))\nEND",
     "Line 1: Invalid Argument Type in command REPEAT(CMPLX(1,1))\r\n"},
    {"IfComplexCondition", "IF(CMPLX(1,1))\nEND", "Line 1: Invalid Argument Type in command IF(CMPLX(1,1))\r\n"},
    {"ErrorStopsTheRun", "WRITE(1)\nA = 1\nB = A / 0\nWRITE(2)",
     "1 = 1\r\nLine 3: Integer divide by zero in command B = A / 0\r\n"},
    {"ElementOfScalarTarget", "A = 1\nA[0,0] = 1",
     "Line 2: Matrix A Row Subscript is 0. Range(0,-1).\r\nMatrix subscript out of bounds in command A[0,0] = 1\r\n"},
    {"ElementGetsNoMatrix", "MATRIX A\n1, 2\nEND\nB = A\nA[0,0] = B",
     "Line 5: Incompatible Equation Sides: A[0,0] = B\r\n"},
    {"MatrixEntryIsMatrix", "MATRIX A\n1\nEND\nMATRIX B\nA, 2\nEND\nIF((B[0,0] == 0) & (B[0,1] == 2))\nWRITE(1)\nEND",
     "Line 6: Incompatible argument in matrix B\r\n1 = 1\r\n"},
    // Blanks around a MATRIX name belong to no name; MATRIX followed by a
    // letter is a name of an assignment.
    {"MatrixNameBetweenBlanks", "MATRIX   B\n7\nEND\nWRITE(B[0,0])", "B[0,0] =  7.0000\r\n"},
    {"MatrixWordAssignment", "MATRIXN = 2\nWRITE(MATRIXN)", "MATRIXN = 2\r\n"},
    // A row may start with a name that begins with END; so may statements
    // inside REPEAT and IF blocks with names that begin with a block word.
    {"MatrixRowStartsWithEndName", "ENDX = 5\nMATRIX A\n1, 2\nENDX, 2\nEND\nWRITE(A[1,0], A[1,1])",
     "A[1,0] =  5.0000, A[1,1] =  2.0000\r\n"},
    {"MatrixRowStartsWithEndNameLeftOpen", "ENDX = 5\nMATRIX A\n1, 2\nENDX, 2\nWRITE(A)", "Missing END statement\r\n"},
    {"BlockWordsBeginNames",
     "REPEAT(2)\nELSEY = 1\nBREAKZ = 2\nENDX = 3\nEND\nIF(1)\nELSEY = 4\nELSE\nENDX = 5\nEND\nWRITE(ELSEY, BREAKZ, ENDX)",
     "ELSEY = 4, BREAKZ = 2, ENDX = 3\r\n"},
    {"StatementsAfterPlotNeverRun", "PLOT(X, X, 0, 1, 2)\nWRITE(1)", ""},
    {"WriteAfterIntegRunsOnce", "INTEG(X, 1, 0, 1, 3, R)\nN = 7\nWRITE(N)", "N = 7\r\n"},
    {"EmptyProgramDoesNothing", "// nothing\n", ""},
};

// The generator names each instance after its row, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Programs, ProgramOutputTest, ::testing::ValuesIn(runCases),
                         [](const auto& info) { return info.param.name; });

// Inspects the variable table left by a run rather than the printed text.
class ValueTest : public ScriptTest {
protected:
    const CVariable& Var(const std::string& name)
    {
        const int32_t index = FindVariable(name);
        EXPECT_GE(index, 0) << name;
        // A missing name fails the expectation above, but index 0 is still used so the test does
        // not index with -1; the checks that follow then see the first variable.
        return VariableTable[index < 0 ? 0 : index];
    }
};

TEST_F(ValueTest, AssignmentTakesKindAndCopiesMatrices)
{
    RunText("A = 5\nI = A\nA = 2.5\nMATRIX B\n1, 2\n3, 4\nEND\nC = B\nB[0,0] = 9\nB = B\n");
    EXPECT_EQ(Var("I").type, TypeInteger);
    EXPECT_EQ(Var("I").intValue, 5);
    EXPECT_EQ(Var("A").type, TypeReal);
    EXPECT_EQ(Var("A").realValue, 2.5);
    ASSERT_EQ(Var("C").type, TypeRealMatrix);
    EXPECT_EQ(Var("C").realMatrix[0][0], 1.0);  // a copy: later changes of B do not reach C
    EXPECT_EQ(Var("C").name, "C");
    ASSERT_EQ(Var("B").type, TypeRealMatrix);  // self-assignment keeps the matrix
    EXPECT_EQ(Var("B").realMatrix[0][0], 9.0);
    EXPECT_EQ(Var("B").realMatrix[1][1], 4.0);
    EXPECT_EQ(output.text, "");
}

TEST_F(ValueTest, ComplexElementWidensRealMatrix)
{
    // One complex element turns the whole matrix complex: the real entries carry over with zero
    // imaginary parts, so [1,0] becomes 3+0i.
    RunText("MATRIX A\n1, 2\n3, 4\nEND\nA[0,1] = 7\nA[1,1] = CMPLX(1,2)\n");
    const CVariable& a = Var("A");
    ASSERT_EQ(a.type, TypeComplexMatrix);
    EXPECT_EQ(a.complexMatrix[0][1], Complex(7.0, 0.0));
    EXPECT_EQ(a.complexMatrix[1][0], Complex(3.0, 0.0));
    EXPECT_EQ(a.complexMatrix[1][1], Complex(1.0, 2.0));
}

TEST_F(ValueTest, MatrixBlockShapesAndFills)
{
    RunText("MATRIX A\n1, 2\n3\nEND\nMATRIX Z\n1, CMPLX(0,1)\nEND\n");
    EXPECT_EQ(output.text, "Line 4: Missing elelemns in matrix A\r\n");
    const CVariable& a = Var("A");
    ASSERT_EQ(a.type, TypeRealMatrix);
    ASSERT_EQ(a.rows, 2);
    ASSERT_EQ(a.cols, 2);
    const double expected[2][2] = {{1, 2}, {3, 0}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_EQ(a.realMatrix[i][j], expected[i][j]) << i << j;
    const CVariable& z = Var("Z");
    ASSERT_EQ(z.type, TypeComplexMatrix);
    EXPECT_EQ(z.rows, 1);
    EXPECT_EQ(z.complexMatrix[0][1], Complex(0.0, 1.0));
}

TEST_F(ValueTest, WriteStartsMatricesOnTheirOwnLine)
{
    // Taking the expected text from FormatValue keeps this test free of the matrix layout, so only
    // the separators are pinned. When a matrix comes first, the next item follows its text
    // directly. A matrix after another item starts after "\r\n" instead of ", ".
    RunText("MATRIX M\n1, 2\nEND\nA = 1\nWRITE(M, A)\nWRITE(A, M)");
    const std::string matrixText = Var("M").FormatValue();
    EXPECT_EQ(output.text, "Matrix M" + matrixText + "A = 1\r\n" + "A = 1\r\nMatrix M" + matrixText + "\r\n");
}

TEST_F(ValueTest, DegreeModeAppliesToTheRun)
{
    // The run takes AngleFactor from AngleMode, so after it AngleFactor is DEG_TO_RAD and SIN(90)
    // is 1; TearDown restores the mode.
    AngleMode = 1;
    RunText("S = SIN(90)");
    EXPECT_DOUBLE_EQ(Var("S").IntegerOrRealValue(), 1.0);
    EXPECT_DOUBLE_EQ(AngleFactor.load(), DEG_TO_RAD);
    AngleMode = 0;
    RunText("S = SIN(PI / 2)");
    EXPECT_DOUBLE_EQ(Var("S").IntegerOrRealValue(), 1.0);
}

TEST_F(ValueTest, ErrorMessageWithPeriodHasNoCommandText)
{
    RunText("A = 1\n\nB = C[5, 0]");
    EXPECT_EQ(output.text, "Line 3: Entry preceding matrix subscript brackets [] is not a matrix in command B = C[5, 0]\r\n");
    EXPECT_EQ(output.errorLines, std::vector<int>{3});
    // RunText clears only the text, so errorLines keeps the earlier entry and is not checked
    // again. A message ending in a period stands on its own line, and the command text follows the
    // next message.
    RunText("MATRIX C\n1\nEND\nB = C[5, 0]");
    EXPECT_EQ(output.text, "Line 4: Matrix C Row Subscript is 5. Range(0,0).\r\nMatrix subscript out of bounds in command B = C[5, 0]\r\n");
}

}  // namespace
