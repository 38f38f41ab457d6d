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

// Relative residual |A v - lambda v|_1 / (|A|_1 |v|_1) above which an
// eigenvector column of an n x n matrix is recomputed.
double ComplexVectorResidualLimit(int32_t n);
// Checks every eigenvector column (0-based A, values, vectors) against A and
// recomputes each one above the limit by inverse iteration on the reduced
// matrix hr, hi (1-based, as left by the reduction: the multipliers below
// its subdiagonal), carried back through the reduction (interchanges) and
// the balancing (scale). Returns the number of columns recomputed.
int32_t RepairComplexEigenvectors(const ComplexMatrix A, const Complex* values,
                                  ComplexMatrix vectors, int32_t n, RealMatrix hr, RealMatrix hi,
                                  int32_t low, int32_t igh, const double* interchanges,
                                  const double* scale);

// Largest column residual sum |A v - lambda v| over norm(A) * 10 * n * eps
// (0-based arguments).
double ComplexEigenPerformanceIndex(const ComplexMatrix A, const Complex* values,
                                    const ComplexMatrix vectors, int32_t n);
