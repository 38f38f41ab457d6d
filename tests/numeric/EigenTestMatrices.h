// Test matrices of the kinds LAPACK's eigen and SVD test programs use,
// residual measures scaled the same way, and the matching of computed
// eigenvalues to reference ones.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/Matrix.h"

namespace eigentest {

using Dense = std::vector<std::vector<Complex>>;

// Each reference value is matched by a distinct computed one within tol; a
// message names the first that is not.
inline std::string Unmatched(std::vector<Complex> got, const std::vector<Complex>& want, double tol)
{
    for (const Complex& w : want) {
        auto best = got.end();
        for (auto g = got.begin(); g != got.end(); ++g)
            if (std::abs(*g - w) <= tol && (best == got.end() || std::abs(*g - w) < std::abs(*best - w)))
                best = g;
        if (best == got.end()) {
            std::ostringstream text;
            text << "no value within " << tol << " of " << w << "; got";
            for (const Complex& g : got) text << " " << g;
            return text.str();
        }
        got.erase(best);
    }
    return "";
}

enum class Kind { Zero, Identity, Jordan, Graded, ConjugatePairs, Random, ComplexRandom, Hilbert };

inline const char* KindName(Kind k)
{
    switch (k) {
    case Kind::Zero: return "Zero";
    case Kind::Identity: return "Identity";
    case Kind::Jordan: return "Jordan";
    case Kind::Graded: return "Graded";
    case Kind::ConjugatePairs: return "ConjugatePairs";
    case Kind::Random: return "Random";
    case Kind::ComplexRandom: return "ComplexRandom";
    case Kind::Hilbert: return "Hilbert";
    }
    return "?";
}

// An m x n matrix of the given kind (complex entries only for ComplexRandom).
inline Dense Make(Kind kind, int32_t m, int32_t n, unsigned seed = 7)
{
    Dense a(m, std::vector<Complex>(n));
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            switch (kind) {
            case Kind::Zero: break;
            case Kind::Identity: a[i][j] = i == j ? 1.0 : 0.0; break;
            case Kind::Jordan: a[i][j] = i == j ? 2.0 : (j == i + 1 ? 1.0 : 0.0); break;
            // Upper bidiagonal with a diagonal graded from 1 down to 1e-12:
            // stresses the balancing and the deflation tests.
            case Kind::Graded:
                a[i][j] = i == j ? std::pow(10.0, -12.0 * i / std::max(1, n - 1))
                                 : (j == i + 1 ? 0.5 : 0.0);
                break;
            // 2 x 2 rotation-scaling blocks [[a, -b], [b, a]] plus a coupling
            // band above them: eigenvalues a +- ib.
            case Kind::ConjugatePairs:
                if (i / 2 == j / 2) {
                    const double re = 1.0 + i / 2, im = 0.5 + 0.25 * (i / 2);
                    a[i][j] = i == j ? re : (j > i ? -im : im);
                } else if (j > i) {
                    a[i][j] = u(gen);
                }
                break;
            case Kind::Random: a[i][j] = u(gen); break;
            case Kind::ComplexRandom: a[i][j] = Complex(u(gen), u(gen)); break;
            case Kind::Hilbert: a[i][j] = 1.0 / (i + j + 1); break;
            }
        }
    }
    return a;
}

inline RealMatrix ToReal(const Dense& a, int32_t m, int32_t n)
{
    RealMatrix r = NewRealMatrix(m, n);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) r[i][j] = a[i][j].real();
    return r;
}

inline ComplexMatrix ToComplex(const Dense& a, int32_t m, int32_t n)
{
    ComplexMatrix z = NewComplexMatrix(m, n);
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) z[i][j] = a[i][j];
    return z;
}

// One-norm (largest column sum of moduli).
inline double Norm1(const Dense& a, int32_t m, int32_t n)
{
    double best = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0;
        for (int32_t i = 0; i < m; ++i) s += std::abs(a[i][j]);
        best = std::max(best, s);
    }
    return best;
}

// max over columns j of |A v_j - lambda_j v_j|_1 / (n |A|_1 |v_j|_1 eps),
// the scaled residual of LAPACK's eigenvalue tests. A zero matrix counts as
// norm 1.
inline double EigenResidual(const Dense& a, const Complex* values, const ComplexMatrix v, int32_t n,
                            double eps)
{
    const double norm = std::max(Norm1(a, n, n), 1e-300);
    double worst = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double r = 0.0, vn = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            Complex s = 0.0;
            for (int32_t k = 0; k < n; ++k) s += a[i][k] * v[k][j];
            r += std::abs(s - values[j] * v[i][j]);
            vn += std::abs(v[i][j]);
        }
        if (vn == 0.0) return INFINITY;  // a zero "eigenvector" is no answer
        // Parts that are not numbers are no answer either (std::max would
        // pass over them).
        if (!std::isfinite(r / vn)) return INFINITY;
        worst = std::max(worst, r / vn);
    }
    const double scale = Norm1(a, n, n) == 0.0 ? 1.0 : norm;
    return worst / (n * scale * eps);
}

}  // namespace eigentest
