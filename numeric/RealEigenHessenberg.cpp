// Orthogonal (Householder) reduction of a real matrix to upper Hessenberg
// form and the accumulation of the reflections into a transformation matrix.
#include <cmath>
#include <vector>

#include "numeric/RealEigen.h"

namespace {

bool Poll(const char* caption)
{
    return EigenProgress(EigenProgressStep++, EigenProgressTotal, caption, 0) != 0;
}

}  // namespace

bool ReduceToHessenberg(RealMatrix a, double* ort, int32_t n, int32_t low, int32_t igh)
{
    // Column sums of the left reflection are gathered row by row into f, so
    // every pass walks the rows in storage order.
    std::vector<double> f(static_cast<size_t>(n) + 1);
    for (int32_t m = low + 1; m <= igh - 1; ++m) {
        if (!Poll("Eigenanalysis (part 2)")) return false;
        double h = 0.0;
        ort[m] = 0.0;
        double scale = 0.0;
        for (int32_t i = m; i <= igh; ++i) scale += std::fabs(a[i][m - 1]);
        if (scale == 0.0) continue;
        for (int32_t i = igh; i >= m; --i) {
            ort[i] = a[i][m - 1] / scale;
            h += ort[i] * ort[i];
        }
        const double g = ort[m] >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
        h -= ort[m] * g;
        ort[m] -= g;

        // (I - u u'/h) A: f(j) = sum over i = igh..m of ort(i) a(i, j).
        for (int32_t j = m; j <= n; ++j) f[j] = 0.0;
        for (int32_t i = igh; i >= m; --i) {
            const double oi = ort[i];
            const double* row = a[i];
            for (int32_t j = m; j <= n; ++j) f[j] += oi * row[j];
        }
        for (int32_t j = m; j <= n; ++j) f[j] /= h;
        for (int32_t i = m; i <= igh; ++i) {
            const double oi = ort[i];
            double* row = a[i];
            for (int32_t j = m; j <= n; ++j) row[j] -= f[j] * oi;
        }
        // A (I - u u'/h), row by row.
        for (int32_t i = 1; i <= igh; ++i) {
            double* row = a[i];
            double s = 0.0;
            for (int32_t j = igh; j >= m; --j) s += ort[j] * row[j];
            s /= h;
            for (int32_t j = m; j <= igh; ++j) row[j] -= s * ort[j];
        }
        ort[m] *= scale;
        a[m][m - 1] = scale * g;
    }
    return true;
}

bool AccumulateHessenbergTransform(double* z, RealMatrix a, const double* ort, int32_t n,
                                   int32_t low, int32_t igh)
{
    if (igh - 2 < low) return true;
    std::vector<double> u(static_cast<size_t>(n) + 1);
    for (int32_t mp = igh - 1; mp >= low + 1; --mp) {
        if (!Poll("Eigenanalysis (part 3)")) return false;
        const double sub = a[mp][mp - 1];
        if (sub == 0.0) continue;
        u[mp] = ort[mp];
        for (int32_t i = mp + 1; i <= igh; ++i) u[i] = a[i][mp - 1];
        // Columns of z are contiguous: z(i, j) = col[i].
        for (int32_t j = 1; j <= n; ++j) {
            double* col = z + static_cast<size_t>(j - 1) * n;
            double g = 0.0;
            for (int32_t i = mp; i <= igh; ++i) g += u[i] * col[i];
            g = (g / u[mp]) / sub;
            for (int32_t i = mp; i <= igh; ++i) col[i] += g * u[i];
        }
    }
    return true;
}
