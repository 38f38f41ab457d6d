// Square root of a square matrix by diagonalisation:
// sqrt(A) = V diag(sqrt(lambda)) V^-1 with the principal complex square root
// of every eigenvalue. V^-1 is never formed: the rows of V diag(s) are solved
// against the LU factor of V^T. The result is always complex.
//
// Neither routine checks that A is diagonalisable; for a defective A the
// result does not square to A (callers that must know compare W W with A).
#pragma once

#include <cstdint>

#include "numeric/MatrixStorage.h"

// w (n x n, supplied by the caller) receives sqrt(a). Returns 1, or 0 when
// the LU decomposition of V^T fails (w then holds V diag(s)). a is
// overwritten by the eigensolver's work.
int RealMatrixSqrt(RealMatrix a, ComplexMatrix w, int32_t n);
// a is replaced by sqrt(a). Returns 1, or 0 when the LU decomposition of V^T
// fails (a then holds V diag(s)).
int ComplexMatrixSqrt(ComplexMatrix a, int32_t n);
