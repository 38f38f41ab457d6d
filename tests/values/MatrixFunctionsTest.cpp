// Matrix built-in functions: kinds and sizes of their results, their failure
// texts, and the three guarded failures (non-converged eigensolutions, a
// square root that does not square back, SVD targets that are not variables).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "ExpressionTables.h"
#include "VariableTestSupport.h"
#include "numeric/Matrix.h"
#include "numeric/RunFlags.h"
#include "tests/numeric/ReferenceTable.h"

using namespace valuetest;

namespace {

using Method = bool (CVariable::*)(std::string&);

struct FailureCase {
    const char* name;
    CVariable value;
    Method method;
    const char* message;
};

using Rows = std::vector<std::vector<double>>;

// A real or complex square matrix with the given entries times scale.
CVariable ScaledMatrix(const Rows& rows, double scale, bool complex)
{
    const int32_t n = static_cast<int32_t>(rows.size());
    CVariable v;
    if (complex) v.SetComplexMatrix(NewComplexMatrix(n, n), n, n);
    else v.SetRealMatrix(NewRealMatrix(n, n), n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            if (complex) v.complexMatrix[i][j] = rows[i][j] * scale;
            else v.realMatrix[i][j] = rows[i][j] * scale;
    return v;
}

Complex Entry(const CVariable& x, int i, int j)
{
    return x.type == TypeRealMatrix ? Complex(x.realMatrix[i][j]) : x.complexMatrix[i][j];
}

// Largest column sum of the magnitudes of a square matrix's entries.
double Norm1(const CVariable& a)
{
    double norm = 0.0;
    for (int32_t j = 0; j < a.cols; ++j) {
        double s = 0.0;
        for (int32_t i = 0; i < a.rows; ++i) s += std::abs(Entry(a, i, j));
        norm = std::max(norm, s);
    }
    return norm;
}

// |A v - lambda v|_1 / (|A|_1 |v|_1) of column j of EVEC's result, lambda
// the eigenvalue in row j of EVAL's.
double RelativeResidual(const CVariable& a, const CVariable& values, const CVariable& vectors, int j)
{
    const Complex lambda = Entry(values, j, 0);
    double residual = 0.0, normV = 0.0;
    for (int32_t i = 0; i < a.rows; ++i) {
        Complex s = -lambda * Entry(vectors, i, j);
        for (int32_t k = 0; k < a.cols; ++k) s += Entry(a, i, k) * Entry(vectors, k, j);
        residual += std::abs(s);
        normV += std::abs(Entry(vectors, i, j));
    }
    return residual / (Norm1(a) * normV);
}

TEST(MatrixFunctions, FailureTexts)
{
    const FailureCase cases[] = {
        {"inv0", I(0), &CVariable::GetInverse, "Interer divide by zero"},
        {"invReal", R(1e-101), &CVariable::GetInverse, "Real divide by zero"},
        {"invComplex", Z(0, 0), &CVariable::GetInverse, "Complex divide by zero"},
        {"invSingular", RM({{1, 2}, {2, 4}}), &CVariable::GetInverse, "INV Argument is Singular"},
        {"invNonsquare", RM({{1, 2, 3}, {4, 5, 6}}), &CVariable::GetInverse,
         "INV argument is a Nonsquare Matrix"},
        {"detNonsquare", RM({{1, 2, 3}}), &CVariable::GetDeterminant,
         "DET argument is a Nonsquare Matrix"},
        {"diag2x2", RM({{1, 2}, {3, 4}}), &CVariable::GetDiagonal,
         "Invalid argument of DIAGONAL function"},
        {"evalNonsquare", RM({{1, 2}}), &CVariable::GetEigenVal,
         "EIGENVAL argument is a Nonsquare Matrix"},
        {"evecNonsquare", RM({{1, 2}}), &CVariable::GetEigenVec,
         "EIGENVEC argument is a Nonsquare Matrix"},
        {"evalNaN", RM({{1, NAN}, {2, 3}}), &CVariable::GetEigenVal,
         "EIGENVAL failed to converge"},
        {"evecNaN", RM({{1, NAN}, {2, 3}}), &CVariable::GetEigenVec,
         "EIGENVEC failed to converge"},
        {"evecComplexNaN", ZM({{1, Complex(NAN, 0)}, {2, 3}}), &CVariable::GetEigenVec,
         "EIGENVEC failed to converge"},
        {"sqrtNonsquare", RM({{1, 2, 3}, {4, 5, 6}}), &CVariable::SquareRoot,
         "SQRT argument is a Nonsquare Matrix"},
        // Not diagonalisable: the decomposition gives I and 0, which do not
        // square back to the input.
        {"sqrtJordan", RM({{1, 1}, {0, 1}}), &CVariable::SquareRoot, "Matrix SQRT failed"},
        {"sqrtNilpotent", RM({{0, 1}, {0, 0}}), &CVariable::SquareRoot, "Matrix SQRT failed"},
        {"sqrtComplexNilpotent", ZM({{0, Complex(0, 1)}, {0, 0}}), &CVariable::SquareRoot,
         "Matrix SQRT failed"},
    };
    for (const FailureCase& c : cases) {
        CVariable v = c.value;
        std::string error;
        EXPECT_FALSE((v.*c.method)(error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
    }
}

TEST(MatrixFunctions, ScalarResults)
{
    std::string error;
    CVariable v = I(4);
    ASSERT_TRUE(v.GetInverse(error));
    EXPECT_EQ(v.type, TypeInteger);
    EXPECT_EQ(v.intValue, 0);
    v = I(-1);
    ASSERT_TRUE(v.GetInverse(error));
    EXPECT_EQ(v.intValue, -1);
    v = R(4.0);
    ASSERT_TRUE(v.GetInverse(error));
    EXPECT_EQ(v.realValue, 0.25);
    v = Z(0, 2);
    ASSERT_TRUE(v.GetInverse(error));
    EXPECT_EQ(v.type, TypeComplex);
    EXPECT_EQ(v.complexValue, Complex(0, -0.5));

    v = RM({{1, 2}, {3, 4}});
    ASSERT_TRUE(v.GetDeterminant(error));
    EXPECT_EQ(v.type, TypeReal);
    EXPECT_NEAR(v.realValue, -2.0, 1e-15);
    v = ZM({{2, 0}, {0, 3}});
    ASSERT_TRUE(v.GetDeterminant(error));
    EXPECT_EQ(v.type, TypeComplex);  // not demoted
    EXPECT_EQ(v.complexValue, Complex(6, 0));
    v = I(5);
    ASSERT_TRUE(v.GetDeterminant(error));
    EXPECT_EQ(v.intValue, 5);
}

TEST(MatrixFunctions, ShapeFunctions)
{
    std::string error;
    CVariable v = RM({{1, 2, 3}});
    ASSERT_TRUE(v.GetTranspose(error));
    EXPECT_EQ(v.rows, 3);
    EXPECT_EQ(v.cols, 1);
    EXPECT_EQ(v.realMatrix[2][0], 3);

    v = ZM({{Complex(1, 2)}});
    ASSERT_TRUE(v.GetTranspose(error));
    EXPECT_EQ(v.complexMatrix[0][0], Complex(1, 2));  // no conjugation
    ASSERT_TRUE(v.GetConj(error));
    EXPECT_EQ(v.complexMatrix[0][0], Complex(1, -2));
    v = Z(1, 2);
    ASSERT_TRUE(v.GetConj(error));
    EXPECT_EQ(v.complexValue, Complex(1, -2));

    for (CVariable d : {RM({{1, 2, 3}}), RM({{1}, {2}, {3}})}) {
        ASSERT_TRUE(d.GetDiagonal(error));
        ASSERT_EQ(d.rows, 3);
        ASSERT_EQ(d.cols, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(d.realMatrix[i][j], i == j ? i + 1 : 0);
    }
    v = ZM({{Complex(0, 1), 2}});
    ASSERT_TRUE(v.GetDiagonal(error));
    EXPECT_EQ(v.type, TypeComplexMatrix);
    EXPECT_EQ(v.complexMatrix[0][0], Complex(0, 1));
    EXPECT_EQ(v.complexMatrix[0][1], Complex(0, 0));

    v = RM({{4, 7}, {2, 6}});  // inverse [[0.6, -0.7], [-0.2, 0.4]]
    ASSERT_TRUE(v.GetInverse(error));
    EXPECT_NEAR(v.realMatrix[0][1], -0.7, 1e-15);
    EXPECT_NEAR(v.realMatrix[1][0], -0.2, 1e-15);
}

TEST(MatrixFunctions, EigenvaluesKeepKindRules)
{
    std::string error;
    CVariable v = RM({{2, 0}, {0, 3}});
    ASSERT_TRUE(v.GetEigenVal(error));
    EXPECT_EQ(v.type, TypeRealMatrix);
    EXPECT_EQ(v.rows, 2);
    EXPECT_EQ(v.cols, 1);

    v = RM({{0, -1}, {1, 0}});
    ASSERT_TRUE(v.GetEigenVal(error));
    ASSERT_EQ(v.type, TypeComplexMatrix);
    EXPECT_EQ(v.complexMatrix[0][0], Complex(0, 1));
    EXPECT_EQ(v.complexMatrix[1][0], Complex(0, -1));

    v = ZM({{2, 0}, {0, 3}});
    ASSERT_TRUE(v.GetEigenVal(error));
    EXPECT_EQ(v.type, TypeComplexMatrix);  // always complex
}

// Each eigenvector column has unit length and satisfies A v = lambda v.
TEST(MatrixFunctions, EigenvectorsAreUnitColumns)
{
    struct Case {
        const char* name;
        CVariable a;
        ValueType kind;
    };
    const Case cases[] = {
        {"realValues", RM({{2, 1}, {1, 3}}), TypeRealMatrix},
        {"complexPair", RM({{1, -2}, {3, 1}}), TypeComplexMatrix},
        {"complexInput", ZM({{Complex(1, 1), 2}, {0, Complex(0, -1)}}), TypeComplexMatrix},
    };
    for (const Case& c : cases) {
        std::string error;
        CVariable vectors = c.a, values = c.a;
        ASSERT_TRUE(vectors.GetEigenVec(error)) << c.name;
        ASSERT_TRUE(values.GetEigenVal(error)) << c.name;
        ASSERT_EQ(vectors.type, c.kind) << c.name;
        const int n = vectors.rows;
        for (int j = 0; j < n; ++j) {
            double length = 0.0;
            for (int i = 0; i < n; ++i) length += std::norm(Entry(vectors, i, j));
            EXPECT_NEAR(length, 1.0, 1e-14) << c.name;
            for (int i = 0; i < n; ++i) {
                Complex s = 0.0;
                for (int k = 0; k < n; ++k) s += Entry(c.a, i, k) * Entry(vectors, k, j);
                EXPECT_LT(std::abs(s - Entry(values, j, 0) * Entry(vectors, i, j)), 1e-12) << c.name;
            }
        }
    }
}

// EVEC scales each column to unit length through its sum of squares, which
// overflows for elements from about 1e154 and loses its digits below about
// 1e-154. The complex solver's vectors are not normalised and, with entries
// of 1e155 to 1e300 beside entries near 1, reach those sizes, so EVEC refused
// these matrices. Invariant: every column has unit length to rounding and
// equals NumPy's eigenvector of its eigenvalue (tiny elements included), both
// brought to a real positive largest element.
TEST(MatrixFunctions, EigenvectorColumnsBeyondTheRangeOfSquares)
{
    struct Vector {
        Complex value;
        std::vector<Complex> v;  // numpy.linalg.eig, unit length, largest element real positive
    };
    struct Case {
        const char* name;
        CVariable a;
        std::vector<Vector> want;
    };
    const Complex p(1, 1), q(2, 1);
    const Case cases[] = {
        {"1e155 below the diagonal", ZM({{p, 0}, {1e155, q}}),
         {{q, {0, 1}}, {p, {-1e-155, 1}}}},
        {"1e200 above the diagonal", ZM({{p, 1e200}, {0, q}}),
         {{p, {1, 0}}, {q, {1, 1e-200}}}},
        {"1e300 above the diagonal", ZM({{p, 1e300}, {0, q}}),
         {{p, {1, 0}}, {q, {1, 1e-300}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        CVariable vectors = c.a, values = c.a;
        ASSERT_TRUE(vectors.GetEigenVec(error)) << error;
        ASSERT_TRUE(values.GetEigenVal(error)) << error;
        const int n = vectors.rows;
        for (int j = 0; j < n; ++j) {
            const Complex lambda = Entry(values, j, 0);
            const auto want = std::find_if(c.want.begin(), c.want.end(), [&](const Vector& w) {
                return std::abs(w.value - lambda) < 1e-14;
            });
            ASSERT_NE(want, c.want.end()) << "eigenvalue " << lambda;
            std::vector<Complex> v(n);
            double length = 0.0;
            int largest = 0;
            for (int i = 0; i < n; ++i) {
                v[i] = Entry(vectors, i, j);
                length += std::norm(v[i]);
                if (std::abs(v[i]) > std::abs(v[largest])) largest = i;
            }
            EXPECT_NEAR(length, 1.0, 4 * DBL_EPSILON) << "column " << j;
            const Complex phase = std::abs(v[largest]) / v[largest];
            for (int i = 0; i < n; ++i)
                EXPECT_LE(std::abs(v[i] * phase - want->v[i]),
                          4 * DBL_EPSILON * std::abs(want->v[i]))
                    << "column " << j << " row " << i;
        }
    }
}

// Graded matrices, whose tiny elements the balancing scaled up to the
// rounding level of the iteration: the eigensolvers decoupled them there, and
// undoing the balancing turned that rounding into eigenvectors with residuals
// of order 1, so SQRT (built on the eigenvectors) failed its check. Now EVEC
// satisfies |A V - V L| <= 1e-12 |A| |V| (Frobenius norms) for real and
// complex input alike, and SQRT gives the principal square root.
TEST(MatrixFunctions, GradedMatricesGiveAccurateVectorsAndSquareRoots)
{
    struct Case {
        const char* name;
        Rows a;
        Rows root;  // scipy.linalg.sqrtm (mpmath's sqrtm agrees to 16 digits)
    };
    const Case cases[] = {
        {"2x2 1e-25", {{1, 1e-25}, {2, 3}},
         {{1, 3.6602540378443866e-26}, {0.73205080756887729, 1.7320508075688773}}},
        {"2x2 1e-30", {{1, 1e-30}, {2, 3}},
         {{1, 3.6602540378443868e-31}, {0.73205080756887729, 1.7320508075688773}}},
        {"3x3 1e-15", {{1, 1e-15, 0}, {1, 2, 1e-15}, {0, 1, 3}},
         {{1, 4.1421356237309512e-16, -4.8188158588656419e-32},
          {0.41421356237309509, 1.4142135623730950, 3.1783724519578229e-16},
          {-0.048188158588656411, 0.31783724519578226, 1.7320508075688773}}},
        {"3x3 1e-25", {{1, 1e-25, 0}, {1, 2, 1e-25}, {0, 1, 3}},
         {{1, 4.1421356237309506e-26, -4.8188158588656406e-52},
          {0.41421356237309505, 1.4142135623730950, 3.1783724519578226e-26},
          {-0.048188158588656402, 0.31783724519578224, 1.7320508075688773}}},
    };
    for (const Case& c : cases)
        for (const double scale : {1.0, 1e6})
            for (const bool complex : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (scale == 1.0 ? "" : " times 1e6") +
                             (complex ? ", complex input" : ", real input"));
                const int n = static_cast<int>(c.a.size());
                const CVariable a = ScaledMatrix(c.a, scale, complex);
                CVariable vectors = a, values = a, root = a;
                std::string error;
                ASSERT_TRUE(vectors.GetEigenVec(error)) << error;
                ASSERT_TRUE(values.GetEigenVal(error)) << error;
                double residual = 0.0, normA = 0.0, normV = 0.0;
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        Complex s = 0.0;
                        for (int k = 0; k < n; ++k) s += Entry(a, i, k) * Entry(vectors, k, j);
                        residual += std::norm(s - Entry(values, j, 0) * Entry(vectors, i, j));
                        normA += std::norm(Entry(a, i, j));
                        normV += std::norm(Entry(vectors, i, j));
                    }
                EXPECT_LE(std::sqrt(residual), 1e-12 * std::sqrt(normA * normV));
                if (!root.SquareRoot(error)) {
                    ADD_FAILURE() << error;
                    continue;
                }
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                        EXPECT_LT(std::abs(Entry(root, i, j) - c.root[i][j] * std::sqrt(scale)),
                                  1e-12 * std::sqrt(scale))
                            << i << "," << j;
            }
}

// Matrices whose columns fall by 1e-20 each: EVEC gave the eigenvalue 1 + j
// the vector (0.0744+j0.0744, 0.298, -0.358+j0.879), whose residual is 0.07
// of |A|, instead of the direction of (1+j, 4, 7). The real matrix of the
// same form (eigenvalue 1, vector along (1, 4, 7)) goes through the real
// solver and its check. Every column within 10 n eps of |A|_1 |v|_1, that
// one along the true direction.
TEST(MatrixFunctions, ColumnGradedMatricesGiveCheckedVectors)
{
    for (const bool complex : {true, false}) {
        SCOPED_TRACE(complex ? "complex" : "real");
        const int n = 3;
        const Complex d = complex ? Complex(1, 1) : Complex(1, 0);
        CVariable a;
        a.SetComplexMatrix(NewComplexMatrix(n, n), n, n);
        const Complex rows[3][3] = {{d, 2e-20, 3e-40},
                                    {4, (complex ? Complex(5, 1) : Complex(5, 0)) * 1e-20, 6e-40},
                                    {7, 8e-20, (complex ? Complex(10, 1) : Complex(10, 0)) * 1e-40}};
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) a.complexMatrix[i][j] = rows[i][j];
        if (!complex) a.DemoteComplex(0.0);
        ASSERT_EQ(a.type, complex ? TypeComplexMatrix : TypeRealMatrix);
        CVariable values = a, vectors = a;
        std::string error;
        ASSERT_TRUE(values.GetEigenVal(error)) << error;
        ASSERT_TRUE(vectors.GetEigenVec(error)) << error;
        int found = 0;
        for (int j = 0; j < n; ++j) {
            EXPECT_LE(RelativeResidual(a, values, vectors, j), 10 * n * DBL_EPSILON) << "column " << j;
            if (std::abs(Entry(values, j, 0) - d) > 1e-12) continue;
            ++found;
            const Complex direction[3] = {d, 4, 7};
            const Complex unit = Entry(vectors, 1, j) / 4.0;
            for (int i = 0; i < n; ++i)
                EXPECT_LT(std::abs(Entry(vectors, i, j) - unit * direction[i]), 1e-14) << i;
        }
        EXPECT_EQ(found, 1);
    }
}

// A stop request while EVAL, EVEC or a matrix SQRT runs is no failure: they
// return what the solver delivered (a statement drops the evaluation around
// them). The request comes at several points of a solution (balancing,
// reduction, QR iteration).
TEST(MatrixFunctions, StoppedEigenSolutionOrSquareRootIsNoFailure)
{
    const int32_t n = 200;
    CVariable a;
    a.SetRealMatrix(NewRealMatrix(n, n), n, n);
    uint32_t seed = 12345;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            seed = seed * 1664525u + 1013904223u;
            a.realMatrix[i][j] = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
        }
    // The same matrix as a complex one goes through the complex solver.
    CVariable c = a;
    CVariable i(Complex(0.0, 1.0));
    std::string promoted;
    ASSERT_TRUE(c.Multiply(i, promoted)) << promoted;
    ASSERT_EQ(c.type, TypeComplexMatrix);
    struct Case {
        const CVariable* input;
        Method method;
    };
    const Case cases[] = {{&a, &CVariable::GetEigenVal}, {&a, &CVariable::GetEigenVec}, {&a, &CVariable::SquareRoot},
                          {&c, &CVariable::GetEigenVal}, {&c, &CVariable::GetEigenVec}, {&c, &CVariable::SquareRoot}};
    for (const Case& k : cases) {
        const CVariable& input = *k.input;
        const Method method = k.method;
        std::string error;
        CVariable whole = input;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE((whole.*method)(error)) << error;
        const auto full = std::chrono::steady_clock::now() - start;
        for (int tenths = 1; tenths <= 9; tenths += 2) {
            CVariable v = input;
            error.clear();
            std::thread stopper([&] {
                std::this_thread::sleep_for(full * tenths / 10);
                StopFlag = 1;
            });
            const bool done = (v.*method)(error);
            stopper.join();
            StopFlag = 0;
            EXPECT_TRUE(done) << tenths << "/10: " << error;
        }
    }
}

// The check that a square root squares back to its input holds at every
// scale: its sums of squares overflow near 1e154 and vanish near 1e-154, where
// they used to let any result pass (the zero matrix for [0, 1; 0, 0] * 1E160,
// 1e80 I for [1, 1; 0, 1] * 1E160). Neither has a square root, at any scale;
// [4, 1; 2, 3] has one at every scale (mpmath's sqrtm at 40 digits, times
// the square root of the scale).
TEST(MatrixFunctions, SquareRootIsCheckedAtEveryScale)
{
    const Rows nilpotent = {{0, 1}, {0, 0}}, jordan = {{1, 1}, {0, 1}}, wellConditioned = {{4, 1}, {2, 3}};
    const Rows root = {{1.9621165057908914805, 0.27395147170889821587},
                       {0.54790294341779643174, 1.6881650340819932647}};
    for (const double scale : {1.0, 1e160, 1e200, 1e300, 1e-170, 1e-300})
        for (const bool complex : {false, true}) {
            SCOPED_TRACE(std::string("times ") + std::to_string(std::log10(scale)).substr(0, 4) + " decades" +
                         (complex ? ", complex input" : ", real input"));
            for (const Rows* rows : {&nilpotent, &jordan}) {
                CVariable v = ScaledMatrix(*rows, scale, complex);
                std::string error;
                EXPECT_FALSE(v.SquareRoot(error)) << (rows == &jordan ? "Jordan block" : "nilpotent");
                EXPECT_EQ(error, "Matrix SQRT failed");
            }
            CVariable v = ScaledMatrix(wellConditioned, scale, complex);
            std::string error;
            ASSERT_TRUE(v.SquareRoot(error)) << error;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    EXPECT_LT(std::abs(Entry(v, i, j) - root[i][j] * std::sqrt(scale)), 1e-12 * std::sqrt(scale))
                        << i << "," << j;
        }
}

TEST(MatrixFunctions, SquareRootDemotesRealResults)
{
    std::string error;
    CVariable v = RM({{4, 0}, {0, 9}});
    ASSERT_TRUE(v.SquareRoot(error));
    ASSERT_EQ(v.type, TypeRealMatrix);
    EXPECT_NEAR(v.realMatrix[0][0], 2, 1e-15);
    EXPECT_NEAR(v.realMatrix[1][1], 3, 1e-15);

    v = RM({{-4, 0}, {0, 9}});
    ASSERT_TRUE(v.SquareRoot(error));
    ASSERT_EQ(v.type, TypeComplexMatrix);
    EXPECT_LT(std::abs(v.complexMatrix[0][0] - Complex(0, 2)), 1e-15);
    EXPECT_LT(std::abs(v.complexMatrix[1][1] - Complex(3, 0)), 1e-15);

    v = ZM({{Complex(0, 2), 0}, {0, 4}});
    ASSERT_TRUE(v.SquareRoot(error));
    ASSERT_EQ(v.type, TypeComplexMatrix);
    EXPECT_LT(std::abs(v.complexMatrix[0][0] - Complex(1, 1)), 1e-15);
}

// Each wanted value is matched by a distinct one of the n x 1 result within
// tol.
bool ValuesMatch(const CVariable& column, std::vector<Complex> want, double tol)
{
    if (column.cols != 1 || column.rows != static_cast<int32_t>(want.size())) return false;
    for (int32_t i = 0; i < column.rows; ++i) {
        auto match = std::find_if(want.begin(), want.end(),
                                  [&](Complex w) { return std::abs(Entry(column, i, 0) - w) <= tol; });
        if (match == want.end()) return false;
        want.erase(match);
    }
    return true;
}

// The rule that makes a result real (imaginary parts at or below 1e-100) is
// measured against the matrix's own scale when that is below 1: a matrix of
// tiny entries kept none of its imaginary parts. Eigenvalues from NumPy's
// eigvals on the scaled matrices (NumPy 1.24.2); the square roots are exact.
// Matrices of scale 1 keep the rule exactly: 1 +- 1e-120j counts as real.
TEST(MatrixFunctions, TinyMatricesKeepTheirImaginaryParts)
{
    const Rows rotation = {{0, -1}, {1, 0}}, threeByThree = {{4, -2, 1}, {3, 6, -4}, {2, 1, 8}};
    const Rows nearlyReal = {{1, 1e-120}, {-1e-120, 1}};
    const Rows negativeDiagonal = {{-4, 0}, {0, 9}}, positiveDiagonal = {{4, 0}, {0, 9}};
    struct Case {
        const char* label;
        CVariable a;
        Method f;
        ValueType kind;
        std::vector<Complex> values;  // EVAL: the eigenvalues; SQRT: the diagonal
        double tol;
    };
    const Case cases[] = {
        {"EVAL([0, -1E-120; 1E-120, 0])", ScaledMatrix(rotation, 1e-120, false), &CVariable::GetEigenVal,
         TypeComplexMatrix, {{0, 1e-120}, {0, -1e-120}}, 1e-133},
        {"EVAL(3x3 * 1E-300)", ScaledMatrix(threeByThree, 1e-300, false), &CVariable::GetEigenVal,
         TypeComplexMatrix,
         {{4.810030296148604e-300, 2.8719477168382645e-300}, {4.810030296148604e-300, -2.8719477168382645e-300},
          {8.379939407702786e-300, 0}},
         1e-312},
        {"EVAL([1, 1E-120; -1E-120, 1])", ScaledMatrix(nearlyReal, 1, false), &CVariable::GetEigenVal,
         TypeRealMatrix, {1, 1}, 1e-15},
        {"EVEC([0, -1E-120; 1E-120, 0])", ScaledMatrix(rotation, 1e-120, false), &CVariable::GetEigenVec,
         TypeComplexMatrix, {}, 0},
        {"EVEC(3x3 * 1E-300)", ScaledMatrix(threeByThree, 1e-300, false), &CVariable::GetEigenVec,
         TypeComplexMatrix, {}, 0},
        {"EVEC([1, 1E-120; -1E-120, 1])", ScaledMatrix(nearlyReal, 1, false), &CVariable::GetEigenVec,
         TypeRealMatrix, {}, 0},
        {"SQRT([-4E-300, 0; 0, 9E-300])", ScaledMatrix(negativeDiagonal, 1e-300, false), &CVariable::SquareRoot,
         TypeComplexMatrix, {{0, 2e-150}, {3e-150, 0}}, 1e-163},
        {"SQRT([4E-300, 0; 0, 9E-300])", ScaledMatrix(positiveDiagonal, 1e-300, false), &CVariable::SquareRoot,
         TypeRealMatrix, {2e-150, 3e-150}, 1e-163},
    };
    for (const Case& c : cases) {
        CVariable v = c.a;
        std::string error;
        ASSERT_TRUE((v.*c.f)(error)) << c.label << ": " << error;
        EXPECT_EQ(v.type, c.kind) << c.label;
        if (c.f == &CVariable::GetEigenVal) {
            EXPECT_TRUE(ValuesMatch(v, c.values, c.tol)) << c.label;
        } else if (c.f == &CVariable::SquareRoot) {
            for (int i = 0; i < 2; ++i)
                EXPECT_LT(std::abs(Entry(v, i, i) - c.values[i]), c.tol) << c.label << " " << i;
            EXPECT_EQ(std::abs(Entry(v, 0, 1)) + std::abs(Entry(v, 1, 0)), 0.0) << c.label;
        }
    }
}

// Complex matrices whose entries lie between about 1e103 and 1.5e138, or
// between 1e-138 and 1e-103, lie inside the range the eigensolver is handed
// unscaled, where its shift once overflowed or vanished: EVAL and EVEC
// failed to converge, or SQRT lost three digits. Eigenvalues from NumPy's
// eigvals (NumPy 1.24.2) and roots from mpmath's sqrtm at 40 digits, both of
// the scaled matrices.
TEST(MatrixFunctions, ComplexMatricesBetweenTheScaledRanges)
{
    struct Case {
        const char* label;
        std::vector<std::vector<Complex>> a;  // times scale
        double scale;
        std::vector<Complex> values;
        std::vector<std::vector<Complex>> root;
    };
    const Case cases[] = {
        {"[1+j, 2; 3, 4] * 1E120", {{{1, 1}, 2}, {3, 4}}, 1e120,
         {{-3.4072264556484394e+119, 7.640173271301078e+119}, {5.340722645564844e+120, 2.3598267286989177e+119}},
         {{{9.603587567972736e+59, 7.165310911013551e+59}, {6.562116352644156e+59, -1.911242224783036e+59}},
          {{9.843174528966233e+59, -2.8668633371745543e+59}, {1.849114098454745e+60, 1.017389397516919e+59}}}},
        {"[-1+2j, 2; -2, -4+2j] * 1E-120", {{{-1, 2}, 2}, {-2, {-4, 2}}}, 1e-120,
         {{-2.5000000000000004e-120, 3.322875655532295e-120}, {-2.5000000000000004e-120, 6.771243444677046e-121}},
         {{{6.913892385791784e-61, 1.3140265991625297e-60}, {1.7331858080919844e-61, -5.279073351803916e-61}},
          {{-1.7331858080919844e-61, 5.279073351803916e-61}, {4.3141136736538075e-61, 2.1058876019331172e-60}}}},
        {"[2+4j, -1+3j; 3-3j, 1+4j] * 1E-120", {{{2, 4}, {-1, 3}}, {{3, -3}, {1, 4}}}, 1e-120,
         {{4.6448417390812226e-120, 5.907886150656639e-120}, {-1.6448417390812215e-120, 2.0921138493433617e-120}},
         {{{1.6816927051382756e-60, 1.2552121326220617e-60}, {2.7994743941891114e-61, 7.090566078908705e-61}},
          {{8.949703743182895e-62, -1.0188363931203913e-60}, {1.4969704667129054e-60, 1.410102025236822e-60}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CVariable a;
        a.SetComplexMatrix(NewComplexMatrix(2, 2), 2, 2);
        double normA = 0.0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                a.complexMatrix[i][j] = c.a[i][j] * c.scale;
                normA = std::max(normA, std::abs(a.complexMatrix[i][j]));
            }
        CVariable values = a, vectors = a, root = a;
        std::string error;
        // A failing EVEC or SQRT does not hide the other.
        if (!values.GetEigenVal(error)) {
            ADD_FAILURE() << "EVAL: " << error;
            continue;
        }
        EXPECT_TRUE(ValuesMatch(values, c.values, 1e-15 * normA));
        const bool solved = vectors.GetEigenVec(error);
        if (!solved) ADD_FAILURE() << "EVEC: " << error;
        for (int j = 0; j < 2 && solved; ++j) {
            // |A v - lambda v| against |A| |v|, lambda the EVAL entry of the
            // same column (both come in the solver's order).
            const Complex lambda = Entry(values, j, 0);
            double residual = 0.0, normV = 0.0;
            for (int i = 0; i < 2; ++i) {
                Complex s = 0.0;
                for (int k = 0; k < 2; ++k) s += Entry(a, i, k) * Entry(vectors, k, j);
                residual = std::max(residual, std::abs(s - lambda * Entry(vectors, i, j)));
                normV = std::max(normV, std::abs(Entry(vectors, i, j)));
            }
            EXPECT_LE(residual, 2e-15 * normA * normV) << "column " << j;
        }
        if (!root.SquareRoot(error)) {
            ADD_FAILURE() << "SQRT: " << error;
            continue;
        }
        double squareError = 0.0;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                Complex s = 0.0;
                for (int k = 0; k < 2; ++k) s += Entry(root, i, k) * Entry(root, k, j);
                squareError = std::max(squareError, std::abs(s - Entry(a, i, j)));
                EXPECT_LE(std::abs(Entry(root, i, j) - c.root[i][j]), 1e-15 * std::sqrt(normA)) << i << "," << j;
            }
        EXPECT_LE(squareError, 2e-15 * normA);
    }
}

// Complex matrices with entries of 1e-160 to 1e-300 beside entries near 1,
// graded matrices between 1e-139 and 1 and a block of tiny entries beside
// 1 + j (tests/numeric/data/complex_tiny_entries.txt: NumPy's eigenvalues,
// mpmath's square roots). EVAL, EVEC and SQRT refused most of them ("failed
// to converge"), or SQRT lost nine digits without a message, when the
// eigensolver's quotients left the range of doubles. Eigenvalues within
// 16 n eps |A|_1 (every one is well conditioned), eigenvector residuals
// within 10 n eps |A|_1 |v|_1, roots within 1e-14 of the largest entry.
TEST(MatrixFunctions, ComplexMatricesWithTinyEntries)
{
    const auto rows = ReadReferenceTable("complex_tiny_entries.txt");
    ASSERT_EQ(rows.size(), 31u);
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 80));
        const bool eig = row.text.rfind("eig", 0) == 0;
        const int32_t n = static_cast<int32_t>(row[1]);
        size_t next = 3;
        auto pair = [&] {
            const double re = row[next++];
            return Complex(re, row[next++]);
        };
        CVariable a;
        a.SetComplexMatrix(NewComplexMatrix(n, n), n, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) a.complexMatrix[i][j] = pair();
        std::vector<Complex> want;
        while (next < row.values.size()) want.push_back(pair());
        const double normA = Norm1(a);
        std::string error;
        if (eig) {
            CVariable values = a, vectors = a;
            ASSERT_TRUE(values.GetEigenVal(error)) << error;
            EXPECT_TRUE(ValuesMatch(values, want, 16 * n * DBL_EPSILON * normA));
            ASSERT_TRUE(vectors.GetEigenVec(error)) << error;
            for (int32_t j = 0; j < n; ++j)
                EXPECT_LE(RelativeResidual(a, values, vectors, j), 10 * n * DBL_EPSILON) << "column " << j;
            continue;
        }
        CVariable root = a;
        ASSERT_TRUE(root.SquareRoot(error)) << error;
        double largest = 0.0, error1 = 0.0;
        for (const Complex& w : want) largest = std::max(largest, std::abs(w));
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                error1 = std::max(error1, std::abs(Entry(root, i, j) - want[static_cast<size_t>(i) * n + j]));
        EXPECT_LE(error1, 1e-14 * largest);
    }
}

// The complex eigensolver leaves the eigenvectors as the balancing scaled
// them: for [1+j, 1; t, (2+j) t] one row of V is about sqrt(t), for
// [1+j, b; 1/b, 2+j] and its transpose about 1/b, and the decomposition of
// V^T judged its pivots against a fixed limit: SQRT failed from t = 1e-42
// and b = 1e61 on, tiny entries included. Invariant: every element of the
// root equals the principal square root (A + sI) / sqrt(tr A + 2s),
// s = sqrt(det A), to a few units of rounding relative to itself (mpmath at
// 400 digits; for the first rows checked against mpmath's sqrtm of D^-1 A D
// with D = diag(1, sqrt t)).
TEST(MatrixFunctions, SquareRootWhoseEigenvectorsHaveTinyRows)
{
    struct Case {
        const char* name;
        Complex a[2][2];
        Complex root[2][2];
    };
    const Complex p(1, 1), q(2, 1);
    const Complex firstRow[2] = {{1.09868411346781, 0.45508986056222733},
                                 {0.7768869870150187, -0.3217971264527913}};
    const Case cases[] = {
        {"t = 1e-50", {{p, 1}, {1e-50, q * 1e-50}},
         {{firstRow[0], firstRow[1]}, {{7.768869870150187e-51, -3.217971264527913e-51}, {1.345607733249115e-25, 5.573689727459013e-26}}}},
        {"t = 1e-100", {{p, 1}, {1e-100, q * 1e-100}},
         {{firstRow[0], firstRow[1]}, {{7.768869870150187e-101, -3.2179712645279135e-101}, {1.345607733249115e-50, 5.573689727459013e-51}}}},
        {"t = 1e-165", {{p, 1}, {1e-165, q * 1e-165}},
         {{firstRow[0], firstRow[1]}, {{7.768869870150187e-166, -3.2179712645279133e-166}, {4.2551852742034876e-83, 1.762555450985362e-83}}}},
        {"t = 1e-250", {{p, 1}, {1e-250, q * 1e-250}},
         {{firstRow[0], firstRow[1]}, {{7.768869870150186e-251, -3.2179712645279134e-251}, {1.345607733249115e-125, 5.5736897274590136e-126}}}},
        {"1e100 beside 1e-100", {{p, 1e100}, {1e-100, q}},
         {{{1.0716692936330205, 0.508504794824259}, {3.551360222866528e+99, -1.2656833285708382e+99}},
          {{3.551360222866528e-101, -1.2656833285708384e-101}, {1.4268053159196734, 0.38193646196717523}}}},
        {"1e150 beside 1e-150", {{p, 1e150}, {1e-150, q}},
         {{{1.0716692936330205, 0.508504794824259}, {3.551360222866528e+149, -1.2656833285708381e+149}},
          {{3.551360222866528e-151, -1.2656833285708382e-151}, {1.4268053159196734, 0.38193646196717523}}}},
        {"1e-100 beside 1e100", {{p, 1e-100}, {1e100, q}},
         {{{1.0716692936330205, 0.508504794824259}, {3.551360222866528e-101, -1.2656833285708384e-101}},
          {{3.551360222866528e+99, -1.2656833285708382e+99}, {1.4268053159196734, 0.38193646196717523}}}},
        {"1e-150 beside 1e150", {{p, 1e-150}, {1e150, q}},
         {{{1.0716692936330205, 0.508504794824259}, {3.551360222866528e-151, -1.2656833285708382e-151}},
          {{3.551360222866528e+149, -1.2656833285708381e+149}, {1.4268053159196734, 0.38193646196717523}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVariable root = ZM({{c.a[0][0], c.a[0][1]}, {c.a[1][0], c.a[1][1]}});
        std::string error;
        if (!root.SquareRoot(error)) {
            ADD_FAILURE() << error;
            continue;
        }
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_LE(std::abs(Entry(root, i, j) - c.root[i][j]),
                          8 * DBL_EPSILON * std::abs(c.root[i][j]))
                    << i << "," << j;
    }
}

class SvdFunction : public expression_tests::ExpressionTables {
protected:
    void SetUp() override
    {
        ExpressionTables::SetUp();
        int32_t index = 0;
        for (const char* name : {"K", "A", "U", "V"}) ASSERT_TRUE(FindOrAddVariable(name, index));
        VariableTable[0].SetInteger(42);  // the first variable of the program
        CVariable a = RM({{1, 2}, {3, 4}, {5, 6}});
        VariableTable[1] = a;
    }
    bool Run(const std::string& text)
    {
        equation = CEquation();
        ErrorMessage.clear();
        return equation.Compile(text) && equation.Evaluate();
    }
    CEquation equation;
};

TEST_F(SvdFunction, WritesUAndVIntoTheNamedVariables)
{
    ASSERT_TRUE(Run("SVD(A, U, V)")) << ErrorMessage;
    const CVariable& w = *equation.Result;
    ASSERT_EQ(w.type, TypeRealMatrix);
    ASSERT_EQ(w.rows, 2);
    ASSERT_EQ(w.cols, 1);
    const CVariable& u = VariableTable[2];
    const CVariable& v = VariableTable[3];
    ASSERT_EQ(u.type, TypeRealMatrix);
    EXPECT_EQ(u.rows, 3);
    EXPECT_EQ(u.cols, 2);
    EXPECT_EQ(v.rows, 2);
    EXPECT_EQ(v.cols, 2);
    EXPECT_EQ(u.name, "U");
    // A = U diag(w) V^T, and A itself is untouched.
    const CVariable& a = VariableTable[1];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            double s = 0.0;
            for (int k = 0; k < 2; ++k) s += u.realMatrix[i][k] * w.realMatrix[k][0] * v.realMatrix[j][k];
            EXPECT_NEAR(s, a.realMatrix[i][j], 1e-14);
        }
    // Run again: the targets now hold matrices and still name themselves.
    ASSERT_TRUE(Run("SVD(A, U, V)")) << ErrorMessage;
}

TEST_F(SvdFunction, TargetsMustBePlainVariables)
{
    const char* texts[] = {"SVD(A, 1, 2)", "SVD(A, U, 2)", "SVD(A, K+1, V)", "SVD(A, 2*U, V)",
                           "SVD(A, A[0,0], V)"};
    for (const char* text : texts) {
        EXPECT_FALSE(Run(text)) << text;
        EXPECT_EQ(ErrorMessage, "SVD needs variable names for U and V") << text;
        EXPECT_EQ(VariableTable[0].type, TypeInteger) << text;
        EXPECT_EQ(VariableTable[0].intValue, 42) << text;
        EXPECT_EQ(VariableTable[1].type, TypeRealMatrix) << text;
        EXPECT_EQ(VariableTable[1].rows, 3) << text;
    }
}

TEST_F(SvdFunction, ComplexMatrixIsRefused)
{
    VariableTable[1] = ZM({{Complex(1, 1)}});
    EXPECT_FALSE(Run("SVD(A, U, V)"));
    EXPECT_EQ(ErrorMessage, "Only Real Matrix SVD is supported");
    std::string error;
    CVariable a = RM({{1}});
    CVariable u = I(0);
    u.index = -1;
    EXPECT_FALSE(a.GetSVD(u, u, error));
    EXPECT_EQ(error, "Ti Ginete???");
}

}  // namespace
