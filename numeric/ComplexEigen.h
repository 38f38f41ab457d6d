// Eigenvalues and eigenvectors of a complex general square matrix.
//
// The driver holds the matrix as two real matrices (real and imaginary
// parts) and runs: balancing, reduction to upper Hessenberg form by
// stabilised elementary similarity transformations, the complex LR iteration
// (values only, or with eigenvectors) and, after a successful iteration with
// eigenvectors, the undoing of the balancing. The stages index from 1 (matrices
// as 1-based views, arrays as pointers whose element [1] is the first entry).
// This solver does not poll the stop request and does not normalise the
// eigenvectors.
#pragma once

#include <cstdint>
#include <vector>

#include "numeric/EigenvectorCheck.h"
#include "numeric/MatrixStorage.h"

// Argument record of ComplexEigenanalysis.
struct ComplexEigenProblem {
    ComplexMatrix A;        // n x n input, not modified
    Complex* values;        // n eigenvalues (out)
    ComplexMatrix vectors;  // n x n eigenvectors, one per column (out); null: values only
    int32_t n;
};

// 0 when every eigenvalue was found; otherwise the 1-based index at which the
// LR iteration gave up (30 iterations without a split). On that failure
// entries low..index hold no eigenvalue and vectors holds no eigenvectors.
// After a successful run every eigenvector column has been checked against A
// and recomputed where the LR transformations left it inaccurate; a column
// that is still above the limit then makes the result
// EigenvectorCheckFailed (the eigenvalues are all there).
int32_t ComplexEigenanalysis(ComplexEigenProblem problem);

// Stages (1-based). low and igh bound the block that is reduced and iterated.
void BalanceComplexMatrix(RealMatrix ar, RealMatrix ai, int32_t n, int32_t* low, int32_t* igh,
                          double* scale);
void ReduceComplexToHessenberg(RealMatrix ar, RealMatrix ai, int32_t low, int32_t igh, int32_t n,
                               double* interchanges);
// Both return nonzero on success and 0 (with *ierr the failing index) when
// the iteration gave up.
int ComplexLREigenvalues(RealMatrix ar, RealMatrix ai, int32_t low, int32_t igh, int32_t n,
                         Complex* values, int32_t* ierr);
int ComplexLREigenvectors(RealMatrix ar, RealMatrix ai, int32_t low, int32_t igh, int32_t n,
                          Complex* values, ComplexMatrix vectors, const double* interchanges,
                          int32_t* ierr);
void BackTransformComplexBalance(ComplexMatrix vectors, int32_t n, int32_t low, int32_t igh,
                                 int32_t m, const double* scale);

// What the check and repair of the eigenvectors needs from the stages: the
// reduced matrix (1-based views; below its subdiagonal the reduction's
// multipliers), the bounds of the balanced block, the reduction's row
// interchanges and the balancing's scale (arrays addressed from 1).
struct ComplexReduction {
    RealMatrix hr = nullptr, hi = nullptr;
    int32_t low = 1, igh = 0;
    std::vector<double> interchanges, scale;
    ComplexReduction() = default;
    ComplexReduction(const ComplexReduction&) = delete;
    ComplexReduction& operator=(const ComplexReduction&) = delete;
    ~ComplexReduction();
};

// The stages as ComplexEigenanalysis runs them, without the check of the
// eigenvectors. With vectors and a non-null reduction, what the repair needs
// is kept there.
int32_t ComplexEigenStages(ComplexEigenProblem problem, ComplexReduction* reduction);

// Checks every eigenvector column of a solved problem against A and
// recomputes each one above the limit (EigenvectorCheck.h): first by inverse
// iteration on the reduced matrix, carried back through the reduction and
// the balancing, then, for a column that is still above it, on a reduction
// of A itself.
EigenvectorCheck RepairComplexEigenvectors(ComplexEigenProblem problem,
                                           const ComplexReduction& reduction);

// Largest column residual sum |A v - lambda v| over norm(A) * 10 * n * eps
// (0-based arguments).
double ComplexEigenPerformanceIndex(const ComplexMatrix A, const Complex* values,
                                    const ComplexMatrix vectors, int32_t n);
