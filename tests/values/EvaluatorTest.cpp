/*
 * Tests the expression compiler and evaluator by compiling text into a `CEquation` and checking
 * the value, kind or exact error text it produces. The fixture extends the shared table fixture
 * with the integers A = 1 and B = 0 and the 3 x 3 real matrix M whose entry [i][j] is 10 i + j.
 * `Run` wraps compile plus evaluate for each case, so tables of cases can share one loop. Several
 * tests compare the evaluator's fast paths bit for bit with the `CVariable` operations (`Add`,
 * `Multiply`, `Sin` and so on), in both radians and degrees. Other tests cover assignment targets,
 * conversions to scalars, copies of equations and very deep nesting.
 */
#include "ExpressionTables.h"

#include "numeric/Matrix.h"

#include <cmath>
#include <cstring>
#include <string>

#include "numeric/RunFlags.h"

namespace {

// Every test gets fresh tables from the base `SetUp`, so a variable set or changed in one test
// never reaches the next.
class Evaluator : public expression_tests::ExpressionTables {
protected:
    void SetUp() override
    {
        // The base `SetUp` clears `VariableTable` first, so it must run before the variables below
        // are added.
        ExpressionTables::SetUp();
        SetScalar("A", 1);
        SetScalar("B", 0);
        int32_t m = 0;
        // `ASSERT_TRUE` inside `SetUp` ends only `SetUp`. Googletest then skips the test body when
        // `SetUp` has failed.
        ASSERT_TRUE(FindOrAddVariable("M", m));
        // M = [0 1 2; 10 11 12; 20 21 22]
        RealMatrix a = NewRealMatrix(3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a[i][j] = 10 * i + j;
        VariableTable[m].SetRealMatrix(a, 3, 3);
    }
    // `ASSERT_TRUE` here returns only from this helper, so a failed lookup shows as a test failure
    // and the caller carries on.
    void SetScalar(const char* name, int32_t value)
    {
        int32_t index = 0;
        ASSERT_TRUE(FindOrAddVariable(name, index));
        VariableTable[index].SetInteger(value);
    }
    CVariable& Variable(const char* name) { return VariableTable[FindVariable(name)]; }
    // Compiles and evaluates; the result or nullptr with ErrorMessage set.
    const CVariable* Run(const std::string& text, int leftSide = 0)
    {
        // A fresh equation per call keeps compiled state from the previous text out of this one.
        // The returned pointer is `equation.Result`, so it must be read or copied before the next
        // `Run`.
        equation = CEquation();
        equation.LeftSideFlag = leftSide;
        // Cleared first so that, on failure, `ErrorMessage` holds only the text produced by this
        // expression.
        ErrorMessage.clear();
        if (!equation.Compile(text)) return nullptr;
        return equation.Evaluate() ? equation.Result : nullptr;
    }
    // One row: an expression, the kind of its result and the exact value.
    struct ScalarCase {
        const char* text;
        ValueType type;
        double value;
    };
    template <std::size_t N>
    void ExpectScalars(const ScalarCase (&cases)[N])
    {
        for (const ScalarCase& c : cases) {
            const CVariable* result = Run(c.text);
            ASSERT_NE(result, nullptr) << c.text << ": " << ErrorMessage;
            EXPECT_EQ(result->type, c.type) << c.text;
            // An integer result is widened to double, so expected values such as -2147483648.0
            // compare exactly.
            double value = result->type == TypeInteger ? result->intValue : result->realValue;
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    CEquation equation;
};

// Worked cases: "2^3^2" groups from the left, (2^3)^2 = 64, not 2^9. "M[2, 1] + M[1.5, 0.4]" is 21
// + M[2,0] = 41, so subscripts round to the nearest index. "M[M[0,1], M[0,2]]" is M[1,2] = 12.
// "NEW + 1" gives 1 for a name that has no value yet.
TEST_F(Evaluator, ScalarResults)
{
    const ScalarCase cases[] = {
        {"1+2", TypeInteger, 3},
        {"7/2", TypeInteger, 3},
        {"7/2.0", TypeReal, 3.5},
        {"2^3^2", TypeInteger, 64},
        {"-2^2", TypeInteger, -4},
        {"2--3", TypeInteger, 5},
        {"2*PI", TypeReal, 6.283185307179586},
        {"1 == 1.0", TypeInteger, 1},
        {"A <= B", TypeInteger, 0},
        {"A<= B", TypeInteger, 0},
        {"A<=B", TypeInteger, 0},
        {"A>=2", TypeInteger, 0},
        {"A==1", TypeInteger, 1},
        {"A ==5", TypeInteger, 0},
        {"A!=1", TypeInteger, 0},
        {"B!=A&A==1", TypeInteger, 1},
        {"A & (!B)", TypeInteger, 1},
        {"A | B", TypeInteger, 1},
        {"MIN(3, 2.5)", TypeReal, 2.5},
        {"M[0,0]", TypeReal, 0},
        {"M[1,0]", TypeReal, 10},
        {"M[2, 1] + M[1.5, 0.4]", TypeReal, 41},
        {"M[M[0,1], M[0,2]]", TypeReal, 12},
        {"-M[2,2]", TypeReal, -22},
        {"NEW + 1", TypeInteger, 1},
    };
    ExpectScalars(cases);
}

// A sign after an operator negates only the operand that follows it (with
// a power inside that operand); a leading sign keeps its place.
TEST_F(Evaluator, SignAfterAnOperatorBelongsToTheNextOperand)
{
    // Traces: "8/-2*2" is (8/-2)*2 = -8. "2^-3^2" is 2^-(3^2) = 2^-9 = 0.001953125, unlike "2^3^2"
    // above. "8/--2*2" is 8/2*2 = 8.
    const ScalarCase cases[] = {
        {"10.0^-3*5", TypeReal, 0.005},
        {"2.0^-2*3", TypeReal, 0.75},
        {"8/-2*2", TypeInteger, -8},
        {"8.0/-2.0/2.0", TypeReal, -2},
        {"A/-A*2", TypeInteger, -2},
        {"2^-3^2", TypeReal, 0.001953125},
        {"2^-1*4", TypeReal, 2},
        {"8/--2*2", TypeInteger, 8},
        {"1 - -2*3", TypeInteger, 7},
        {"2 > -3*1", TypeInteger, 1},
        {"-2^2", TypeInteger, -4},
        {"2*-3*2", TypeInteger, -12},
        {"-8/2*2", TypeInteger, -8},
        {"-(2)^2", TypeInteger, -4},
    };
    ExpectScalars(cases);
}

// Integer results that do not fit in 32 bits are reals, also where the
// evaluator applies + - * without the value operators (literals and
// variables right of the operator).
TEST_F(Evaluator, IntegerResultsPastThirtyTwoBits)
{
    // With N = 100000, N*N = 1e10 exceeds INT32_MAX and must come back real. In contrast,
    // 46340*46340 = 2147395600 and -2147483647 - 1 = INT32_MIN still fit and stay integer.
    SetScalar("N", 100000);
    const ScalarCase cases[] = {
        {"100000*100000", TypeReal, 1e10},
        {"N*N", TypeReal, 1e10},
        {"N*100000", TypeReal, 1e10},
        {"(N+0)*(N+0)", TypeReal, 1e10},
        {"2147483647 + 1", TypeReal, 2147483648.0},
        {"-2147483647 - 2", TypeReal, -2147483649.0},
        {"-(-2147483647 - 1)", TypeReal, 2147483648.0},
        {"10^10", TypeReal, 1e10},
        {"5*10^-3", TypeReal, 0.005},
        {"1.0*10^-3", TypeReal, 0.001},
        {"46340*46340", TypeInteger, 2147395600},
        {"-2147483647 - 1", TypeInteger, -2147483648.0},
        {"7/2", TypeInteger, 3},
        {"INT(3.0E9)", TypeReal, 3e9},
    };
    ExpectScalars(cases);
}

// Every text must fail with `Run` returning nullptr, and the message must match character for
// character, including "\r\n" and the empty matrix name of a computed matrix with a literal on its
// left.
TEST_F(Evaluator, FailureMessages)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1, 2", "Too many operands"},
        {"+3", "Missing addition operand"},
        {"-", "Missing sign change operand"},
        {"SIN", "Missing argument for SIN()"},
        {"EVEC", "Missing argument for EVEL()"},
        {"|", "Missing operand for |"},
        {"A & !B", "Missing operand for &"},
        {"M[1]", "Missing operands for reference operator []."},
        {"M[(1,2]", "Unrecognized Token: 5"},
        {"A[0,0]", "Entry preceding matrix subscript brackets [] is not a matrix"},
        {"M[3,0]", "Matrix M Row Subscript is 3. Range(0,2).\r\nMatrix subscript out of bounds"},
        // A computed matrix is named after its leftmost operand: none for a literal.
        {"(M*2)[0,4]", "Matrix M Column Subscript is 4. Range(0,2).\r\nSubscript out of bounds"},
        {"(2*M)[3,0]", "Matrix  Row Subscript is 3. Range(0,2).\r\nMatrix subscript out of bounds"},
        {"A + M[1,1] + M[0,-1]", "Matrix M Column Subscript is -1. Range(0,2).\r\nSubscript out of bounds"},
        {"1/0", "Integer divide by zero"},
        {"0^-1", "Integer divide by zero"},
        {"0.0^-0.5", "Real divide by zero"},
        {"M + 1", "Incompatible addition operands"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.text), nullptr) << c.text;
        EXPECT_EQ(ErrorMessage, c.message) << c.text;
    }
}

// The main window's operator list inserts the bare name of each operator
// row at the caret, so a program gets it written without blanks: it must
// work exactly as the spaced form.
TEST_F(Evaluator, EveryListedOperatorWorksWithoutBlanks)
{
    // Keyword codes 10 to 23 are taken to be the listed operators. `IsOperator` confirms each one
    // and reports whether it takes one or two operands.
    for (int32_t code = 10; code <= 23; ++code) {
        const std::string name = KeywordTable[code].name;
        int32_t operands = 0;
        ASSERT_TRUE(IsOperator(code, operands)) << name;
        // With the right operand fixed at 2, the left operands 3, 2 and 1 make every comparison
        // see greater, equal and less. Unary operators get no left operand.
        for (const char* left : {"3", "2", "1"}) {
            const std::string before = operands == 2 ? left : "";
            const CVariable* spacedResult = Run(before + " " + name + " 2");
            ASSERT_NE(spacedResult, nullptr) << name << ": " << ErrorMessage;
            // Copied because the next `Run` replaces `equation`, and its `Result` with it.
            const CVariable spaced = *spacedResult;
            const std::string text = before + name + "2";
            const CVariable* joined = Run(text);
            ASSERT_NE(joined, nullptr) << text << ": " << ErrorMessage;
            EXPECT_EQ(joined->type, spaced.type) << text;
            EXPECT_EQ(joined->intValue, spaced.intValue) << text;
            EXPECT_EQ(joined->realValue, spaced.realValue) << text;
        }
    }
}

// With `LeftSideFlag` 1, the result is the table entry itself (pointer equality), and the
// subscripts land in `TargetRow` and `TargetColumn`. A whole-variable target leaves both at -1.
TEST_F(Evaluator, AssignmentTargets)
{
    ASSERT_EQ(Run("M[1,2]", 1), &Variable("M"));
    EXPECT_EQ(equation.TargetRow, 1);
    EXPECT_EQ(equation.TargetColumn, 2);

    ASSERT_EQ(Run("M", 1), &Variable("M"));
    EXPECT_EQ(equation.TargetRow, -1);
    EXPECT_EQ(equation.TargetColumn, -1);

    // A failing out-of-range target must also leave `TargetRow` at -1, not the rejected row 3.
    EXPECT_EQ(Run("M[3,0]", 1), nullptr);
    EXPECT_EQ(ErrorMessage, "Matrix M Row Subscript is 3. Range(0,2).\r\nMatrix subscript out of bounds");
    EXPECT_EQ(equation.TargetRow, -1);

    // A target is no operand of arithmetic.
    EXPECT_EQ(Run("M + 1", 1), nullptr);
    EXPECT_EQ(ErrorMessage, "Incompatible addition operands");
}

// `EvaluateInteger` must round halves away from zero (2.5 to 3, -2.5 to -3). It must give 0 for
// the largest double below one half, and INT32_MIN for 1E300, which is out of range.
TEST_F(Evaluator, ScalarConversions)
{
    struct Case {
        const char* text;
        int32_t integer;
        double real;
    };
    const Case cases[] = {
        {"2.5", 3, 2.5},
        {"-2.5", -3, -2.5},
        {"0.49", 0, 0.49},
        {"-0.49", 0, -0.49},
        {"0.49999999999999994", 0, 0.49999999999999994},
        {"1E300", INT32_MIN, 1e300},
        {"7", 7, 7.0},
    };
    for (const Case& c : cases) {
        equation = CEquation();
        ASSERT_TRUE(equation.Compile(c.text)) << c.text;
        int32_t n = 0;
        double x = 0;
        EXPECT_TRUE(equation.EvaluateInteger(n)) << c.text;
        EXPECT_EQ(n, c.integer) << c.text;
        EXPECT_TRUE(equation.EvaluateReal(x)) << c.text;
        EXPECT_EQ(x, c.real) << c.text;
    }
    // `equation` is reused without a reset: each `Compile` replaces `Text`, which the check at the
    // end confirms holds the last text, "M".
    for (const char* text : {"cmplx(1, 1)", "M"}) {
        ASSERT_TRUE(equation.Compile(text));
        int32_t n = 0;
        double x = 0;
        EXPECT_FALSE(equation.EvaluateInteger(n));
        // The message is built from the compiled text, so a complex or matrix result gives
        // "Invalid Variable cmplx(1, 1) Type" or "Invalid Variable M Type".
        EXPECT_EQ(ErrorMessage, "Invalid Variable " + equation.Text + " Type");
        ErrorMessage.clear();
        EXPECT_FALSE(equation.EvaluateReal(x));
        EXPECT_EQ(ErrorMessage, "Invalid Variable " + equation.Text + " Type");
    }
    EXPECT_EQ(equation.Text, "M");
}

// `AssignReal` on a scalar target sets only the kind and the real value. A matrix target is
// refused and keeps its kind.
TEST_F(Evaluator, AssignRealWritesTheNamedVariable)
{
    CEquation x;
    x.LeftSideFlag = 1;
    ASSERT_TRUE(x.Compile("X"));
    CVariable& variable = Variable("X");
    variable.rows = 4;  // fields of other kinds are left alone
    ASSERT_TRUE(x.AssignReal(0.5));
    EXPECT_EQ(variable.type, TypeReal);
    EXPECT_EQ(variable.realValue, 0.5);
    EXPECT_EQ(variable.rows, 4);

    CEquation m;
    m.LeftSideFlag = 1;
    ASSERT_TRUE(m.Compile("M"));
    EXPECT_FALSE(m.AssignReal(0.5));
    EXPECT_EQ(ErrorMessage, "Invalid Variable M Type");
    EXPECT_EQ(Variable("M").type, TypeRealMatrix);
}

// The result is 1 + 11*2 = 23. Depth 1 after each pass shows that repeated `Evaluate` calls do not
// leave entries on the stack.
TEST_F(Evaluator, RepeatedEvaluationAndCopies)
{
    ASSERT_TRUE(Run("A + M[1,1] * 2"));
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(equation.Evaluate());
        EXPECT_EQ(equation.EvaluationStackDepth(), 1);
        EXPECT_EQ(equation.Result->realValue, 23.0);
    }
    // A copy gets its own `Result`. After A becomes 3, the assigned copy gives 3 + 22 = 25 while
    // `copy` still reads 23, so the two do not share result storage.
    CEquation copy(equation);
    ASSERT_NE(copy.Result, equation.Result);
    EXPECT_EQ(copy.Result->realValue, 23.0);
    CEquation assigned;
    assigned = copy;
    Variable("A").SetInteger(3);
    ASSERT_TRUE(assigned.Evaluate());
    EXPECT_EQ(assigned.Result->realValue, 25.0);
    EXPECT_EQ(copy.Result->realValue, 23.0);
}

// A variable on the stack behaves as a copy: no operation may change the
// table entry, and a result stays valid when the entry changes afterwards.
TEST_F(Evaluator, VariablesActAsCopies)
{
    // Covers unary, binary and scalar-matrix arithmetic, functions, subscripts, comparison and
    // promotion to complex. After each one, M must still hold 10 i + j.
    const char* texts[] = {"-M", "M + M", "M - M", "2 * M", "M * 2", "M * M",
                           "TRAN(M)", "M[1,1]", "ABS(M)", "M == M", "CMPLX(1,1) * M"};
    for (const char* text : texts) {
        ASSERT_NE(Run(text), nullptr) << text << ": " << ErrorMessage;
        const CVariable& m = Variable("M");
        ASSERT_EQ(m.type, TypeRealMatrix) << text;
        ASSERT_NE(m.realMatrix, nullptr) << text;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(m.realMatrix[i][j], 10 * i + j) << text;
    }

    const CVariable* bare = Run("M");
    ASSERT_NE(bare, nullptr);
    // A bare variable result holds a matrix of its own, so it can still read 22 after the table
    // entry becomes an integer.
    EXPECT_NE(bare->realMatrix, Variable("M").realMatrix);
    Variable("M").SetInteger(0);  // releases the table's matrix
    ASSERT_EQ(bare->type, TypeRealMatrix);
    EXPECT_EQ(bare->realMatrix[2][2], 22.0);
}

// The evaluator takes short cuts for + - * and SIN, COS, TAN of integers and
// reals: every pair of kinds must give what the operators themselves give,
// results past 32 bits and angle unit (exact quarter turns) included.
TEST_F(Evaluator, OperatorsAgreeWithTheValueOperations)
{
    // Covers both int32 limits, the quarter turns 180 and -270 in degrees, -0.0, NaN, a huge
    // negative real and a complex value, each paired with every other.
    const CVariable values[] = {CVariable(2147483647), CVariable(-2147483647 - 1), CVariable(-7),
                                CVariable(180), CVariable(-270.0), CVariable(2.5),
                                CVariable(-1e308), CVariable(-0.0), CVariable(std::nan("")),
                                CVariable(Complex(1.5, -2.0))};
    struct Operation {
        const char* text;
        bool (*apply)(CVariable& x, CVariable& y, std::string& e);
    };
    const Operation operations[] = {
        {"X+Y", [](CVariable& x, CVariable& y, std::string& e) { return x.Add(y, e); }},
        {"X-Y", [](CVariable& x, CVariable& y, std::string& e) { return x.Subtract(y, e); }},
        {"X*Y", [](CVariable& x, CVariable& y, std::string& e) { return x.Multiply(y, e); }},
        {"SIN(X)", [](CVariable& x, CVariable&, std::string& e) { return x.Sin(e); }},
        {"COS(X)", [](CVariable& x, CVariable&, std::string& e) { return x.Cos(e); }},
        {"TAN(X)", [](CVariable& x, CVariable&, std::string& e) { return x.Tan(e); }},
    };
    int32_t xIndex = 0, yIndex = 0;
    ASSERT_TRUE(FindOrAddVariable("X", xIndex));
    ASSERT_TRUE(FindOrAddVariable("Y", yIndex));
    // Runs once in radians and once in degrees. `AngleFactor` is global, so it is set back to 1.0
    // at the end.
    for (double angleFactor : {1.0, DEG_TO_RAD}) {
        AngleFactor = angleFactor;
        for (const Operation& op : operations)
            for (const CVariable& x : values)
                for (const CVariable& y : values) {
                    VariableTable[xIndex] = x;
                    VariableTable[yIndex] = y;
                    CVariable expected = x, right = y;
                    std::string error;
                    // The expected value comes from applying the operation to copies. When it
                    // fails, `Run` must fail too and no value is compared.
                    const bool ok = op.apply(expected, right, error);
                    const CVariable* result = Run(op.text);
                    const std::string where = std::string(op.text) + " X=" + x.FormatValue() + " Y=" + y.FormatValue();
                    ASSERT_EQ(result != nullptr, ok) << where;
                    if (!ok) continue;
                    ASSERT_EQ(result->type, expected.type) << where;
                    EXPECT_EQ(result->FormatValue(), expected.FormatValue()) << where;
                    EXPECT_EQ(result->intValue, expected.intValue) << where;
                    // Bytes are compared, not values, so a NaN matches a NaN and -0.0 is told
                    // apart from 0.0.
                    EXPECT_EQ(std::memcmp(&result->realValue, &expected.realValue, sizeof(double)), 0) << where;
                }
    }
    AngleFactor = 1.0;
}

// The short cut for SIN, COS and TAN takes whole turns off a degree angle as
// the functions do (references: mpmath, 50 digits of the exact angle).
TEST_F(Evaluator, DegreeAnglesOfTheShortCutKeepTheirPlaceInTheTurn)
{
    // 1866240030 degrees is 5184000 whole turns plus 30 degrees, so the sine is exactly 0.5 only
    // if the whole turns are removed without losing the 30.
    AngleFactor = DEG_TO_RAD;
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"SIN(1866240030)", 0.5},
        {"COS(1E15)", 0.17364817766693034885},
        {"TAN(-1E15)", 5.6712818196177095310},
    };
    for (const auto& c : cases) {
        const CVariable* result = Run(c.text);
        ASSERT_NE(result, nullptr) << c.text << ": " << ErrorMessage;
        ASSERT_EQ(result->type, TypeReal) << c.text;
        EXPECT_NEAR(result->realValue, c.expected, 4e-15 * std::fabs(c.expected)) << c.text;
    }
    AngleFactor = 1.0;
}

// A number right of + - * is applied without a stack slot of its own; every
// kind on the left must still give what the operators give.
TEST_F(Evaluator, NumberOperandsAgreeWithTheValueOperations)
{
    const CVariable values[] = {CVariable(2147483647), CVariable(-7), CVariable(2.5), CVariable(-0.0),
                                CVariable(Complex(1.5, -2.0))};
    struct Literal {
        const char* text;
        CVariable value;
    };
    // 2147483647 and 1E308 push X past the int32 and double ranges on the right side of the
    // operator.
    const Literal literals[] = {{"1", CVariable(1)}, {"2147483647", CVariable(2147483647)},
                                {"2.5", CVariable(2.5)}, {"1E308", CVariable(1e308)}};
    int32_t xIndex = 0;
    ASSERT_TRUE(FindOrAddVariable("X", xIndex));
    for (const char* op : {"+", "-", "*"})
        for (const CVariable& x : values)
            for (const Literal& literal : literals) {
                VariableTable[xIndex] = x;
                CVariable expected = x, right = literal.value;
                std::string error;
                const char sign = op[0];
                const bool ok = sign == '+'   ? expected.Add(right, error)
                                : sign == '-' ? expected.Subtract(right, error)
                                              : expected.Multiply(right, error);
                // Every kind paired with every literal here is a valid operation, so a failure
                // means the expected value itself went wrong.
                ASSERT_TRUE(ok);
                const std::string text = std::string("X") + op + literal.text;
                const CVariable* result = Run(text.c_str());
                ASSERT_NE(result, nullptr) << text;
                ASSERT_EQ(result->type, expected.type) << text << " X=" << x.FormatValue();
                EXPECT_EQ(result->FormatValue(), expected.FormatValue()) << text << " X=" << x.FormatValue();
                EXPECT_EQ(std::memcmp(&result->realValue, &expected.realValue, sizeof(double)), 0) << text;
            }
}

TEST_F(Evaluator, DeepExpressionsDoNotCrash)
{
    const int depth = 100000;
    std::string nested;
    // For depth 2, this builds "1+(1+(1))" = 3. In general the sum is depth + 1.
    for (int i = 0; i < depth; ++i) nested += "1+(";
    nested += "1" + std::string(depth, ')');
    const CVariable* result = Run(nested);
    ASSERT_NE(result, nullptr) << ErrorMessage;
    EXPECT_EQ(result->intValue, depth + 1);

    // An even count of 100000 minus signs applied to A = 1 leaves 1.
    std::string signs(depth, '-');
    result = Run(signs + "A");
    ASSERT_NE(result, nullptr) << ErrorMessage;
    EXPECT_EQ(result->intValue, 1);
}

}  // namespace
