// Eigenvalues and eigenvectors of the generalized problem A x = lambda B x for
// two real n x n matrices, by the QZ method of Moler and Stewart.
//
// The driver runs three stages on 1-based views (ToOneBased): reduction of the
// pencil to Hessenberg-triangular form, the double-shift QZ iteration to
// quasi-triangular form, and the eigenvalues as pairs (alpha, beta) with
// lambda = alpha / beta, with the eigenvectors on request. Every stage polls
// the stop request through EigenProgress and returns false when it is set.
#pragma once

#include <cstdint>

#include "numeric/MatrixStorage.h"

// Argument record of GeneralizedEigenanalysis.
struct GeneralizedEigenProblem {
    RealMatrix A;           // n x n; left quasi-triangular unless kept
    RealMatrix B;           // n x n; left triangular unless kept
    int32_t n;
    uint8_t keepCopies;     // nonzero: A and B are restored before returning
    Complex* alpha;         // n values (out)
    double* beta;           // n values (out), never negative for a real eigenvalue
    ComplexMatrix vectors;  // n x n, one eigenvector per column (out); null: values only
    double* index;          // performance index (out); null: none
};

// The constant by which the performance index is divided: the single
// precision unit the index's scale was defined with.
inline constexpr double QZIndexPrecision = 9.53674e-7;

// 0 when every eigenvalue (and, when asked for, every eigenvector) was found;
// otherwise the 1-based index of the eigenvalue being sought when the
// iteration gave up, or else of the first eigenvector with an entry that is
// not finite (the outputs then hold what the stages left); -1 after a stop
// request.
int32_t GeneralizedEigenanalysis(GeneralizedEigenProblem problem);

// Progress counters of this routine, passed to EigenProgress by every poll.
extern int32_t QZProgressStep;
extern int32_t QZProgressTotal;
// Where the polls go: EigenProgress unless replaced (a test can stop the
// routine at a chosen poll this way).
extern int32_t (*QZProgressHook)(int32_t step, int32_t total, const char* caption, int32_t flag);
// Polls the stop request with the caption; false when a stop was asked for.
bool QZPoll(const char* caption);

// Stages (1-based views; z may be null). Each returns false when stopped.
bool QZReduce(RealMatrix a, RealMatrix b, int32_t n, RealMatrix z);
// epsa and epsb are the negligibility tolerances, handed on to the vector
// stage; ierr receives 0 or the index of the eigenvalue that did not converge.
bool QZIterate(RealMatrix a, RealMatrix b, int32_t n, double* epsa, double* epsb, RealMatrix z,
               int32_t* ierr);
bool QZEigenvectors(RealMatrix a, RealMatrix b, int32_t n, double epsa, double epsb,
                    double* alphaR, double* alphaI, double* beta, RealMatrix z);

// Householder reflections of order two and three. flag 0: nothing to do (all
// outputs 0); the reflection is then not applied.
struct QZReflector {
    int flag;
    double c2, c3, d1, d2, d3;
};
QZReflector QZTwoReflector(double x, double y);
QZReflector QZThreeReflector(double x, double y, double z);
// Applies a reflection to two or three elements of two rows or columns.
inline void QZApply(const QZReflector& r, double& p, double& q)
{
    const double t = p + r.c2 * q;
    p += t * r.d1;
    q += t * r.d2;
}
inline void QZApply(const QZReflector& r, double& p, double& q, double& w)
{
    const double t = p + r.c2 * q + r.c3 * w;
    p += t * r.d1;
    q += t * r.d2;
    w += t * r.d3;
}
// The complex rotation taking x towards y: c real, s = (sr, si).
void QZComplexRotation(double ar, double ai, double br, double bi, double* c, double* sr,
                       double* si);
