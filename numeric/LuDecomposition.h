// LU decomposition with implicit row scaling and partial pivoting, and the
// matching forward and back substitution, for real and complex square
// matrices in the row-pointer layout.
//
// After a decomposition the matrix holds the factors of its row-permuted
// self: the unit lower factor L strictly below the diagonal (its unit
// diagonal is not stored) and the upper factor U on and above it. Entry j of
// the pivot array (n int32 entries, the caller's) is the row exchanged with
// row j at step j; the exchanges apply in the order j = 0 .. n-1.
//
// Every routine polls StopFlag and returns its failure value when it is set;
// the matrix or right side it was working on is then partly transformed.
#pragma once

#include "numeric/MatrixStorage.h"

// A pivot whose magnitude is below this fails the decomposition; no small
// value is substituted.
inline constexpr double LU_PIVOT_LIMIT = 1e-20;

// Returns the parity of the row exchanges (+1.0 or -1.0), or 0.0 for a zero
// row, a pivot below LU_PIVOT_LIMIT, or a stop request. n <= 0 gives 1.0.
// Among rows with equal scaled pivot magnitude the later row is chosen.
double LUDecompose(RealMatrix a, int32_t n, int32_t* pivot);
double ComplexLUDecompose(ComplexMatrix a, int32_t n, int32_t* pivot);

// Replaces b (n values) by the solution x of A x = b, using the factor and
// pivot array of one decomposition. Returns 1, or 0 on a stop request.
int LUBackSubstitute(RealMatrix a, int32_t n, const int32_t* pivot, double* b);
int ComplexLUBackSubstitute(ComplexMatrix a, int32_t n, const int32_t* pivot, Complex* b);

// Solves with the factor for every row of x (n rows of n values) as its own
// right side, in place. Each row gets exactly the result LUBackSubstitute
// gives it; the rows are worked on together, which is much faster for many
// right sides. Returns 1, or 0 on a stop request (x then partly solved).
int LUSolveRows(RealMatrix a, int32_t n, const int32_t* pivot, RealMatrix x);
int ComplexLUSolveRows(ComplexMatrix a, int32_t n, const int32_t* pivot, ComplexMatrix x);
