// Balancing of a real matrix (radix 16) and its undoing on the eigenvectors.
#include <cmath>
#include <utility>

#include "numeric/BalanceFactor.h"
#include "numeric/RealEigen.h"

namespace {

const char* const BalanceCaption = "Eigenanalysis (part 1)";
const char* const BackTransformCaption = "Eigenanalysis (part 5)";

bool Poll(const char* caption)
{
    return EigenProgress(EigenProgressStep++, EigenProgressTotal, caption, 0) != 0;
}

// Exchanges columns j and m over rows 1..l and rows j and m over columns
// first..n.
void Exchange(RealMatrix a, int32_t j, int32_t m, int32_t l, int32_t first, int32_t n)
{
    if (j == m) return;
    for (int32_t i = 1; i <= l; ++i) std::swap(a[i][j], a[i][m]);
    for (int32_t i = first; i <= n; ++i) std::swap(a[j][i], a[m][i]);
}

// One scaling sweep over rows k..l. Returns 1 when a row was scaled, 0 when
// nothing changed and -1 when a sum was not finite (the stage then ends).
// The column and row sums include the diagonal element (as LAPACK's
// balancing does since version 3.5). Without it a tiny off-diagonal element
// opposite a large one is scaled until the two are equal: in
// [1, 1e-30; 2, 3] both become about 1e-15, the rounding level at which the
// iteration drops them, and undoing the balancing multiplies the error this
// makes by 1e15 in the eigenvectors, which lose every digit. A row whose
// diagonal element outweighs its off-diagonal ones is now left as it is.
int Sweep(RealMatrix a, double* scale, int32_t n, int32_t k, int32_t l)
{
    int changed = 0;
    for (int32_t i = k; i <= l; ++i) {
        double c = 0.0, r = 0.0;
        for (int32_t j = k; j <= l; ++j) {
            c += std::fabs(a[j][i]);
            r += std::fabs(a[i][j]);
        }
        if (std::isnan(c)) return -1;
        // Infinite or not-a-number row sums would keep the scaling loops below
        // running for ever; a zero sum (only by underflow after isolation)
        // would as well. End the stage or leave the row alone.
        if (!std::isfinite(c) || !std::isfinite(r)) return -1;
        if (c == 0.0 || r == 0.0) continue;
        double f;
        if (!BalanceFactor(c, r, f)) continue;
        scale[i] *= f;
        changed = 1;
        const double inv = 1.0 / f;
        for (int32_t j = k; j <= n; ++j) a[i][j] *= inv;
        for (int32_t j = 1; j <= l; ++j) a[j][i] *= f;
    }
    return changed;
}

}  // namespace

bool BalanceRealMatrix(RealMatrix a, double* scale, int32_t n, int32_t* low, int32_t* igh)
{
    int32_t l = n;
    int32_t k = 1;
    // Rows with no off-diagonal element in columns 1..l go to the bottom.
    for (;;) {
        if (!Poll(BalanceCaption)) return false;
        if (l < 1) break;
        int32_t found = 0;
        for (int32_t j = l; j >= 1; --j) {
            double r = 0.0;
            for (int32_t i = 1; i <= l; ++i)
                if (i != j) r += std::fabs(a[j][i]);
            if (r == 0.0) {
                found = j;
                break;
            }
        }
        if (found == 0) break;
        scale[l] = found;
        Exchange(a, found, l, l, 1, n);
        --l;
    }
    // Columns with no off-diagonal element in rows k..l go to the left.
    if (l >= 1) {
        for (;;) {
            int32_t found = 0;
            for (int32_t j = k; j <= l; ++j) {
                double c = 0.0;
                for (int32_t i = k; i <= l; ++i)
                    if (i != j) c += std::fabs(a[i][j]);
                if (c == 0.0) {
                    found = j;
                    break;
                }
            }
            if (found == 0) break;
            scale[k] = found;
            Exchange(a, found, k, l, k, n);
            ++k;
            if (k > l) break;
        }
    }
    *low = k;
    *igh = l;
    for (int32_t i = k; i <= l; ++i) scale[i] = 1.0;
    for (;;) {
        const int changed = Sweep(a, scale, n, k, l);
        if (changed <= 0) break;
    }
    return true;
}

bool BackTransformBalance(double* z, const double* scale, int32_t n, int32_t low, int32_t igh)
{
    auto at = [&](int32_t i, int32_t j) -> double& { return z[(j - 1) * n + i]; };
    if (igh != 0) {
        for (int32_t i = low; i <= igh; ++i) {
            const double s = scale[i];
            for (int32_t j = 1; j <= n; ++j) at(i, j) *= s;
        }
    }
    if (!Poll(BackTransformCaption)) return false;
    auto exchange = [&](int32_t i) {
        const int32_t k = static_cast<int32_t>(scale[i]);
        if (k == i) return;
        for (int32_t j = 1; j <= n; ++j) std::swap(at(i, j), at(k, j));
    };
    for (int32_t i = low - 1; i >= 1; --i) exchange(i);
    for (int32_t i = igh + 1; i <= n; ++i) exchange(i);
    return true;
}
