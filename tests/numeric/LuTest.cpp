/*
 * Tests the LU, Cholesky, least-squares and Kron elimination routines against mpmath reference
 * values, hand-worked results and a plain column-by-column Crout factorisation kept in this file.
 * Helpers build matrices from row-major value lists, Hilbert matrices and seeded random matrices.
 * SameBits checks that two paths round identically, not merely closely. Every test allocates with
 * New/Copy and frees with Delete. The global StopFlag and the attached output sink are shared
 * state, so the fixture resets StopFlag and the Kron test detaches its sink before asserting.
 */
#include "numeric/LuDecomposition.h"
#include "numeric/LuInverse.h"
#include "numeric/LuSolvers.h"
#include "numeric/Matrix.h"
#include "numeric/RunFlags.h"
#include "values/Output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Reference values in this file were computed with mpmath at 50 significant
// digits (mp.dps = 50; det and inverse on exact inputs) and rounded to 17.

RealMatrix Real(int32_t rows, int32_t cols, std::vector<double> values)
{
    // Values are read row-major, so element (i, j) is values[i * cols + j]. For a 2 x 2 list {1,
    // 2, 3, 4}, a[1][0] is 3. The vector must hold at least rows * cols values.
    RealMatrix a = NewRealMatrix(rows, cols);
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            a[i][j] = values[static_cast<size_t>(i * cols + j)];
    return a;
}

ComplexMatrix Cplx(int32_t rows, int32_t cols, std::vector<Complex> values)
{
    ComplexMatrix z = NewComplexMatrix(rows, cols);
    for (int32_t i = 0; i < rows; i++)
        for (int32_t j = 0; j < cols; j++)
            z[i][j] = values[static_cast<size_t>(i * cols + j)];
    return z;
}

// h[i][j] = 1 / (i + j + 1), so h[0][0] = 1 and h[1][2] = 1/4. Most entries are inexact in binary,
// so the stored input already differs from the exact Hilbert matrix.
RealMatrix Hilbert(int32_t n)
{
    RealMatrix h = NewRealMatrix(n, n);
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++)
            h[i][j] = 1.0 / (i + j + 1);
    return h;
}

// A fixed seed makes each test see the same matrix on every run, with entries drawn from [-1, 1).
RealMatrix RandomReal(int32_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    RealMatrix a = NewRealMatrix(n, n);
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++)
            a[i][j] = u(gen);
    return a;
}

ComplexMatrix RandomComplex(int32_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    // Each entry takes two draws, one for each part.
    ComplexMatrix z = NewComplexMatrix(n, n);
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++)
            z[i][j] = Complex(u(gen), u(gen));
    return z;
}

// Compares object representations rather than using ==. It therefore separates -0.0 from 0.0 and
// can match a NaN with itself, which lets tests demand identical rounding.
bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }
bool SameBits(Complex x, Complex y)
{
    return SameBits(x.real(), y.real()) && SameBits(x.imag(), y.imag());
}

// Clears StopFlag again however a test ends.
class LuTest : public ::testing::Test {
protected:
    // TearDown runs even after a failed ASSERT ends a test early, so a raised StopFlag cannot make
    // later tests fail.
    void TearDown() override { StopFlag = 0; }
};

TEST_F(LuTest, RealDeterminants)
{
    // A tolerance of 0 makes EXPECT_NEAR demand an exact result. The 1e-21 and 1e-19 cases show
    // that the singularity limit on a pivot lies between them.
    struct Case {
        const char* name;
        int32_t n;
        std::vector<double> a;
        double expected;
        double tolerance;
    } cases[] = {
        {"empty", 0, {}, 1.0, 0},
        {"pivot below the limit", 1, {1e-21}, 0.0, 0},
        {"pivot just above the limit", 1, {1e-19}, 1e-19, 0},
        {"one exchange", 2, {0, 1, 1, 0}, -1.0, 0},
        {"two by two", 2, {1, 2, 3, 4}, -2.0, 1e-15},
        {"zero row", 3, {1, 2, 3, 0, 0, 0, 4, 5, 6}, 0.0, 0},
        {"singular", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.0, 1e-14},
        {"mpmath 4x4", 4, {4, -2, 1, 3, 2, 5, -1, 0.5, -3, 1, 6, 2, 1, 2, 3, 7}, 722.5, 1e-12},
    };
    for (const Case& c : cases) {
        RealMatrix a = Real(c.n, c.n, c.a);
        // The copy lets the loop below confirm that RealDeterminant leaves its argument unchanged.
        RealMatrix before = CopyRealMatrix(c.n, c.n, a);
        EXPECT_NEAR(RealDeterminant(a, c.n), c.expected, c.tolerance) << c.name;
        for (int32_t i = 0; i < c.n; i++)
            for (int32_t j = 0; j < c.n; j++)
                EXPECT_EQ(a[i][j], before[i][j]) << c.name << " changed its input";
        DeleteRealMatrix(a);
        DeleteRealMatrix(before);
    }
    RealMatrix h = Hilbert(6);
    // This determinant is tiny, so the ratio to the reference turns the 1e-8 bound into a relative
    // one.
    EXPECT_NEAR(RealDeterminant(h, 6) / 5.3672998873586877e-18, 1.0, 1e-8);
    DeleteRealMatrix(h);
}

TEST_F(LuTest, ComplexDeterminants)
{
    ComplexMatrix empty = NewComplexMatrix(0, 0);
    // An empty matrix has the empty product 1 as its determinant.
    EXPECT_EQ(ComplexDeterminant(empty, 0), Complex(1, 0));
    DeleteComplexMatrix(empty);

    ComplexMatrix z = Cplx(3, 3, {{1, 2}, {2, -1}, {0.5, 0}, {0, 3}, {1, -1}, {2, 2},
                                  {-1, 0.5}, {4, 0}, {1, 1}});
    Complex det = ComplexDeterminant(z, 3);
    EXPECT_NEAR(det.real(), 6.25, 1e-13);
    EXPECT_NEAR(det.imag(), -22.75, 1e-13);
    DeleteComplexMatrix(z);

    ComplexMatrix tiny = Cplx(1, 1, {{0, 1e-21}});
    // A pivot of magnitude 1e-21 counts as singular here too, even though it is purely imaginary.
    EXPECT_EQ(ComplexDeterminant(tiny, 1), Complex(0, 0));
    DeleteComplexMatrix(tiny);
}

TEST_F(LuTest, RealInversesMatchIndependentValues)
{
    struct Case {
        const char* name;
        RealMatrix a;
        int32_t n;
        std::vector<double> inverse;
        double relative;
    } cases[] = {
        {"mpmath 4x4", Real(4, 4, {4, -2, 1, 3, 2, 5, -1, 0.5, -3, 1, 6, 2, 1, 2, 3, 7}), 4,
         {0.24705882352941176, 0.14117647058823529, 0.047058823529411765, -0.12941176470588235,
          -0.057439446366782007, 0.16885813148788927, 0.036678200692041522,
          0.0020761245674740484, 0.16262975778546713, 0.076124567474048443,
          0.22145328719723183, -0.1384083044982699, -0.088581314878892734,
          -0.10103806228373702, -0.11211072664359862, 0.22006920415224913},
         1e-14},
        // The exact inverse of the 6 x 6 Hilbert matrix; the rounded input
        // and a condition number near 1.5e7 limit the agreement.
        {"Hilbert 6", Hilbert(6), 6,
         {36, -630, 3360, -7560, 7560, -2772,
          -630, 14700, -88200, 211680, -220500, 83160,
          3360, -88200, 564480, -1411200, 1512000, -582120,
          -7560, 211680, -1411200, 3628800, -3969000, 1552320,
          7560, -220500, 1512000, -3969000, 4410000, -1746360,
          -2772, 83160, -582120, 1552320, -1746360, 698544},
         1e-7},
    };
    for (Case& c : cases) {
        // The copy is taken first because InvertRealMatrix overwrites c.a. The bitwise check below
        // then requires both entry points to round identically.
        RealMatrix copy = InvertRealCopy(c.a, c.n);
        ASSERT_NE(copy, nullptr) << c.name;
        ASSERT_NE(InvertRealMatrix(c.a, c.n), 0) << c.name;
        for (int32_t i = 0; i < c.n; i++)
            for (int32_t j = 0; j < c.n; j++) {
                double expected = c.inverse[static_cast<size_t>(i * c.n + j)];
                // The bound is relative to each entry. For the Hilbert entry 4410000 it allows
                // 0.441.
                EXPECT_NEAR(c.a[i][j], expected, c.relative * std::fabs(expected))
                    << c.name << " (" << i << ", " << j << ")";
                EXPECT_TRUE(SameBits(copy[i][j], c.a[i][j])) << c.name;
            }
        DeleteRealMatrix(c.a);
        DeleteRealMatrix(copy);
    }
}

TEST_F(LuTest, ComplexInversesMatchIndependentValues)
{
    struct Case {
        const char* name;
        int32_t n;
        std::vector<Complex> a, inverse;
        double tolerance;
    } cases[] = {
        {"i", 1, {{0, 1}}, {{0, -1}}, 0},
        {"upper unit", 2, {{1, 0}, {0, 1}, {0, 0}, {1, 0}}, {{1, 0}, {0, -1}, {0, 0}, {1, 0}}, 0},
        {"mpmath 3x3", 3,
         {{1, 2}, {2, -1}, {0.5, 0}, {0, 3}, {1, -1}, {2, 2}, {-1, 0.5}, {4, 0}, {1, 1}},
         {{0.2596002694812486, -0.33505501908825511}, {0.029642937345609701, -0.052099708061980687},
          {-0.040422187289467775, 0.2528632382663373}, {0.16348529081518078, -0.044913541432741972},
          {-0.11801033011452953, 0.010442398383112508}, {0.20637772288344936, 0.03121491129575567},
          {-0.42353469571075679, 0.13833370761284527}, {0.18347181675275095, -0.29216258701998653},
          {0.20435661351897597, -0.056141926790927465}},
         1e-15},
    };
    for (const Case& c : cases) {
        ComplexMatrix z = Cplx(c.n, c.n, c.a);
        // As in the real test, the copy must come before the in-place inversion.
        ComplexMatrix copy = InvertComplexCopy(z, c.n);
        ASSERT_NE(copy, nullptr) << c.name;
        ASSERT_NE(InvertComplexMatrix(z, c.n), 0) << c.name;
        for (int32_t i = 0; i < c.n; i++)
            for (int32_t j = 0; j < c.n; j++) {
                Complex expected = c.inverse[static_cast<size_t>(i * c.n + j)];
                // The bound is absolute. A tolerance of 0 for "i" and "upper unit" demands exact
                // inverses.
                EXPECT_LE(std::abs(z[i][j] - expected), c.tolerance) << c.name;
                EXPECT_TRUE(SameBits(copy[i][j], z[i][j])) << c.name;
            }
        DeleteComplexMatrix(z);
        DeleteComplexMatrix(copy);
    }
}

TEST_F(LuTest, SingularInputIsReportedAndLeftUnchanged)
{
    struct Case {
        const char* name;
        int32_t n;
        std::vector<double> a;
    } cases[] = {
        {"zero row", 3, {1, 2, 3, 0, 0, 0, 4, 5, 6}},
        {"pivot below the limit", 1, {1e-21}},
        {"dependent rows", 2, {1, 2, 2, 4}},
    };
    for (const Case& c : cases) {
        RealMatrix a = Real(c.n, c.n, c.a);
        // Failure is reported as 0 (or nullptr for the copy), and the loop below requires the
        // input to remain exactly as built.
        EXPECT_EQ(InvertRealMatrix(a, c.n), 0) << c.name;
        EXPECT_EQ(InvertRealCopy(a, c.n), nullptr) << c.name;
        for (int32_t i = 0; i < c.n; i++)
            for (int32_t j = 0; j < c.n; j++)
                EXPECT_EQ(a[i][j], c.a[static_cast<size_t>(i * c.n + j)]) << c.name;
        DeleteRealMatrix(a);
    }
    ComplexMatrix z = Cplx(2, 2, {{1, 1}, {2, 2}, {0, 0}, {0, 0}});
    EXPECT_EQ(InvertComplexMatrix(z, 2), 0);
    EXPECT_EQ(z[0][1], Complex(2, 2));
    DeleteComplexMatrix(z);

    RealMatrix empty = NewRealMatrix(0, 0);
    // An n of 0 succeeds and LUDecompose reports parity 1. A one-element pivot array is passed
    // because C++ does not allow zero-length arrays.
    EXPECT_NE(InvertRealMatrix(empty, 0), 0);
    int32_t pivot[1];
    EXPECT_EQ(LUDecompose(empty, 0, pivot), 1.0);
    DeleteRealMatrix(empty);
}

TEST_F(LuTest, EqualScaledPivotsChooseTheLaterRow)
{
    // Both rows scale to a leading magnitude of 1.
    RealMatrix a = Real(2, 2, {2, 1, 4, 3});
    // Row scales are 1/2 and 1/4, so both scaled leading entries equal 1. The tie goes to row 1,
    // which costs one exchange (parity -1). Then l = 2/4 = 0.5 and u11 = 1 - 0.5 * 3 = -0.5.
    int32_t pivot[2];
    EXPECT_EQ(LUDecompose(a, 2, pivot), -1.0);
    EXPECT_EQ(pivot[0], 1);
    EXPECT_EQ(pivot[1], 1);
    EXPECT_EQ(a[0][0], 4);
    EXPECT_EQ(a[1][0], 0.5);
    EXPECT_EQ(a[1][1], -0.5);
    DeleteRealMatrix(a);
}

TEST_F(LuTest, ColumnOfNaNsKeepsItsOwnRowAndGivesNaN)
{
    // No scaled magnitude compares as a better pivot, so the pivot row must
    // still be a valid row; a NaN pivot passes the limit test.
    RealMatrix a = Real(2, 2, {NAN, 1, NAN, 2});
    // The pivot entries start at -7 so that an unwritten entry would show up. Comparisons with NaN
    // are false, so no row replaces the default and no exchange occurs.
    int32_t pivot[2] = {-7, -7};
    EXPECT_EQ(LUDecompose(a, 2, pivot), 1.0);
    EXPECT_EQ(pivot[0], 0);
    EXPECT_TRUE(std::isnan(a[1][1]));
    DeleteRealMatrix(a);
}

// Crout's method written plainly, column by column, with each sum
// accumulated in increasing inner index.
double PlainCrout(RealMatrix a, int32_t n, int32_t* pivot)
{
    // Each row's scale is the reciprocal of its largest magnitude, so pivots are compared as if
    // every row were normalised.
    std::vector<double> scale(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) {
        double big = 0;
        for (int32_t j = 0; j < n; j++)
            big = std::max(big, std::fabs(a[i][j]));
        scale[i] = 1 / big;
    }
    double parity = 1;
    // For column j, the upper entries (rows before j) are finished first. The pivot search then
    // runs over the reduced lower entries, using >= so that a tie picks the later row.
    for (int32_t j = 0; j < n; j++) {
        for (int32_t i = 0; i < j; i++)
            for (int32_t k = 0; k < i; k++)
                a[i][j] -= a[i][k] * a[k][j];
        double big = 0;
        int32_t p = j;
        for (int32_t i = j; i < n; i++) {
            for (int32_t k = 0; k < j; k++)
                a[i][j] -= a[i][k] * a[k][j];
            if (scale[i] * std::fabs(a[i][j]) >= big) {
                big = scale[i] * std::fabs(a[i][j]);
                p = i;
            }
        }
        if (p != j) {
            for (int32_t k = 0; k < n; k++)
                std::swap(a[p][k], a[j][k]);
            parity = -parity;
            // After the swap, row p holds the old row j, so row j's scale moves with it. The pivot
            // row's own scale is not read again.
            scale[p] = scale[j];
        }
        pivot[j] = p;
        // The last column has nothing below its diagonal. Elsewhere the code multiplies by a
        // reciprocal, whose rounding differs from division, so it must match the library bit for
        // bit.
        if (j != n - 1) {
            double r = 1 / a[j][j];
            for (int32_t i = j + 1; i < n; i++)
                a[i][j] *= r;
        }
    }
    // No singularity check is made and StopFlag is not read. Only the exchange parity of +1 or -1
    // is returned.
    return parity;
}

TEST_F(LuTest, FactorAndBatchedSolvesRoundLikeTheColumnwiseMethod)
{
    const int32_t n = 37;
    RealMatrix a = RandomReal(n, 1);
    RealMatrix plain = CopyRealMatrix(n, n, a);
    std::vector<int32_t> pivot(n), plainPivot(n);
    // Parity, pivot order and every factor entry must agree exactly with the column-wise
    // reference.
    ASSERT_EQ(LUDecompose(a, n, pivot.data()), PlainCrout(plain, n, plainPivot.data()));
    EXPECT_EQ(pivot, plainPivot);
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++)
            ASSERT_TRUE(SameBits(a[i][j], plain[i][j])) << i << ", " << j;

    // Right sides with leading zeros of different lengths exercise the skip
    // of the forward pass.
    RealMatrix rows = RandomReal(n, 2);
    // Row r gets (r * 7) % 37 leading zeros. Since 7 and 37 share no factor, the rows cover every
    // count from 0 to 36; for example, r = 6 gets 5.
    for (int32_t r = 0; r < n; r++)
        for (int32_t i = 0; i < (r * 7) % n; i++)
            rows[r][i] = 0;
    // The copy is solved one row at a time. LUSolveRows solves all rows of `rows` in one call, and
    // the two results must be identical bit for bit.
    RealMatrix single = CopyRealMatrix(n, n, rows);
    ASSERT_EQ(LUSolveRows(a, n, pivot.data(), rows), 1);
    for (int32_t r = 0; r < n; r++) {
        ASSERT_EQ(LUBackSubstitute(a, n, pivot.data(), single[r]), 1);
        for (int32_t i = 0; i < n; i++)
            ASSERT_TRUE(SameBits(rows[r][i], single[r][i])) << r << ", " << i;
    }
    for (RealMatrix m : {a, plain, rows, single})
        DeleteRealMatrix(m);

    ComplexMatrix z = RandomComplex(n, 3);
    ASSERT_NE(ComplexLUDecompose(z, n, pivot.data()), 0.0);
    ComplexMatrix zRows = RandomComplex(n, 4);
    for (int32_t r = 0; r < n; r++)
        for (int32_t i = 0; i < (r * 5) % n; i++)
            zRows[r][i] = 0;
    ComplexMatrix zSingle = CopyComplexMatrix(n, n, zRows);
    ASSERT_EQ(ComplexLUSolveRows(z, n, pivot.data(), zRows), 1);
    for (int32_t r = 0; r < n; r++) {
        ASSERT_EQ(ComplexLUBackSubstitute(z, n, pivot.data(), zSingle[r]), 1);
        for (int32_t i = 0; i < n; i++)
            ASSERT_TRUE(SameBits(zRows[r][i], zSingle[r][i])) << r << ", " << i;
    }
    for (ComplexMatrix m : {z, zRows, zSingle})
        DeleteComplexMatrix(m);
}

TEST_F(LuTest, SolvesRecoverAKnownSolution)
{
    const int32_t n = 60;
    RealMatrix a = RandomReal(n, 5);
    std::vector<double> x(n), b(n, 0.0);
    for (int32_t i = 0; i < n; i++)
        x[i] = i - 20.5;
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++)
            b[i] += a[i][j] * x[j];
    std::vector<int32_t> pivot(n);
    ASSERT_NE(LUDecompose(a, n, pivot.data()), 0.0);
    ASSERT_EQ(LUBackSubstitute(a, n, pivot.data(), b.data()), 1);
    for (int32_t i = 0; i < n; i++)
        EXPECT_NEAR(b[i], x[i], 1e-10);
    DeleteRealMatrix(a);
}

TEST_F(LuTest, StopsWithFailureWhenStopFlagIsSet)
{
    RealMatrix a = Real(2, 2, {1, 2, 3, 4});
    ComplexMatrix z = Cplx(1, 1, {{0, 1}});
    int32_t pivot[2] = {0, 1};
    double b[2] = {1, 1};
    // While the flag is set, each routine returns its failure value and the in-place ones leave
    // their input unchanged. Clearing the flag lets the same inversion succeed.
    StopFlag = 1;
    EXPECT_EQ(RealDeterminant(a, 2), 0.0);
    EXPECT_EQ(ComplexDeterminant(z, 1), Complex(0, 0));
    EXPECT_EQ(InvertRealMatrix(a, 2), 0);
    EXPECT_EQ(InvertComplexMatrix(z, 1), 0);
    EXPECT_EQ(InvertRealCopy(a, 2), nullptr);
    EXPECT_EQ(a[1][0], 3);
    EXPECT_EQ(z[0][0], Complex(0, 1));
    EXPECT_EQ(LUBackSubstitute(a, 2, pivot, b), 0);
    double p[2];
    EXPECT_EQ(CholeskyDecompose(a, p, 2), 0);
    RealMatrix g = NewRealMatrix(2, 2);
    // A null weight pointer is accepted. The square test below uses it to mean unit weights.
    EXPECT_EQ(LeastSquaresGain(a, nullptr, g, 2, 2), 0);
    StopFlag = 0;
    EXPECT_NE(InvertRealMatrix(a, 2), 0);
    for (RealMatrix m : {a, g})
        DeleteRealMatrix(m);
    DeleteComplexMatrix(z);
}

TEST_F(LuTest, StopRequestFromAnotherThreadEndsALongDecompositionPromptly)
{
    const int32_t n = 700;
    RealMatrix a = RandomReal(n, 6);
    std::vector<int32_t> pivot(n);
    // The flag is raised about 5 ms into a 700 x 700 factorisation. A parity of 0 within 100 ms
    // shows that the elimination loop polls StopFlag.
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        StopFlag = 1;
    });
    auto start = std::chrono::steady_clock::now();
    double parity = LUDecompose(a, n, pivot.data());
    stopper.join();
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(parity, 0.0);
    EXPECT_LT(elapsed, std::chrono::milliseconds(100));
    DeleteRealMatrix(a);
}

// Gathers all appended text into `text` and ignores the other callbacks.
class CapturedOutput : public OutputSink {
public:
    std::string text;
    void AppendOutput(const std::string& t) override { text += t; }
    void SelectErrorLine(int) override {}
    void ShowBusy(int) override {}
};

TEST_F(LuTest, KronEliminationReducesTheNetworkOrRefusesTooManyNodes)
{
    ComplexMatrix y = Cplx(3, 3, {{3, -1}, {-1, 0}, {-2, 1}, {-1, 0}, {2, 0}, {-1, 0},
                                  {-2, 1}, {-1, 0}, {3, -1}});
    // Eliminating one node removes index 2. For example, y00 becomes (3 - i) - (-2 + i)^2 / (3 -
    // i) = (3 - i) - (3 - 4i)/(3 - i) = (3 - i) - (1.3 - 0.9i) = 1.7 - 0.1i.
    ASSERT_EQ(KronElimination(y, 3, 1), 1);
    // y(j, k) - y(j, 2) y(2, k) / y(2, 2), worked by hand.
    Complex y22(3, -1);
    EXPECT_LE(std::abs(y[0][0] - (Complex(3, -1) - Complex(-2, 1) * Complex(-2, 1) / y22)), 1e-15);
    EXPECT_LE(std::abs(y[0][1] - (Complex(-1, 0) - Complex(-2, 1) * Complex(-1, 0) / y22)), 1e-15);
    EXPECT_LE(std::abs(y[1][1] - (Complex(2, 0) - Complex(-1, 0) * Complex(-1, 0) / y22)), 1e-15);

    CapturedOutput out;
    // The sink is attached only around the failing call and detached before asserting. A count
    // equal to the size is refused with this exact message, including the \r\n.
    AttachOutputSink(&out);
    EXPECT_EQ(KronElimination(y, 3, 3), 0);
    AttachOutputSink(nullptr);
    EXPECT_EQ(out.text, "Error in KronElimination: nelim >= nsize\r\n");
    DeleteComplexMatrix(y);
}

TEST_F(LuTest, LeastSquaresGainIsALeftInverse)
{
    // The rows (1, t) for t = 0 to 3 form a full-rank 4 x 2 system. For any positive weights, the
    // gain G must then satisfy G A = I.
    RealMatrix a = Real(4, 2, {1, 0, 1, 1, 1, 2, 1, 3});
    double w[4] = {1, 2, 0.5, 4};
    RealMatrix g = NewRealMatrix(2, 4);
    ASSERT_EQ(LeastSquaresGain(a, w, g, 4, 2), 1);
    RealMatrix ga = MultiplyRealReal(g, a, 2, 4, 2);
    for (int32_t i = 0; i < 2; i++)
        for (int32_t j = 0; j < 2; j++)
            EXPECT_NEAR(ga[i][j], i == j ? 1 : 0, 1e-14);

    // Square with unit weights: the inverse.
    RealMatrix sq = Real(2, 2, {4, 7, 2, 6});
    RealMatrix gs = NewRealMatrix(2, 2);
    ASSERT_EQ(LeastSquaresGain(sq, nullptr, gs, 2, 2), 1);
    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is [[6, -7], [-2, 4]] / 10.
    const double inv[2][2] = {{0.6, -0.7}, {-0.2, 0.4}};
    for (int32_t i = 0; i < 2; i++)
        for (int32_t j = 0; j < 2; j++)
            EXPECT_NEAR(gs[i][j], inv[i][j], 1e-14);

    // Fewer equations than unknowns: refused, G untouched.
    RealMatrix wide = Real(1, 2, {1, 1});
    // The sentinel 42 shows that a refused call writes nothing to G.
    gs[0][0] = 42;
    EXPECT_EQ(LeastSquaresGain(wide, nullptr, gs, 1, 2), 0);
    EXPECT_EQ(gs[0][0], 42);

    ComplexMatrix za = Cplx(3, 2, {{1, 1}, {0, 0}, {1, 0}, {0, 1}, {2, -1}, {1, 1}});
    ComplexMatrix zg = NewComplexMatrix(2, 3);
    // Only the first three weights of w are used for the three equations.
    ASSERT_EQ(ComplexLeastSquaresGain(za, w, zg, 3, 2), 1);
    ComplexMatrix zga = MultiplyComplexComplex(zg, za, 2, 3, 2);
    for (int32_t i = 0; i < 2; i++)
        for (int32_t j = 0; j < 2; j++)
            EXPECT_LE(std::abs(zga[i][j] - Complex(i == j ? 1 : 0, 0)), 1e-14);
    for (RealMatrix m : {a, g, ga, sq, gs, wide})
        DeleteRealMatrix(m);
    for (ComplexMatrix m : {za, zg, zga})
        DeleteComplexMatrix(m);
}

TEST_F(LuTest, CholeskyFactorSolveAndInverse)
{
    const std::vector<double> spd = {4, 12, -16, 12, 37, -43, -16, -43, 98};
    RealMatrix a = Real(3, 3, spd);
    double p[3];
    // Every step here is exact: sqrt(4) = 2, 12/2 = 6, sqrt(37 - 36) = 1, (-43 + 48)/1 = 5 and
    // sqrt(98 - 64 - 25) = 3. That allows EXPECT_EQ. The diagonal goes to p and the rest of L goes
    // below the diagonal of a.
    ASSERT_EQ(CholeskyDecompose(a, p, 3), 1);
    // The textbook factor of this matrix: L = [[2,0,0],[6,1,0],[-8,5,3]].
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(a[1][0], 6);
    EXPECT_EQ(a[2][0], -8);
    EXPECT_EQ(a[2][1], 5);
    EXPECT_EQ(a[0][1], 12);  // upper triangle only read

    double b[3] = {0, 1, 2};  // leading zero: the forward pass starts later
    // b becomes the x with A x = (0, 1, 2), so row i of the original times b must equal i.
    ASSERT_EQ(CholeskySolve(a, p, 3, b), 1);
    RealMatrix original = Real(3, 3, spd);
    for (int32_t i = 0; i < 3; i++) {
        double row = 0;
        for (int32_t j = 0; j < 3; j++)
            row += original[i][j] * b[j];
        EXPECT_NEAR(row, i, 1e-11);
    }

    RealMatrix inv = Real(3, 3, spd);
    // The symmetric inverse is checked against the LU inverse of the same matrix to a relative
    // 1e-10.
    ASSERT_EQ(InvertSymmetricMatrix(inv, 3), 1);
    RealMatrix lu = InvertRealCopy(original, 3);
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
            EXPECT_NEAR(inv[i][j], lu[i][j], 1e-10 * std::fabs(lu[i][j]));

    // The second step would need sqrt(1 - 2 * 2) = sqrt(-3), so both routines refuse.
    RealMatrix indefinite = Real(2, 2, {1, 2, 2, 1});
    EXPECT_EQ(CholeskyDecompose(indefinite, p, 2), 0);
    EXPECT_EQ(InvertSymmetricMatrix(indefinite, 2), 0);

    // Complex symmetric (not Hermitian): A = L L^T without conjugation.
    ComplexMatrix z = Cplx(2, 2, {{4, 0}, {2, 2}, {2, 2}, {5, 3}});
    Complex zp[2];
    // Expected here: zp0 = 2, l10 = (2 + 2i)/2 = 1 + i, and zp1 squared = (5 + 3i) - (1 + i)^2 = 5
    // + i.
    ASSERT_EQ(ComplexCholeskyDecompose(z, zp, 2), 1);
    Complex l10 = z[1][0];
    EXPECT_LE(std::abs(zp[0] * zp[0] - Complex(4, 0)), 1e-15);
    EXPECT_LE(std::abs(l10 * zp[0] - Complex(2, 2)), 1e-15);
    EXPECT_LE(std::abs(l10 * l10 + zp[1] * zp[1] - Complex(5, 3)), 1e-14);
    Complex zb[2] = {{1, 0}, {0, 1}};
    ASSERT_EQ(ComplexCholeskySolve(z, zp, 2, zb), 1);
    EXPECT_LE(std::abs(Complex(4, 0) * zb[0] + Complex(2, 2) * zb[1] - Complex(1, 0)), 1e-14);
    EXPECT_LE(std::abs(Complex(2, 2) * zb[0] + Complex(5, 3) * zb[1] - Complex(0, 1)), 1e-14);
    // After inversion, z[1][0] and z[1][1] are read as row 1 of L^-1. Its product with column 0 of
    // L (zp0 and l10) must vanish.
    ASSERT_EQ(InvertComplexCholeskyFactor(z, zp, 2), 1);
    // L^-1 L = I on the lower triangle.
    EXPECT_LE(std::abs(z[1][0] * zp[0] + z[1][1] * l10), 1e-15);

    for (RealMatrix m : {a, original, inv, lu, indefinite})
        DeleteRealMatrix(m);
    DeleteComplexMatrix(z);
}

}  // namespace
