/*
 * Tests the meter equation record, which compiles text into a postfix sequence over a list of
 * bound variable names and then evaluates it as complex, real or logical. The Bound helper sets
 * the names first and then fills the value lists, which the binding keeps parallel to them by
 * index. Each test compiles and then evaluates, checking the result or the exact errorText. A
 * failed compile or evaluation sets errorText and leaves the out value untouched. Compiling again
 * replaces the earlier postfix and used-variable list but keeps the bound values.
 */
#include "panel/MeterEquation.h"
#include "tests/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Expected real result of a division by zero, which both evaluation kinds return rather than
// report as an error.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The unit phasors at 120 and 240 degrees, used to build balanced three-phase sets: a*a equals a2,
// and 1 + a + a2 is 0.
const MeterComplex a(-0.5, std::sqrt(3.0) / 2), a2(-0.5, -std::sqrt(3.0) / 2);

// One bound name with its complex value; Bound derives the real and logical values from it.
struct Var {
    const char* name;
    MeterComplex value;
};

// A record bound to the variables, each given as its complex value; the
// real value is the real part and the logical value the real part truncated.
CMeterEquation Bound(const std::vector<Var>& vars)
{
    CMeterEquation e;
    std::vector<std::string> names;
    for (const Var& v : vars)
        names.push_back(v.name);
    // Binding comes first because it sizes the three value lists to the names; the writes below
    // index into those lists.
    e.BindVariables(names);
    for (std::size_t i = 0; i < vars.size(); ++i) {
        e.complexValues[i] = vars[i].value;
        e.realValues[i] = vars[i].value.real();
        // The cast truncates toward zero, so 0.5 gives 0, 2.9 gives 2 and -1.9 gives -1.
        e.logicalValues[i] = static_cast<int>(vars[i].value.real());
    }
    return e;
}

// An empty vars list binds no names, so the text may hold only literals, constants and keywords.
struct ComplexRow {
    const char* name;
    const char* text;
    std::vector<Var> vars;
    MeterComplex expected;
};

TEST(MeterEquation, ComplexValues)
{
    // "2^3^2" gives 64, so power groups left as (2^3)^2 and not 2^9 = 512. "-X^2" with X = 3 gives
    // 9 because the negation applies first. Number forms sum 300 + 0.5 + 0.2 + 10 = 310.7. TAN,
    // ASIN and ACOS ignore the imaginary 7. CMPLX rows keep a space before the comma, since a
    // comma right after a number fails to compile.
    const std::vector<ComplexRow> rows = {
        {"power groups from the left", "2^3^2", {}, {64, 0}},
        {"sign change binds tighter than power", "-X^2", {{"X", {3, 0}}}, {9, 0}},
        {"power of a negated variable", "2^-X", {{"X", {1, 0}}}, {0.5, 0}},
        {"product with a negated operand", "A*-B", {{"A", {2, 0}}, {"B", {3, 0}}}, {-6, 0}},
        {"minus minus", "A - -B", {{"A", {2, 0}}, {"B", {3, 0}}}, {5, 0}},
        {"product before sum", "1+2*3", {}, {7, 0}},
        {"brackets", "(1+2)*3", {}, {9, 0}},
        {"left-grouping difference", "10-4-3", {}, {3, 0}},
        {"left-grouping quotient", "8/4/2", {}, {1, 0}},
        {"complex product", "Z*W", {{"Z", {1, 2}}, {"W", {3, -1}}}, {5, 5}},
        {"complex quotient", "Z/W", {{"Z", {5, 5}}, {"W", {3, -1}}}, {1, 2}},
        {"quotient by an imaginary", "Z/W", {{"Z", {1, 0}}, {"W", {0, 2}}}, {0, -0.5}},
        {"bracketed sine negated", "-(SIN(X))", {{"X", {0.5, 0}}}, {-std::sin(0.5), 0}},
        {"zero minus sine", "0-SIN(X)", {{"X", {0.5, 0}}}, {-std::sin(0.5), 0}},
        {"complex sine", "SIN(Z)", {{"Z", {1, 1}}}, std::sin(MeterComplex(1, 1))},
        {"tangent of the real part", "TAN(Z)", {{"Z", {0.5, 7}}}, {std::tan(0.5), 0}},
        {"asin of the real part", "ASIN(Z)", {{"Z", {0.5, 7}}}, {std::asin(0.5), 0}},
        {"acos of the real part", "ACOS(Z)", {{"Z", {0.5, 7}}}, {std::acos(0.5), 0}},
        {"modulus", "ABS(Z)", {{"Z", {3, 4}}}, {5, 0}},
        {"angle", "ANGLE(Z)", {{"Z", {0, -2}}}, {-M_PI / 2, 0}},
        {"real and imaginary parts", "REAL(Z)+IMAG(Z)*10", {{"Z", {3, 4}}}, {43, 0}},
        {"principal square root", "SQRT(Z)", {{"Z", {-4, 0}}}, {0, 2}},
        {"natural logarithm", "LOG(Z)", {{"Z", {-1, 0}}}, {0, M_PI}},
        {"decimal logarithm", "LOG10(1000)", {}, {3, 0}},
        {"exponential", "EXP(Z)", {{"Z", {0, M_PI}}}, {-1, 0}},
        {"conjugate", "CONJ(Z)", {{"Z", {3, 4}}}, {3, -4}},
        {"CMPLX takes the real parts", "CMPLX(Z ,W)", {{"Z", {1.5, 9}}, {"W", {2, 9}}}, {1.5, 2}},
        {"CMPLX with a spaced literal", "CMPLX(1.5 ,2)", {}, {1.5, 2}},
        {"constants", "PI*RAD_TO_DEG + DEG_TO_RAD", {}, {180 + M_PI / 180, 0}},
        {"lower case text", "sqrt(x)", {{"X", {9, 0}}}, {3, 0}},
        {"names with digits and underscores", "V2+I_A1", {{"V2", {1, 0}}, {"I_A1", {2, 0}}}, {3, 0}},
        {"number forms", "3.E2 + .5 + 2E-1 + 1E+1", {}, {310.7, 0}},
        {"complex power", "Z^2", {{"Z", {1, 1}}}, {0, 2}},
    };
    for (const ComplexRow& row : rows) {
        CMeterEquation e = Bound(row.vars);
        ASSERT_TRUE(e.Compile(row.text)) << row.name << ": " << e.errorText;
        MeterComplex z;
        ASSERT_TRUE(e.EvaluateComplex(z)) << row.name << ": " << e.errorText;
        // A 1e-12 tolerance covers rounding in the library trigonometric and logarithmic results.
        EXPECT_NEAR(z.real(), row.expected.real(), 1e-12) << row.name;
        EXPECT_NEAR(z.imag(), row.expected.imag(), 1e-12) << row.name;
    }
}

// Whole exponents and real operands give exact powers, as the real kind
// does; 0^0 is 1.
TEST(MeterEquation, ComplexPowersAreExact)
{
    // (3+4j)^2 = 9 - 16 + 24j = -7 + 24j, and (3+4j)^3 = (-7+24j)(3+4j) = -117 + 44j. (1+j)^-2 is
    // 1/(2j) = -0.5j.
    const std::vector<ComplexRow> rows = {
        {"power of powers", "2^3^2", {}, {64, 0}},
        {"square of a complex variable", "X^2", {{"X", {3, 4}}}, {-7, 24}},
        {"cube", "X^3", {{"X", {3, 4}}}, {-117, 44}},
        {"negative whole exponent", "X^-2", {{"X", {1, 1}}}, {0, -0.5}},
        {"fourth power of j", "X^4", {{"X", {0, 1}}}, {1, 0}},
        {"negative real base, whole exponent", "X^3", {{"X", {-2, 0}}}, {-8, 0}},
        {"real square root", "2^0.5", {}, {std::sqrt(2.0), 0}},
        {"0^0", "0^0", {}, {1, 0}},
        {"zero variables", "X^Y", {{"X", {0, 0}}, {"Y", {0, 0}}}, {1, 0}},
        {"complex base to the zeroth", "X^0", {{"X", {3, 4}}}, {1, 0}},
        {"zero base, positive exponent", "0^2", {}, {0, 0}},
    };
    for (const ComplexRow& row : rows) {
        CMeterEquation e = Bound(row.vars);
        ASSERT_TRUE(e.Compile(row.text)) << row.name << ": " << e.errorText;
        MeterComplex z;
        ASSERT_TRUE(e.EvaluateComplex(z)) << row.name << ": " << e.errorText;
        // Exact equality here, unlike the tolerance in ComplexValues, is what these rows test.
        EXPECT_EQ(z.real(), row.expected.real()) << row.name;
        EXPECT_EQ(z.imag(), row.expected.imag()) << row.name;
    }
    // A negative real base to a fractional exponent keeps the principal
    // complex value.
    CMeterEquation e = Bound({{"X", {-4, 0}}});
    ASSERT_TRUE(e.Compile("X^0.5"));
    MeterComplex z;
    ASSERT_TRUE(e.EvaluateComplex(z));
    // The real part may carry a rounding residue up to 1e-15, while the whole-exponent rows above
    // must match exactly.
    EXPECT_NEAR(z.real(), 0, 1e-15);
    EXPECT_NEAR(z.imag(), 2, 1e-15);
}

// Only literals here, so no binding is needed; the division is not reported as an error in either
// kind.
TEST(MeterEquation, ComplexDivisionByZeroGivesInfinityAndNaN)
{
    CMeterEquation e;
    ASSERT_TRUE(e.Compile("1/0"));
    MeterComplex z;
    ASSERT_TRUE(e.EvaluateComplex(z));
    // The complex quotient gives an infinite real part and a NaN imaginary part, while the real
    // kind gives plain infinity.
    EXPECT_EQ(z.real(), kInf);
    EXPECT_TRUE(std::isnan(z.imag()));
    double x = 0;
    ASSERT_TRUE(e.EvaluateReal(x));
    EXPECT_EQ(x, kInf);
}

struct RealRow {
    const char* name;
    const char* text;
    std::vector<Var> vars;
    double expected;
};

TEST(MeterEquation, RealValues)
{
    // The NaN row expects the square root to pass NaN through rather than fail as a negative
    // argument.
    const std::vector<RealRow> rows = {
        {"square of the negated variable", "-X^2", {{"X", {3, 0}}}, 9},
        {"power", "2^0.5", {}, std::sqrt(2.0)},
        {"asin computes asin", "ASIN(X)", {{"X", {0.5, 0}}}, std::asin(0.5)},
        {"atan", "ATAN(1)", {}, M_PI / 4},
        {"absolute value", "ABS(0-X)", {{"X", {2.5, 0}}}, 2.5},
        {"square root", "SQRT(X)", {{"X", {2.25, 0}}}, 1.5},
        {"logarithms", "LOG(EXP(2)) + LOG10(100)", {}, 4},
        {"NaN passes the square root", "SQRT(X)", {{"X", {std::nan(""), 0}}}, std::nan("")},
    };
    for (const RealRow& row : rows) {
        CMeterEquation e = Bound(row.vars);
        ASSERT_TRUE(e.Compile(row.text)) << row.name << ": " << e.errorText;
        double x = 0;
        ASSERT_TRUE(e.EvaluateReal(x)) << row.name << ": " << e.errorText;
        // NaN compares unequal to everything, so the NaN row is checked with isnan instead of a
        // tolerance.
        if (std::isnan(row.expected))
            EXPECT_TRUE(std::isnan(x)) << row.name;
        else
            EXPECT_NEAR(x, row.expected, 1e-12) << row.name;
    }
}

TEST(MeterEquation, LogicalValues)
{
    struct Row {
        const char* text;
        int a, b;
        int expected;
    };
    // Any nonzero operand counts as true and results are 0 or 1: "A | B" with 0 and 3 gives 1. "#"
    // is exclusive or, so 1 # 1 gives 0.
    const std::vector<Row> rows = {
        {"!A & B", 0, 1, 1}, {"!A & B", 1, 1, 0}, {"A | B", 0, 0, 0}, {"A | B", 0, 3, 1},
        {"A # B", 1, 1, 0},  {"A # B", 1, 0, 1},  {"TRUE & !FALSE", 0, 0, 1}, {"A & (B | TRUE)", 1, 0, 1},
    };
    for (const Row& row : rows) {
        CMeterEquation e = Bound({{"A", {double(row.a), 0}}, {"B", {double(row.b), 0}}});
        ASSERT_TRUE(e.Compile(row.text)) << row.text;
        // Starting at -1 shows a success that wrote no value.
        int v = -1;
        ASSERT_TRUE(e.EvaluateLogical(v)) << row.text << ": " << e.errorText;
        EXPECT_EQ(v, row.expected) << row.text << " with " << row.a << ", " << row.b;
    }
}

// Values computed by hand: a = -1/2 + j sqrt(3)/2.
TEST(MeterEquation, SymmetricalComponents)
{
    struct Row {
        const char* name;
        MeterComplex va, vb, vc;
        MeterComplex pos, neg, zero;
    };
    // Equal phasors give only a zero component of 2, since 1 + a + a2 = 0 cancels the others. A
    // lone Va of 3 splits into thirds of 1 each.
    const std::vector<Row> rows = {
        {"balanced positive set", 1.0, a2, a, 1.0, 0.0, 0.0},
        {"balanced negative set", 1.0, a, a2, 0.0, 1.0, 0.0},
        {"equal phasors", 2.0, 2.0, 2.0, 0.0, 0.0, 2.0},
        // Phase a alone: each component is a third of it.
        {"single phase", 3.0, 0.0, 0.0, 1.0, 1.0, 1.0},
        // Va = 1, Vb = -1, Vc = 0: POS = (1 - a)/3, NEG = (1 - a^2)/3.
        {"line-to-line", 1.0, -1.0, 0.0, {0.5, -std::sqrt(3.0) / 6}, {0.5, std::sqrt(3.0) / 6}, 0.0},
    };
    for (const Row& row : rows) {
        CMeterEquation e = Bound({{"VA", row.va}, {"VB", row.vb}, {"VC", row.vc}});
        // The same bound record is compiled anew for each of the three texts; the values stay
        // bound across compilations.
        for (auto [text, expected] : {std::pair{"POS(VA,VB,VC)", row.pos}, std::pair{"NEG(VA,VB,VC)", row.neg},
                                      std::pair{"ZERO(VA,VB,VC)", row.zero}}) {
            ASSERT_TRUE(e.Compile(text));
            MeterComplex z;
            ASSERT_TRUE(e.EvaluateComplex(z)) << e.errorText;
            // Comparing the modulus of the difference checks both parts at once.
            EXPECT_NEAR(std::abs(z - expected), 0.0, 1e-15) << row.name << ": " << text;
        }
    }
}

// The call at which a row is expected to fail; rows for later stages must pass every earlier one.
enum class Stage { Compile, Complex, Real, Logical };

struct MessageRow {
    const char* name;
    const char* text;
    Stage stage;   // where it fails
    std::string message;
};

// Every message, each with the equation text as the record shows it.
TEST(MeterEquation, Messages)
{
    // Messages must match exactly, including the capital E in the bracket-order message and the
    // trailing space kept in ". ". A sign change before a function or another sign change compiles
    // and fails only at evaluation, whereas "-(SIN(X))" evaluates.
    const std::vector<MessageRow> rows = {
        {"comma right after a number", "CMPLX(1.5,2)", Stage::Compile,
         "Invalid Character in Number : 1.5,\r\nExpression: CMPLX(1.5,2)"},
        {"two decimal points", "1.2.3+X", Stage::Compile,
         "Invalid Numeric Format - Too Many Decimal Points : 1.2.3+\r\nExpression: 1.2.3+X"},
        {"two decimal points at the end", "X+1.2.3", Stage::Compile,
         "Invalid Numeric Format - Too Many Decimal Points : 1.2.3\r\nExpression: X+1.2.3"},
        {"exponent sign at the end", "2E+", Stage::Compile,
         "Invalid Numeric Format - No Exponent Digits : 2E+\r\nExpression: 2E+"},
        {"letter after digits", "2X", Stage::Compile, "Invalid Character in Number : 2X\r\nExpression: 2X"},
        {"letter in the exponent", "2E5X", Stage::Compile,
         "Invalid Character in Exponent : 2E5X\r\nExpression: 2E5X"},
        {"lone point", ". +1", Stage::Compile,
         "Invalid Numeric Format - No Fractional Digits : . \r\nExpression: . +1"},
        {"lone point at the end", "1+.", Stage::Compile,
         "Invalid Numeric Format - No Fractional Digits : 1+.\r\nExpression: 1+."},
        {"unknown word", "FOO+1", Stage::Compile, "Unrecognized Keyword: FOO in expression:\r\nFOO+1"},
        {"lone E names no number", "E", Stage::Compile, "Unrecognized Keyword: E in expression:\r\nE"},
        {"E and digits name no number", "E5+1", Stage::Compile, "Unrecognized Keyword: E5 in expression:\r\nE5+1"},
        {"bracket count", "(A", Stage::Compile, "Unmatched parenthesis in expression:\r\n(A"},
        {"bracket order", ")A(", Stage::Compile, "Unmatched parenthesis in Expression:\r\n)A("},
        {"sign change before a function", "-SIN(X)", Stage::Complex,
         "Missing sign change operand in expression:\r\n-SIN(X)"},
        {"double sign change", "--X", Stage::Complex, "Missing sign change operand in expression:\r\n--X"},
        {"addition", "1+", Stage::Complex, "Missing addition operand in expression:\r\n1+"},
        {"subtraction", "(1)-", Stage::Complex, "Missing subtraction operand in expression:\r\n(1)-"},
        {"multiplication", "2*", Stage::Complex, "Missing multiplication operand in expression:\r\n2*"},
        {"division", "2/", Stage::Real, "Missing division operand in expression:\r\n2/"},
        {"power", "2^", Stage::Real, "Missing power operand in expression:\r\n2^"},
        {"function argument", "ABS()", Stage::Complex, "Missing argument for ABS() in expression:\r\nABS()"},
        {"asin argument", "ASIN()", Stage::Real, "Missing argument for ASIN() in expression:\r\nASIN()"},
        {"CMPLX arguments", "CMPLX(X)", Stage::Complex, "Missing arguments for CMPLX() in expression:\r\nCMPLX(X)"},
        {"POS arguments", "POS(X,X)", Stage::Complex, "Missing arguments for POS() in expression:\r\nPOS(X,X)"},
        {"NEG arguments", "NEG(X)", Stage::Complex, "Missing argument for NEG() in expression:\r\nNEG(X)"},
        {"ZERO arguments", "ZERO()", Stage::Complex, "Missing argument for ZERO() in expression:\r\nZERO()"},
        {"negative real square root", "SQRT(0-X)", Stage::Real,
         "Negative argument for SQRT() in expression:\r\nSQRT(0-X)"},
        {"logarithm of zero", "LOG(X-X)", Stage::Real, "Nonpositive argument for LOG() in expression:\r\nLOG(X-X)"},
        {"decimal logarithm below zero", "LOG10(0-X)", Stage::Real,
         "Nonpositive argument for LOG10() in expression:\r\nLOG10(0-X)"},
        {"NOT", "!", Stage::Logical, "Missing NOT (!) operand in expression:\r\n!"},
        {"AND", "X&", Stage::Logical, "Missing AND operand in expression:\r\nX&"},
        {"OR", "|X", Stage::Logical, "Missing OR operand in expression:\r\n|X"},
        {"XOR", "X#", Stage::Logical, "Missing XOR operand in expression:\r\nX#"},
        {"truth value, complex", "TRUE", Stage::Complex, "Unrecognized Token:   in expression:\r\nTRUE"},
        {"logical operator, complex", "X&X", Stage::Complex, "Unrecognized Token: & in expression:\r\nX&X"},
        {"truth value, real", "TRUE", Stage::Real, "Unrecognized Token: 1 in expression:\r\nTRUE"},
        {"complex-only function, real", "ANGLE(X)", Stage::Real, "Unrecognized Token: 21 in expression:\r\nANGLE(X)"},
        {"number, logical", "1", Stage::Logical, "Unrecognized Token: 0 in Logical expression:\r\n1"},
        {"function, logical", "SIN(X)", Stage::Logical, "Unrecognized Token: 14 in Logical expression:\r\nSIN(X)"},
        {"empty text", "", Stage::Complex, "Missing operand in expression:\r\n"},
        {"two operands", "A B", Stage::Complex, "Missing operator in expression:\r\nA B"},
    };
    for (const MessageRow& row : rows) {
        // A fresh record for each row. X = 2 makes SQRT(0-X) negative and LOG(X-X) zero, so those
        // rows fail on their values.
        CMeterEquation e = Bound({{"X", {2, 0}}, {"A", {1, 0}}, {"B", {1, 0}}});
        const bool compiled = e.Compile(row.text);
        if (row.stage == Stage::Compile) {
            EXPECT_FALSE(compiled) << row.name;
            EXPECT_EQ(e.errorText, row.message) << row.name;
            continue;
        }
        ASSERT_TRUE(compiled) << row.name << ": " << e.errorText;
        bool ok = true;
        // Sentinels of 7 expose any write made by a failed evaluation.
        MeterComplex z(7, 7);
        double x = 7;
        int b = 7;
        if (row.stage == Stage::Complex)
            ok = e.EvaluateComplex(z);
        else if (row.stage == Stage::Real)
            ok = e.EvaluateReal(x);
        else
            ok = e.EvaluateLogical(b);
        EXPECT_FALSE(ok) << row.name;
        EXPECT_EQ(e.errorText, row.message) << row.name;
        // The out value is left alone on failure.
        EXPECT_EQ(z, MeterComplex(7, 7)) << row.name;
        EXPECT_EQ(x, 7) << row.name;
        EXPECT_EQ(b, 7) << row.name;
    }
}

// With nothing compiled, evaluation sees an empty sequence and reports what the empty text
// reports.
TEST(MeterEquation, EvaluationBeforeAnyCompileFailsCleanly)
{
    CMeterEquation e;
    MeterComplex z;
    EXPECT_FALSE(e.EvaluateComplex(z));
    EXPECT_EQ(e.errorText, "Missing operand in expression:\r\n");
}

// A number message names the number of this compilation only, never text
// scanned by an earlier one.
TEST(MeterEquation, ScannedTextStartsAfreshAtEveryCompilation)
{
    CMeterEquation e;
    EXPECT_FALSE(e.Compile("1.2.3+X"));
    // Had the scanned text carried over from "1.2.3+X", the message would name more than "2X".
    EXPECT_FALSE(e.Compile("2X"));
    EXPECT_EQ(e.errorText, "Invalid Character in Number : 2X\r\nExpression: 2X");
    // A name ending the previous text left its characters behind.
    EXPECT_FALSE(e.Compile("ABC"));
    // The unknown word "ABC" fails to compile; the number that follows must still be scanned
    // alone.
    EXPECT_FALSE(e.Compile("7Q"));
    EXPECT_EQ(e.errorText, "Invalid Character in Number : 7Q\r\nExpression: 7Q");
}

// The compile-time structure check: what fails for the form of the
// equation is reported, what fails only for some values is not.
TEST(MeterEquation, StructureCheck)
{
    struct Row {
        const char* text;
        MeterKind kind;
        bool sound;
    };
    // Sound rows fail only for some values, such as SQRT(0-X) or LOG(X-X). CONJ and ANGLE are
    // unsound for the real kind even though they compile.
    const std::vector<Row> rows = {
        {"-SIN(X)", MeterKind::Complex, false},  {"A B", MeterKind::Complex, false},
        {"2*", MeterKind::Real, false},          {"ABS()", MeterKind::Complex, false},
        {"ANGLE(X)", MeterKind::Real, false},    {"CONJ(X)", MeterKind::Real, false},
        {"SQRT(0-X)", MeterKind::Real, true},    {"LOG(X-X)", MeterKind::Real, true},
        {"POS(X,X,X)", MeterKind::Complex, true}, {"X*2", MeterKind::Real, true},
    };
    for (const Row& row : rows) {
        // X = 1 here, yet SQRT(0-X) still counts as sound, since the check does not use values.
        CMeterEquation e = Bound({{"X", {1, 0}}, {"A", {1, 0}}, {"B", {1, 0}}});
        ASSERT_TRUE(e.Compile(row.text)) << row.text;
        EXPECT_EQ(e.CheckStructure(row.kind), row.sound) << row.text << ": " << e.errorText;
    }
}

TEST(MeterEquation, KeywordWinsOverAVariableOfTheSameName)
{
    // The bound POS is never read: the text compiles as the function, which lacks its three
    // arguments.
    CMeterEquation e = Bound({{"POS", {5, 0}}});
    ASSERT_TRUE(e.Compile("POS"));
    MeterComplex z;
    EXPECT_FALSE(e.EvaluateComplex(z));
    EXPECT_EQ(e.errorText, "Missing arguments for POS() in expression:\r\nPOS");
    EXPECT_TRUE(e.variablesUsed.empty());
}

TEST(MeterEquation, VariablesUsedInReadingOrderWithDuplicates)
{
    CMeterEquation e = Bound({{"A", 1.0}, {"B", 1.0}, {"C", 1.0}});
    ASSERT_TRUE(e.Compile("C + A*C"));
    // Indices into the bound names in reading order: C is 2 and A is 0, and C appears twice
    // because duplicates are kept.
    EXPECT_EQ(e.variablesUsed, (std::vector<int>{2, 0, 2}));
    ASSERT_TRUE(e.Compile("B"));
    // Recompiling replaces the list instead of appending to it.
    EXPECT_EQ(e.variablesUsed, (std::vector<int>{1}));
}

// Names bound anew after a compilation leave compiled indices beyond the
// values: the evaluation fails instead of reading outside the lists.
TEST(MeterEquation, IndexBeyondTheValuesFailsCleanly)
{
    CMeterEquation e = Bound({{"A", 1.0}, {"B", 2.0}});
    ASSERT_TRUE(e.Compile("B"));
    // Rebinding to one name leaves the compiled index 1 for B beyond every value list of size 1.
    e.BindVariables({"A"});
    MeterComplex z;
    double x;
    int b;
    EXPECT_FALSE(e.EvaluateComplex(z));
    EXPECT_FALSE(e.EvaluateReal(x));
    EXPECT_FALSE(e.EvaluateLogical(b));
    EXPECT_EQ(e.errorText, "Unbound variable in expression:\r\nB");
    // The structure check also rejects the out-of-range index.
    EXPECT_FALSE(e.CheckStructure(MeterKind::Real));
}

TEST(MeterEquation, AddedVariablesKeepTheListsParallel)
{
    CMeterEquation e;
    // Each Add call stores the name in upper case and appends to all three value lists, so indices
    // stay aligned.
    e.AddComplexVariable("z", {1, 2});
    e.AddRealVariable("x", 3.5);
    e.AddLogicalVariable("b", 1);
    EXPECT_EQ(e.variableNames, (std::vector<std::string>{"Z", "X", "B"}));
    EXPECT_EQ(e.complexValues.size(), 3u);
    EXPECT_EQ(e.realValues.size(), 3u);
    EXPECT_EQ(e.logicalValues.size(), 3u);
    ASSERT_TRUE(e.Compile("X*2"));
    double x = 0;
    ASSERT_TRUE(e.EvaluateReal(x));
    // X holds 3.5 as its real value, so X*2 gives exactly 7.
    EXPECT_EQ(x, 7.0);
    ASSERT_TRUE(e.Compile("Z"));
    MeterComplex z;
    ASSERT_TRUE(e.EvaluateComplex(z));
    EXPECT_EQ(z, MeterComplex(1, 2));
    // Clearing empties the names and all three value lists together.
    e.ClearVariables();
    EXPECT_TRUE(e.variableNames.empty() && e.complexValues.empty() && e.realValues.empty() &&
                e.logicalValues.empty());
}

TEST(MeterEquation, BindingResetsTheValues)
{
    CMeterEquation e = Bound({{"A", {5, 5}}});
    // Names are stored in upper case, and every value resets to 1+0j, 1 and 0, whatever was bound
    // before.
    e.BindVariables({"a", "b"});
    EXPECT_EQ(e.variableNames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(e.complexValues, (std::vector<MeterComplex>{{1, 0}, {1, 0}}));
    EXPECT_EQ(e.realValues, (std::vector<double>{1, 1}));
    EXPECT_EQ(e.logicalValues, (std::vector<int32_t>{0, 0}));
}

TEST(MeterEquation, PostfixOrder)
{
    CMeterEquation e = Bound({{"X", 1.0}});
    ASSERT_TRUE(e.Compile("2+X*-3"));
    std::string dump;
    ASSERT_TRUE(e.DumpPostfix(dump));
    // The expected strings fix the exact spacing and the order, with operands before operators:
    // the product follows its operands and the sum comes last.
    EXPECT_EQ(dump, " (2.0000, 0.0000)   (0.0000, 0.0000)   (3.0000, 0.0000)   * + ");
    ASSERT_TRUE(e.Compile("!X & TRUE"));
    ASSERT_TRUE(e.DumpPostfixLogical(dump));
    EXPECT_EQ(dump, " FALSE  !  TRUE  & ");
}

TEST(MeterEquation, EvaluationsCountTheirEntries)
{
    CMeterEquation e;
    ASSERT_TRUE(e.Compile("1"));
    double x;
    MeterComplex z;
    EXPECT_TRUE(e.EvaluateReal(x));
    // "1+" compiles, so the && runs the complex evaluation, which then fails.
    EXPECT_FALSE(e.Compile("1+") && e.EvaluateComplex(z));
    // The counters return to zero after each evaluation returns, whether it succeeded or failed,
    // and no reentry is recorded.
    EXPECT_EQ(e.realEntries.value.load(), 0);
    EXPECT_EQ(e.complexEntries.value.load(), 0);
    EXPECT_EQ(e.reentered.value.load(), 0);
}

// Numbers are read with a point whatever the locale of the process.
TEST(MeterEquation, NumbersIgnoreTheLocale)
{
    DecimalCommaLocale comma;
    // The test depends on the helper actually switching the process to a comma decimal locale.
    ASSERT_TRUE(comma.Active());
    CMeterEquation e;
    ASSERT_TRUE(e.Compile("1.5*2 + 2.5E-1")) << e.errorText;
    double x = 0;
    ASSERT_TRUE(e.EvaluateReal(x)) << e.errorText;
    // 1.5*2 + 0.25 is exact in binary, so plain equality holds.
    EXPECT_EQ(x, 3.25);
    // The token listing writes its numbers with a point too.
    std::string listing;
    ASSERT_TRUE(e.DumpInfix(listing));
    // The operand 1.5 must show with a point and four decimals in the infix listing.
    EXPECT_NE(listing.find("(1.5000, 0.0000)"), std::string::npos) << listing;
}

}  // namespace
