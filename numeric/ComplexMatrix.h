// Kernels over complex matrices and the mixed real/complex kernels (see
// MatrixStorage.h for the layout and the ownership rules). Dimensions are
// passed beside the handles and are never checked against the matrices.
#pragma once

#include "numeric/MatrixStorage.h"

// New matrices owned by the caller; the sources are not changed.
ComplexMatrix CopyComplexMatrix(int32_t rows, int32_t cols, ComplexMatrix z);
// cols x rows result with element (j, i) = z(i, j), not conjugated.
ComplexMatrix TransposeComplexCopy(int32_t rows, int32_t cols, ComplexMatrix z);
ComplexMatrix NewComplexFromReal(int32_t rows, int32_t cols, RealMatrix a);
ComplexMatrix NewComplexFromParts(int32_t rows, int32_t cols, RealMatrix re,
                                  RealMatrix im);
RealMatrix RealPartMatrix(int32_t rows, int32_t cols, ComplexMatrix z);
RealMatrix ImagPartMatrix(int32_t rows, int32_t cols, ComplexMatrix z);

// Replaces *handle by its transposed copy, releases the old block and swaps
// *rows and *cols.
void TransposeComplexMatrix(ComplexMatrix* handle, int32_t* rows, int32_t* cols);

// In place on the first operand; each returns 1. The mixed forms change
// only the real parts.
int AddComplexMatrix(ComplexMatrix z, ComplexMatrix w, int32_t rows, int32_t cols);
int AddRealToComplexMatrix(ComplexMatrix z, RealMatrix b, int32_t rows, int32_t cols);
int SubtractComplexMatrix(ComplexMatrix z, ComplexMatrix w, int32_t rows, int32_t cols);
int SubtractRealFromComplexMatrix(ComplexMatrix z, RealMatrix b, int32_t rows,
                                  int32_t cols);

// New rows x cols products; inner is the column count of the left operand.
// The stop request is polled once per row: a stopped product is left
// incomplete (the run ends at the next statement anyway).
ComplexMatrix MultiplyRealComplex(RealMatrix left, ComplexMatrix right,
                                  int32_t rows, int32_t inner, int32_t cols);
ComplexMatrix MultiplyComplexComplex(ComplexMatrix left, ComplexMatrix right,
                                     int32_t rows, int32_t inner, int32_t cols);
ComplexMatrix MultiplyComplexReal(ComplexMatrix left, RealMatrix right,
                                  int32_t rows, int32_t inner, int32_t cols);

void ScaleComplexByReal(ComplexMatrix z, double x, int32_t rows, int32_t cols);
void ScaleComplexByComplex(ComplexMatrix z, Complex s, int32_t rows, int32_t cols);
// Flips the sign bit of both parts of every element; returns 1.
int NegateComplexMatrix(ComplexMatrix z, int32_t rows, int32_t cols);

// Largest Euclidean norm over the columns; 0.0 when there are no columns.
double ComplexMaxColumnNorm(ComplexMatrix z, int32_t rows, int32_t cols);
