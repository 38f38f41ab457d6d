// First QZ stage: the pencil (A, B) to upper Hessenberg A and upper
// triangular B by orthogonal transformations, accumulating the right-hand
// ones in Z.
#include <cmath>

#include "numeric/GeneralizedEigen.h"

namespace {

// Householder reflection of column l of B, applied to the columns of B right
// of it and to every column of A; leaves B upper triangular in column l.
void TriangulariseColumn(RealMatrix a, RealMatrix b, int32_t n, int32_t l)
{
    double s = 0.0;
    for (int32_t i = l + 1; i <= n; ++i) s += std::fabs(b[i][l]);
    if (s == 0.0) return;
    s += std::fabs(b[l][l]);
    const double inv = 1.0 / s;
    double r = 0.0;
    for (int32_t i = l; i <= n; ++i) {
        b[i][l] = inv * b[i][l];
        r += b[i][l] * b[i][l];
    }
    r = std::sqrt(r);
    if (b[l][l] < 0.0) r = -r;
    b[l][l] += r;
    const double rho = r * b[l][l];
    auto reflect = [&](RealMatrix x, int32_t j) {
        double t = 0.0;
        for (int32_t i = l; i <= n; ++i) t += b[i][l] * x[i][j];
        t = -t * (1.0 / rho);
        for (int32_t i = l; i <= n; ++i) x[i][j] += t * b[i][l];
    };
    for (int32_t j = l + 1; j <= n; ++j) reflect(b, j);
    for (int32_t j = 1; j <= n; ++j) reflect(a, j);
    b[l][l] = -s * r;
    for (int32_t i = l + 1; i <= n; ++i) b[i][l] = 0.0;
}

}  // namespace

bool QZReduce(RealMatrix a, RealMatrix b, int32_t n, RealMatrix z)
{
    if (z != nullptr)
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = 1; j <= n; ++j) z[i][j] = i == j ? 1.0 : 0.0;
    for (int32_t l = 1; l <= n - 1; ++l) {
        if (!QZPoll("Eigenanalysis (part 1)")) return false;
        TriangulariseColumn(a, b, n, l);
    }
    for (int32_t k = 1; k <= n - 2; ++k) {
        if (!QZPoll("Eigenanalysis (part 2)")) return false;
        for (int32_t l = n - 1; l >= k + 1; --l) {
            // Zero a(l + 1, k) by rows l, l + 1 ...
            const QZReflector rows = QZTwoReflector(a[l][k], a[l + 1][k]);
            if (rows.flag != 0) {
                for (int32_t j = k; j <= n; ++j) QZApply(rows, a[l][j], a[l + 1][j]);
                for (int32_t j = l; j <= n; ++j) QZApply(rows, b[l][j], b[l + 1][j]);
            }
            a[l + 1][k] = 0.0;
            // ... then restore B's triangle by columns l + 1, l.
            const QZReflector cols = QZTwoReflector(b[l + 1][l + 1], b[l + 1][l]);
            if (cols.flag != 0) {
                for (int32_t i = 1; i <= l + 1; ++i) QZApply(cols, b[i][l + 1], b[i][l]);
                for (int32_t i = 1; i <= n; ++i) QZApply(cols, a[i][l + 1], a[i][l]);
                if (z != nullptr)
                    for (int32_t i = 1; i <= n; ++i) QZApply(cols, z[i][l + 1], z[i][l]);
            }
            b[l + 1][l] = 0.0;
        }
    }
    return true;
}
