// The operators of CVariable over every pair of kinds: results with their
// kinds (promotion and demotion), integers past 32 bits, and failure texts.
#include "VariableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace valuetest;

const double NaN = std::numeric_limits<double>::quiet_NaN();

// RunOperator maps one-character codes to CVariable methods and leaves the result in left. 'g' and
// 'l' stand for >= and <=, and '#' stands for !=, so each code fits in one char.
bool RunOperator(char op, CVariable& left, CVariable& right, std::string& error)
{
    switch (op) {
    case '+': return left.Add(right, error);
    case '-': return left.Subtract(right, error);
    case '*': return left.Multiply(right, error);
    case '/': return left.Divide(right, error);
    case '^': return left.Power(right, error);
    case '=': return left.IsEqual(right, error);
    case '#': return left.IsNotEqual(right, error);
    case '>': return left.IsGreater(right, error);
    case 'g': return left.IsGreaterEqual(right, error);
    case '<': return left.IsLess(right, error);
    case 'l': return left.IsLessEqual(right, error);
    case '&': return left.LogicalAnd(right, error);
    case '|': return left.LogicalOr(right, error);
    }
    // An unknown code returns false without writing error. In EveryPairOfKindsKeepsTheValueWhole
    // such a code would then fail the check that a failure names its text.
    return false;
}

// Operands are taken by value, so each call works on its own copies. error starts as "untouched"
// so that a failure which sets no text still shows up as "error: untouched" rather than as a bare
// "error: ".
std::string Apply(char op, CVariable left, CVariable right)
{
    std::string error = "untouched";
    bool ok = RunOperator(op, left, right, error);
    return Outcome(ok, left, error);
}

// One row of an operator table. The operands are factories, so every run builds fresh values and
// an operator that takes over or changes an operand cannot leak into another row.
struct BinaryCase {
    const char* label;
    char op;
    std::function<CVariable()> left, right;
    // Text in Outcome's form: Describe of the left operand after success, or "error: " plus the
    // message after failure.
    const char* expected;
};

// Wraps an expression in a capture-less lambda so that a row can give its operand factories in a
// few characters.
#define V(expr) [] { return expr; }

// Rows are grouped by operator. Traced examples: 2147483647 + 1 = 2147483648 is one past the
// 32-bit maximum, so the sum is real. (1+2j) + (0-2j) = 1+0j drops its zero imaginary part and
// becomes R 1. RM 1x2 + ZM 1x1 reports the size mismatch rather than widening first. 1/1e-101 is
// refused as a zero divisor, while 1/1e-100 gives 1e+100. Integer -7/2 truncates to -3, and
// (-2147483648)/(-1) gives I -2147483648.
const BinaryCase BinaryCases[] = {
    // Addition and subtraction.
    {"int max + 1 is real", '+', V(I(2147483647)), V(I(1)), "R 2147483648"},
    {"int + real", '+', V(I(1)), V(R(0.5)), "R 1.5"},
    {"int + complex", '+', V(I(1)), V(Z(2, 3)), "Z (3,3)"},
    {"complex + int stays complex", '+', V(Z(1, 2)), V(I(3)), "Z (4,2)"},
    {"complex + real keeps zero imaginary", '+', V(Z(1, 0)), V(R(0)), "Z (1,0)"},
    {"complex + complex demotes", '+', V(Z(1, 2)), V(Z(0, -2)), "R 1"},
    {"real matrices", '+', V(RM({{1, 2}, {3, 4}})), V(RM({{10, 20}, {30, 40}})),
     "RM 2x2 [11 22;33 44]"},
    {"real + complex matrix widens", '+', V(RM({{1}})), V(ZM({{{1, 0}}})), "ZM 1x1 [(2,0)]"},
    {"complex + real matrix", '+', V(ZM({{{1, 2}}})), V(RM({{1}})), "ZM 1x1 [(2,2)]"},
    {"complex matrices demote", '+', V(ZM({{{1, 2}}})), V(ZM({{{1, -2}}})), "RM 1x1 [2]"},
    {"matrix sizes differ", '+', V(RM({{1, 2}, {3, 4}})), V(RM({{1, 2, 3}, {4, 5, 6}})),
     "error: Incompatible matrix dimensions"},
    {"sizes tested before widening", '+', V(RM({{1, 2}})), V(ZM({{{1, 0}}})),
     "error: Incompatible matrix dimensions"},
    {"matrix + scalar", '+', V(RM({{1}})), V(I(1)), "error: Incompatible addition operands"},
    {"scalar + matrix", '+', V(R(1)), V(ZM({{{1, 0}}})), "error: Incompatible addition operands"},
    {"reference + int", '+', V(Reference(1, 1)), V(I(1)), "error: Incompatible addition operands"},
    {"int min - 1 is real", '-', V(I(-2147483647)), V(I(2)), "R -2147483649"},
    {"int - complex: 0 - im", '-', V(I(1)), V(Z(1, 0)), "Z (0,0)"},
    {"real - complex", '-', V(R(1)), V(Z(0.5, 2)), "Z (0.5,-2)"},
    {"complex - real changes real part", '-', V(Z(1, 2)), V(R(1)), "Z (0,2)"},
    {"complex - complex demotes", '-', V(Z(1, 2)), V(Z(0, 2)), "R 1"},
    {"real - complex matrix stays complex", '-', V(RM({{1}})), V(ZM({{{1, 0}}})),
     "ZM 1x1 [(0,0)]"},
    {"complex - real matrix", '-', V(ZM({{{3, 1}}})), V(RM({{1}})), "ZM 1x1 [(2,1)]"},
    {"complex matrices demote", '-', V(ZM({{{3, 1}}})), V(ZM({{{1, 1}}})), "RM 1x1 [2]"},
    {"subtraction failure", '-', V(I(1)), V(RM({{1}})), "error: Incompatible subtraction operands"},
    // Multiplication.
    {"int product past 32 bits is real", '*', V(I(65536)), V(I(65536)), "R 4294967296"},
    {"int min * -1", '*', V(I(-2147483647 - 1)), V(I(-1)), "R 2147483648"},
    {"int * real", '*', V(I(2)), V(R(1.5)), "R 3"},
    {"complex * int", '*', V(Z(1, 2)), V(I(2)), "Z (2,4)"},
    {"complex * conjugate demotes", '*', V(Z(1, 2)), V(Z(1, -2)), "R 5"},
    {"int scales real matrix", '*', V(I(2)), V(RM({{1, -2}})), "RM 1x2 [2 -4]"},
    {"real scales complex matrix", '*', V(R(0.5)), V(ZM({{{2, 4}}})), "ZM 1x1 [(1,2)]"},
    {"complex * real matrix", '*', V(Z(0, 1)), V(RM({{1, 2}})), "ZM 1x2 [(0,1) (0,2)]"},
    {"complex * complex matrix demotes", '*', V(Z(0, 1)), V(ZM({{{0, 1}}})), "RM 1x1 [-1]"},
    {"real matrix * complex stays complex", '*', V(RM({{1}})), V(Z(2, 0)), "ZM 1x1 [(2,0)]"},
    {"real matrix * int", '*', V(RM({{1, 2}})), V(I(3)), "RM 1x2 [3 6]"},
    {"complex matrix * real", '*', V(ZM({{{1, 1}}})), V(R(2)), "ZM 1x1 [(2,2)]"},
    {"matrix product", '*', V(RM({{1, 2}, {3, 4}})), V(RM({{1}, {1}})), "RM 2x1 [3;7]"},
    {"real * complex matrix product", '*', V(RM({{1, 1}})), V(ZM({{{1, 1}}, {{0, -1}}})),
     "ZM 1x1 [(1,0)]"},
    {"complex * real matrix product keeps kind", '*', V(ZM({{{2, 0}}})), V(RM({{3}})),
     "ZM 1x1 [(6,0)]"},
    {"complex matrix product demotes", '*', V(ZM({{{0, 1}}})), V(ZM({{{0, 1}}})), "RM 1x1 [-1]"},
    {"real product sizes", '*', V(RM({{1, 2, 3}, {4, 5, 6}})), V(RM({{1, 2, 3}, {4, 5, 6}})),
     "error: Incompatible matrix dimensions for multiplication"},
    {"complex product sizes", '*', V(ZM({{{1, 0}, {2, 0}}})), V(RM({{1, 2}})),
     "error: Incompatible matrix dimensions"},
    {"reference product", '*', V(I(2)), V(Reference(1, 1)),
     "error: Incompatible multiplication operands"},
    // Division.
    {"7/2", '/', V(I(7)), V(I(2)), "I 3"},
    {"-7/2 truncates", '/', V(I(-7)), V(I(2)), "I -3"},
    {"7/2.0", '/', V(I(7)), V(R(2)), "R 3.5"},
    {"int min / -1", '/', V(I(-2147483647 - 1)), V(I(-1)), "I -2147483648"},
    {"1/0", '/', V(I(1)), V(I(0)), "error: Integer divide by zero"},
    {"real / int 0", '/', V(R(1)), V(I(0)), "error: Integer divide by zero"},
    {"1/0.0", '/', V(I(1)), V(R(0)), "error: Real divide by zero"},
    {"1/1e-101", '/', V(I(1)), V(R(1e-101)), "error: Real divide by zero"},
    {"1/1e-100", '/', V(I(1)), V(R(1e-100)), "R 1e+100"},
    {"complex / 0", '/', V(Z(1, 1)), V(Z(0, 0)), "error: Complex divide by zero"},
    {"int / complex", '/', V(I(1)), V(Z(0, 1)), "Z (0,-1)"},
    {"complex / complex demotes", '/', V(Z(2, 2)), V(Z(1, 1)), "R 2"},
    {"complex / int stays complex", '/', V(Z(2, 0)), V(I(2)), "Z (1,0)"},
    {"complex / real", '/', V(Z(2, 4)), V(R(4)), "Z (0.5,1)"},
    {"matrix division", '/', V(RM({{1}})), V(I(1)), "error: Incompatible division operands"},
    {"matrix divisor tested first", '/', V(I(1)), V(RM({{0}})),
     "error: Incompatible division operands"},
    // Power.
    {"2^10", '^', V(I(2)), V(I(10)), "I 1024"},
    {"(-2)^2", '^', V(I(-2)), V(I(2)), "I 4"},
    {"(-3)^2", '^', V(I(-3)), V(I(2)), "I 9"},
    {"2^-1 is real", '^', V(I(2)), V(I(-1)), "R 0.5"},
    {"2^-2", '^', V(I(2)), V(I(-2)), "R 0.25"},
    {"(-2)^-1", '^', V(I(-2)), V(I(-1)), "R -0.5"},
    {"2^31 is real", '^', V(I(2)), V(I(31)), "R 2147483648"},
    {"0^0", '^', V(I(0)), V(I(0)), "I 1"},
    {"0^3", '^', V(I(0)), V(I(3)), "I 0"},
    {"0^-1", '^', V(I(0)), V(I(-1)), "error: Integer divide by zero"},
    {"0^0.0 is integer 1", '^', V(I(0)), V(R(0)), "I 1"},
    {"0^2.5 stays integer 0", '^', V(I(0)), V(R(2.5)), "I 0"},
    {"0^complex 0", '^', V(I(0)), V(Z(0, 0)), "I 1"},
    {"0.0^0", '^', V(R(0)), V(I(0)), "R 1"},
    {"0.0^2.0 stays", '^', V(R(0)), V(R(2)), "R 0"},
    {"0.0^complex", '^', V(R(0)), V(Z(1, 1)), "R 0"},
    {"complex zero ^ 0", '^', V(Z(0, 0)), V(I(0)), "Z (1,0)"},
    {"complex zero ^ 2 unchanged", '^', V(Z(0, 0)), V(R(2)), "Z (0,0)"},
    {"2^0.5", '^', V(I(2)), V(R(0.5)), "R 1.4142135623730951"},
    {"(-8.0)^2.0 is real", '^', V(R(-8)), V(R(2)), "R 64"},
    {"(-8)^0", '^', V(I(-8)), V(I(0)), "I 1"},
    {"real ^ int", '^', V(R(1.5)), V(I(2)), "R 2.25"},
    // Whole exponents of complex bases multiply out exactly; real bases
    // with real complex exponents take the real power, then demote.
    {"complex ^ int", '^', V(Z(3, 4)), V(I(2)), "Z (-7,24)"},
    {"complex ^ whole real", '^', V(Z(3, 4)), V(R(3)), "Z (-117,44)"},
    {"complex ^ negative int", '^', V(Z(1, 1)), V(I(-2)), "Z (0,-0.5)"},
    {"j ^ 4", '^', V(Z(0, 1)), V(I(4)), "Z (1,0)"},
    {"complex ^ whole complex", '^', V(Z(3, 4)), V(Z(2, 0)), "Z (-7,24)"},
    {"complex 2 ^ complex 3", '^', V(Z(2, 0)), V(Z(3, 0)), "R 8"},
    {"int ^ real complex", '^', V(I(2)), V(Z(3, 0)), "R 8"},
    {"negative int ^ real complex", '^', V(I(-2)), V(Z(3, 0)), "R -8"},
    {"real ^ real complex", '^', V(R(2)), V(Z(0.5, 0)), "R 1.4142135623730951"},
    {"matrix base", '^', V(RM({{1}})), V(I(2)), "error: Incompatible exponentiation operands"},
    {"reference exponent", '^', V(I(2)), V(Reference(1, 1)),
     "error: Incompatible exponentiation operands"},
    // Equality.
    {"0.1 + 0.2 == 0.3", '=', V(R(0.1 + 0.2)), V(R(0.3)), "I 0"},
    {"1 == 1.0", '=', V(I(1)), V(R(1)), "I 1"},
    {"tiny difference counts as equal", '=', V(R(1e-101)), V(R(0)), "I 1"},
    {"int min == int min", '=', V(I(-2147483647 - 1)), V(I(-2147483647 - 1)), "I 1"},
    {"int min != 0", '#', V(I(-2147483647 - 1)), V(I(0)), "I 1"},
    {"complex ==", '=', V(Z(1, 2)), V(Z(1, 2)), "I 1"},
    {"complex !=", '#', V(Z(1, 2)), V(Z(1, 2.5)), "I 1"},
    {"equal matrices", '=', V(RM({{1, 2}, {3, 4}})), V(RM({{1, 2}, {3, 4}})), "I 1"},
    {"real == complex matrix", '=', V(RM({{1}})), V(ZM({{{1, 0}}})), "I 1"},
    {"matrices differ", '#', V(RM({{1, 2}})), V(RM({{1, 3}})), "I 1"},
    {"complex matrices differ only in imaginary", '=', V(ZM({{{1, 1}}})), V(ZM({{{1, 2}}})),
     "I 0"},
    {"vanishing imaginary difference is dropped", '=', V(ZM({{{0, 1e-100}, {0, 1e-100}}})),
     V(ZM({{{0, 0}, {0, 0}}})), "I 1"},
    {"matrix == scalar", '=', V(RM({{1}})), V(I(1)), "error: Incompatible operands for == operator"},
    {"matrix sizes ==", '=', V(RM({{1}})), V(RM({{1, 1}})),
     "error: Incompatible operands for == operator"},
    {"reference !=", '#', V(Reference(1, 1)), V(I(1)),
     "error: Incompatible operands for != operator"},
    {"not a number is unequal", '#', V(R(NaN)), V(R(NaN)), "I 1"},
    // Ordering.
    {"2147483647 > -1", '>', V(I(2147483647)), V(I(-1)), "I 1"},
    {"int min < 1", '<', V(I(-2147483647 - 1)), V(I(1)), "I 1"},
    {"-1 >= 2147483647", 'g', V(I(-1)), V(I(2147483647)), "I 0"},
    {"int max <= int min", 'l', V(I(2147483647)), V(I(-2147483647 - 1)), "I 0"},
    {"1 >= 1", 'g', V(I(1)), V(I(1)), "I 1"},
    {"1 <= 1.0", 'l', V(I(1)), V(R(1)), "I 1"},
    {"1.5 > 1", '>', V(R(1.5)), V(I(1)), "I 1"},
    {"NaN > 0", '>', V(R(NaN)), V(I(0)), "I 0"},
    {"NaN <= 0", 'l', V(R(NaN)), V(I(0)), "I 0"},
    {"complex >", '>', V(Z(1, 1)), V(I(0)), "error: Incompatible operands for > operator"},
    {"complex >=", 'g', V(I(0)), V(Z(1, 1)), "error: Incompatible operands for >= operator"},
    {"matrix <", '<', V(RM({{1}})), V(I(0)), "error: Incompatible operands for < operator"},
    {"matrix <=", 'l', V(I(0)), V(RM({{1}})), "error: Incompatible operands for <= operator"},
    // Logical.
    {"1 & 0.5", '&', V(I(1)), V(R(0.5)), "I 1"},
    {"1 & 0", '&', V(I(1)), V(I(0)), "I 0"},
    {"NaN is true", '&', V(R(NaN)), V(I(1)), "I 1"},
    {"0 | 0.0", '|', V(I(0)), V(R(0)), "I 0"},
    {"0 | 2", '|', V(I(0)), V(I(2)), "I 1"},
    {"complex &", '&', V(Z(1, 0)), V(I(1)), "error: Incompatible operands for & operator"},
    {"matrix |", '|', V(I(1)), V(RM({{1}})), "error: Incompatible operands for | operator"},
};

// Runs every row of BinaryCases; the label is streamed so that a failure names its row.
TEST(VariableOperators, BinaryTable)
{
    // c.left() and c.right() build new values on each pass, and Apply copies them again.
    for (const BinaryCase& c : BinaryCases)
        EXPECT_EQ(Apply(c.op, c.left(), c.right()), c.expected) << c.label;
}

// Integer + - * ^ and sign change give an integer while the exact result
// fits in 32 bits and the real result beyond; a negative integer exponent
// gives the real power. Integer division keeps its integer quotient.
TEST(VariableOperators, IntegerResultsPastThirtyTwoBits)
{
    // Boundary traces for this table: 46340*46340 = 2147395600 is below 2147483647, so it stays I.
    // -65536*32768 = -2147483648 is exactly the 32-bit minimum, so it fits. 65536*32768 =
    // 2147483648 is one past the maximum, so it becomes R. 3^19 = 1162261467 fits, but 3^40 does
    // not.
    const BinaryCase cases[] = {
        {"100000*100000", '*', V(I(100000)), V(I(100000)), "R 10000000000"},
        {"46340*46340 fits", '*', V(I(46340)), V(I(46340)), "I 2147395600"},
        {"-65536*32768 fits", '*', V(I(-65536)), V(I(32768)), "I -2147483648"},
        {"65536*32768", '*', V(I(65536)), V(I(32768)), "R 2147483648"},
        {"2147483647 + 1", '+', V(I(2147483647)), V(I(1)), "R 2147483648"},
        {"-2147483647 - 1 fits", '-', V(I(-2147483647)), V(I(1)), "I -2147483648"},
        {"-2147483647 - 2", '-', V(I(-2147483647)), V(I(2)), "R -2147483649"},
        {"-2147483647 + -2147483647", '+', V(I(-2147483647)), V(I(-2147483647)),
         "R -4294967294"},
        {"10^10", '^', V(I(10)), V(I(10)), "R 10000000000"},
        {"3^40", '^', V(I(3)), V(I(40)), "R 1.2157665459056929e+19"},
        {"(-2)^31 fits", '^', V(I(-2)), V(I(31)), "I -2147483648"},
        {"(-2)^33", '^', V(I(-2)), V(I(33)), "R -8589934592"},
        {"3^19 fits", '^', V(I(3)), V(I(19)), "I 1162261467"},
        {"10^-3", '^', V(I(10)), V(I(-3)), "R 0.001"},
        {"2^-1", '^', V(I(2)), V(I(-1)), "R 0.5"},
        {"(-2)^-1", '^', V(I(-2)), V(I(-1)), "R -0.5"},
        {"1^-5", '^', V(I(1)), V(I(-5)), "R 1"},
        {"7/2 stays integer", '/', V(I(7)), V(I(2)), "I 3"},
    };
    // Same loop as BinaryTable, over the local table.
    for (const BinaryCase& c : cases)
        EXPECT_EQ(Apply(c.op, c.left(), c.right()), c.expected) << c.label;

    // 2147483648 is one past the 32-bit maximum, so negating the minimum integer turns it real
    // instead of wrapping back to itself.
    CVariable lowest = I(-2147483647 - 1);  // -(-2147483648)
    std::string error;
    // ASSERT stops the test here, so Describe never runs on a failed negation.
    ASSERT_TRUE(lowest.Negate(error));
    EXPECT_EQ(Describe(lowest), "R 2147483648");
}

// A zero base to a negative exponent is refused like the division 1/0 of
// the base's kind; to a zero exponent it gives 1, to a positive one it stays.
TEST(VariableOperators, ZeroBaseToNegativePowerIsRefused)
{
    // The refusal text follows the base's kind, never the exponent's. For example, 0^(-1+j) with
    // an integer base says "Integer divide by zero", and -0.0 counts as a zero base. The real part
    // of the exponent decides: 0^(0+2j) has real part 0, so it is not refused and stays I 0.
    const BinaryCase cases[] = {
        {"0^-1", '^', V(I(0)), V(I(-1)), "error: Integer divide by zero"},
        {"0^-7", '^', V(I(0)), V(I(-7)), "error: Integer divide by zero"},
        {"0^-0.5", '^', V(I(0)), V(R(-0.5)), "error: Integer divide by zero"},
        {"0^(-1+j)", '^', V(I(0)), V(Z(-1, 1)), "error: Integer divide by zero"},
        {"0.0^-0.5", '^', V(R(0)), V(R(-0.5)), "error: Real divide by zero"},
        {"-0.0^-1", '^', V(R(-0.0)), V(I(-1)), "error: Real divide by zero"},
        {"0.0^(-2+0j)", '^', V(R(0)), V(Z(-2, 0)), "error: Real divide by zero"},
        {"(0+0j)^-1", '^', V(Z(0, 0)), V(I(-1)), "error: Complex divide by zero"},
        {"(0+0j)^-2.5", '^', V(Z(0, 0)), V(R(-2.5)), "error: Complex divide by zero"},
        {"(0+0j)^(-1-j)", '^', V(Z(0, 0)), V(Z(-1, -1)), "error: Complex divide by zero"},
        {"0^0", '^', V(I(0)), V(I(0)), "I 1"},
        {"0^(0+2j) stays", '^', V(I(0)), V(Z(0, 2)), "I 0"},
        {"0.0^0.5 stays", '^', V(R(0)), V(R(0.5)), "R 0"},
        {"(0+0j)^3 stays", '^', V(Z(0, 0)), V(I(3)), "Z (0,0)"},
    };
    // Same loop as BinaryTable, over the local table.
    for (const BinaryCase& c : cases)
        EXPECT_EQ(Apply(c.op, c.left(), c.right()), c.expected) << c.label;
}

// Whole real exponents beyond 32 bits are whole: a negative base to such a
// power is the real power, as with a complex exponent on the real axis.
TEST(VariableOperators, WholeExponentsPastThirtyTwoBits)
{
    // Exponents past 32 bits that are still whole give real powers of -1 by their parity.
    // 4294967296 and 3e9 are even, so the result is 1; 2147483649 is odd, so it is -1. 1e300 is
    // whole and counts as even.
    const BinaryCase cases[] = {
        {"(-1.0)^2^32", '^', V(R(-1)), V(R(4294967296.0)), "R 1"},
        {"(-1.0)^(2^31+1)", '^', V(R(-1)), V(R(2147483649.0)), "R -1"},
        {"(-1)^3.0E9", '^', V(I(-1)), V(R(3e9)), "R 1"},
        {"(-1)^(3.0E9+0j)", '^', V(I(-1)), V(Z(3e9, 0)), "R 1"},
        {"(-1.0)^1e300", '^', V(R(-1)), V(R(1e300)), "R 1"},
    };
    // Same loop as BinaryTable, over the local table.
    for (const BinaryCase& c : cases)
        EXPECT_EQ(Apply(c.op, c.left(), c.right()), c.expected) << c.label;
}

// Fractional powers of negative bases are the principal complex values.
TEST(VariableOperators, NegativeBaseFractionalPowerIsComplex)
{
    // One error string is shared by every call; only successes are expected here.
    std::string error;
    // (-8)^0.5 has the principal value 0 + sqrt(8)j ≈ 2.828j. Its real part comes out as a tiny
    // rounding residue, not an exact 0, so it is checked with a tolerance.
    CVariable v = R(-8);
    ASSERT_TRUE(v.Power(R(0.5), error));
    ASSERT_EQ(v.type, TypeComplex);
    EXPECT_NEAR(v.complexValue.real(), 0.0, 1e-15);
    // EXPECT_DOUBLE_EQ allows a few units of last-place difference, which covers rounding in the
    // power.
    EXPECT_DOUBLE_EQ(v.complexValue.imag(), std::sqrt(8.0));

    // The exponent 0.5+0j has a zero imaginary part, yet the result still keeps its large
    // imaginary part and stays complex.
    CVariable c = R(-8);  // also when the exponent is a complex value
    ASSERT_TRUE(c.Power(Z(0.5, 0), error));
    ASSERT_EQ(c.type, TypeComplex);
    EXPECT_NEAR(c.complexValue.real(), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(c.complexValue.imag(), std::sqrt(8.0));

    CVariable w = Z(0, 1);  // j^2 with an integer exponent is not demoted
    ASSERT_TRUE(w.Power(I(2), error));
    EXPECT_EQ(w.type, TypeComplex);
    // Only the real part is checked, against -1 with a tolerance, since j*j may leave rounding
    // residue.
    EXPECT_NEAR(w.complexValue.real(), -1.0, 1e-15);
}

TEST(VariableOperators, Negate)
{
    struct {
        std::function<CVariable()> value;
        const char* expected;
    } cases[] = {
        {V(I(-2147483647 - 1)), "R 2147483648"},
        {V(I(5)), "I -5"},
        {V(R(0)), "R -0"},
        {V(Z(0, 1)), "Z (-0,-1)"},
        {V(RM({{1, 0}})), "RM 1x2 [-1 -0]"},
        {V(ZM({{{1, -2}}})), "ZM 1x1 [(-1,2)]"},
        {V(Reference(2, 3)), "REF 2x3"},
    };
    for (auto& c : cases) {
        CVariable v = c.value();
        // The "untouched" preset proves that Negate writes no error text when it succeeds.
        std::string error = "untouched";
        EXPECT_TRUE(v.Negate(error));
        EXPECT_EQ(Describe(v), c.expected);
        EXPECT_EQ(error, "untouched");
    }
}

// LogicalNot gives I 1 for an integer or real zero and I 0 otherwise. NaN is not equal to zero, so
// !NaN is I 0. Complex values and matrices are refused.
TEST(VariableOperators, LogicalNot)
{
    struct {
        std::function<CVariable()> value;
        const char* expected;
    } cases[] = {
        {V(I(0)), "I 1"},
        {V(I(-3)), "I 0"},
        {V(R(0)), "I 1"},
        {V(R(2.5)), "I 0"},
        {V(R(NaN)), "I 0"},
        {V(Z(1, 1)), "error: Incompatible operand for ! operator"},
        {V(RM({{0}})), "error: Incompatible operand for ! operator"},
    };
    for (auto& c : cases) {
        CVariable v = c.value();
        std::string error;
        // Outcome turns the success flag, the value and the text into one comparable string.
        bool ok = v.LogicalNot(error);
        EXPECT_EQ(Outcome(ok, v, error), c.expected);
    }
}

// Every operation keeps the receiver's name and index: the result carries
// those of the leftmost operand.
TEST(VariableOperators, ResultKeepsLeftOperandIdentity)
{
    // A = [1 2] times 2 gives [2 4], and then A[0][1] = 4, shown as "R 4". Both steps keep the
    // left operand's name "A" and index 4, never B's.
    CVariable left = RM({{1, 2}});
    left.name = "A";
    left.index = 4;
    CVariable right = I(2);
    right.name = "B";
    right.index = 5;
    std::string error;
    ASSERT_TRUE(left.Multiply(right, error));
    CVariable col = I(1);
    // false selects value mode: the element replaces the matrix. TargetModeStoresTheSubscript
    // shows true storing the subscript instead.
    ASSERT_TRUE(left.MatrixSubscript(I(0), col, false, error));
    EXPECT_EQ(Describe(left), "R 4");
    EXPECT_EQ(left.name, "A");
    EXPECT_EQ(left.index, 4);
}

// Every binary operator on every pair of kinds (sizes that fit and sizes
// that do not, empty matrices, reference values) either succeeds or names
// its failure, and leaves the receiver holding exactly the matrix of its
// kind, so nothing leaks or is released twice.
TEST(VariableOperators, EveryPairOfKindsKeepsTheValueWhole)
{
    // Nine kinds: integer, real, complex, 2x2 real, 2x2 complex, 2x3 real, 3x1 complex, 0x0 real
    // and a 2x2 reference. The two sizes of each matrix kind give pairs that fit and pairs that do
    // not.
    const std::function<CVariable()> kinds[] = {
        V(I(3)),
        V(R(-2.5)),
        V(Z(1, -1)),
        V(RM({{1, 2}, {3, 4}})),
        V(ZM({{{1, 1}, {0, 2}}, {{3, 0}, {4, -1}}})),
        V(RM({{1, 2, 3}, {4, 5, 6}})),
        V(ZM({{{1, 1}}, {{2, 0}}, {{0, 3}}})),
        [] {
            // An empty matrix is built through SetRealMatrix with a 0x0 allocation, so it has the
            // real matrix type and 0 rows and columns.
            CVariable empty;
            empty.SetRealMatrix(NewRealMatrix(0, 0), 0, 0);
            return empty;
        },
        V(Reference(2, 2)),
    };
    // A value is whole when only the pointer of its own matrix kind is set and scalars and
    // references hold neither. A pointer left behind after widening, demotion or takeover fails
    // this check.
    auto whole = [](const CVariable& v) {
        switch (v.type) {
        case TypeRealMatrix: return v.realMatrix != nullptr && v.complexMatrix == nullptr;
        case TypeComplexMatrix: return v.complexMatrix != nullptr && v.realMatrix == nullptr;
        default: return v.realMatrix == nullptr && v.complexMatrix == nullptr;
        }
    };
    // Thirteen codes, the full set RunOperator handles, so this runs 13*9*9 = 1053 combinations.
    for (char op : std::string("+-*/^=#>g<l&|")) {
        for (size_t a = 0; a < std::size(kinds); ++a) {
            for (size_t b = 0; b < std::size(kinds); ++b) {
                CVariable left = kinds[a]();
                CVariable right = kinds[b]();
                std::string error;
                bool ok = RunOperator(op, left, right, error);
                // A failure must name itself; op, a and b are streamed to identify the pair.
                EXPECT_TRUE(ok || !error.empty()) << op << " " << a << " " << b;
                EXPECT_TRUE(whole(left)) << op << " " << a << " " << b;
                // right is checked too, because some operators take over the right operand's
                // matrix, as OwnedRightOperandIsTakenOverWithoutCopy shows.
                EXPECT_TRUE(whole(right)) << op << " " << a << " " << b;

                // The same with both operands viewing table entries: the
                // result is the same and the entries stay as they were.
                const CVariable entryA = kinds[a](), entryB = kinds[b]();
                // Snapshot of both entries before the operator runs on their views.
                const std::string before = Describe(entryA) + " | " + Describe(entryB);
                // Borrow gives views of the entries' matrices instead of copies.
                CVariable viewA = CVariable::Borrow(entryA);
                CVariable viewB = CVariable::Borrow(entryB);
                std::string viewError;
                bool viewOk = RunOperator(op, viewA, viewB, viewError);
                // Success, result and error text through views must match the run on owned
                // operands exactly.
                EXPECT_EQ(Outcome(viewOk, viewA, viewError), Outcome(ok, left, error))
                    << op << " " << a << " " << b;
                // Whatever the operator did to the views, the borrowed entries must read as
                // before.
                EXPECT_EQ(Describe(entryA) + " | " + Describe(entryB), before)
                    << op << " " << a << " " << b;
            }
        }
    }
}

}  // namespace
