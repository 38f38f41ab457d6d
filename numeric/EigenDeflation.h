// When the QR and LR iterations of the eigensolvers split a subdiagonal
// element off. A fixed tolerance far above the rounding level (about 1e-12
// relative, as in the published iterations) drops elements that still carry
// digits: eigenvalues come out with relative errors near 1e-12 instead of
// 1e-16, and in a graded matrix (such as [1, 1e-15, 0; 1, 2, 1e-15; 0, 1, 3])
// the eigenvectors of the small elements' rows are lost, residuals of order
// 1e-7 where 1e-16 is possible. The test here is LAPACK's (dlahqr): an
// element is negligible at the rounding level relative to its neighbouring
// diagonal elements, and then only when the product of the two off-diagonal
// elements of its 2 x 2 block perturbs the block's eigenvalues by no more
// than rounding (the refinement of Ahues and Kressner).
#pragma once

#include <algorithm>
#include <cfloat>

#include "numeric/RealEigen.h"

// The rounding unit at which subdiagonal elements are negligible.
inline constexpr double EigenRoundoff = DBL_EPSILON;

// Magnitudes smaller than this are negligible whatever their neighbours (an
// iteration on an active block of order n; LAPACK's safmin * n / ulp).
inline double EigenUnderflowLevel(int n) { return DBL_MIN * (n / EigenRoundoff); }

// True when the subdiagonal element h(k, k-1) of magnitude sub is negligible.
// super is |h(k-1, k)|; previous and current are |h(k-1, k-1)| and |h(k, k)|
// of the unshifted matrix, difference is |h(k-1, k-1) - h(k, k)|, and
// neighbours is |h(k-1, k-2)| + |h(k+1, k)| (those inside the active block),
// the scale used when both diagonal elements are 0. An element that is not a
// number is never negligible.
inline bool NegligibleSubdiagonal(double sub, double super, double previous, double current,
                                  double difference, double neighbours, double smallest)
{
    if (sub <= smallest) return true;
    double scale = previous + current;
    if (scale == 0.0) scale = neighbours;
    if (!(sub <= EigenRoundoff * scale)) return false;
    const double ab = std::max(sub, super), ba = std::min(sub, super);
    const double aa = std::max(current, difference), bb = std::min(current, difference);
    const double s = aa + ab;
    return ba * (ab / s) <= std::max(smallest, EigenRoundoff * (bb * (aa / s)));
}

// A defective or tightly clustered eigenvalue is determined only to a root of
// the rounding level, and the subdiagonal next to it can fall too slowly to
// pass the test above within the iteration limit. After this many iterations
// on one eigenvalue the iterations therefore also accept the published
// tolerance (|h(k, k-1)| <= EigenEpsilon times the sum of the two diagonal
// elements), and look for the start of a step as the published iterations do.
inline constexpr int EigenStrictIterations = 10;

// The relative precision of the test for two consecutive small subdiagonal
// elements, where a step may start, in iteration its on one eigenvalue.
inline double EigenStepPrecision(int its)
{
    return its >= EigenStrictIterations ? EigenEpsilon : EigenRoundoff;
}
