// Network and least-squares solvers and Cholesky factorisation for
// symmetric matrices, built on the same linear-equation layer as the LU
// decomposition.
#pragma once

#include "numeric/MatrixStorage.h"

// Eliminates the last nelim nodes of the nsize x nsize admittance matrix y
// in place; the leading (nsize - nelim) block then holds the reduced
// network. Returns 1, or shows "Error in KronElimination: nelim >= nsize"
// and returns 0 when nelim is not below nsize.
int KronElimination(ComplexMatrix y, int32_t nsize, int32_t nelim);

// G (n x m, the caller's) = (A^T W A)^-1 A^T W with W = diag(w), or unit
// weights when w is null. Returns 1, or 0 when m < n, m is 0, the normal
// matrix is singular or on a stop request.
int LeastSquaresGain(RealMatrix A, const double* w, RealMatrix G, int32_t m, int32_t n);
// The same with G = (A^H W A)^-1 A^H W.
int ComplexLeastSquaresGain(ComplexMatrix A, const double* w, ComplexMatrix G, int32_t m,
                            int32_t n);

// Factors a symmetric matrix as L L^T: the strictly lower part of L goes
// below the diagonal of a, its diagonal into p; the upper triangle with the
// diagonal is only read. Returns 1, or 0 when a diagonal sum is not positive
// (complex: its real part) or on a stop request. The complex variant uses
// products without conjugation.
int CholeskyDecompose(RealMatrix a, double* p, int32_t n);
int ComplexCholeskyDecompose(ComplexMatrix a, Complex* p, int32_t n);

// Replaces the lower triangle with the diagonal by L^-1; returns 1.
int InvertCholeskyFactor(RealMatrix a, const double* p, int32_t n);
int InvertComplexCholeskyFactor(ComplexMatrix a, const Complex* p, int32_t n);

// Replaces a symmetric positive definite a by its inverse; returns 1, or 0
// when the factorisation fails.
int InvertSymmetricMatrix(RealMatrix a, int32_t n);

// Replaces b by the solution of L L^T x = b; returns 1, or 0 on a stop
// request.
int CholeskySolve(RealMatrix a, const double* p, int32_t n, double* b);
int ComplexCholeskySolve(ComplexMatrix a, const Complex* p, int32_t n, Complex* b);
