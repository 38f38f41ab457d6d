// Shared state of the two halves of the QZ eigenvalue and eigenvector stage.
#pragma once

#include <cstdint>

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
