// Matrix square root by diagonalisation, real and complex input.
#include <gtest/gtest.h>

#include "numeric/Matrix.h"
#include "numeric/MatrixSqrt.h"

namespace {

using Rows = std::vector<std::vector<Complex>>;

// One test row: the input, its expected principal square root, and a name printed with each
// failure. Entries are Complex so one table feeds both the real and the complex routine.
struct SqrtCase {
    const char* name;
    Rows a;
    Rows expected;
};

// Keeps only the real parts, with n taken from the row count; every input in Cases is real, so
// nothing is dropped.
RealMatrix RealOf(const Rows& a)
{
    const int32_t n = static_cast<int32_t>(a.size());
    RealMatrix r = NewRealMatrix(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) r[i][j] = a[i][j].real();
    return r;
}

ComplexMatrix ComplexOf(const Rows& a)
{
    const int32_t n = static_cast<int32_t>(a.size());
    ComplexMatrix z = NewComplexMatrix(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) z[i][j] = a[i][j];
    return z;
}

// Passes when the modulus of each entry's difference is below an absolute 1e-12; a failure is
// tagged with the case name, row and column.
void ExpectNear(const ComplexMatrix w, const Rows& expected, const char* name)
{
    for (size_t i = 0; i < expected.size(); ++i)
        for (size_t j = 0; j < expected.size(); ++j)
            EXPECT_LT(std::abs(w[i][j] - expected[i][j]), 1e-12) << name << " " << i << "," << j;
}

// Since c squared is one half, [c, -c; c, c] squared is [0, -1; 1, 0], the rotation case's
// expected root.
const double c = std::sqrt(2.0) / 2;

// Reference values of the two symmetric cases from mpmath (mp.sqrtm, 50 digits).
const std::vector<SqrtCase> Cases = {
    {"four", {{4}}, {{2}}},
    {"minusFour", {{-4}}, {{Complex(0, 2)}}},
    {"identity", {{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}},
    {"diagonal", {{4, 0}, {0, 9}}, {{2, 0}, {0, 3}}},
    {"rotation", {{0, -1}, {1, 0}}, {{c, -c}, {c, c}}},
    {"symmetric2", {{5, 2}, {2, 3}},
     {{2.1740859955719690757, 0.52282892408305038260},
      {0.52282892408305038260, 1.6512570714889186931}}},
    {"tridiagonal3", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}},
     {{1.3748982385857959024, 0.33002900775538381196, -0.027123561227697579215},
      {0.33002900775538381196, 1.6778036851134821351, 0.27578188529998865354},
      {-0.027123561227697579215, 0.27578188529998865354, 1.9807091316411683678}}},
};

TEST(MatrixSqrt, RealInput)
{
    for (const SqrtCase& k : Cases) {
        const int32_t n = static_cast<int32_t>(k.a.size());
        RealMatrix a = RealOf(k.a);
        ComplexMatrix w = NewComplexMatrix(n, n);
        // A real input's root goes into a complex matrix because a negative eigenvalue needs one:
        // -4 has root 2i. A return of 1 marks success.
        ASSERT_EQ(RealMatrixSqrt(a, w, n), 1) << k.name;
        ExpectNear(w, k.expected, k.name);
        DeleteRealMatrix(a);
        DeleteComplexMatrix(w);
    }
}

TEST(MatrixSqrt, ComplexInputInPlace)
{
    // Works on a copy so the two extra cases never reach the real-input test's table.
    std::vector<SqrtCase> cases = Cases;
    // (2i)^2 = -4 and diag(i, 1) squared is diag(-1, 1).
    cases.push_back({"imaginary", {{Complex(-4, 0)}}, {{Complex(0, 2)}}});
    cases.push_back({"complexDiagonal", {{Complex(0, 2), 0}, {0, Complex(-1, 0)}},
                     {{Complex(1, 1), 0}, {0, Complex(0, 1)}}});
    for (const SqrtCase& k : cases) {
        const int32_t n = static_cast<int32_t>(k.a.size());
        ComplexMatrix a = ComplexOf(k.a);
        // The complex routine overwrites a with its root, so a is both input and result.
        ASSERT_EQ(ComplexMatrixSqrt(a, n), 1) << k.name;
        ExpectNear(a, k.expected, k.name);
        DeleteComplexMatrix(a);
    }
}

// A singular eigenvector matrix: the zero matrix's vectors are the identity,
// so that works; a failed decomposition of V^T reports 0.
TEST(MatrixSqrt, ZeroMatrixIsItsOwnRoot)
{
    // New matrices start zero-filled, so a is the 3 x 3 zero matrix, and its root is checked
    // exactly rather than within a tolerance.
    RealMatrix a = NewRealMatrix(3, 3);
    ComplexMatrix w = NewComplexMatrix(3, 3);
    ASSERT_EQ(RealMatrixSqrt(a, w, 3), 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(w[i][j], Complex(0, 0));
    DeleteRealMatrix(a);
    DeleteComplexMatrix(w);
}

}  // namespace
