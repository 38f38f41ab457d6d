// Generalized eigensolver (QZ): eigenvalues against mpmath, vector residuals,
// the documented block values and normalisation, keep-copies, the index and
// the stop paths.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/GeneralizedEigen.h"
#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"
#include "tests/numeric/EigenTestMatrices.h"
#include "tests/numeric/ReferenceTable.h"

namespace {

using Rows = std::vector<std::vector<double>>;

RealMatrix FromRows(const Rows& rows)
{
    const int32_t n = static_cast<int32_t>(rows.size());
    RealMatrix m = NewRealMatrix(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) m[i][j] = rows[i][j];
    return m;
}

// One solution with its inputs kept for checking.
struct Solution {
    int32_t n, result;
    RealMatrix a, b;  // the inputs, unchanged
    std::vector<Complex> alpha;
    std::vector<double> beta;
    ComplexMatrix v;
    double index = -1.0;

    Solution(const Rows& ar, const Rows& br, bool vectors, bool keep = true)
        : n(static_cast<int32_t>(ar.size())), a(FromRows(ar)), b(FromRows(br)), alpha(n), beta(n),
          v(vectors ? NewComplexMatrix(n, n) : nullptr)
    {
        RealMatrix wa = FromRows(ar), wb = FromRows(br);
        result = GeneralizedEigenanalysis(GeneralizedEigenProblem{
            wa, wb, n, static_cast<uint8_t>(keep), alpha.data(), beta.data(), v,
            vectors ? &index : nullptr});
        DeleteRealMatrix(wa);
        DeleteRealMatrix(wb);
    }
    ~Solution()
    {
        DeleteRealMatrix(a);
        DeleteRealMatrix(b);
        DeleteComplexMatrix(v);
    }

    // Largest |beta A v - alpha B v| over (|beta| |A| + |alpha| |B|) |v|_1,
    // the scale of the performance index, in units of the machine epsilon.
    double Residual() const
    {
        auto rowNorm = [&](RealMatrix m) {
            double best = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                double s = 0.0;
                for (int32_t j = 0; j < n; ++j) s += std::fabs(m[i][j]);
                best = std::max(best, s);
            }
            return best == 0.0 ? 1.0 : best;
        };
        const double an = rowNorm(a), bn = rowNorm(b);
        double worst = 0.0;
        for (int32_t j = 0; j < n; ++j) {
            double r = 0.0, vs = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                Complex av = 0.0, bv = 0.0;
                for (int32_t k = 0; k < n; ++k) {
                    av += a[i][k] * v[k][j];
                    bv += b[i][k] * v[k][j];
                }
                r = std::max(r, std::abs(beta[j] * av - alpha[j] * bv));
                vs += std::abs(v[i][j]);
            }
            if (!(vs > 0.0)) return INFINITY;
            worst = std::max(worst, r / ((std::fabs(beta[j]) * an + std::abs(alpha[j]) * bn) * vs));
        }
        return worst / DBL_EPSILON;
    }
};

// Chordal distance of alpha / beta from lambda; infinity counts as a point.
double Chordal(Complex alpha, double beta, Complex lambda)
{
    if (std::isinf(lambda.real())) return std::abs(beta) / std::hypot(std::abs(alpha), beta);
    return std::abs(alpha - beta * lambda) /
           (std::hypot(std::abs(alpha), beta) * std::sqrt(1.0 + std::norm(lambda)));
}

std::string CaseName(const ReferenceRow& row)
{
    return row.text.substr(0, row.text.find(' '));
}

// Every pencil of the mpmath table: each reference eigenvalue is matched by
// a distinct computed one, the vectors have small residuals and the index
// agrees.
TEST(GeneralizedEigen, MatchesMpmathTable)
{
    const std::vector<ReferenceRow> rows = ReadReferenceTable("pencils.txt");
    ASSERT_GE(rows.size(), 10u);
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(CaseName(row));
        const int32_t n = static_cast<int32_t>(row[1]);
        const double tolerance = row[2];
        Rows a(n, std::vector<double>(n)), b = a;
        size_t f = 3;
        for (Rows* m : {&a, &b})
            for (auto& r : *m)
                for (double& x : r) x = row[f++];
        Solution s(a, b, true);
        ASSERT_EQ(s.result, 0);
        std::vector<bool> used(n, false);
        for (int32_t k = 0; k < n; ++k, f += 2) {
            const Complex lambda(row[f], row[f + 1]);
            int32_t best = -1;
            double distance = INFINITY;
            for (int32_t j = 0; j < n; ++j) {
                const double d = Chordal(s.alpha[j], s.beta[j], lambda);
                if (!used[j] && d < distance) distance = d, best = j;
            }
            ASSERT_GE(best, 0);
            used[best] = true;
            EXPECT_LE(distance, tolerance) << "eigenvalue " << lambda;
        }
        for (int32_t j = 0; j < n; ++j) EXPECT_GE(s.beta[j], 0.0) << j;
        EXPECT_LT(s.Residual(), 10.0 * n);
        EXPECT_LT(s.index, 1.0);
    }
}

// B = I: the ratios are the real eigensolver's eigenvalues.
TEST(GeneralizedEigen, IdentityBMatchesRealEigensolver)
{
    const int32_t n = 12;
    const eigentest::Dense d = eigentest::Make(eigentest::Kind::Random, n, n, 5);
    Rows a(n, std::vector<double>(n)), id(n, std::vector<double>(n, 0.0));
    for (int32_t i = 0; i < n; ++i) {
        id[i][i] = 1.0;
        for (int32_t j = 0; j < n; ++j) a[i][j] = d[i][j].real();
    }
    Solution s(a, id, false);
    ASSERT_EQ(s.result, 0);
    RealMatrix work = FromRows(a);
    std::vector<Complex> values(n);
    ASSERT_EQ(RealEigenanalysis(RealEigenProblem{work, values.data(), nullptr, n}), 0);
    for (const Complex& lambda : values) {
        double best = INFINITY;
        for (int32_t j = 0; j < n; ++j) best = std::min(best, std::abs(s.alpha[j] / s.beta[j] - lambda));
        EXPECT_LT(best, 1e-10 * std::max(1.0, std::abs(lambda))) << lambda;
    }
    DeleteRealMatrix(work);
}

// Diagonal pencil: 1 x 1 blocks, alpha negated where B's element is negative,
// unit vectors.
TEST(GeneralizedEigen, DiagonalPencilGivesSignedAlphaAndUnitVectors)
{
    Solution s({{2, 0}, {0, 3}}, {{1, 0}, {0, -1}}, true);
    ASSERT_EQ(s.result, 0);
    EXPECT_EQ(s.alpha[0], Complex(2, 0));
    EXPECT_EQ(s.beta[0], 1.0);
    EXPECT_EQ(s.alpha[1], Complex(-3, 0));
    EXPECT_EQ(s.beta[1], 1.0);
    EXPECT_EQ(s.v[0][0], Complex(1, 0));
    EXPECT_EQ(s.v[1][1], Complex(1, 0));
    EXPECT_EQ(s.v[0][1], Complex(0, 0));
    EXPECT_EQ(s.v[1][0], Complex(0, 0));
}

// The rotation against B = diag(1e-7, 1): +-3162.28i, a conjugate pair
// (positive part first) with conjugate vectors whose largest component is
// exactly 1. Tolerances at single precision took B's pivot for zero here and
// returned an infinite eigenvalue.
TEST(GeneralizedEigen, SmallPivotGivesFiniteConjugatePair)
{
    Solution s({{0, -1}, {1, 0}}, {{1e-7, 0}, {0, 1}}, true);
    ASSERT_EQ(s.result, 0);
    const double expected = 3162.2776601683794;
    ASSERT_GT(s.beta[0], 0.0);
    EXPECT_NEAR((s.alpha[0] / s.beta[0]).imag(), expected, 1e-12 * expected);
    EXPECT_NEAR((s.alpha[1] / s.beta[1]).imag(), -expected, 1e-12 * expected);
    EXPECT_NEAR((s.alpha[0] / s.beta[0]).real(), 0.0, 1e-12 * expected);
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(s.v[i][1], std::conj(s.v[i][0]));
    int ones = 0;
    for (int32_t i = 0; i < 2; ++i) ones += s.v[i][0] == Complex(1, 0);
    EXPECT_EQ(ones, 1);
    EXPECT_LT(s.Residual(), 20.0);
}

// Singular B: an infinite eigenvalue comes out as beta = 0 exactly; a
// singular pencil (det(A - lambda B) = 0 for every lambda) gives alpha =
// beta = 0 without not-a-number in values or vectors.
TEST(GeneralizedEigen, InfiniteAndIndeterminateEigenvalues)
{
    Solution inf({{1, 2}, {3, 4}}, {{1, 0}, {0, 0}}, true);
    ASSERT_EQ(inf.result, 0);
    int infinite = 0;
    for (int32_t j = 0; j < 2; ++j) {
        if (inf.beta[j] == 0.0) ++infinite;
        else EXPECT_NEAR((inf.alpha[j] / inf.beta[j]).real(), -0.5, 1e-14);
    }
    EXPECT_EQ(infinite, 1);

    Solution none({{1, 2, 0}, {0, 0, 3}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}}, true);
    ASSERT_EQ(none.result, 0);
    int indeterminate = 0;
    for (int32_t j = 0; j < 3; ++j) {
        EXPECT_TRUE(std::isfinite(none.alpha[j].real()) && std::isfinite(none.beta[j]));
        if (std::abs(none.alpha[j]) < 1e-14 && none.beta[j] < 1e-14) ++indeterminate;
        for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(std::abs(none.v[i][j])));
    }
    EXPECT_GE(indeterminate, 1);
}

// Entries that are not numbers (or infinities, which make them) never pass
// the negligibility tests: the iteration gives up with an index instead of
// reporting success, and the performance index does not claim accuracy.
TEST(GeneralizedEigen, NotANumberDoesNotConverge)
{
    const Rows cases[][2] = {
        {{{1, 2, 3}, {4, NAN, 6}, {7, 8, 9}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{{1, 2, 3}, {INFINITY, 5, 6}, {7, 8, 9}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{1, 0, 0}, {0, NAN, 0}, {0, 0, 1}}},
    };
    for (const auto& c : cases) {
        Solution s(c[0], c[1], true);
        EXPECT_GE(s.result, 1);
        EXPECT_LE(s.result, 3);
        EXPECT_FALSE(s.index < 1.0) << s.index;
    }
}

// A real eigenvalue above a complex 2 x 2 block whose back-substitution
// determinant underflows to zero: the zero-denominator rule keeps the vector
// finite (it was 0 / 0).
TEST(GeneralizedEigen, ZeroDenominatorInTwoByTwoBlock)
{
    const double s = 1e-170;
    Solution sol({{0, -s, 0}, {s, 0, 0}, {0, 0, s}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true);
    ASSERT_EQ(sol.result, 0);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_TRUE(std::isfinite(sol.v[i][j].real()) && std::isfinite(sol.v[i][j].imag()))
                << i << "," << j;
    EXPECT_EQ(sol.v[2][2], Complex(1, 0));
}

// Pencils whose subdiagonals keep falling in turn, so that the limit for one
// eigenvalue never applies (a million steps were seen without an end): the
// whole iteration ends after 30 n steps with the index of the eigenvalue
// being sought.
int32_t IterationSteps = 0;
int32_t CountSteps(int32_t, int32_t, const char* caption, int32_t)
{
    IterationSteps += std::string(caption) == "Eigenanalysis (part 3)";
    return 1;
}

TEST(GeneralizedEigen, IterationEndsAfterThirtyStepsPerOrder)
{
    const Rows identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const Rows pencils[] = {
        {{0, 1, -1, -1}, {-1, -1, 0, 1}, {0, 0, 0, -1}, {-1, -1, 0, 1}},
        {{0, 1, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 0}, {0, -1, -1, 0}},
    };
    QZProgressHook = CountSteps;
    for (const Rows& a : pencils) {
        IterationSteps = 0;
        Solution s(a, identity, true);
        EXPECT_GE(s.result, 3);
        EXPECT_LE(s.result, 4);
        EXPECT_EQ(IterationSteps, 30 * 4);
    }
    QZProgressHook = EigenProgress;
}

// With the keep-copies flag A and B come back unchanged; without it they
// hold the quasi-triangular and triangular forms.
TEST(GeneralizedEigen, KeepCopiesRestoresInputs)
{
    const int32_t n = 6;
    const eigentest::Dense d = eigentest::Make(eigentest::Kind::Random, n, n, 9);
    const eigentest::Dense e = eigentest::Make(eigentest::Kind::Random, n, n, 10);
    for (uint8_t keep : {uint8_t{0}, uint8_t{1}}) {
        RealMatrix a = eigentest::ToReal(d, n, n), b = eigentest::ToReal(e, n, n);
        std::vector<Complex> alpha(n);
        std::vector<double> beta(n);
        ASSERT_EQ(GeneralizedEigenanalysis({a, b, n, keep, alpha.data(), beta.data(), nullptr, nullptr}), 0);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                if (keep) {
                    EXPECT_EQ(a[i][j], d[i][j].real());
                    EXPECT_EQ(b[i][j], e[i][j].real());
                } else {
                    EXPECT_TRUE(j >= i || b[i][j] == 0.0) << i << "," << j;
                    EXPECT_TRUE(j >= i - 1 || a[i][j] == 0.0) << i << "," << j;
                }
            }
        // No two 2 x 2 blocks overlap.
        for (int32_t i = 1; i + 1 < n && !keep; ++i)
            EXPECT_FALSE(a[i][i - 1] != 0 && a[i + 1][i] != 0) << i;
        DeleteRealMatrix(a);
        DeleteRealMatrix(b);
    }
}

// An index asked for without vectors is left untouched.
TEST(GeneralizedEigen, IndexWithoutVectorsIsUntouched)
{
    RealMatrix a = FromRows({{1, 2}, {3, 4}}), b = FromRows({{2, 0}, {1, 1}});
    std::vector<Complex> alpha(2);
    std::vector<double> beta(2);
    double index = -7.0;
    EXPECT_EQ(GeneralizedEigenanalysis({a, b, 2, 0, alpha.data(), beta.data(), nullptr, &index}), 0);
    EXPECT_EQ(index, -7.0);
    DeleteRealMatrix(a);
    DeleteRealMatrix(b);
}

// Stops at the first poll with the chosen caption.
std::string StopCaption;
std::vector<std::string> Captions;
int32_t StopAtCaption(int32_t, int32_t, const char* caption, int32_t)
{
    Captions.push_back(caption);
    return StopCaption == caption ? 0 : 1;
}

class QZStop : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QZProgressHook = StopAtCaption; }
    void TearDown() override
    {
        QZProgressHook = EigenProgress;
        Captions.clear();
    }
};

// A stop in any stage: result -1, the inputs restored (copies are kept when
// the index is asked for), and the index keeps 1000 unless the stop came
// during its own computation.
TEST_P(QZStop, ReturnsMinusOneWithInputsRestored)
{
    StopCaption = GetParam();
    const int32_t n = 8;
    const eigentest::Dense d = eigentest::Make(eigentest::Kind::Random, n, n, 21);
    const eigentest::Dense e = eigentest::Make(eigentest::Kind::Random, n, n, 22);
    RealMatrix a = eigentest::ToReal(d, n, n), b = eigentest::ToReal(e, n, n);
    std::vector<Complex> alpha(n);
    std::vector<double> beta(n);
    ComplexMatrix v = NewComplexMatrix(n, n);
    double index = 0.0;
    EXPECT_EQ(GeneralizedEigenanalysis({a, b, n, 0, alpha.data(), beta.data(), v, &index}), -1);
    ASSERT_FALSE(Captions.empty());
    EXPECT_EQ(Captions.back(), StopCaption);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            EXPECT_EQ(a[i][j], d[i][j].real());
            EXPECT_EQ(b[i][j], e[i][j].real());
        }
    EXPECT_TRUE(StopCaption == "Eigenanalysis (PI)" || index == 1000.0) << index;
    DeleteRealMatrix(a);
    DeleteRealMatrix(b);
    DeleteComplexMatrix(v);
}

INSTANTIATE_TEST_SUITE_P(Stages, QZStop,
                         testing::Values("Eigenanalysis (part 1)", "Eigenanalysis (part 2)",
                                         "Eigenanalysis (part 3)", "Eigenanalysis (part 4)",
                                         "Eigenanalysis (PI)"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.find("PI") != std::string::npos
                                        ? std::string("Index")
                                        : "Part" + name.substr(name.size() - 2, 1);
                         });

}  // namespace
