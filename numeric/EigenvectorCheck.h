// The check that the real and complex eigensolvers run on their eigenvectors
// before they hand them out. Each column v with eigenvalue lambda must have a
// small residual A v - lambda v against the size of A and of v; a column above
// the limit is recomputed by inverse iteration with its eigenvalue, and a
// column that is then still far above it makes the solution fail.
//
// Why the solvers' own vectors can be wrong while the eigenvalues are right:
// the balancing scales row i of every eigenvector by up to 2^68 (a matrix
// whose columns fall by 1e-20 each) and the solver then works on the
// balanced matrix, in which the eigenvector of the largest eigenvalue has
// parts falling by the same factors. The iterations give those parts to an
// absolute accuracy near the rounding level of the largest one, which the
// undoing of the balancing multiplies back up into parts of the size of the
// largest: for [1+j, 2e-20, 3e-40; 4, (5+j)1e-20, 6e-40; 7, 8e-20,
// (10+j)1e-40] the balanced vector of 1 + j is (1, 4.7e-10(1-j),
// 1.19e-20(1-j)) with its last part computed as 8.3e-21 - 1.25e-20j, and the
// vector comes out with a wrong third element. Inverse iteration on the
// balanced matrix has the same fault; on a reduction of A itself it has not.
#pragma once

#include <cstdint>

#include "numeric/MatrixStorage.h"

// Result of RealEigenanalysis and ComplexEigenanalysis when every eigenvalue
// was found but an eigenvector column stayed above the refusal limit after it
// was recomputed (the solvers' positive results are the indices at which
// their iterations gave up).
inline constexpr int32_t EigenvectorCheckFailed = -1;

// Relative residual |A v - lambda v|_1 / (|A|_1 |v|_1) above which an
// eigenvector column of an n x n matrix is recomputed: 0.1 n EigenEpsilon,
// about 430 n times the double's epsilon. A backward stable solution, the
// exact one of A + E with |E| a few n eps |A|, has a residual of |E v|; the
// complex LR iteration's transformations are not unitary, and its right
// vectors carry residuals up to about this limit (random complex matrices
// of order 3 to 200), which keeps them as they are. A wrong vector's
// residual is of the order of 1.
double EigenvectorResidualLimit(int32_t n);

// Relative residual above which a column that was recomputed is refused:
// 10 n EigenEpsilon, a performance index (ComplexEigenPerformanceIndex) of 1.
// Recomputing cannot bring a column below the error of its eigenvalue, and
// the LR iteration's eigenvalues lie up to a few hundred n eps from the exact
// ones (a random complex 6 x 6 matrix: 225 n eps, no vector below 450 n eps).
double EigenvectorRefusalLimit(int32_t n);

// What a check did: the columns it recomputed (a column recomputed twice
// counts twice) and those that are still above the refusal limit.
struct EigenvectorCheck {
    int32_t recomputed = 0;
    int32_t failing = 0;
};

// The check of the real solver's eigenvectors (0-based): A holds the real
// matrix as complex entries, a conjugate pair of values takes adjacent
// entries with the positive imaginary part first, and every column is scaled
// so that its first element of largest modulus is 1. A column above the limit
// is recomputed by inverse iteration on a Hessenberg reduction of A and scaled
// in the same way; the second column of a pair becomes the conjugate of the
// first, and the vector of a real eigenvalue stays real.
EigenvectorCheck CheckRealEigenvectors(const ComplexMatrix A, const Complex* values,
                                       ComplexMatrix vectors, int32_t n);
