// Complex LR iteration on an upper Hessenberg matrix held as real and
// imaginary parts, for the eigenvalues alone or with the eigenvectors.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/ComplexQuotient.h"
#include "numeric/EigenDeflation.h"
#include "numeric/RealEigen.h"
#include "numeric/RunFlags.h"

namespace {

double Abs1(double re, double im) { return std::fabs(re) + std::fabs(im); }

struct LrState {
    RealMatrix hr, hi;
    Complex* values;
    ComplexMatrix z;  // null when only eigenvalues are wanted
    int32_t low, igh, n;
};

// The shift of the current iteration.
void Shift(const LrState& st, int32_t en, int its, double* sr, double* si)
{
    RealMatrix hr = st.hr, hi = st.hi;
    const int32_t enm1 = en - 1;
    if (its == 10 || its == 20) {
        // The element left of the block does not exist when en is 2; zero
        // is what it holds in every other case.
        const double br = en - 2 >= 1 ? hr[enm1][en - 2] : 0.0;
        const double bi = en - 2 >= 1 ? hi[enm1][en - 2] : 0.0;
        *sr = std::fabs(hr[en][enm1]) + std::fabs(br);
        *si = std::fabs(hi[en][enm1]) + std::fabs(bi);
        return;
    }
    *sr = hr[en][en];
    *si = hi[en][en];
    const double xr = hr[enm1][en] * hr[en][enm1] - hi[enm1][en] * hi[en][enm1];
    const double xi = hr[enm1][en] * hi[en][enm1] + hi[enm1][en] * hr[en][enm1];
    if (xr == 0.0 && xi == 0.0) return;
    const double yr = (hr[enm1][enm1] - *sr) * 0.5;
    const double yi = (hi[enm1][enm1] - *si) * 0.5;
    Complex zz = std::sqrt(Complex(yr * yr - yi * yi + xr, 2.0 * yr * yi + xi));
    if (yr * zz.real() + yi * zz.imag() < 0.0) zz = -zz;
    double qr, qi;
    ComplexQuotient(xr, xi, yr + zz.real(), yi + zz.imag(), &qr, &qi);
    *sr -= qr;
    *si -= qi;
}

// One LR step on rows and columns m..en; with vectors the row operations run
// to column n, the column operations from row 1 and z is updated.
void LrStep(const LrState& st, int32_t l, int32_t m, int32_t en)
{
    RealMatrix hr = st.hr, hi = st.hi;
    Complex* w = st.values;
    const bool vectors = st.z != nullptr;
    const int32_t last = vectors ? st.n : en;
    for (int32_t i = m + 1; i <= en; ++i) {
        const int32_t im1 = i - 1;
        const double xr = hr[im1][im1], xi = hi[im1][im1];
        const double yr = hr[i][im1], yi = hi[i][im1];
        double zr, zi;
        if (Abs1(xr, xi) >= Abs1(yr, yi)) {
            ComplexQuotient(yr, yi, xr, xi, &zr, &zi);
            w[i] = Complex(-1.0, w[i].imag());
        } else {
            for (int32_t j = im1; j <= last; ++j) {
                std::swap(hr[im1][j], hr[i][j]);
                std::swap(hi[im1][j], hi[i][j]);
            }
            ComplexQuotient(xr, xi, yr, yi, &zr, &zi);
            w[i] = Complex(1.0, w[i].imag());
        }
        hr[i][im1] = zr;
        hi[i][im1] = zi;
        double* ri = hr[i];
        double* ii = hi[i];
        const double* rp = hr[im1];
        const double* ip = hi[im1];
        for (int32_t j = i; j <= last; ++j) {
            ri[j] -= zr * rp[j] - zi * ip[j];
            ii[j] -= zr * ip[j] + zi * rp[j];
        }
    }
    const int32_t first = vectors ? 1 : l;
    for (int32_t j = m + 1; j <= en; ++j) {
        const double xr = hr[j][j - 1], xi = hi[j][j - 1];
        hr[j][j - 1] = 0.0;
        hi[j][j - 1] = 0.0;
        if (w[j].real() > 0.0) {
            for (int32_t i = first; i <= j; ++i) {
                std::swap(hr[i][j - 1], hr[i][j]);
                std::swap(hi[i][j - 1], hi[i][j]);
            }
            if (vectors)
                for (int32_t i = st.low; i <= st.igh; ++i) std::swap(st.z[i][j - 1], st.z[i][j]);
        }
        for (int32_t i = first; i <= j; ++i) {
            const double pr = hr[i][j], pi = hi[i][j];
            hr[i][j - 1] += xr * pr - xi * pi;
            hi[i][j - 1] += xr * pi + xi * pr;
        }
        if (vectors) {
            const Complex x(xr, xi);
            for (int32_t i = st.low; i <= st.igh; ++i) {
                const Complex p = st.z[i][j];
                st.z[i][j - 1] += Complex(x.real() * p.real() - x.imag() * p.imag(),
                                          x.real() * p.imag() + x.imag() * p.real());
            }
        }
    }
}

// The start l of the active block ending at en: the last row above which
// the subdiagonal is negligible (low when there is none). (tr, ti) is the
// shift taken off the diagonal so far; its counts the iterations on en;
// magnitudes are |re| + |im|.
int32_t BlockStart(const LrState& st, int32_t en, double tr, double ti, int its,
                   double smallest)
{
    RealMatrix hr = st.hr, hi = st.hi;
    const bool published = its >= EigenStrictIterations;
    for (int32_t l = en; l >= st.low + 1; --l) {
        const double pr = hr[l - 1][l - 1], pi = hi[l - 1][l - 1];
        const double cr = hr[l][l], ci = hi[l][l];
        const double sub = Abs1(hr[l][l - 1], hi[l][l - 1]);
        double neighbours = 0.0;
        if (l - 2 >= st.low) neighbours += Abs1(hr[l - 1][l - 2], hi[l - 1][l - 2]);
        if (l + 1 <= st.igh) neighbours += Abs1(hr[l + 1][l], hi[l + 1][l]);
        if (NegligibleSubdiagonal(sub, Abs1(hr[l - 1][l], hi[l - 1][l]), Abs1(pr + tr, pi + ti),
                                  Abs1(cr + tr, ci + ti), Abs1(pr - cr, pi - ci), neighbours,
                                  smallest))
            return l;
        if (published && sub <= EigenEpsilon * (Abs1(pr, pi) + Abs1(cr, ci))) return l;
    }
    return st.low;
}

// The iteration shared by both routines; 0 when it gave up.
int Iterate(const LrState& st, int32_t* ierr)
{
    RealMatrix hr = st.hr, hi = st.hi;
    const double smallest = EigenUnderflowLevel(std::max(st.igh - st.low + 1, 1));
    *ierr = 0;
    for (int32_t i = 1; i <= st.n; ++i)
        if (i < st.low || i > st.igh) st.values[i] = Complex(hr[i][i], hi[i][i]);
    int32_t en = st.igh;
    double tr = 0.0, ti = 0.0;
    while (en >= st.low) {
        const int32_t enm1 = en - 1;
        for (int its = 0;; ++its) {
            // A stop request ends the iteration like a failure; the callers
            // tell the two apart by the stop flag.
            if (StopRequested()) {
                *ierr = en;
                return 0;
            }
            const int32_t l = BlockStart(st, en, tr, ti, its, smallest);
            if (l == en) {
                st.values[en] = Complex(hr[en][en] + tr, hi[en][en] + ti);
                break;
            }
            if (its == EigenIterationLimit) {
                *ierr = en;
                return 0;
            }
            double sr, si;
            Shift(st, en, its, &sr, &si);
            for (int32_t i = st.low; i <= en; ++i) {
                hr[i][i] -= sr;
                hi[i][i] -= si;
            }
            tr += sr;
            ti += si;
            // Look for two consecutive small sub-diagonal elements.
            double xr = Abs1(hr[enm1][enm1], hi[enm1][enm1]);
            double yr = Abs1(hr[en][enm1], hi[en][enm1]);
            double zzr = Abs1(hr[en][en], hi[en][en]);
            int32_t m = enm1;
            for (; m >= l; --m) {
                if (m == l) break;
                const double yi = yr;
                yr = Abs1(hr[m][m - 1], hi[m][m - 1]);
                const double xi = zzr;
                zzr = xr;
                xr = Abs1(hr[m - 1][m - 1], hi[m - 1][m - 1]);
                if (yr <= EigenStepPrecision(its) * zzr / yi * (zzr + xr + xi)) break;
            }
            LrStep(st, l, m, en);
        }
        en = enm1;
    }
    return 1;
}

// The identity, then the stabilised transformations of the reduction.
void InitialTransform(const LrState& st, const double* interchanges)
{
    ComplexMatrix z = st.z;
    for (int32_t i = 1; i <= st.n; ++i)
        for (int32_t j = 1; j <= st.n; ++j) z[i][j] = Complex(i == j ? 1.0 : 0.0, 0.0);
    if (st.igh - st.low - 1 <= 0) return;
    for (int32_t i = st.igh - 1; i >= st.low + 1; --i) {
        for (int32_t k = i + 1; k <= st.igh; ++k) z[k][i] = Complex(st.hr[k][i - 1], st.hi[k][i - 1]);
        const int32_t j = static_cast<int32_t>(interchanges[i]);
        if (j == i) continue;
        for (int32_t k = i; k <= st.igh; ++k) {
            z[i][k] = z[j][k];
            z[j][k] = Complex(0.0, 0.0);
        }
        z[j][i] = Complex(1.0, 0.0);
    }
}

// Eigenvectors of the triangular form, then the transformations applied;
// false when a stop request cut it short.
bool BackSubstitute(const LrState& st)
{
    RealMatrix hr = st.hr, hi = st.hi;
    ComplexMatrix z = st.z;
    const int32_t n = st.n;
    if (n == 1) return true;
    double norm = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        norm += Abs1(st.values[i].real(), st.values[i].imag());
        for (int32_t j = i + 1; j <= n; ++j) norm += Abs1(hr[i][j], hi[i][j]);
    }
    if (norm == 0.0) return true;
    for (int32_t en = n; en >= 2; --en) {
        if (StopRequested())
            return false;
        const Complex x = st.values[en];
        for (int32_t i = en - 1; i >= 1; --i) {
            double zr = hr[i][en], zi = hi[i][en];
            for (int32_t j = i + 1; j <= en - 1; ++j) {
                zr += hr[i][j] * hr[j][en] - hi[i][j] * hi[j][en];
                zi += hr[i][j] * hi[j][en] + hi[i][j] * hr[j][en];
            }
            double yr = x.real() - st.values[i].real();
            const double yi = x.imag() - st.values[i].imag();
            if (yr == 0.0 && yi == 0.0) yr = EigenEpsilon * norm;
            ComplexQuotient(zr, zi, yr, yi, &hr[i][en], &hi[i][en]);
        }
    }
    for (int32_t i = 1; i <= n - 1; ++i) {
        if (i >= st.low && i <= st.igh) continue;
        for (int32_t j = i + 1; j <= n; ++j) z[i][j] = Complex(hr[i][j], hi[i][j]);
    }
    // z(i, j) += sum over k = low..min(j - 1, igh) of z(i, k) h(k, j), with
    // column j of h gathered once so that the inner loop runs along a row.
    std::vector<double> cr(static_cast<size_t>(n) + 1), ci(static_cast<size_t>(n) + 1);
    for (int32_t j = n; j >= st.low + 1; --j) {
        if (StopRequested())
            return false;
        const int32_t m = std::min(j - 1, st.igh);
        for (int32_t k = st.low; k <= m; ++k) {
            cr[k] = hr[k][j];
            ci[k] = hi[k][j];
        }
        for (int32_t i = st.low; i <= st.igh; ++i) {
            const Complex* zi = z[i];
            double sr = zi[j].real(), si = zi[j].imag();
            for (int32_t k = st.low; k <= m; ++k) {
                sr += zi[k].real() * cr[k] - zi[k].imag() * ci[k];
                si += zi[k].real() * ci[k] + zi[k].imag() * cr[k];
            }
            z[i][j] = Complex(sr, si);
        }
    }
    return true;
}

}  // namespace

int ComplexLREigenvalues(RealMatrix ar, RealMatrix ai, int32_t low, int32_t igh, int32_t n,
                         Complex* values, int32_t* ierr)
{
    const LrState st{ar, ai, values, nullptr, low, igh, n};
    return Iterate(st, ierr);
}

int ComplexLREigenvectors(RealMatrix ar, RealMatrix ai, int32_t low, int32_t igh, int32_t n,
                          Complex* values, ComplexMatrix vectors, const double* interchanges,
                          int32_t* ierr)
{
    const LrState st{ar, ai, values, vectors, low, igh, n};
    InitialTransform(st, interchanges);
    if (Iterate(st, ierr) == 0) return 0;
    if (!BackSubstitute(st)) {
        *ierr = 1;  // stopped: the vectors are incomplete
        return 0;
    }
    return 1;
}
