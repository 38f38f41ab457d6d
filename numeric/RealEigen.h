// Eigenvalues and eigenvectors of a real general square matrix.
//
// The driver runs five stages in order: balancing, orthogonal reduction to
// upper Hessenberg form, accumulation of that reduction, the shifted
// double-step QR iteration (with back-substitution for the eigenvectors) and
// the undoing of the balancing on the eigenvectors. The stages index from 1:
// matrices are passed as 1-based views (ToOneBased) and plain arrays as
// pointers whose element [1] is the first entry.
//
// Every stage polls the stop request through EigenProgress and returns false
// when it is set; the driver then restores the caller's matrices, releases
// its work storage and returns at once, leaving values undefined and vectors
// unwritten.
#pragma once

#include <cstdint>

#include "numeric/MatrixStorage.h"

// Argument record of RealEigenanalysis.
struct RealEigenProblem {
    RealMatrix A;           // n x n input, overwritten with working values
    Complex* values;        // n eigenvalues (out)
    ComplexMatrix vectors;  // n x n eigenvectors, one per column (out); null: values only
    int32_t n;
};

// Relative size of the perturbation that the back-substitutions put in place
// of a zero denominator (equal eigenvalues), and the unit of the performance
// indices. The iterations themselves split at the rounding level
// (EigenDeflation.h).
inline constexpr double EigenEpsilon = 9.53674e-13;
// Iterations allowed for one eigenvalue (or pair) after the last deflation.
inline constexpr int EigenIterationLimit = 30;

// 0 when every eigenvalue was found; otherwise the 1-based index at which the
// QR iteration gave up (values 1..index are then 0 and vectors all zero).
// A real eigenvalue has imaginary part exactly 0; a conjugate pair takes two
// adjacent entries, positive imaginary part first. Each eigenvector is scaled
// so that its first element of largest modulus is 1.
// Every eigenvector column has been checked against A and recomputed where it
// was inaccurate; a column that is still above the limit makes the result
// EigenvectorCheckFailed (EigenvectorCheck.h; the eigenvalues are all there).
int32_t RealEigenanalysis(RealEigenProblem problem);

// Column j of vectors (rows first..last) scaled so that its first element of
// largest modulus is 1; a column without a nonzero element is left alone.
void ScaleLargestToOne(ComplexMatrix vectors, int32_t first, int32_t last, int32_t j);

// Progress counters passed to EigenProgress by every poll.
extern int32_t EigenProgressStep;
extern int32_t EigenProgressTotal;

// 1 to go on, 0 when the user asked the run to stop.
int32_t EigenProgress(int32_t step, int32_t total, const char* caption, int32_t flag);

// Stages (1-based; see the driver for their order). Each returns false when
// stopped.
bool BalanceRealMatrix(RealMatrix a, double* scale, int32_t n, int32_t* low, int32_t* igh);
bool ReduceToHessenberg(RealMatrix a, double* ort, int32_t n, int32_t low, int32_t igh);
// z: n x n, column after column, element (i, j) at z[(j - 1) * n + i].
bool AccumulateHessenbergTransform(double* z, RealMatrix a, const double* ort, int32_t n,
                                   int32_t low, int32_t igh);
// ld: leading dimension of z; transformations and eigenvectors are formed
// only when ld >= n. ierr receives 0 or the index at which it gave up.
bool HessenbergQR(RealMatrix h, Complex* values, double* z, int32_t n, int32_t low,
                  int32_t igh, int32_t ld, int32_t* ierr);
bool BackTransformBalance(double* z, const double* scale, int32_t n, int32_t low, int32_t igh);

// Largest column residual sum |A v - lambda v| over norm(A) * 10 * n * eps
// (0-based arguments). Small values (below about 1) mean an accurate solution.
double RealEigenPerformanceIndex(const RealMatrix A, const Complex* values,
                                 const ComplexMatrix vectors, int32_t n);
