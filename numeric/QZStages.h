// Shared state of the two halves of the QZ eigenvalue and eigenvector stage,
// and the scaling that keeps the back substitution finite.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "numeric/MatrixStorage.h"

// The quasi-triangular pencil and the outputs, all 1-based; z null without
// vectors.
struct QZBlocks {
    RealMatrix a, b, z;
    int32_t n;
    double epsa, epsb;
    double *alphaR, *alphaI, *beta;
};

// Eigenvalues of the diagonal blocks; real pairs are split in place (with z
// updated).
void QZBlockValues(const QZBlocks& q);

// Binary exponents of the largest entries of the quasi-triangular A and the
// triangular B (INT_MIN for a zero part), taken before the back substitution
// writes vectors into B.
struct QZPencilExponents {
    int a, b;
};
QZPencilExponents QZMeasurePencil(const QZBlocks& q);

// The coefficients of the back substitution for the eigenvalue at k: alpha
// and beta times 2^-e, e chosen so that beta |A| + |alpha| |B| is near 1 when
// it lies far from 1 (else e = 0 and nothing changes; alpha and beta are
// never scaled past 2^1023), and the replacements for a zero denominator of
// one coefficient (single) and of a 2 x 2 determinant (twoByTwo), scaled
// alike.
struct QZCoefficients {
    double alphaR, alphaI, beta;
    double single, twoByTwo;
};
QZCoefficients QZScaleCoefficients(const QZBlocks& q, const QZPencilExponents& p, int32_t k);

// Entries of a partial eigenvector are kept at most this large, so that the
// sums of the back substitution cannot overflow.
inline constexpr double QZGrowthLimit = 0x1p600;
// 0 when |num / den| stays below QZGrowthLimit; else the power of two by
// which num (with the partial vector) is to be scaled down first.
int QZGrowthExponent(double num, double den);

// The rows top .. last already computed of one vector of B: column last,
// or for a complex pair columns first and last.
struct QZPartialVector {
    RealMatrix b;
    int32_t first, last, top;
    // Multiplies the computed rows and the pending values by 2^-e (e > 0).
    void ScaleDown(int e, std::initializer_list<double*> pending);
};
