// Real and complex eigensolvers: scaled residuals on LAPACK's matrix kinds,
// eigenvalues against mpmath, the documented orders and normalisations, the
// failure and stop paths.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "numeric/ComplexEigen.h"
#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"
#include "numeric/RunFlags.h"
#include "tests/numeric/EigenTestMatrices.h"

using namespace eigentest;

namespace {

// Residuals are measured against EigenEpsilon (about 2^-40): the solvers
// check their vectors to that precision and recompute only those above it
// (EigenvectorResidualLimit).
constexpr double ResidualLimit = 20.0;

// Pairs a matrix kind from the shared test matrices with its order n; each instantiation below
// lists such pairs, and CaseName turns each pair into the test's name suffix.
struct KindCase {
    Kind kind;
    int32_t n;
};

// The suffix is the kind's name followed by the order, so two cases of one kind, such as Random at
// 7 and at 60, still get distinct names, as parameterised test names in one suite must.
std::string CaseName(const testing::TestParamInfo<KindCase>& info)
{
    return std::string(KindName(info.param.kind)) + std::to_string(info.param.n);
}

class RealEigenKinds : public testing::TestWithParam<KindCase> {};

TEST_P(RealEigenKinds, ResidualIsSmall)
{
    const auto [kind, n] = GetParam();
    const Dense a = Make(kind, n, n);
    // The solver gets its own real copy, and the Dense matrix a stays as the reference, so the
    // residual is measured against entries the solution cannot have touched.
    RealMatrix work = ToReal(a, n, n);
    std::vector<Complex> values(n);
    ComplexMatrix v = NewComplexMatrix(n, n);
    ASSERT_EQ(RealEigenanalysis(RealEigenProblem{work, values.data(), v, n}), 0);
    EXPECT_LT(EigenResidual(a, values.data(), v, n, EigenEpsilon), ResidualLimit);
    // Conjugate pairs sit together, positive imaginary part first.
    for (int32_t j = 0; j < n; ++j) {
        if (values[j].imag() > 0.0) {
            // A positive imaginary part in the last slot has no room for its partner; asserting
            // first keeps values[j + 1] inside the vector.
            ASSERT_LT(j + 1, n);
            EXPECT_EQ(values[j + 1], std::conj(values[j]));
            ++j;
        } else {
            EXPECT_EQ(values[j].imag(), 0.0) << "entry " << j;
        }
    }
    DeleteRealMatrix(work);
    DeleteComplexMatrix(v);
}

// The orders run from 1, where there is nothing to iterate, to 200, and cover the zero, identity,
// Jordan, graded, conjugate-pair, random and Hilbert kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, RealEigenKinds,
    testing::Values(KindCase{Kind::Zero, 5}, KindCase{Kind::Identity, 6},
                    KindCase{Kind::Jordan, 6}, KindCase{Kind::Graded, 12},
                    KindCase{Kind::ConjugatePairs, 10}, KindCase{Kind::Random, 1},
                    KindCase{Kind::Random, 7}, KindCase{Kind::Random, 60},
                    KindCase{Kind::Random, 200}, KindCase{Kind::Hilbert, 8}),
    CaseName);

class ComplexEigenKinds : public testing::TestWithParam<KindCase> {};

// Besides the residual, the complex solver must leave its input matrix exactly as it was given.
TEST_P(ComplexEigenKinds, ResidualIsSmallAndInputKept)
{
    const auto [kind, n] = GetParam();
    const Dense a = Make(kind, n, n);
    ComplexMatrix z = ToComplex(a, n, n);
    std::vector<Complex> values(n);
    ComplexMatrix v = NewComplexMatrix(n, n);
    ASSERT_EQ(ComplexEigenanalysis(ComplexEigenProblem{z, values.data(), v, n}), 0);
    EXPECT_LT(EigenResidual(a, values.data(), v, n, EigenEpsilon), ResidualLimit);
    // Exact equality on every entry: any write into z, even one that only rounds, fails here.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) ASSERT_EQ(z[i][j], a[i][j]);
    DeleteComplexMatrix(z);
    DeleteComplexMatrix(v);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComplexEigenKinds,
    testing::Values(KindCase{Kind::Zero, 4}, KindCase{Kind::Identity, 5},
                    KindCase{Kind::Jordan, 5}, KindCase{Kind::Graded, 8},
                    KindCase{Kind::ConjugatePairs, 8}, KindCase{Kind::ComplexRandom, 1},
                    KindCase{Kind::ComplexRandom, 6}, KindCase{Kind::ComplexRandom, 20},
                    KindCase{Kind::Hilbert, 6}),
    CaseName);

// A strict ordering for std::sort: real part first, ties broken by imaginary part. For the first
// real case this gives 3.08 - 3.19j, 3.08 + 3.19j, 5.92 - 0.56j, 5.92 + 0.56j, the order of the
// listed expectations.
bool ByRealThenImag(Complex x, Complex y)
{
    return x.real() < y.real() || (x.real() == y.real() && x.imag() < y.imag());
}

// Eigenvalues of fixed matrices, from mpmath (mp.eig at 50 digits), sorted by
// real then imaginary part.
TEST(RealEigen, ValuesMatchMpmath)
{
    struct Case {
        std::vector<std::vector<double>> a;
        std::vector<Complex> expected;
    };
    // A 4 x 4 matrix with two conjugate pairs, and the 5 x 5 Hilbert matrix, whose real
    // eigenvalues run from about 3.3e-6 to 1.57.
    const std::vector<Case> cases = {
        {{{4, -2, 1, 3}, {1, 5, -1, 2}, {2, 0, 3, -4}, {-1, 1, 2, 6}},
         {{3.0836446480701271585, -3.1934816460291934461},
          {3.0836446480701271585, 3.1934816460291934461},
          {5.9163553519298728415, -0.56017849151450032998},
          {5.9163553519298728415, 0.56017849151450032998}}},
        {{{1, 1. / 2, 1. / 3, 1. / 4, 1. / 5}, {1. / 2, 1. / 3, 1. / 4, 1. / 5, 1. / 6},
          {1. / 3, 1. / 4, 1. / 5, 1. / 6, 1. / 7}, {1. / 4, 1. / 5, 1. / 6, 1. / 7, 1. / 8},
          {1. / 5, 1. / 6, 1. / 7, 1. / 8, 1. / 9}},
         {3.2879287721718629571e-6, 0.00030589804015119172688, 0.011407491623419806559,
          0.20853421861101333591, 1.5670506910982307955}},
    };
    for (const Case& c : cases) {
        const int32_t n = static_cast<int32_t>(c.a.size());
        RealMatrix a = NewRealMatrix(n, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) a[i][j] = c.a[i][j];
        std::vector<Complex> values(n);
        // A null vector matrix asks for the values only.
        ASSERT_EQ(RealEigenanalysis(RealEigenProblem{a, values.data(), nullptr, n}), 0);
        // The solver's own order is not the reference's; sorting both the same way lets index i be
        // compared directly.
        std::sort(values.begin(), values.end(), ByRealThenImag);
        for (int32_t i = 0; i < n; ++i) {
            // The bound is absolute, 1e-11 on each part, not relative to the size of the value.
            EXPECT_NEAR(values[i].real(), c.expected[i].real(), 1e-11) << i;
            EXPECT_NEAR(values[i].imag(), c.expected[i].imag(), 1e-11) << i;
        }
        DeleteRealMatrix(a);
    }
}

TEST(ComplexEigen, ValuesMatchMpmath)
{
    const Complex a[3][3] = {{{1, 2}, {0, -1}, {3, 0}},
                             {{2, 0}, {-1, 1}, {0, 4}},
                             {{1, -1}, {5, 0}, {2, 0}}};
    // mpmath mp.eig at 50 digits.
    const Complex expected[3] = {{-2.7313168036610564907, -2.6232839177321502115},
                                 {-0.14642037806357012891, 3.7009031410582850447},
                                 {4.8777371817246266196, 1.9223807766738651668}};
    ComplexMatrix z = NewComplexMatrix(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) z[i][j] = a[i][j];
    std::vector<Complex> values(3);
    ASSERT_EQ(ComplexEigenanalysis(ComplexEigenProblem{z, values.data(), nullptr, 3}), 0);
    std::sort(values.begin(), values.end(), ByRealThenImag);
    // Here the modulus of the complex difference is bounded instead of each part.
    for (int i = 0; i < 3; ++i) EXPECT_LT(std::abs(values[i] - expected[i]), 1e-11) << i;
    DeleteComplexMatrix(z);
}

// The rotation [[0, -1], [1, 0]]: +i first; the real solver normalises each
// vector to a pivot of 1 (the first of equal moduli), the complex solver
// does not normalise.
TEST(Eigen, RotationGivesDocumentedPairAndVectors)
{
    RealMatrix a = NewRealMatrix(2, 2);
    a[0][1] = -1.0;
    a[1][0] = 1.0;
    std::vector<Complex> values(2);
    ComplexMatrix v = NewComplexMatrix(2, 2);
    ASSERT_EQ(RealEigenanalysis(RealEigenProblem{a, values.data(), v, 2}), 0);
    EXPECT_EQ(values[0], Complex(0, 1));
    EXPECT_EQ(values[1], Complex(0, -1));
    // The vector for +j is (1, -j): A (1, -j) = (j, 1) = j (1, -j). Both entries have modulus 1,
    // so the first one becomes the pivot of 1.
    EXPECT_EQ(v[0][0], Complex(1, 0));
    EXPECT_EQ(v[1][0], Complex(0, -1));
    EXPECT_EQ(v[0][1], Complex(1, 0));
    EXPECT_EQ(v[1][1], Complex(0, 1));

    // The same rotation for the complex solver; values is reused and overwritten by this second
    // solution.
    ComplexMatrix z = NewComplexMatrix(2, 2);
    z[0][1] = -1.0;
    z[1][0] = 1.0;
    ComplexMatrix w = NewComplexMatrix(2, 2);
    ASSERT_EQ(ComplexEigenanalysis(ComplexEigenProblem{z, values.data(), w, 2}), 0);
    EXPECT_EQ(values[0], Complex(0, 1));
    EXPECT_EQ(values[1], Complex(0, -1));
    // The complex solver's columns are compared as it leaves them: (-0.5j, 0.5) satisfies A w =
    // (-0.5, -0.5j) = -j w, a vector for -j that is not scaled to a pivot of 1.
    EXPECT_EQ(w[0][0], Complex(1, 0));
    EXPECT_EQ(w[1][0], Complex(0, -1));
    EXPECT_EQ(w[0][1], Complex(0, -0.5));
    EXPECT_EQ(w[1][1], Complex(0.5, 0));
    DeleteRealMatrix(a);
    DeleteComplexMatrix(v);
    DeleteComplexMatrix(z);
    DeleteComplexMatrix(w);
}

// Triangular input is isolated row by row: no iteration, the values are the
// diagonal in the permuted order and the vectors the identity columns.
TEST(RealEigen, DiagonalKeepsOrderAndIdentityVectors)
{
    RealMatrix a = NewRealMatrix(2, 2);
    a[0][0] = 3.0;
    a[1][1] = 1.0;
    std::vector<Complex> values(2);
    ComplexMatrix v = NewComplexMatrix(2, 2);
    ASSERT_EQ(RealEigenanalysis(RealEigenProblem{a, values.data(), v, 2}), 0);
    // The values come out in the diagonal's order, 3 before 1, not sorted.
    EXPECT_EQ(values[0], Complex(3, 0));
    EXPECT_EQ(values[1], Complex(1, 0));
    EXPECT_EQ(v[0][0], Complex(1, 0));
    EXPECT_EQ(v[1][1], Complex(1, 0));
    EXPECT_EQ(v[0][1], Complex(0, 0));
    EXPECT_EQ(v[1][0], Complex(0, 0));
    // n = 0 writes nothing and succeeds.
    EXPECT_EQ(RealEigenanalysis(RealEigenProblem{a, nullptr, nullptr, 0}), 0);
    DeleteRealMatrix(a);
    DeleteComplexMatrix(v);
}

// Nilpotent and defective matrices: their eigenvalues are determined only
// to a root of the rounding level, and their subdiagonals fall slowly. Both
// solvers must still converge within their iteration limit (a split only
// at the rounding level would not).
TEST(Eigen, DefectiveMatricesConverge)
{
    // Two 3 x 3 and two 4 x 4 matrices with integer entries, each a nilpotent or defective case as
    // the comment above states.
    const std::vector<std::vector<double>> cases[] = {
        {{-1, -1, -1}, {1, 1, 1}, {-1, -1, 0}},
        {{1, 1, 1}, {-1, 0, 0}, {0, -1, -1}},
        {{1, 0, -1, 0}, {-1, -1, 1, -1}, {0, -1, 0, 0}, {0, 0, 0, -1}},
        {{0, -1, -1, 0}, {-2, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 1, 0}},
    };
    for (const auto& rows : cases) {
        const int32_t n = static_cast<int32_t>(rows.size());
        Dense d(n, std::vector<Complex>(n));
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) d[i][j] = rows[i][j];
        RealMatrix a = ToReal(d, n, n);
        ComplexMatrix z = ToComplex(d, n, n);
        std::vector<Complex> values(n);
        ComplexMatrix v = NewComplexMatrix(n, n);
        // values and v are shared by both solvers and overwritten by the second; only the return
        // codes are checked, not the accuracy.
        EXPECT_EQ(RealEigenanalysis(RealEigenProblem{a, values.data(), v, n}), 0) << "order " << n;
        EXPECT_EQ(ComplexEigenanalysis(ComplexEigenProblem{z, values.data(), v, n}), 0) << "order " << n;
        DeleteRealMatrix(a);
        DeleteComplexMatrix(z);
        DeleteComplexMatrix(v);
    }
}

// Input that is not a number cannot converge: the solvers give up with an
// index instead of looping or reporting success.
TEST(Eigen, NotANumberGivesUp)
{
    const int32_t n = 3;
    RealMatrix a = NewRealMatrix(n, n);
    ComplexMatrix z = NewComplexMatrix(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            // Fills the entries with 1, 2 or 3, for example (0 + 2) % 3 + 1 = 3 at row 0, column
            // 1, before one entry is replaced by NaN.
            a[i][j] = (i + 2 * j) % 3 + 1.0;
            z[i][j] = a[i][j];
        }
    a[1][2] = NAN;
    z[1][2] = NAN;
    std::vector<Complex> values(n);
    ComplexMatrix v = NewComplexMatrix(n, n);
    EXPECT_NE(RealEigenanalysis(RealEigenProblem{a, values.data(), v, n}), 0);
    // Without vectors the complex solver must give up too; a nonzero return is its index.
    EXPECT_NE(ComplexEigenanalysis(ComplexEigenProblem{z, values.data(), nullptr, n}), 0);
    DeleteRealMatrix(a);
    DeleteComplexMatrix(z);
    DeleteComplexMatrix(v);
}

// The stop flag outlives a test; resetting it in TearDown keeps a set flag from stopping the
// solvers of later tests, and runs even when an assertion ends the test early.
class StopFlagReset : public testing::Test {
protected:
    void TearDown() override { StopFlag = 0; }
};

// A stop request during a 300 x 300 solution ends it promptly.
TEST_F(StopFlagReset, RealEigenStopsSoonAfterRequest)
{
    // The test relies on a 300 x 300 solution still running when the flag is set 5 ms after the
    // worker starts.
    const int32_t n = 300;
    const Dense d = Make(Kind::Random, n, n, 11);
    RealMatrix a = ToReal(d, n, n);
    std::vector<Complex> values(n);
    ComplexMatrix v = NewComplexMatrix(n, n);
    std::atomic<bool> started{false};
    std::chrono::steady_clock::time_point finished;
    // The worker sets started before calling the solver, so the main thread's wait ends only once
    // the worker is running.
    std::thread worker([&] {
        started = true;
        RealEigenanalysis(RealEigenProblem{a, values.data(), v, n});
        finished = std::chrono::steady_clock::now();
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto requested = std::chrono::steady_clock::now();
    StopFlag = 1;
    worker.join();
    // If the solver had already finished before the request, max makes the delay zero instead of
    // negative.
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max(finished, requested) - requested);
    EXPECT_LT(delay.count(), 100);
    // The vectors are not written after a stop.
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(v[i][0], Complex(0, 0));
    DeleteRealMatrix(a);
    DeleteComplexMatrix(v);
}

TEST_F(StopFlagReset, SetFlagStopsAtFirstPoll)
{
    StopFlag = 1;
    RealMatrix a = NewRealMatrix(3, 3);
    // A cyclic permutation matrix; the copy taken next is what every entry is compared to after
    // the call.
    a[0][1] = a[1][2] = a[2][0] = 1.0;
    const RealMatrix before = CopyRealMatrix(3, 3, a);
    std::vector<Complex> values(3);
    // The return value is ignored: this test checks only that the matrix is unchanged.
    RealEigenanalysis(RealEigenProblem{a, values.data(), nullptr, 3});
    // Stage 1 polls before touching the matrix.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(a[i][j], before[i][j]);
    DeleteRealMatrix(a);
    DeleteRealMatrix(before);
}

TEST(Eigen, PerformanceIndexIsSmallForGoodSolution)
{
    const int32_t n = 6;
    const Dense d = Make(Kind::Random, n, n, 3);
    // a stays untouched for the performance index, while work is handed to the solver.
    RealMatrix a = ToReal(d, n, n), work = ToReal(d, n, n);
    std::vector<Complex> values(n);
    ComplexMatrix v = NewComplexMatrix(n, n);
    ASSERT_EQ(RealEigenanalysis(RealEigenProblem{work, values.data(), v, n}), 0);
    // A correct solution keeps the index below 1; adding 1 to a single vector entry must push it
    // above 1e6.
    EXPECT_LT(RealEigenPerformanceIndex(a, values.data(), v, n), 1.0);
    v[0][0] += 1.0;  // a wrong vector shows
    EXPECT_GT(RealEigenPerformanceIndex(a, values.data(), v, n), 1e6);
    DeleteRealMatrix(a);
    DeleteRealMatrix(work);
    DeleteComplexMatrix(v);
}

}  // namespace
