// Life of a CVariable: copies, assignment into table entries, clearing,
// borrowed views of table entries, widening, demotion, the subscript and the
// conversions of doubles to integers.
#include "VariableTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace valuetest;

// Quiet NaN checks that conversions of a value that is not a number give the 32-bit minimum and
// that subscripts report it.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A 3 x 3 matrix named M holding 1 .. 9 row by row.
std::function<CVariable()> V3()
{
    // Returns a factory, so each subscript case gets a fresh matrix, and its name M appears in the
    // range error texts.
    return [] {
        CVariable m = RM({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        m.name = "M";
        return m;
    };
}

// DoubleToInt32 truncates toward zero, and RoundToInt32 rounds halves away from zero: 2.5 becomes
// 3 and -2.5 becomes -3. Anything outside the 32-bit range, and NaN, gives -2147483648.
// 2147483647.5 rounds to 2147483648, which is out of range, while -2147483648.9 truncates to the
// minimum, which fits.
TEST(VariableConversion, DoubleToInteger)
{
    struct {
        double x;
        int32_t truncated, rounded;
    } cases[] = {
        {2.5, 2, 3},
        {-2.5, -2, -3},
        {2.49, 2, 2},
        {-0.49, 0, 0},
        {0.49999999999999994, 0, 0},  // adding 0.5 first would round this up
        {-0.49999999999999994, 0, 0},
        {2147483647.4, 2147483647, 2147483647},
        {2147483647.5, 2147483647, -2147483647 - 1},  // rounds out of range
        {-2147483648.9, -2147483647 - 1, -2147483647 - 1},
        {2147483648.0, -2147483647 - 1, -2147483647 - 1},
        {1e300, -2147483647 - 1, -2147483647 - 1},
        {NaN, -2147483647 - 1, -2147483647 - 1},
    };
    for (auto& c : cases) {
        EXPECT_EQ(DoubleToInt32(c.x), c.truncated) << c.x;
        EXPECT_EQ(RoundToInt32(c.x), c.rounded) << c.x;
    }
}

// Each test gets its own entry, built fresh before SetUp runs.
class VariableLife : public ::testing::Test {
protected:
    // A variable table entry "M" at index 3 holding a 2 x 2 real matrix.
    CVariable entry = RM({{1, 2}, {3, 4}});
    // The name and index make identity visible, so tests can tell whether copies and assignments
    // keep them.
    void SetUp() override
    {
        entry.name = "M";
        entry.index = 3;
    }
};

// The copy constructor copies the name and index along with the value. The matrix is a separate
// allocation, so writing to the copy leaves the entry alone.
TEST_F(VariableLife, CopyIsDeepAndKeepsIdentity)
{
    CVariable copy(entry);
    EXPECT_EQ(copy.name, "M");
    EXPECT_EQ(copy.index, 3);
    EXPECT_NE(copy.realMatrix, entry.realMatrix);
    copy.realMatrix[0][0] = 99;
    EXPECT_EQ(Describe(entry), "RM 2x2 [1 2;3 4]");
}

// Assignment takes the value but keeps the receiver's name and index. The receiver's complex
// matrix is gone, and it gets its own copy of the real matrix.
TEST_F(VariableLife, AssignmentKeepsReceiverNameAndIndex)
{
    CVariable target = ZM({{{1, 1}}});
    target.name = "T";
    target.index = 7;
    target = entry;
    EXPECT_EQ(Describe(target), "RM 2x2 [1 2;3 4]");
    EXPECT_EQ(target.name, "T");
    EXPECT_EQ(target.index, 7);
    EXPECT_EQ(target.complexMatrix, nullptr);
    EXPECT_NE(target.realMatrix, entry.realMatrix);

    // Move assignment follows the same rule: T keeps its name, and the old matrix pointer is
    // cleared.
    CVariable moved = I(5);
    moved.name = "S";
    target = std::move(moved);
    EXPECT_EQ(Describe(target), "I 5");
    EXPECT_EQ(target.name, "T");
    EXPECT_EQ(target.realMatrix, nullptr);
}

// Clear resets the value to I 0 and empties the name, but the index and secondText survive.
TEST_F(VariableLife, ClearKeepsIndexAndSecondText)
{
    entry.secondText = "kept";
    entry.Clear();
    EXPECT_EQ(Describe(entry), "I 0");
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(entry.index, 3);
    EXPECT_EQ(entry.secondText, "kept");
    EXPECT_EQ(entry.realMatrix, nullptr);
}

// A borrowed view points at the entry's matrix; every operation leaves the
// entry as it was, and those that only read the matrix copy nothing.
TEST_F(VariableLife, BorrowedViewBehavesAsACopy)
{
    // The entry's pointer is kept so the test can prove that no operation replaced or freed it.
    const RealMatrix original = entry.realMatrix;
    struct {
        const char* label;
        std::function<bool(CVariable&, std::string&)> operation;
        const char* expected;
    } cases[] = {
        {"subscript", [](CVariable& v, std::string& e) { return v.MatrixSubscript(I(1), I(0), false, e); },
         "R 3"},
        {"abs", [](CVariable& v, std::string& e) { return v.Magnitude(e); }, "R 4.4721359549995796"},
        {"sum", [](CVariable& v, std::string& e) { return v.Add(RM({{1, 1}, {1, 1}}), e); },
         "RM 2x2 [2 3;4 5]"},
        {"negation", [](CVariable& v, std::string& e) { return v.Negate(e); },
         "RM 2x2 [-1 -2;-3 -4]"},
        {"scaling", [](CVariable& v, std::string& e) { CVariable two = I(2); return v.Multiply(two, e); },
         "RM 2x2 [2 4;6 8]"},
        {"widening sum", [](CVariable& v, std::string& e) { return v.Add(ZM({{{0, 1}, {0, 1}}, {{0, 1}, {0, 1}}}), e); },
         "ZM 2x2 [(1,1) (2,1);(3,1) (4,1)]"},
        {"product", [](CVariable& v, std::string& e) { CVariable r = RM({{1}, {1}}); return v.Multiply(r, e); },
         "RM 2x1 [3;7]"},
        {"comparison", [](CVariable& v, std::string& e) { return v.IsEqual(RM({{1, 2}, {3, 4}}), e); },
         "I 1"},
        {"imaginary part", [](CVariable& v, std::string& e) { return v.Imag(e); },
         "RM 2x2 [0 0;0 0]"},
    };
    // A new view for each case, because operations replace the view's value.
    for (auto& c : cases) {
        CVariable view = CVariable::Borrow(entry);
        EXPECT_TRUE(view.IsBorrowed());
        // The view points at the entry's own matrix and carries its name.
        EXPECT_EQ(view.realMatrix, original);
        EXPECT_EQ(view.name, "M");
        std::string error;
        EXPECT_TRUE(c.operation(view, error)) << c.label;
        EXPECT_EQ(Describe(view), c.expected) << c.label;
        // The entry keeps the same pointer and the same elements after each operation.
        EXPECT_EQ(entry.realMatrix, original) << c.label;
        EXPECT_EQ(Describe(entry), "RM 2x2 [1 2;3 4]") << c.label;
    }
}

// The integer receiver takes its result matrix from the right operand. Because that operand is
// borrowed, it copies the matrix instead of taking the entry's, and the result is owned.
TEST_F(VariableLife, BorrowedRightOperandIsCopiedWhenTakenOver)
{
    CVariable view = CVariable::Borrow(entry);
    CVariable scalar = I(2);
    std::string error;
    ASSERT_TRUE(scalar.Multiply(view, error));
    EXPECT_EQ(Describe(scalar), "RM 2x2 [2 4;6 8]");
    EXPECT_NE(scalar.realMatrix, entry.realMatrix);
    EXPECT_FALSE(scalar.IsBorrowed());
    EXPECT_EQ(Describe(entry), "RM 2x2 [1 2;3 4]");
}

// An owned right operand gives up its matrix: the pointer moves to the receiver without a copy,
// and right is left null.
TEST_F(VariableLife, OwnedRightOperandIsTakenOverWithoutCopy)
{
    CVariable right = RM({{1, 2}});
    const RealMatrix payload = right.realMatrix;
    CVariable scalar = R(0.5);
    std::string error;
    ASSERT_TRUE(scalar.Multiply(right, error));
    EXPECT_EQ(scalar.realMatrix, payload);
    EXPECT_EQ(right.realMatrix, nullptr);
    EXPECT_EQ(Describe(scalar), "RM 1x2 [0.5 1]");
}

// Assigning an entry from a view of itself (A = A) keeps its value; copies
// and moves of a view own what they hold.
TEST_F(VariableLife, AssignmentFromOwnViewAndCopiesOfViews)
{
    // Assigning A from a view of A must not free the matrix it is about to read.
    CVariable view = CVariable::Borrow(entry);
    entry = view;
    EXPECT_EQ(Describe(entry), "RM 2x2 [1 2;3 4]");

    // Copying or moving a view yields an owned value with its own matrix.
    CVariable view2 = CVariable::Borrow(entry);
    CVariable copy(view2);
    EXPECT_FALSE(copy.IsBorrowed());
    EXPECT_NE(copy.realMatrix, entry.realMatrix);

    CVariable target;
    target = std::move(view2);
    EXPECT_FALSE(target.IsBorrowed());
    EXPECT_NE(target.realMatrix, entry.realMatrix);
    EXPECT_EQ(Describe(target), "RM 2x2 [1 2;3 4]");

    // MakeOwned turns a view into an owner of a private copy in place.
    CVariable view3 = CVariable::Borrow(entry);
    view3.MakeOwned();
    EXPECT_FALSE(view3.IsBorrowed());
    EXPECT_NE(view3.realMatrix, entry.realMatrix);
}

// Widening refuses anything but a real matrix, with an internal error text. A 1x2 real matrix
// becomes complex with zero imaginary parts, and its real pointer is cleared.
TEST(VariableWidening, RealToComplexAndDemotion)
{
    std::string error;
    CVariable scalar = I(1);
    EXPECT_FALSE(scalar.RealToComplexMatrix(error));
    EXPECT_EQ(error, "Internal Error in RealToComplexMatrix() - Not a Real Matrix");

    CVariable m = RM({{1, -2}});
    ASSERT_TRUE(m.RealToComplexMatrix(error));
    EXPECT_EQ(Describe(m), "ZM 1x2 [(1,0) (-2,0)]");
    EXPECT_EQ(m.realMatrix, nullptr);

    // Traces show the cut-off: an imaginary part of 1e-100 is dropped, but -2e-100 and 1e-99 are
    // kept. A complex matrix demotes only when each of its imaginary parts is dropped, and an
    // integer is unchanged.
    struct {
        std::function<CVariable()> value;
        const char* expected;
    } demotions[] = {
        {[] { return Z(2, 1e-100); }, "R 2"},
        {[] { return Z(2, -2e-100); }, "Z (2,-2e-100)"},
        {[] { return ZM({{{1, 0}, {2, 1e-100}}}); }, "RM 1x2 [1 2]"},
        {[] { return ZM({{{1, 0}, {2, 1e-99}}}); }, "ZM 1x2 [(1,0) (2,1e-99)]"},
        {[] { return I(3); }, "I 3"},
    };
    for (auto& d : demotions) {
        CVariable v = d.value();
        v.DemoteComplex();
        EXPECT_EQ(Describe(v), d.expected);
    }
}

TEST(VariableSubscript, ElementsRoundingAndFailures)
{
    struct {
        const char* label;
        std::function<CVariable()> base, row, col;
        const char* expected;
    } cases[] = {
        {"integer", V3(), [] { return I(1); }, [] { return I(2); }, "R 6"},
        {"1.4 is row 1", V3(), [] { return R(1.4); }, [] { return I(0); }, "R 4"},
        {"1.5 is row 2", V3(), [] { return R(1.5); }, [] { return I(0); }, "R 7"},
        {"-0.4 is row 0", V3(), [] { return R(-0.4); }, [] { return I(0); }, "R 1"},
        {"just below a half is row 0", V3(), [] { return R(0.49999999999999994); },
         [] { return I(0); }, "R 1"},
        {"row out of range", V3(), [] { return I(3); }, [] { return I(0); },
         "error: Matrix M Row Subscript is 3. Range(0,2).\r\nMatrix subscript out of bounds"},
        {"negative row", V3(), [] { return I(-1); }, [] { return I(0); },
         "error: Matrix M Row Subscript is -1. Range(0,2).\r\nMatrix subscript out of bounds"},
        {"column out of range", V3(), [] { return I(0); }, [] { return R(2.5); },
         "error: Matrix M Column Subscript is 3. Range(0,2).\r\nSubscript out of bounds"},
        {"row not a number", V3(), [] { return R(NaN); }, [] { return I(0); },
         "error: Matrix M Row Subscript is -2147483648. Range(0,2).\r\nMatrix subscript out of bounds"},
        {"complex row", V3(), [] { return Z(1, 0); }, [] { return I(9); },
         "error: Invalid matrix subscript (1)"},
        {"both converted before range checks", V3(), [] { return I(9); },
         [] { return RM({{0}}); }, "error: Invalid matrix subscript (2)"},
        {"scalar base", [] { return R(1); }, [] { return I(0); }, [] { return I(0); },
         "error: Entry preceding matrix subscript brackets [] is not a matrix"},
        {"complex element is not demoted", [] { return ZM({{{2, 0}}}); }, [] { return I(0); },
         [] { return I(0); }, "Z (2,0)"},
    };
    for (auto& c : cases) {
        CVariable base = c.base();
        std::string error;
        // base is replaced by the element on success; on failure Outcome shows the text.
        bool ok = base.MatrixSubscript(c.row(), c.col(), false, error);
        EXPECT_EQ(Outcome(ok, base, error), c.expected) << c.label;
    }
}

// In target mode a reference keeps the rounded subscript as its shape: row 1 and column 2.0 give
// REF 1x2. A 0x0 target has range (0,-1), so even row 0 is refused.
TEST(VariableSubscript, TargetModeStoresTheSubscript)
{
    CVariable target = Reference(3, 3);
    std::string error;
    ASSERT_TRUE(target.MatrixSubscript(I(1), R(2.0), true, error));
    EXPECT_EQ(Describe(target), "REF 1x2");

    CVariable scalarTarget = Reference(0, 0);
    scalarTarget.name = "X";
    EXPECT_FALSE(scalarTarget.MatrixSubscript(I(0), I(0), true, error));
    EXPECT_EQ(error, "Matrix X Row Subscript is 0. Range(0,-1).\r\nMatrix subscript out of bounds");
}

}  // namespace
