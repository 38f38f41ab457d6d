// Singular value decomposition A = U diag(w) V^T of a real m x n matrix by
// Householder bidiagonalisation and implicit-shift QR sweeps, and the
// routines built on it. The singular values are not sorted: position j
// belongs to column j of U and of V. These routines do not poll the stop
// request.
#pragma once

#include <cstdint>

#include "numeric/MatrixStorage.h"

// a (m x n) becomes U; w receives n singular values; v (n x n, supplied by
// the caller) receives V. 1 when every value converged within 60 passes,
// 0 otherwise (the outputs are still written) and when a stop was requested
// (the outputs are then incomplete).
int SvdDecompose(RealMatrix a, double* w, RealMatrix v, int32_t m, int32_t n);
// Singular values only (a is overwritten); 30 passes per value.
int SingularValues(RealMatrix a, double* w, int32_t m, int32_t n);

// x when y >= 0, otherwise -x.
double TransferSign(double x, double y);
// sqrt(x^2 + y^2) without intermediate overflow.
double SafeHypot(double x, double y);

// x = V diag(1/w) U^T b, leaving out the terms with w[j] = 0. Returns 1.
int SvdBackSubstitute(const RealMatrix u, const double* w, const RealMatrix v, int32_t m,
                      int32_t n, const double* b, double* x);
// The same for each of the n columns of B (m x n) into the same column of X.
int SvdBackSubstituteMatrix(const RealMatrix u, const double* w, const RealMatrix v, int32_t m,
                            int32_t n, const RealMatrix B, RealMatrix X);

// Largest over smallest singular value; -1.0 when the decomposition fails or
// the smallest is not above 0. The matrix is not changed.
double RealConditionNumber(const RealMatrix a, int32_t m, int32_t n);
double ComplexConditionNumber(const ComplexMatrix z, int32_t m, int32_t n);

// z = U diag(w) V through the real embedding [[X, Y], [-Y, X]] of z = X + iY;
// the V written is the conjugate transpose of the right singular vectors.
// Returns the real decomposition's result; on failure nothing is written.
int ComplexSvdDecompose(const ComplexMatrix z, double* w, ComplexMatrix V, ComplexMatrix U,
                        int32_t m, int32_t n);
int ComplexSingularValues(const ComplexMatrix z, double* w, int32_t m, int32_t n);
