// Singular value decomposition: scaled reconstruction residuals and
// orthogonality on LAPACK's matrix kinds, values against mpmath, the
// documented unsorted order, and the helpers built on the decomposition.
#include <gtest/gtest.h>

#include <cfloat>

#include "numeric/Matrix.h"
#include "numeric/RunFlags.h"
#include "numeric/Svd.h"
#include "tests/numeric/EigenTestMatrices.h"

using namespace eigentest;

namespace {

struct SvdCase {
    Kind kind;
    int32_t m, n;
};

class SvdKinds : public testing::TestWithParam<SvdCase> {};

// |A - U diag(w) V^T|_1 / (max(m, n) |A|_1 eps) below 50, and U^T U = I,
// V^T V = I to the same scale.
TEST_P(SvdKinds, ReconstructsAndIsOrthogonal)
{
    const auto [kind, m, n] = GetParam();
    const Dense d = Make(kind, m, n);
    RealMatrix u = ToReal(d, m, n);
    RealMatrix v = NewRealMatrix(n, n);
    std::vector<double> w(n);
    ASSERT_EQ(SvdDecompose(u, w.data(), v, m, n), 1);
    const double scale = std::max(Norm1(d, m, n), 1.0) * std::max(m, n) * DBL_EPSILON;
    double worst = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double col = 0.0;
        for (int32_t i = 0; i < m; ++i) {
            double s = 0.0;
            for (int32_t k = 0; k < n; ++k) s += u[i][k] * w[k] * v[j][k];
            col += std::fabs(s - d[i][j].real());
        }
        worst = std::max(worst, col);
        EXPECT_GE(w[j], 0.0);
    }
    EXPECT_LT(worst / scale, 50.0);
    // V is orthogonal; the columns of U that carry a nonzero value are
    // orthonormal (m < n leaves some columns of U at zero).
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = 0; b < n; ++b) {
            double vv = 0.0, uu = 0.0;
            for (int32_t k = 0; k < n; ++k) vv += v[k][a] * v[k][b];
            for (int32_t k = 0; k < m; ++k) uu += u[k][a] * u[k][b];
            EXPECT_NEAR(vv, a == b ? 1.0 : 0.0, 50 * n * DBL_EPSILON);
            if (w[a] > 1e-12 && w[b] > 1e-12) {
                EXPECT_NEAR(uu, a == b ? 1.0 : 0.0, 50 * m * DBL_EPSILON);
            }
        }
    }
    DeleteRealMatrix(u);
    DeleteRealMatrix(v);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SvdKinds,
    testing::Values(SvdCase{Kind::Zero, 4, 3}, SvdCase{Kind::Identity, 5, 5},
                    SvdCase{Kind::Jordan, 6, 6}, SvdCase{Kind::Graded, 10, 10},
                    SvdCase{Kind::ConjugatePairs, 8, 8}, SvdCase{Kind::Random, 1, 1},
                    SvdCase{Kind::Random, 30, 12}, SvdCase{Kind::Random, 12, 30},
                    SvdCase{Kind::Random, 150, 150}, SvdCase{Kind::Hilbert, 9, 9}),
    [](const testing::TestParamInfo<SvdCase>& info) {
        return std::string(KindName(info.param.kind)) + std::to_string(info.param.m) + "x" +
               std::to_string(info.param.n);
    });

// Singular values from mpmath (mp.svd_r at 50 digits), sorted descending.
TEST(Svd, ValuesMatchMpmath)
{
    struct Case {
        std::vector<std::vector<double>> a;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {{{1, 2}, {3, 4}, {5, 6}}, {9.5255180915651082153, 0.51430058065864427249}},
        {{{1, 1. / 2, 1. / 3, 1. / 4}, {1. / 2, 1. / 3, 1. / 4, 1. / 5},
          {1. / 3, 1. / 4, 1. / 5, 1. / 6}, {1. / 4, 1. / 5, 1. / 6, 1. / 7}},
         {1.5002142800592428232, 0.16914122022145003243, 0.0067382736057607479501,
          0.000096702304022586885554}},
    };
    for (const Case& c : cases) {
        const int32_t m = static_cast<int32_t>(c.a.size());
        const int32_t n = static_cast<int32_t>(c.a[0].size());
        RealMatrix a = NewRealMatrix(m, n);
        for (int32_t i = 0; i < m; ++i)
            for (int32_t j = 0; j < n; ++j) a[i][j] = c.a[i][j];
        std::vector<double> w(n), w2(n);
        RealMatrix v = NewRealMatrix(n, n), copy = CopyRealMatrix(m, n, a);
        ASSERT_EQ(SvdDecompose(a, w.data(), v, m, n), 1);
        ASSERT_EQ(SingularValues(copy, w2.data(), m, n), 1);
        std::sort(w.begin(), w.end(), std::greater<>());
        std::sort(w2.begin(), w2.end(), std::greater<>());
        for (int32_t j = 0; j < n; ++j) {
            EXPECT_NEAR(w[j], c.expected[j], 1e-14 * c.expected[0]) << j;
            EXPECT_NEAR(w2[j], c.expected[j], 1e-14 * c.expected[0]) << j;
        }
        DeleteRealMatrix(a);
        DeleteRealMatrix(v);
        DeleteRealMatrix(copy);
    }
}

// The values come in column order, not sorted, and are made non-negative.
TEST(Svd, ValuesStayInColumnOrder)
{
    struct Case {
        double d0, d1;
        double w0, w1;
    };
    for (const Case& c : {Case{3, -2, 3, 2}, Case{1, 5, 1, 5}}) {
        RealMatrix a = NewRealMatrix(2, 2), v = NewRealMatrix(2, 2);
        a[0][0] = c.d0;
        a[1][1] = c.d1;
        std::vector<double> w(2);
        ASSERT_EQ(SvdDecompose(a, w.data(), v, 2, 2), 1);
        EXPECT_DOUBLE_EQ(w[0], c.w0);
        EXPECT_DOUBLE_EQ(w[1], c.w1);
        // U diag(w) V^T gives back the input, sign included.
        EXPECT_DOUBLE_EQ(a[1][1] * w[1] * v[1][1], c.d1);
        DeleteRealMatrix(a);
        DeleteRealMatrix(v);
    }
}

TEST(Svd, ZeroMatrixGivesUnitDiagonalAndIdentityV)
{
    RealMatrix a = NewRealMatrix(3, 2), v = NewRealMatrix(2, 2);
    std::vector<double> w(2, 7.0);
    ASSERT_EQ(SvdDecompose(a, w.data(), v, 3, 2), 1);
    for (int32_t j = 0; j < 2; ++j) {
        EXPECT_EQ(w[j], 0.0);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(a[i][j], i == j ? 1.0 : 0.0);
        for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(v[i][j], i == j ? 1.0 : 0.0);
    }
    DeleteRealMatrix(a);
    DeleteRealMatrix(v);
}

// Not-a-number input ends within the pass limit with failure.
TEST(Svd, NotANumberFailsWithoutHanging)
{
    RealMatrix a = NewRealMatrix(3, 3), v = NewRealMatrix(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] = i + 2.0 * j;
    a[1][1] = NAN;
    std::vector<double> w(3);
    EXPECT_EQ(SvdDecompose(a, w.data(), v, 3, 3), 0);
    DeleteRealMatrix(a);
    DeleteRealMatrix(v);
}

// A stop request ends the decomposition with failure, as every long
// numerical routine does.
TEST(Svd, StopRequestEndsWithFailure)
{
    const int32_t n = 40;
    RealMatrix a = NewRealMatrix(n, n), v = NewRealMatrix(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) a[i][j] = 1.0 / (i + j + 1.0);
    std::vector<double> w(n);
    StopFlag = 1;
    EXPECT_EQ(SvdDecompose(a, w.data(), v, n, n), 0);
    EXPECT_EQ(SingularValues(a, w.data(), n, n), 0);
    StopFlag = 0;
    DeleteRealMatrix(a);
    DeleteRealMatrix(v);
}

TEST(Svd, Helpers)
{
    EXPECT_EQ(TransferSign(-3, 0), -3);
    EXPECT_EQ(TransferSign(3, -0.5), -3);
    EXPECT_DOUBLE_EQ(SafeHypot(3e200, 4e200), 5e200);
    EXPECT_EQ(SafeHypot(0, -2), 2);

    RealMatrix singular = NewRealMatrix(2, 2);
    singular[0][0] = 1;  // a zero row: smallest value exactly 0
    singular[0][1] = 2;
    EXPECT_EQ(RealConditionNumber(singular, 2, 2), -1.0);
    RealMatrix identity = NewRealMatrix(3, 3);
    for (int i = 0; i < 3; ++i) identity[i][i] = 1;
    EXPECT_DOUBLE_EQ(RealConditionNumber(identity, 3, 3), 1.0);
    ComplexMatrix z = NewComplexMatrix(2, 2);
    z[0][0] = Complex(0, 2);
    z[1][1] = Complex(1, 0);
    EXPECT_NEAR(ComplexConditionNumber(z, 2, 2), 2.0, 1e-14);

    // Each value of a complex matrix appears twice in the real embedding;
    // one of each pair is taken, wherever the two copies land.
    std::vector<double> zw(2);
    ASSERT_EQ(ComplexSingularValues(z, zw.data(), 2, 2), 1);
    std::sort(zw.begin(), zw.end());
    EXPECT_NEAR(zw[0], 1.0, 1e-15);
    EXPECT_NEAR(zw[1], 2.0, 1e-15);

    // Solving A x = b through the decomposition.
    RealMatrix a = NewRealMatrix(2, 2), v = NewRealMatrix(2, 2);
    a[0][0] = 2;
    a[0][1] = 1;
    a[1][0] = 1;
    a[1][1] = 3;
    std::vector<double> w(2), x(2);
    const double b[2] = {3, 5};  // x = (0.8, 1.4)
    ASSERT_EQ(SvdDecompose(a, w.data(), v, 2, 2), 1);
    SvdBackSubstitute(a, w.data(), v, 2, 2, b, x.data());
    EXPECT_NEAR(x[0], 0.8, 1e-15);
    EXPECT_NEAR(x[1], 1.4, 1e-15);
    for (RealMatrix r : {singular, identity, a, v}) DeleteRealMatrix(r);
    DeleteComplexMatrix(z);
}

// Complex decomposition through the real embedding: z = U diag(w) V.
TEST(Svd, ComplexDecompositionReconstructs)
{
    const int32_t m = 3, n = 2;
    const Dense d = Make(Kind::ComplexRandom, m, n, 5);
    ComplexMatrix z = ToComplex(d, m, n);
    ComplexMatrix u = NewComplexMatrix(m, n), v = NewComplexMatrix(n, n);
    std::vector<double> w(n), w2(n);
    ASSERT_EQ(ComplexSvdDecompose(z, w.data(), v, u, m, n), 1);
    ASSERT_EQ(ComplexSingularValues(z, w2.data(), m, n), 1);
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            Complex s = 0.0;
            for (int32_t k = 0; k < n; ++k) s += u[i][k] * w[k] * v[k][j];
            EXPECT_LT(std::abs(s - d[i][j]), 1e-14);
        }
    }
    std::sort(w.begin(), w.end());
    std::sort(w2.begin(), w2.end());
    for (int32_t j = 0; j < n; ++j) EXPECT_NEAR(w[j], w2[j], 1e-14);
    DeleteComplexMatrix(z);
    DeleteComplexMatrix(u);
    DeleteComplexMatrix(v);
}

}  // namespace
