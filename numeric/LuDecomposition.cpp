#include "numeric/LuDecomposition.h"

#include "numeric/LuKernels.h"

#include <algorithm>
#include <numeric>
#include <vector>

using namespace lu;

namespace {

// Crout's method with implicit scaling and partial pivoting. The elements
// are updated in the right-looking order (step j subtracts L(i, j) U(j, k)
// from every element of the trailing block): each element still receives
// exactly the subtractions of Crout's sum, in increasing inner index, so the
// factor is the same to the last bit, but the inner loop runs along a row.
template <typename T>
double Decompose(T** a, int32_t n, int32_t* pivot)
{
    if (n <= 0)
        return 1.0;
    std::vector<double> scale(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) {
        if (StopRequested())
            return 0.0;
        double big = 0.0;
        for (int32_t j = 0; j < n; j++) {
            double d = Magnitude(a[i][j]);
            if (d > big)
                big = d;
        }
        if (big == 0.0)
            return 0.0;
        scale[i] = 1.0 / big;
    }

    double parity = 1.0;
    for (int32_t j = 0; j < n; j++) {
        if (StopRequested())
            return 0.0;
        // The later of equally good rows wins. p starts at j so that a
        // column of NaNs, which never compares, still names a valid row.
        double big = 0.0;
        int32_t p = j;
        for (int32_t i = j; i < n; i++) {
            double d = scale[i] * Magnitude(a[i][j]);
            if (d >= big) {
                big = d;
                p = i;
            }
        }
        if (p != j) {
            std::swap_ranges(a[p], a[p] + n, a[j]);
            parity = -parity;
            scale[p] = scale[j];
        }
        pivot[j] = p;
        if (Magnitude(a[j][j]) < LU_PIVOT_LIMIT)
            return 0.0;
        if (j == n - 1)
            break;
        T r = T(1.0) / a[j][j];
        for (int32_t i = j + 1; i < n; i++) {
            if (StopRequested())
                return 0.0;
            a[i][j] = Product(a[i][j], r);
            SubtractScaled(a[i], a[j], a[i][j], j + 1, n);
        }
    }
    return parity;
}

// Forward pass (undoing the exchanges and skipping the leading zeros of the
// permuted right side), then back pass.
template <typename T>
int BackSubstitute(T** a, int32_t n, const int32_t* pivot, T* b)
{
    int32_t first = -1;
    for (int32_t i = 0; i < n; i++) {
        if (StopRequested())
            return 0;
        int32_t p = pivot[i];
        T s = b[p];
        b[p] = b[i];
        if (first >= 0) {
            for (int32_t k = first; k < i; k++)
                s = s - Product(a[i][k], b[k]);
        } else if (IsNonzero(s)) {
            first = i;
        }
        b[i] = s;
    }
    for (int32_t i = n - 1; i >= 0; i--) {
        if (StopRequested())
            return 0;
        T s = b[i];
        for (int32_t k = i + 1; k < n; k++)
            s = s - Product(a[i][k], b[k]);
        b[i] = s / a[i][i];
    }
    return 1;
}

// All rows of x solved at once. The right sides become the columns of a
// work matrix w, so that each step of the substitution is one long row
// operation over every right side. The columns are ordered by their first
// nonzero entry after the exchanges; the right sides that a term of the
// forward pass applies to (those whose first nonzero comes no later) are
// then a leading run of columns. Every element receives the same operations
// in the same order as in BackSubstitute.
template <typename T>
int SolveRows(T** a, int32_t n, const int32_t* pivot, T** x)
{
    if (n <= 0)
        return 1;
    const size_t size = static_cast<size_t>(n);
    // The exchanges touch only entries the forward pass has not reached yet
    // (pivot[i] >= i), so they can all be applied first.
    std::vector<int32_t> first(size, n);
    for (int32_t r = 0; r < n; r++) {
        T* b = x[r];
        for (int32_t i = 0; i < n; i++)
            std::swap(b[i], b[pivot[i]]);
        for (int32_t i = 0; i < n; i++)
            if (IsNonzero(b[i])) {
                first[r] = i;
                break;
            }
    }
    std::vector<int32_t> order(size);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t p, int32_t q) { return first[p] < first[q]; });
    // active[k]: how many columns the forward term k applies to.
    std::vector<int32_t> active(size);
    for (int32_t k = 0, c = 0; k < n; k++) {
        while (c < n && first[order[c]] <= k)
            c++;
        active[k] = c;
    }

    std::vector<T> work(size * size);
    auto w = [&](int32_t i) { return work.data() + static_cast<size_t>(i) * size; };
    for (int32_t c = 0; c < n; c++)
        for (int32_t i = 0; i < n; i++)
            w(i)[c] = x[order[c]][i];

    for (int32_t i = 0; i < n; i++) {
        if (StopRequested())
            return 0;
        for (int32_t k = 0; k < i; k++)
            SubtractScaled(w(i), w(k), a[i][k], 0, active[k]);
    }
    for (int32_t i = n - 1; i >= 0; i--) {
        if (StopRequested())
            return 0;
        T* wi = w(i);
        for (int32_t k = i + 1; k < n; k++)
            SubtractScaled(wi, w(k), a[i][k], 0, n);
        const T d = a[i][i];
        for (int32_t c = 0; c < n; c++)
            wi[c] = wi[c] / d;
    }

    for (int32_t c = 0; c < n; c++)
        for (int32_t i = 0; i < n; i++)
            x[order[c]][i] = w(i)[c];
    return 1;
}

}  // namespace

double LUDecompose(RealMatrix a, int32_t n, int32_t* pivot)
{
    return Decompose(a, n, pivot);
}

double ComplexLUDecompose(ComplexMatrix a, int32_t n, int32_t* pivot)
{
    return Decompose(a, n, pivot);
}

int LUBackSubstitute(RealMatrix a, int32_t n, const int32_t* pivot, double* b)
{
    return BackSubstitute(a, n, pivot, b);
}

int ComplexLUBackSubstitute(ComplexMatrix a, int32_t n, const int32_t* pivot, Complex* b)
{
    return BackSubstitute(a, n, pivot, b);
}

int LUSolveRows(RealMatrix a, int32_t n, const int32_t* pivot, RealMatrix x)
{
    return SolveRows(a, n, pivot, x);
}

int ComplexLUSolveRows(ComplexMatrix a, int32_t n, const int32_t* pivot, ComplexMatrix x)
{
    return SolveRows(a, n, pivot, x);
}
