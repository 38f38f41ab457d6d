// The check of the eigensolvers' vectors. Matrices whose columns fall by
// 1e-20 each (and by 1e-5 and 1e-15) had an eigenvector with a residual of
// the order of the matrix itself, from both solvers and without a sign,
// while the eigenvalues were right: the balancing scales the vectors' rows by
// up to 2^68 and the solvers got the scaled-down parts only to an absolute
// accuracy. References: NumPy's eigenpairs, checked with mpmath
// (data/column_graded_eigen.txt, written by make_column_graded_tables.py).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/EigenvectorCheck.h"
#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"
#include "tests/numeric/EigenTestMatrices.h"
#include "tests/numeric/ReferenceTable.h"

using namespace eigentest;

namespace {

struct GradedCase {
    bool real = false;
    int32_t n = 0;
    Dense a, vectors;  // NumPy's eigenvectors as columns
    std::vector<Complex> values;
};

GradedCase Read(const ReferenceRow& row)
{
    GradedCase c;
    c.real = row.text.rfind("real", 0) == 0;
    c.n = static_cast<int32_t>(row[1]);
    size_t next = 2;
    auto pair = [&] {
        const double re = row[next++];
        return Complex(re, row[next++]);
    };
    c.a.assign(c.n, std::vector<Complex>(c.n));
    c.vectors = c.a;
    for (auto& r : c.a)
        for (auto& x : r) x = pair();
    for (int32_t k = 0; k < c.n; ++k) c.values.push_back(pair());
    for (auto& r : c.vectors)
        for (auto& x : r) x = pair();
    EXPECT_EQ(next, row.values.size()) << row.text.substr(0, 60);
    return c;
}

// |A v - lambda v|_1 / (|A|_1 |v|_1) of column j of v.
double ColumnResidual(const Dense& a, Complex lambda, const ComplexMatrix v, int32_t j, int32_t n)
{
    double r = 0.0, size = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        Complex s = -lambda * v[i][j];
        for (int32_t k = 0; k < n; ++k) s += a[i][k] * v[k][j];
        r += std::abs(s);
        size += std::abs(v[i][j]);
    }
    return r / (Norm1(a, n, n) * size);
}

// 1 - |cos| of the angle between column j of v and the reference vector w.
double Misalignment(const ComplexMatrix v, int32_t j, const Dense& w, int32_t k, int32_t n)
{
    Complex dot = 0.0;
    double vv = 0.0, ww = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        dot += std::conj(w[i][k]) * v[i][j];
        vv += std::norm(v[i][j]);
        ww += std::norm(w[i][k]);
    }
    return 1.0 - std::abs(dot) / std::sqrt(vv * ww);
}

// Every column's residual within 10 n eps of |A|_1 |v|_1 (NumPy's are within
// 4 n eps), the eigenvalues within 16 n eps |A|_1 of NumPy's, and the vector
// of every eigenvalue that lies further than |A|_1 / 1000 from the others (the
// large ones: the vector is determined there) in NumPy's direction.
TEST(EigenvectorCheck, ColumnGradedMatricesHaveAccurateVectors)
{
    const auto rows = ReadReferenceTable("column_graded_eigen.txt");
    ASSERT_EQ(rows.size(), 65u);
    for (const ReferenceRow& row : rows) {
        const GradedCase c = Read(row);
        const int32_t n = c.n;
        SCOPED_TRACE(row.text.substr(0, 100));
        std::vector<Complex> values(n);
        ComplexMatrix v = NewComplexMatrix(n, n);
        int32_t result;
        if (c.real) {
            RealMatrix a = ToReal(c.a, n, n);
            result = RealEigenanalysis(RealEigenProblem{a, values.data(), v, n});
            DeleteRealMatrix(a);
        } else {
            ComplexMatrix a = ToComplex(c.a, n, n);
            result = ComplexEigenanalysis(ComplexEigenProblem{a, values.data(), v, n});
            DeleteComplexMatrix(a);
        }
        ASSERT_EQ(result, 0);
        const double normA = Norm1(c.a, n, n);
        EXPECT_EQ(Unmatched(values, c.values, 16 * n * DBL_EPSILON * normA), "");
        for (int32_t j = 0; j < n; ++j) {
            EXPECT_LE(ColumnResidual(c.a, values[j], v, j, n), 10 * n * DBL_EPSILON) << "column " << j;
            int32_t nearest = 0;
            double gap = INFINITY;
            for (int32_t k = 0; k < n; ++k)
                if (std::abs(c.values[k] - values[j]) < std::abs(c.values[nearest] - values[j])) nearest = k;
            for (int32_t k = 0; k < n; ++k)
                if (k != nearest) gap = std::min(gap, std::abs(c.values[k] - c.values[nearest]));
            if (gap > normA / 1000) {
                EXPECT_LT(Misalignment(v, j, c.vectors, nearest, n), 1e-12) << "column " << j;
            }
        }
        DeleteComplexMatrix(v);
    }
}

// The check only reads an accurate solution; it recomputes a column whose
// eigenvalue is not one of the matrix (no vector can pass with it) and then
// refuses it, with the real solver's pairs counted as two columns.
TEST(EigenvectorCheck, ReadsRightVectorsAndRefusesWhatCannotBeMended)
{
    for (const Kind kind : {Kind::Random, Kind::ConjugatePairs, Kind::ComplexRandom}) {
        SCOPED_TRACE(KindName(kind));
        const int32_t n = 8;
        const bool real = kind != Kind::ComplexRandom;
        const Dense d = Make(kind, n, n, 3);
        ComplexMatrix a = ToComplex(d, n, n), v = NewComplexMatrix(n, n);
        std::vector<Complex> values(n);
        if (real) {
            RealMatrix work = ToReal(d, n, n);
            ASSERT_EQ(RealEigenanalysis(RealEigenProblem{work, values.data(), v, n}), 0);
            DeleteRealMatrix(work);
        } else {
            ASSERT_EQ(ComplexEigenanalysis(ComplexEigenProblem{a, values.data(), v, n}), 0);
        }
        ComplexMatrix before = CopyComplexMatrix(n, n, v);
        auto check = [&] {
            if (real) return CheckRealEigenvectors(a, values.data(), v, n);
            ComplexReduction reduction;
            ComplexMatrix w = NewComplexMatrix(n, n);
            std::vector<Complex> again(n);
            EXPECT_EQ(ComplexEigenStages(ComplexEigenProblem{a, again.data(), w, n}, &reduction), 0);
            DeleteComplexMatrix(w);
            return RepairComplexEigenvectors(ComplexEigenProblem{a, values.data(), v, n}, reduction);
        };
        EigenvectorCheck done = check();
        EXPECT_EQ(done.recomputed, 0);
        EXPECT_EQ(done.failing, 0);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) ASSERT_EQ(v[i][j], before[i][j]) << i << "," << j;

        // The first eigenvalue (a pair's first for the real pairs) moved
        // by a tenth of |A|.
        const double shift = 0.1 * Norm1(d, n, n);
        values[0] += shift;
        if (real && values[0].imag() > 0.0) values[1] += shift;
        done = check();
        EXPECT_GT(done.recomputed, 0);
        EXPECT_EQ(done.failing, real && values[0].imag() > 0.0 ? 2 : 1);
        DeleteComplexMatrix(a);
        DeleteComplexMatrix(v);
        DeleteComplexMatrix(before);
    }
}

}  // namespace
