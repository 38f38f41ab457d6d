// Generalized eigensolver (QZ): eigenvalues against mpmath, vector residuals,
// the documented block values and normalisation, keep-copies, the index and
// the stop paths.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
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
    // Summed in long double, whose range holds the products of pencils
    // scaled near the limits of double.
    double Residual() const
    {
        using Wide = std::complex<long double>;
        auto rowNorm = [&](RealMatrix m) {
            long double best = 0.0L;
            for (int32_t i = 0; i < n; ++i) {
                long double s = 0.0L;
                for (int32_t j = 0; j < n; ++j) s += std::fabs(static_cast<long double>(m[i][j]));
                best = std::max(best, s);
            }
            return best == 0.0L ? 1.0L : best;
        };
        const long double an = rowNorm(a), bn = rowNorm(b);
        long double worst = 0.0L;
        for (int32_t j = 0; j < n; ++j) {
            const Wide alphaJ(alpha[j]);
            const long double betaJ = beta[j];
            long double r = 0.0L, vs = 0.0L;
            for (int32_t i = 0; i < n; ++i) {
                Wide av = 0.0L, bv = 0.0L;
                for (int32_t k = 0; k < n; ++k) {
                    av += static_cast<long double>(a[i][k]) * Wide(v[k][j]);
                    bv += static_cast<long double>(b[i][k]) * Wide(v[k][j]);
                }
                r = std::max(r, std::abs(betaJ * av - alphaJ * bv));
                vs += std::abs(Wide(v[i][j]));
            }
            if (!(vs > 0.0L)) return INFINITY;
            worst = std::max(worst, r / ((std::fabs(betaJ) * an + std::abs(alphaJ) * bn) * vs));
        }
        return static_cast<double>(worst / DBL_EPSILON);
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

// A real eigenvalue above a complex 2 x 2 block, all of order 1e-170: the
// back-substitution determinant, a product of two such coefficients, once
// underflowed to zero and gave 0 / 0; the vector is finite.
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

Rows Scaled(const Rows& m, double factor)
{
    Rows scaled = m;
    for (auto& row : scaled)
        for (double& x : row) x *= factor;
    return scaled;
}

// Pencils scaled towards the ends of the double range, alike and mixed: the
// back substitution forms products of two coefficients of beta A - alpha B,
// which overflowed to infinity (vectors of not-a-number reported as success)
// or underflowed (vectors far off). Now every vector is finite with a
// residual as small as at ordinary scale. The order 3 pencil has a real
// eigenvalue above a complex pair; the order 5 one two pairs.
TEST(GeneralizedEigen, ExtremeScalesGiveFiniteAccurateVectors)
{
    const Rows a3 = {{4, 1, 2}, {3, -2, 4}, {-5, -2, -4}};
    const Rows b3 = {{-5, 5, -5}, {0, 4, 2}, {4, -5, 0}};
    const Rows a5 = {{-0.256, 0.511, -0.226, -0.315, -0.93},
                     {-0.213, 1.112, 0.424, 1.037, 0.249},
                     {0.395, 0.185, -1.666, 0.855, 0.506},
                     {0.499, -1.691, -1.744, -0.89, -0.468},
                     {0.305, -0.046, 0.521, -0.642, 0.309}};
    const Rows b5 = {{0.394, -0.661, 1.718, 0.557, 1.197},
                     {-0.62, -0.74, -0.344, -0.106, 0.632},
                     {0.248, -0.447, -0.957, -0.521, 1.221},
                     {-0.808, 0.245, 0.427, -1.49, 0.048},
                     {1.306, -2.014, -0.322, -0.106, -0.817}};
    const struct {
        double scaleA, scaleB;
    } scales[] = {{1, 1e154},    {1e-154, 1},      {1e154, 1e154},   {1e-154, 1e-154},
                  {1e-160, 1e-160}, {1e300, 1e300}, {1e300, 1e200},   {1e200, 1e300},
                  {1e-200, 1e-300}, {1e250, 1e250}};
    for (const auto& [a, b] : {std::pair{a3, b3}, std::pair{a5, b5}})
        for (const auto& s : scales) {
            std::ostringstream trace;
            trace << "order " << a.size() << ", A * " << s.scaleA << ", B * " << s.scaleB;
            SCOPED_TRACE(trace.str());
            Solution sol(Scaled(a, s.scaleA), Scaled(b, s.scaleB), true);
            EXPECT_EQ(sol.result, 0);
            bool finite = true;
            for (int32_t i = 0; i < sol.n; ++i)
                for (int32_t j = 0; j < sol.n; ++j)
                    finite = finite && std::isfinite(sol.v[i][j].real()) &&
                             std::isfinite(sol.v[i][j].imag());
            EXPECT_TRUE(finite);
            EXPECT_LT(sol.Residual(), 10.0 * sol.n);
        }
}

// An infinity or not-a-number in the strict upper triangle is never looked
// at by the iteration, which therefore succeeds, but no scaling can make the
// vectors above it finite: the result is the index of the first eigenvalue
// whose vector is not finite, not 0.
TEST(GeneralizedEigen, VectorThatCannotBeFiniteIsReported)
{
    const struct {
        Rows a, b;
        int32_t result;
    } cases[] = {
        {{{1, 0}, {0, 2}}, {{1, INFINITY}, {0, 1}}, 2},
        {{{1, INFINITY}, {0, 2}}, {{1, 0}, {0, 1}}, 2},
        {{{1, 0}, {0, 2}}, {{1, NAN}, {0, 1}}, 2},
        {{{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, {{1, 0, -INFINITY}, {0, 1, 0}, {0, 0, 1}}, 3},
    };
    for (const auto& c : cases) {
        Solution s(c.a, c.b, true);
        EXPECT_EQ(s.result, c.result);
        for (int32_t j = 0; j < s.n; ++j) EXPECT_TRUE(std::isfinite(s.beta[j])) << j;
    }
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
