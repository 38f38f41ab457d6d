// Determinants and inverses of square matrices through the LU decomposition.
#pragma once

#include "numeric/MatrixStorage.h"

// The determinant; a is not changed. 0.0 ((0, 0)) when the decomposition
// fails, which includes a stop request; a 0 x 0 matrix gives 1.
double RealDeterminant(RealMatrix a, int32_t n);
Complex ComplexDeterminant(ComplexMatrix a, int32_t n);

// Replaces a by its inverse and returns nonzero. Returns 0 with a unchanged
// when the matrix is singular (or a stop request interrupts the
// decomposition); a stop request during the solves returns 0 with a partly
// overwritten.
int InvertRealMatrix(RealMatrix a, int32_t n);
int InvertComplexMatrix(ComplexMatrix a, int32_t n);

// A new matrix holding the inverse (a kept), or null on any failure.
RealMatrix InvertRealCopy(RealMatrix a, int32_t n);
ComplexMatrix InvertComplexCopy(ComplexMatrix a, int32_t n);
