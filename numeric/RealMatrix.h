// Kernels over real matrices (see MatrixStorage.h for the layout and the
// ownership rules). Dimensions are passed beside the handles and are never
// checked against the matrices: callers make sure the operands agree.
#pragma once

#include "numeric/MatrixStorage.h"

// New matrices owned by the caller; the source is not changed.
RealMatrix CopyRealMatrix(int32_t rows, int32_t cols, RealMatrix a);
// cols x rows result with element (j, i) = a(i, j).
RealMatrix TransposeRealCopy(int32_t rows, int32_t cols, RealMatrix a);

// Replaces *handle by its transposed copy, releases the old block and swaps
// *rows and *cols.
void TransposeRealMatrix(RealMatrix* handle, int32_t* rows, int32_t* cols);

// a += b and a -= b element by element; both return 1.
int AddRealMatrix(RealMatrix a, RealMatrix b, int32_t rows, int32_t cols);
int SubtractRealMatrix(RealMatrix a, RealMatrix b, int32_t rows, int32_t cols);

// New rows x cols product left * right, where inner is the column count of
// left and the row count of right. Every element is summed from 0.0 in
// increasing inner index, whatever blocking the kernel uses, so results do
// not depend on the matrix sizes. The stop request is polled every four
// columns: a stopped product is left incomplete (the run ends at the next
// statement anyway).
RealMatrix MultiplyRealReal(RealMatrix left, RealMatrix right,
                            int32_t rows, int32_t inner, int32_t cols);

void ScaleRealMatrix(RealMatrix a, double x, int32_t rows, int32_t cols);
// Flips the sign bit of every element (0.0 becomes -0.0); returns 1.
int NegateRealMatrix(RealMatrix a, int32_t rows, int32_t cols);

// Largest Euclidean norm over the columns; 0.0 when there are no columns.
double MaxColumnNorm(RealMatrix a, int32_t rows, int32_t cols);

// x raised to n by the real power function.
double IntPow(double x, int32_t n);
