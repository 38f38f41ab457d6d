// Complex eigenvectors of larger matrices: the residual of every column stays
// small up to n = 200 (the LR transformations alone lose it from n of about
// 50 on), the eigenvalues and the columns that were already accurate are
// exactly those of the solver's own stages, and the complex matrix square
// root, which is built on the vectors, holds at n = 100.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/Matrix.h"
#include "numeric/MatrixSqrt.h"
#include "tests/numeric/EigenTestMatrices.h"

namespace {

using eigentest::Dense;

// ||A V - V D||_F / (||A||_F ||V||_F) and the largest column residual
// |A v - lambda v|_1 / (|A|_1 |v|_1).
struct Residuals {
    double frobenius = 0.0, column = 0.0;
};

Residuals Measure(const Dense& a, const std::vector<Complex>& values, const ComplexMatrix v, int32_t n)
{
    double num = 0.0, an = 0.0, vn = 0.0;
    const double a1 = eigentest::Norm1(a, n, n);
    Residuals r;
    for (int32_t j = 0; j < n; ++j) {
        double rj = 0.0, vj = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            Complex s = -values[j] * v[i][j];
            for (int32_t k = 0; k < n; ++k) s += a[i][k] * v[k][j];
            num += std::norm(s);
            rj += std::abs(s);
            vj += std::abs(v[i][j]);
            an += std::norm(a[i][j]);
            vn += std::norm(v[i][j]);
        }
        r.column = std::max(r.column, rj / (a1 * vj));
    }
    r.frobenius = std::sqrt(num / (an * vn));
    return r;
}

struct SizeSeed {
    int32_t n;
    unsigned seed;
};

void PrintTo(const SizeSeed& c, std::ostream* out) { *out << "n " << c.n << " seed " << c.seed; }

class ComplexVectorResidual : public testing::TestWithParam<SizeSeed> {};

TEST_P(ComplexVectorResidual, StaysBelowLimit)
{
    const auto [n, seed] = GetParam();
    const Dense d = eigentest::Make(eigentest::Kind::ComplexRandom, n, n, seed);
    ComplexMatrix a = eigentest::ToComplex(d, n, n);
    std::vector<Complex> values(n), plain(n);
    ComplexMatrix v = NewComplexMatrix(n, n), w = NewComplexMatrix(n, n);
    ASSERT_EQ(ComplexEigenanalysis(ComplexEigenProblem{a, values.data(), v, n}), 0);
    const Residuals r = Measure(d, values, v, n);
    EXPECT_LT(r.frobenius, 1e-10);
    EXPECT_LT(r.column, 1e-10);

    // Same eigenvalues, bit for bit, and every column that the stages got
    // right is kept as it was.
    ASSERT_EQ(ComplexEigenStages(ComplexEigenProblem{a, plain.data(), w, n}, nullptr), 0);
    const double limit = EigenvectorResidualLimit(n);
    const double a1 = eigentest::Norm1(d, n, n);
    for (int32_t j = 0; j < n; ++j) {
        ASSERT_EQ(values[j], plain[j]) << j;
        double rj = 0.0, vj = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            Complex s = -plain[j] * w[i][j];
            for (int32_t k = 0; k < n; ++k) s += d[i][k] * w[k][j];
            rj += std::abs(s);
            vj += std::abs(w[i][j]);
        }
        if (rj / (a1 * vj) > limit) continue;
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(v[i][j], w[i][j]) << i << "," << j;
    }
    DeleteComplexMatrix(a);
    DeleteComplexMatrix(v);
    DeleteComplexMatrix(w);
}

INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, ComplexVectorResidual,
                         testing::Values(SizeSeed{20, 1}, SizeSeed{20, 2}, SizeSeed{50, 1},
                                         SizeSeed{50, 2}, SizeSeed{100, 1}, SizeSeed{100, 3},
                                         SizeSeed{150, 2}, SizeSeed{200, 1}, SizeSeed{200, 4}),
                         [](const testing::TestParamInfo<SizeSeed>& info) {
                             return "n" + std::to_string(info.param.n) + "seed" +
                                    std::to_string(info.param.seed);
                         });

// The square root of a random complex 100 x 100 matrix: W^2 = A.
TEST(ComplexEigenvectorRepair, MatrixSqrtHoldsAtOrderHundred)
{
    const int32_t n = 100;
    const Dense d = eigentest::Make(eigentest::Kind::ComplexRandom, n, n, 6);
    ComplexMatrix w = eigentest::ToComplex(d, n, n);
    ASSERT_EQ(ComplexMatrixSqrt(w, n), 1);
    double num = 0.0, den = 0.0;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            Complex s = -d[i][j];
            for (int32_t k = 0; k < n; ++k) s += w[i][k] * w[k][j];
            num += std::norm(s);
            den += std::norm(d[i][j]);
        }
    EXPECT_LT(std::sqrt(num / den), 1e-9);
    DeleteComplexMatrix(w);
}

}  // namespace
