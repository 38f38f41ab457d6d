// Eigenvalues, eigenvectors and square roots of complex matrices (general,
// Hermitian, j times a real matrix; 2 x 2 to 6 x 6) scaled from 1e-300 to
// 1e300, against NumPy's eigenvalues and mpmath's square roots of the same
// scaled matrices (data/complex_scales.txt, written by
// make_complex_scale_tables.py). The shift of the complex LR iteration
// divided a product of two entries by a sum of entries through their
// product, of the order of three entries: it overflowed from about 1e103
// (the solver gave up) and vanished below about 1e-103 (the solver gave up,
// or its eigenvectors lost three digits), all within the range the solver
// is handed unscaled. Every result must be as accurate as at scale 1.
//
// The same holds for matrices whose entries span a wide range (tiny entries
// beside entries near 1, graded matrices at tiny scales; references in
// data/complex_tiny_entries.txt and data/complex_graded.txt, written by
// make_tiny_entry_tables.py): every complex quotient of the solver formed
// |b|^2 and products of two entries, which vanish below about 1e-154 while
// the quotients themselves are in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/Matrix.h"
#include "numeric/MatrixSqrt.h"
#include "numeric/SafeScale.h"
#include "tests/numeric/EigenTestMatrices.h"
#include "tests/numeric/ReferenceTable.h"

using namespace eigentest;

namespace {

// A row read in order: the kind word, n, the scale, then complex pairs.
struct Line {
    std::string kind;
    int32_t n = 0;
    double scale = 0.0;
    Dense a;
    std::vector<Complex> rest;  // the eigenvalues, or the root row by row
};

Line Read(const ReferenceRow& row)
{
    Line line;
    line.kind = row.text.substr(0, row.text.find(' '));
    line.n = static_cast<int32_t>(row[1]);
    line.scale = row[2];
    size_t next = 3;
    auto pair = [&] {
        const double re = row[next++];
        return Complex(re, row[next++]);
    };
    line.a.assign(line.n, std::vector<Complex>(line.n));
    for (auto& r : line.a)
        for (auto& x : r) x = pair();
    while (next < row.values.size()) line.rest.push_back(pair());
    return line;
}

void CheckEigen(const Line& line)
{
    const int32_t n = line.n;
    const double tol = 16.0 * n * DBL_EPSILON * Norm1(line.a, n, n);
    for (const bool vectors : {false, true}) {
        SCOPED_TRACE(vectors ? "with vectors" : "values only");
        ComplexMatrix a = ToComplex(line.a, n, n);
        ComplexMatrix v = vectors ? NewComplexMatrix(n, n) : nullptr;
        std::vector<Complex> values(n);
        EXPECT_EQ(ComplexEigenanalysis(ComplexEigenProblem{a, values.data(), v, n}), 0);
        EXPECT_EQ(Unmatched(values, line.rest, tol), "");
        if (vectors) {
            EXPECT_LT(EigenResidual(line.a, values.data(), v, n, DBL_EPSILON), 10.0);
        }
        DeleteComplexMatrix(a);
        DeleteComplexMatrix(v);
    }
}

// The eigenvectors of the stages alone, without the check and repair that
// ComplexEigenanalysis adds, at the rounding level. With repairAll, then the
// repair's inverse iteration for every column (each replaced by ones first,
// far from every eigenvector of the matrices given here), at the rounding
// level too.
void CheckStages(const Line& line, bool repairAll)
{
    const int32_t n = line.n;
    ComplexMatrix a = ToComplex(line.a, n, n), v = NewComplexMatrix(n, n);
    std::vector<Complex> values(n);
    const ComplexEigenProblem problem{a, values.data(), v, n};
    ComplexReduction reduction;
    EXPECT_EQ(ComplexEigenStages(problem, &reduction), 0);
    EXPECT_LT(EigenResidual(line.a, values.data(), v, n, DBL_EPSILON), 10.0) << "stages";
    if (repairAll) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) v[i][j] = 1.0;
        EXPECT_EQ(RepairComplexEigenvectors(problem, reduction).recomputed, n);
        EXPECT_LT(EigenResidual(line.a, values.data(), v, n, DBL_EPSILON), 10.0) << "repaired";
    }
    DeleteComplexMatrix(a);
    DeleteComplexMatrix(v);
}

// |R R - A|_1 / |A|_1, in units of n eps, and the largest entry of R - root
// relative to the largest entry of the root (only the first without a root
// in line.rest).
void CheckSqrt(const Line& line)
{
    const int32_t n = line.n;
    ComplexMatrix r = ToComplex(line.a, n, n);
    ASSERT_EQ(ComplexMatrixSqrt(r, n), 1);
    Dense square(n, std::vector<Complex>(n));
    double error = 0.0, largest = 0.0;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            Complex s = 0.0;
            for (int32_t k = 0; k < n; ++k) s += r[i][k] * r[k][j];
            square[i][j] = s - line.a[i][j];
            if (line.rest.empty()) continue;
            const Complex want = line.rest[static_cast<size_t>(i) * n + j];
            error = std::max(error, std::abs(r[i][j] - want));
            largest = std::max(largest, std::abs(want));
        }
    EXPECT_LT(Norm1(square, n, n) / (n * DBL_EPSILON * Norm1(line.a, n, n)), 10.0);
    if (!line.rest.empty()) {
        EXPECT_LT(error / largest, 1e-14);
    }
    DeleteComplexMatrix(r);
}

// Every row of a table of eig and sqrt lines; with stages, the eigenvectors
// of the stages alone are checked as well.
void CheckTable(const std::string& name, size_t count, bool stages)
{
    const auto rows = ReadReferenceTable(name);
    ASSERT_EQ(rows.size(), count);
    for (const ReferenceRow& row : rows) {
        const Line line = Read(row);
        std::ostringstream trace;
        trace << line.kind << " " << line.n << "x" << line.n << " times " << line.scale << ": "
              << row.text.substr(0, 80);
        SCOPED_TRACE(trace.str());
        if (line.kind == "eig") {
            CheckEigen(line);
            if (stages) CheckStages(line, false);
        } else if (line.kind == "sqrt") {
            CheckSqrt(line);
        } else {
            ADD_FAILURE() << "unknown kind " << line.kind;
        }
    }
}

TEST(ComplexScale, ValuesVectorsAndRootsAreAccurateAtEveryScale)
{
    CheckTable("complex_scales.txt", 448, false);
}

// Multiplying a matrix by a power of two changes no digit of its entries, so
// wherever nothing overflows or underflows, the eigenvalues and square root
// of 2^k A are those of A times 2^k and 2^(k/2), and its eigenvectors are
// those of A, to the last bit. Where the shift's quotient overflowed or
// vanished they were not (or there were none).
TEST(ComplexScale, PowersOfTwoChangeNoDigit)
{
    std::vector<Line> lines;
    for (const ReferenceRow& row : ReadReferenceTable("complex_scales.txt")) {
        Line line = Read(row);
        if (line.kind == "eig" && line.scale == 1.0) lines.push_back(std::move(line));
    }
    ASSERT_EQ(lines.size(), 7u);
    for (const Line& line : lines) {
        const int32_t n = line.n;
        ComplexMatrix a = ToComplex(line.a, n, n), v = NewComplexMatrix(n, n);
        std::vector<Complex> values(n);
        ASSERT_EQ(ComplexEigenanalysis(ComplexEigenProblem{a, values.data(), v, n}), 0);
        ComplexMatrix root = CopyComplexMatrix(n, n, a);
        ASSERT_EQ(ComplexMatrixSqrt(root, n), 1);
        for (int k = -1000; k <= 1000; k += 40) {
            SCOPED_TRACE(std::to_string(n) + "x" + std::to_string(n) + " times 2^" + std::to_string(k));
            ComplexMatrix b = CopyComplexMatrix(n, n, a), w = NewComplexMatrix(n, n);
            ScaleByPowerOfTwo(b, n, n, k);
            std::vector<Complex> scaled(n);
            EXPECT_EQ(ComplexEigenanalysis(ComplexEigenProblem{b, scaled.data(), w, n}), 0);
            int differing = 0;
            for (int32_t i = 0; i < n; ++i) {
                differing += scaled[i] != Complex(std::ldexp(values[i].real(), k), std::ldexp(values[i].imag(), k));
                for (int32_t j = 0; j < n; ++j) differing += w[i][j] != v[i][j];
            }
            EXPECT_EQ(ComplexMatrixSqrt(b, n), 1);
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j)
                    differing += b[i][j] != Complex(std::ldexp(root[i][j].real(), k / 2),
                                                    std::ldexp(root[i][j].imag(), k / 2));
            EXPECT_EQ(differing, 0);
            DeleteComplexMatrix(b);
            DeleteComplexMatrix(w);
        }
        DeleteComplexMatrix(a);
        DeleteComplexMatrix(v);
        DeleteComplexMatrix(root);
    }
}

// Entries of 1e-160 to 1e-300 beside entries near 1 at scale 1, graded
// matrices (entries falling to 1e-60 and 1e-75) scaled to 1e-139 .. 1, and
// a block of entries of 1e-160 to 1e-200 beside 1 + j: the eigenvalues within
// 16 n eps |A|_1 of NumPy's (every eigenvalue's condition number is below 2,
// checked by the generator), residuals of the eigenvectors (also of the
// stages alone) and of the square root at the rounding level, as at scale 1.
TEST(ComplexScale, TinyEntriesBesideLargeOnesAndGradedMatricesAtTinyScales)
{
    CheckTable("complex_tiny_entries.txt", 31, true);
}

// Random graded matrices (sizes 3 to 12; 'band': entries falling away from
// the diagonal to 1e-20 .. 1e-80, 'corner': falling from the top left to the
// bottom right corner, the diagonal too) at every power of two from 2^-456
// to 2^-372, where the largest entry lies just inside the range the solver
// is handed unscaled and the products of small entries leave the range of
// doubles. The exact eigenvalues of 2^k A are those of A times 2^k and its
// principal root is the root of A times 2^(k/2), so NumPy's values and
// mpmath's root of A at scale 1 (data/complex_graded.txt) are the
// references. Of the roots of 'corner' matrices only the residual
// |R R - A| is checked: their smallest eigenvalues lie far below the
// rounding level of |A|, where the root's entries are not determined.
TEST(ComplexScale, GradedMatricesAtEveryPowerOfTwoNearTheLowEnd)
{
    const auto rows = ReadReferenceTable("complex_graded.txt");
    ASSERT_EQ(rows.size(), 40u);
    for (const ReferenceRow& row : rows) {
        const std::string kind = row.text.substr(0, row.text.find(' '));
        const int32_t n = static_cast<int32_t>(row[1]);
        Line base;
        base.n = n;
        size_t next = 2;
        auto pair = [&] {
            const double re = row[next++];
            return Complex(re, row[next++]);
        };
        base.a.assign(n, std::vector<Complex>(n));
        for (auto& r : base.a)
            for (auto& x : r) x = pair();
        std::vector<Complex> values(n), root;
        for (Complex& v : values) v = pair();
        while (next < row.values.size()) root.push_back(pair());
        ASSERT_EQ(root.size(), kind == "band" ? static_cast<size_t>(n) * n : 0u) << row.text;
        auto scaled = [](const std::vector<Complex>& z, int k) {
            std::vector<Complex> s;
            for (const Complex& x : z) s.emplace_back(std::ldexp(x.real(), k), std::ldexp(x.imag(), k));
            return s;
        };
        for (int k = -456; k <= -372; ++k) {
            SCOPED_TRACE(kind + " " + std::to_string(n) + "x" + std::to_string(n) + " " +
                         row.text.substr(0, 40) + " times 2^" + std::to_string(k));
            Line line = base;
            line.scale = std::ldexp(1.0, k);
            for (auto& r : line.a) r = scaled(r, k);
            line.rest = scaled(values, k);
            CheckEigen(line);
            CheckStages(line, true);
            if (k % 2 != 0) continue;
            line.rest = root.empty() ? root : scaled(root, k / 2);
            CheckSqrt(line);
        }
    }
}

}  // namespace
