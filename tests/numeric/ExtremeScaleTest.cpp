// Eigenvalues, singular values and generalized eigenvalues of small matrices
// scaled from 1e-300 to 1e300, against NumPy and SciPy on the same scaled
// matrices (data/extreme_scales.txt, written by make_scale_tables.py). Near
// 1e155 the solvers' squares overflowed (failure, or values that are not
// numbers) and below 1e-155 they underflowed (values off in the 5th digit,
// or zeros and the scale itself reported as eigenvalues): every value must
// now be right to rounding, and every eigenvector as accurate as at scale 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/GeneralizedEigen.h"
#include "numeric/Matrix.h"
#include "numeric/RealEigen.h"
#include "numeric/Svd.h"
#include "tests/numeric/EigenTestMatrices.h"
#include "tests/numeric/ReferenceTable.h"

using namespace eigentest;

namespace {

// Reads a row's fields in order (the first, the kind word, is skipped).
struct Fields {
    const ReferenceRow& row;
    size_t next = 1;
    double Next() { return row[next++]; }
    int32_t Count() { return static_cast<int32_t>(Next()); }
    Dense Matrix(int32_t m, int32_t n)
    {
        Dense a(m, std::vector<Complex>(n));
        for (auto& r : a)
            for (auto& x : r) x = Next();
        return a;
    }
    std::vector<Complex> Pairs(int32_t n)
    {
        std::vector<Complex> v;
        for (int32_t i = 0; i < n; ++i) {
            const double re = Next();
            v.emplace_back(re, Next());
        }
        return v;
    }
};

std::string Kind(const ReferenceRow& row) { return row.text.substr(0, row.text.find(' ')); }

double Largest(const Dense& a)
{
    double best = 0.0;
    for (const auto& r : a)
        for (const Complex& x : r) best = std::max(best, std::abs(x));
    return best;
}

void CheckEigen(Fields f)
{
    const int32_t n = f.Count();
    f.Next();  // the scale
    const Dense a = f.Matrix(n, n);
    const std::vector<Complex> want = f.Pairs(n);
    const double tol = 32.0 * n * DBL_EPSILON * Largest(a);
    for (const bool complexSolver : {false, true})
        for (const bool vectors : {false, true}) {
            SCOPED_TRACE(std::string(complexSolver ? "complex" : "real") +
                         (vectors ? " solver with vectors" : " solver, values only"));
            std::vector<Complex> values(n);
            ComplexMatrix v = vectors ? NewComplexMatrix(n, n) : nullptr;
            int32_t result;
            if (complexSolver) {
                ComplexMatrix z = ToComplex(a, n, n);
                result = ComplexEigenanalysis(ComplexEigenProblem{z, values.data(), v, n});
                DeleteComplexMatrix(z);
            } else {
                RealMatrix r = ToReal(a, n, n);
                result = RealEigenanalysis(RealEigenProblem{r, values.data(), v, n});
                DeleteRealMatrix(r);
            }
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Unmatched(values, want, tol), "");
            if (vectors) {
                EXPECT_LT(EigenResidual(a, values.data(), v, n, DBL_EPSILON), 100.0);
            }
            DeleteComplexMatrix(v);
        }
}

void CheckSvd(Fields f)
{
    const int32_t m = f.Count(), n = f.Count();
    f.Next();  // the scale
    const Dense a = f.Matrix(m, n);
    std::vector<Complex> want;
    for (int32_t i = 0; i < std::min(m, n); ++i) want.emplace_back(f.Next(), 0.0);
    const double tol = 16.0 * std::max(m, n) * DBL_EPSILON * want[0].real();
    for (const bool decompose : {true, false}) {
        SCOPED_TRACE(decompose ? "SvdDecompose" : "SingularValues");
        RealMatrix u = ToReal(a, m, n), v = NewRealMatrix(n, n);
        std::vector<double> w(n);
        EXPECT_EQ(decompose ? SvdDecompose(u, w.data(), v, m, n) : SingularValues(u, w.data(), m, n), 1);
        std::vector<Complex> got(w.begin(), w.end());
        EXPECT_EQ(Unmatched(got, want, tol), "");
        DeleteRealMatrix(u);
        DeleteRealMatrix(v);
    }
}

void CheckPencil(Fields f)
{
    const int32_t n = f.Count();
    f.Next();  // the scales of A and B
    f.Next();
    const Dense a = f.Matrix(n, n), b = f.Matrix(n, n);
    const std::vector<Complex> want = f.Pairs(n);
    double largest = 0.0;
    for (const Complex& x : want) largest = std::max(largest, std::abs(x));
    RealMatrix ra = ToReal(a, n, n), rb = ToReal(b, n, n);
    std::vector<Complex> alpha(n);
    std::vector<double> beta(n);
    ComplexMatrix v = NewComplexMatrix(n, n);
    EXPECT_EQ(GeneralizedEigenanalysis(GeneralizedEigenProblem{ra, rb, n, 1, alpha.data(),
                                                               beta.data(), v, nullptr}),
              0);
    std::vector<Complex> got;
    for (int32_t j = 0; j < n; ++j) got.push_back(alpha[j] / beta[j]);
    EXPECT_EQ(Unmatched(got, want, 32.0 * n * DBL_EPSILON * largest), "");
    DeleteRealMatrix(ra);
    DeleteRealMatrix(rb);
    DeleteComplexMatrix(v);
}

TEST(ExtremeScale, ValuesMatchNumpyAtEveryScale)
{
    const auto rows = ReadReferenceTable("extreme_scales.txt");
    ASSERT_EQ(rows.size(), 93u);
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 40));
        const std::string kind = Kind(row);
        if (kind == "eig")
            CheckEigen(Fields{row});
        else if (kind == "svd")
            CheckSvd(Fields{row});
        else if (kind == "qz")
            CheckPencil(Fields{row});
        else
            ADD_FAILURE() << "unknown kind " << kind;
    }
}

}  // namespace
