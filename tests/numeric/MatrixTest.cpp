/*
 * Checks the matrix storage and arithmetic routines: allocation that starts zero-filled and
 * records its row count, empty shapes and null handles, refusal of oversized requests, copying,
 * one-based views, and the real and complex kernels for negation, transposition, products, sums,
 * scaling, column norms and integer powers. Real and Cplx build matrices from brace lists, and
 * SameBits compares doubles bit for bit. Each test frees what it makes with the matching Delete
 * call. The two tests that change shared settings, the storage limit and StopFlag, set them back
 * before they finish so later tests run under the defaults.
 */
#include "numeric/Matrix.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <new>
#include <random>
#include <vector>

#include "numeric/RunFlags.h"
#include "numeric/StorageLimit.h"

namespace {

using Rows = std::initializer_list<std::initializer_list<double>>;
using ComplexRows = std::initializer_list<std::initializer_list<Complex>>;

// Row count comes from the outer list and column count from the first row; entries are written row
// by row in the order given.
RealMatrix Real(Rows rows)
{
    RealMatrix a = NewRealMatrix(static_cast<int32_t>(rows.size()),
                                 static_cast<int32_t>(rows.begin()->size()));
    int i = 0;
    for (auto& row : rows) {
        int j = 0;
        for (double v : row)
            a[i][j++] = v;
        i++;
    }
    return a;
}

ComplexMatrix Cplx(ComplexRows rows)
{
    ComplexMatrix z = NewComplexMatrix(static_cast<int32_t>(rows.size()),
                                       static_cast<int32_t>(rows.begin()->size()));
    int i = 0;
    for (auto& row : rows) {
        int j = 0;
        for (Complex v : row)
            z[i][j++] = v;
        i++;
    }
    return z;
}

// Compares the stored bytes, so 0.0 and -0.0 differ and a NaN matches only a NaN with the same
// bits, neither of which == can tell.
bool SameBits(double x, double y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(MatrixStorage, NewMatricesAreZeroFilledAndCarryTheirRowCount)
{
    RealMatrix a = NewRealMatrix(3, 4);
    ComplexMatrix z = NewComplexMatrix(2, 5);
    double* v = NewVector(6);
    EXPECT_EQ(StoredRowCount(a), 3);
    EXPECT_EQ(StoredRowCount(z), 2);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_TRUE(SameBits(a[i][j], 0.0));
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 5; j++)
            EXPECT_EQ(z[i][j], Complex(0, 0));
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(v[i], 0.0);
    DeleteRealMatrix(a);
    DeleteComplexMatrix(z);
    DeleteVector(v);
}

TEST(MatrixStorage, EmptyShapesAndNullHandlesAreHarmless)
{
    RealMatrix noRows = NewRealMatrix(0, 3);
    EXPECT_EQ(StoredRowCount(noRows), 0);
    DeleteRealMatrix(noRows);

    RealMatrix noCols = NewRealMatrix(4, 0);
    RealMatrix copy = CopyRealMatrix(4, 0, noCols);
    // Adding two matrices with no columns still reports success, 1.
    EXPECT_EQ(AddRealMatrix(noCols, copy, 4, 0), 1);
    EXPECT_EQ(MaxColumnNorm(noCols, 4, 0), 0.0);
    EXPECT_EQ(ComplexMaxColumnNorm(nullptr, 0, 0), 0.0);
    DeleteRealMatrix(copy);
    DeletePointerMatrix(noCols);

    DeleteRealMatrix(nullptr);
    DeleteComplexMatrix(nullptr);
    DeletePointerMatrix(nullptr);
    DeleteVector(nullptr);
    RealMatrix none = nullptr;
    ComplexMatrix noneC = nullptr;
    // Converting a null handle to and from the one-based view must leave it null rather than shift
    // it.
    ToOneBased(&none);
    FromOneBased(&none);
    ComplexToOneBased(&noneC);
    ComplexFromOneBased(&noneC);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noneC, nullptr);
}

TEST(MatrixStorage, SizesBeyondTheMachineAreRefusedBeforeAllocating)
{
    EXPECT_GT(PhysicalMemoryBytes(), 0u);
    // 8 TB and 16 TB: far beyond any machine, refused at once.
    EXPECT_THROW(NewRealMatrix(1000000, 1000000), std::bad_alloc);
    EXPECT_THROW(NewComplexMatrix(1000000, 1000000), std::bad_alloc);
    // With a 1 MB cap (1,048,576 bytes), 400 x 400 doubles need 1,280,000 bytes of elements and
    // are refused, while 300 x 300 need 720,000 and are made.
    SetStorageLimitBytes(1 << 20);
    EXPECT_THROW(NewVector(2147483647), std::bad_alloc);
    EXPECT_THROW(NewRealMatrix(400, 400), std::bad_alloc);
    DeleteRealMatrix(NewRealMatrix(300, 300));
    // Puts the limit back to 0 so the 1 MB cap does not carry into later tests.
    SetStorageLimitBytes(0);
}

// With the address space capped, a matrix too large for it fails part way
// through its rows again and again; a matrix that fits must still be made
// afterwards, which it cannot when the failed attempts kept their rows.
// Exits with 0 when it can.
void AllocateUnderAnAddressCap()
{
    long pages = 0;
    // The first field of /proc/self/statm is the process's total size in pages; the cap is that
    // size in bytes plus 256 MB of headroom.
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (256u << 20);
    const rlimit limit{cap, cap};
    // Exit status 2 means the cap could not be set, 3 that the oversized matrix was made anyway, 4
    // that the fitting one was refused, and 0 that all eight rounds behaved.
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
    // Rows of 2^20 doubles at 8 bytes each are 8 MB, so 64 rows need 512 MB, beyond the 256 MB
    // headroom, and 16 rows need 128 MB, within it.
    constexpr int32_t rowLength = 1 << 20;  // 8 MB rows
    for (int attempt = 0; attempt < 8; ++attempt) {
        try {
            DeleteRealMatrix(NewRealMatrix(64, rowLength));  // 512 MB: cannot fit
            std::_Exit(3);
        } catch (const std::bad_alloc&) {
        }
        try {
            // Rows left behind by the failed 512 MB attempt would eat the headroom, making this
            // 128 MB request fail within a few rounds.
            DeleteRealMatrix(NewRealMatrix(16, rowLength));  // 128 MB: fits
        } catch (const std::bad_alloc&) {
            std::_Exit(4);
        }
    }
    std::_Exit(0);
}

TEST(MatrixStorage, FailedAllocationReleasesTheRowsItMade)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space cap conflicts with the sanitizer's shadow memory";
#endif
    // EXPECT_EXIT runs the function in a child process, so the address-space limit never applies
    // to the test binary itself.
    EXPECT_EXIT(AllocateUnderAnAddressCap(), ::testing::ExitedWithCode(0), "");
}

TEST(MatrixStorage, ColumnAndRowMatricesCopyTheirArray)
{
    double values[] = {1.5, -2, 7};
    RealMatrix col = NewColumnMatrix(3, values);
    RealMatrix row = NewRowMatrix(3, values);
    // Changing the source after the call shows that both matrices hold their own copies of the
    // values.
    values[0] = 99;
    EXPECT_EQ(StoredRowCount(col), 3);
    EXPECT_EQ(StoredRowCount(row), 1);
    for (int i = 0; i < 3; i++) {
        double expected = i == 0 ? 1.5 : (i == 1 ? -2 : 7);
        EXPECT_EQ(col[i][0], expected);
        EXPECT_EQ(row[0][i], expected);
    }
    DeleteRealMatrix(col);
    DeleteRealMatrix(row);
}

TEST(MatrixStorage, OneBasedViewAddressesTheSameElementsAndRestoresExactly)
{
    RealMatrix a = Real({{1, 2, 3}, {4, 5, 6}});
    RealMatrix original = a;
    std::vector<double*> rows = {a[0], a[1]};
    // In the one-based view a[1][1] is the old a[0][0]; returning from it must give back the same
    // handle and the same row pointers.
    ToOneBased(&a);
    for (int i = 1; i <= 2; i++)
        for (int j = 1; j <= 3; j++)
            EXPECT_EQ(a[i][j], 3 * (i - 1) + j);
    // a[2][3] in the one-based view is a[1][2] in the zero-based one, which is checked after the
    // view is undone.
    a[2][3] = 60;
    FromOneBased(&a);
    EXPECT_EQ(a, original);
    EXPECT_EQ(a[0], rows[0]);
    EXPECT_EQ(a[1], rows[1]);
    EXPECT_EQ(a[1][2], 60);
    DeleteRealMatrix(a);

    ComplexMatrix z = Cplx({{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}}});
    ComplexMatrix zOriginal = z;
    Complex* zRow1 = z[1];
    ComplexToOneBased(&z);
    EXPECT_EQ(z[2][1], Complex(3, 3));
    EXPECT_EQ(z[1][2], Complex(2, 2));
    ComplexFromOneBased(&z);
    EXPECT_EQ(z, zOriginal);
    EXPECT_EQ(z[1], zRow1);
    DeleteComplexMatrix(z);

    // A matrix with no rows must also survive the round trip unchanged.
    RealMatrix empty = NewRealMatrix(0, 0);
    RealMatrix emptyOriginal = empty;
    ToOneBased(&empty);
    FromOneBased(&empty);
    EXPECT_EQ(empty, emptyOriginal);
    DeleteRealMatrix(empty);
}

TEST(MatrixKernels, NegationFlipsEverySignBitAndTwiceRestoresIt)
{
    // A NaN with a payload: negating it twice must restore its exact bits, not just some NaN.
    double nan = std::nan("7");
    RealMatrix a = Real({{0.0, -1.5, nan}});
    ASSERT_EQ(NegateRealMatrix(a, 1, 3), 1);
    // Negating 0.0 gives -0.0, which 0 - x would not (0 - 0.0 is +0.0), so the kernel flips the
    // sign rather than subtracting.
    EXPECT_TRUE(SameBits(a[0][0], -0.0));
    EXPECT_EQ(a[0][1], 1.5);
    EXPECT_TRUE(std::signbit(a[0][2]));
    NegateRealMatrix(a, 1, 3);
    EXPECT_TRUE(SameBits(a[0][0], 0.0));
    EXPECT_TRUE(SameBits(a[0][2], nan));
    DeleteRealMatrix(a);

    ComplexMatrix z = Cplx({{{0.0, 2.0}}});
    ASSERT_EQ(NegateComplexMatrix(z, 1, 1), 1);
    EXPECT_TRUE(SameBits(z[0][0].real(), -0.0));
    EXPECT_EQ(z[0][0].imag(), -2.0);
    DeleteComplexMatrix(z);
}

TEST(MatrixKernels, TransposeInPlaceSwapsShapeAndTransposedCopyDoesNotConjugate)
{
    RealMatrix a = Real({{1, 2, 3}});
    int32_t rows = 1, cols = 3;
    // Shape and handle are passed by pointer because the transpose changes both; the row count
    // stored with the matrix becomes 3.
    TransposeRealMatrix(&a, &rows, &cols);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(StoredRowCount(a), 3);
    EXPECT_EQ(a[2][0], 3);
    DeleteRealMatrix(a);

    ComplexMatrix z = Cplx({{{1, 2}, {3, 4}}});
    ComplexMatrix t = TransposeComplexCopy(1, 2, z);
    // 1 + 2i stays 1 + 2i in the copy, so transposing does not conjugate.
    EXPECT_EQ(t[0][0], Complex(1, 2));
    EXPECT_EQ(t[1][0], Complex(3, 4));
    rows = 1, cols = 2;
    TransposeComplexMatrix(&z, &rows, &cols);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(z[1][0], Complex(3, 4));
    DeleteComplexMatrix(t);
    DeleteComplexMatrix(z);
}

TEST(MatrixKernels, ProductsOfEveryTypePairing)
{
    RealMatrix a = Real({{1, 2}, {3, 4}, {5, 6}});  // 3 x 2
    RealMatrix b = Real({{1, 0, -1}, {2, 1, 0}});  // 2 x 3
    // Both parts taken from a give (1 + i) a; multiplying b by i gives i b, so the complex-complex
    // product is (1 + i) i ab = (-1 + i) ab.
    ComplexMatrix za = NewComplexFromParts(3, 2, a, a);          // (1 + i) a
    ComplexMatrix zb = NewComplexFromReal(2, 3, b);
    ScaleComplexByComplex(zb, Complex(0, 1), 2, 3);             // i b

    RealMatrix rr = MultiplyRealReal(a, b, 3, 2, 3);
    ComplexMatrix rc = MultiplyRealComplex(a, zb, 3, 2, 3);      // i ab
    ComplexMatrix cr = MultiplyComplexReal(za, b, 3, 2, 3);      // (1 + i) ab
    ComplexMatrix cc = MultiplyComplexComplex(za, zb, 3, 2, 3);  // (-1 + i) ab
    // The real product ab: for example row 0 is (1*1 + 2*2, 1*0 + 2*1, 1*(-1) + 2*0) = (5, 2, -1).
    const double ab[3][3] = {{5, 2, -1}, {11, 4, -3}, {17, 6, -5}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            EXPECT_EQ(rr[i][j], ab[i][j]);
            EXPECT_EQ(rc[i][j], Complex(0, ab[i][j]));
            EXPECT_EQ(cr[i][j], Complex(ab[i][j], ab[i][j]));
            EXPECT_EQ(cc[i][j], Complex(-ab[i][j], ab[i][j]));
        }
    for (RealMatrix m : {a, b, rr})
        DeleteRealMatrix(m);
    for (ComplexMatrix m : {za, zb, rc, cr, cc})
        DeleteComplexMatrix(m);
}

// A product is long work: a stop request ends it early, leaving the rest of
// the new matrix at zero.
TEST(MatrixKernels, ProductsStopOnRequest)
{
    const int32_t n = 8;
    RealMatrix a = NewRealMatrix(n, n);
    ComplexMatrix z = NewComplexMatrix(n, n);
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++) {
            a[i][j] = 1.0;
            z[i][j] = Complex(1.0, 1.0);
        }
    // With every entry one, each finished element would be nonzero (8 for the real product), so a
    // zero last element shows the product stopped.
    StopFlag = 1;
    RealMatrix rr = MultiplyRealReal(a, a, n, n, n);
    ComplexMatrix products[] = {MultiplyRealComplex(a, z, n, n, n), MultiplyComplexComplex(z, z, n, n, n),
                                MultiplyComplexReal(z, a, n, n, n)};
    // Cleared at once so no later product in the test run is stopped.
    StopFlag = 0;
    EXPECT_EQ(rr[n - 1][n - 1], 0.0);
    for (ComplexMatrix p : products) {
        EXPECT_EQ(p[n - 1][n - 1], Complex(0.0, 0.0));
        DeleteComplexMatrix(p);
    }
    DeleteRealMatrix(rr);
    DeleteRealMatrix(a);
    DeleteComplexMatrix(z);
}

TEST(MatrixKernels, ProductWithNoInnerTermsIsZero)
{
    RealMatrix left = NewRealMatrix(2, 0);
    RealMatrix right = NewRealMatrix(0, 3);
    // With no inner terms each element is an empty sum, so the 2 x 3 result must be all zeros.
    RealMatrix c = MultiplyRealReal(left, right, 2, 0, 3);
    EXPECT_EQ(StoredRowCount(c), 2);
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(c[i][j], 0.0);
    for (RealMatrix m : {left, right, c})
        DeleteRealMatrix(m);
}

// Every element of the real product must be the sum from 0.0 of its terms in
// increasing inner index, bit for bit, whatever the shape: values of widely
// different magnitudes make any other order or grouping show, and the zero
// row makes -0.0 terms that a sum not started from 0.0 would keep.
TEST(MatrixKernels, RealProductSumsInOrderForEveryShape)
{
    struct Shape {
        int32_t rows, inner, cols;
    };
    const Shape shapes[] = {{1, 1, 1}, {4, 7, 4}, {5, 3, 9}, {8, 13, 6}, {9, 31, 10}, {3, 5, 2}, {12, 1, 8}};
    // A fixed seed keeps the values, and so any mismatch, the same from run to run.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0), exponent(-12.0, 12.0);
    for (const Shape& s : shapes) {
        RealMatrix left = NewRealMatrix(s.rows, s.inner);
        RealMatrix right = NewRealMatrix(s.inner, s.cols);
        // Row 0 of left stays 0.0 while every right entry is negative, so its terms are 0.0 times
        // a negative, -0.0; started from 0.0 the sum is +0.0, started otherwise it stays -0.0.
        for (int32_t i = 1; i < s.rows; i++)  // row 0 stays zero
            for (int32_t k = 0; k < s.inner; k++)
                left[i][k] = mantissa(gen) * std::pow(10.0, exponent(gen));
        for (int32_t k = 0; k < s.inner; k++)
            for (int32_t j = 0; j < s.cols; j++)
                right[k][j] = -std::fabs(mantissa(gen)) * std::pow(10.0, exponent(gen));
        RealMatrix c = MultiplyRealReal(left, right, s.rows, s.inner, s.cols);
        for (int32_t i = 0; i < s.rows; i++)
            for (int32_t j = 0; j < s.cols; j++) {
                // The reference is the plain sum from 0.0 in increasing k; the product must match
                // its bytes exactly.
                double sum = 0.0;
                for (int32_t k = 0; k < s.inner; k++)
                    sum += left[i][k] * right[k][j];
                EXPECT_EQ(std::memcmp(&c[i][j], &sum, sizeof sum), 0)
                    << s.rows << "x" << s.inner << "x" << s.cols << " at " << i << "," << j;
            }
        for (RealMatrix m : {left, right, c})
            DeleteRealMatrix(m);
    }
}

TEST(MatrixKernels, SumsDifferencesAndScaling)
{
    RealMatrix a = Real({{1, 2}, {3, 4}});
    RealMatrix b = Real({{10, 20}, {30, 40}});
    ComplexMatrix z = Cplx({{{1, 5}, {2, 6}}, {{3, 7}, {4, 8}}});
    ComplexMatrix w = CopyComplexMatrix(2, 2, z);

    // Traces with a[1][0]: 3 + 30 = 33, then back to 3; scaling by -2 makes a[0][1] = 2 * -2 = -4.
    AddRealMatrix(a, b, 2, 2);
    EXPECT_EQ(a[1][0], 33);
    SubtractRealMatrix(a, b, 2, 2);
    EXPECT_EQ(a[1][0], 3);
    ScaleRealMatrix(a, -2, 2, 2);
    EXPECT_EQ(a[0][1], -4);

    AddRealToComplexMatrix(z, b, 2, 2);
    // Adding a real matrix changes only real parts: 4 + 8i plus 40 is 44 + 8i.
    EXPECT_EQ(z[1][1], Complex(44, 8));
    SubtractRealFromComplexMatrix(z, b, 2, 2);
    SubtractRealFromComplexMatrix(z, b, 2, 2);
    // z[0][1] goes 2 + 6i to 22 + 6i, then after two subtractions of 20 to -18 + 6i.
    EXPECT_EQ(z[0][1], Complex(-18, 6));
    AddComplexMatrix(z, w, 2, 2);
    // Adding w[0][1] = 2 + 6i gives -16 + 12i; subtracting it twice then gives -20 + 0i.
    EXPECT_EQ(z[0][1], Complex(-16, 12));
    SubtractComplexMatrix(z, w, 2, 2);
    SubtractComplexMatrix(z, w, 2, 2);
    EXPECT_EQ(z[0][1], Complex(-20, 0));
    ScaleComplexByReal(w, 0.5, 2, 2);
    EXPECT_EQ(w[1][0], Complex(1.5, 3.5));
    ScaleComplexByComplex(w, Complex(2, -1), 2, 2);  // (1.5 + 3.5i)(2 - i)
    EXPECT_EQ(w[1][0], Complex(6.5, 5.5));

    RealMatrix re = RealPartMatrix(2, 2, w);
    RealMatrix im = ImagPartMatrix(2, 2, w);
    EXPECT_EQ(re[1][0], 6.5);
    EXPECT_EQ(im[1][0], 5.5);
    for (RealMatrix m : {a, b, re, im})
        DeleteRealMatrix(m);
    DeleteComplexMatrix(z);
    DeleteComplexMatrix(w);
}

TEST(MatrixKernels, ColumnNormsTakeTheLargestColumn)
{
    RealMatrix a = Real({{3, 1}, {4, 1}});
    // Each column's norm is its Euclidean length: column 0 is 5, column 1 about 1.414, and the
    // larger is returned.
    EXPECT_EQ(MaxColumnNorm(a, 2, 2), 5.0);
    RealMatrix b = Real({{0, -6}, {0, 8}});
    // A zero column gives 0, so the answer is the other column's 10.
    EXPECT_EQ(MaxColumnNorm(b, 2, 2), 10.0);
    ComplexMatrix z = Cplx({{{3, 4}}});
    EXPECT_EQ(ComplexMaxColumnNorm(z, 1, 1), 5.0);
    DeleteRealMatrix(a);
    DeleteRealMatrix(b);
    DeleteComplexMatrix(z);
}

// Columns whose squares overflow or vanish: the norms of the columns as
// given (each entry the double nearest its text), from mpmath at 40 digits
// rounded to the nearest double.
TEST(MatrixKernels, ColumnNormsAtTheEndsOfTheRange)
{
    struct {
        const char* label;
        Rows rows;
        double expected;
    } real[] = {
        {"[3e200, 1; 4e200, 1]", {{3e200, 1}, {4e200, 1}}, 4.9999999999999995e+200},
        {"[1e-170; 1e-170]", {{1e-170}, {1e-170}}, 1.414213562373095e-170},
        {"[1e308; 1e308]", {{1e308}, {1e308}}, 1.4142135623730951e+308},
        {"[1e300; 1e-300]", {{1e300}, {1e-300}}, 1e+300},
        {"[3e-320; 4e-320]", {{3e-320}, {4e-320}}, 5e-320},
        {"[1e-200, 2e-200]", {{1e-200, 2e-200}}, 2e-200},
    };
    for (auto& c : real) {
        RealMatrix a = Real(c.rows);
        const auto rows = static_cast<int32_t>(c.rows.size());
        const auto cols = static_cast<int32_t>(c.rows.begin()->size());
        // The tolerance is a relative 4.5e-16 plus the smallest subnormal, 5e-324, which gives the
        // subnormal case one unit of slack; squaring 1e308 overflows and squaring 1e-170
        // underflows to zero, so the norms must avoid plain squares.
        EXPECT_NEAR(MaxColumnNorm(a, rows, cols), c.expected, 4.5e-16 * c.expected + 5e-324) << c.label;
        DeleteRealMatrix(a);
    }
    struct {
        const char* label;
        ComplexRows rows;
        double expected;
    } complex[] = {
        {"[3e200+4e200j; 1e200]", {{{3e200, 4e200}}, {{1e200, 0}}}, 5.0990195135927845e+200},
        {"[1e-170+1e-170j]", {{{1e-170, 1e-170}}}, 1.414213562373095e-170},
        {"[1e308+1e308j]", {{{1e308, 1e308}}}, 1.4142135623730951e+308},
    };
    for (auto& c : complex) {
        ComplexMatrix z = Cplx(c.rows);
        const auto rows = static_cast<int32_t>(c.rows.size());
        // Each complex case is a single column, so its norm is the largest column's norm.
        EXPECT_NEAR(ComplexMaxColumnNorm(z, rows, 1), c.expected, 4.5e-16 * c.expected) << c.label;
        DeleteComplexMatrix(z);
    }
}

TEST(MatrixKernels, IntPowFollowsTheRealPowerFunction)
{
    struct Case {
        double x;
        int32_t n;
        double expected;
    } cases[] = {{2, -2, 0.25}, {-2, 3, -8}, {0, 0, 1}, {10, 0, 1}, {0, -1, INFINITY},
                 {-1.5, 2, 2.25}, {2, 1024, INFINITY}};
    for (const Case& c : cases)
        EXPECT_EQ(IntPow(c.x, c.n), c.expected) << c.x << "^" << c.n;
}

}  // namespace
