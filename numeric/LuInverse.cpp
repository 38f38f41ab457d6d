#include "numeric/LuInverse.h"

#include "numeric/ComplexMatrix.h"
#include "numeric/LuDecomposition.h"
#include "numeric/LuKernels.h"
#include "numeric/RealMatrix.h"

#include <algorithm>
#include <vector>

namespace {

// The library routines of each element type, so that the determinant and
// the inverses are written once.
struct RealOps {
    using T = double;
    static T** Copy(int32_t n, T** a) { return CopyRealMatrix(n, n, a); }
    static T** Transposed(int32_t n, T** a) { return TransposeRealCopy(n, n, a); }
    static T** New(int32_t n) { return NewRealMatrix(n, n); }
    static void Delete(T** a) { DeleteRealMatrix(a); }
    static double Decompose(T** a, int32_t n, int32_t* pivot) { return LUDecompose(a, n, pivot); }
    static int SolveRows(T** a, int32_t n, const int32_t* pivot, T** x)
    {
        return LUSolveRows(a, n, pivot, x);
    }
};

struct ComplexOps {
    using T = Complex;
    static T** Copy(int32_t n, T** a) { return CopyComplexMatrix(n, n, a); }
    static T** Transposed(int32_t n, T** a) { return TransposeComplexCopy(n, n, a); }
    static T** New(int32_t n) { return NewComplexMatrix(n, n); }
    static void Delete(T** a) { DeleteComplexMatrix(a); }
    static double Decompose(T** a, int32_t n, int32_t* pivot)
    {
        return ComplexLUDecompose(a, n, pivot);
    }
    static int SolveRows(T** a, int32_t n, const int32_t* pivot, T** x)
    {
        return ComplexLUSolveRows(a, n, pivot, x);
    }
};

std::vector<int32_t> PivotArray(int32_t n)
{
    return std::vector<int32_t>(static_cast<size_t>(std::max(n, 1)));
}

// Parity times the diagonal of the factor, in increasing order.
template <typename Ops>
typename Ops::T Determinant(typename Ops::T** a, int32_t n)
{
    using T = typename Ops::T;
    std::vector<int32_t> pivot = PivotArray(n);
    T** lu = Ops::Copy(n, a);
    double parity = Ops::Decompose(lu, n, pivot.data());
    T det = T(0.0);
    if (parity != 0.0) {
        det = T(parity);
        for (int32_t i = 0; i < n; i++)
            det = lu::Product(det, lu[i][i]);
    }
    Ops::Delete(lu);
    return det;
}

void WriteIdentity(double** x, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        std::fill(x[i], x[i] + n, 0.0);
        x[i][i] = 1.0;
    }
}

void WriteIdentity(Complex** x, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        std::fill(x[i], x[i] + n, Complex(0.0, 0.0));
        x[i][i] = Complex(1.0, 0.0);
    }
}

// Row j of the inverse solves A^T x = e_j, so the transpose is factored and
// the rows of the identity are solved against it. In place, a itself is
// overwritten, but only once the factorisation has succeeded; otherwise a
// new matrix receives the result. Returns the matrix holding the inverse, or
// null.
template <typename Ops>
typename Ops::T** Invert(typename Ops::T** a, int32_t n, bool inPlace)
{
    using T = typename Ops::T;
    std::vector<int32_t> pivot = PivotArray(n);
    T** t = Ops::Transposed(n, a);
    double parity = Ops::Decompose(t, n, pivot.data());
    T** result = nullptr;
    if (parity != 0.0) {
        T** x = inPlace ? a : Ops::New(n);
        WriteIdentity(x, n);
        if (Ops::SolveRows(t, n, pivot.data(), x))
            result = x;
        else if (!inPlace)
            Ops::Delete(x);
    }
    Ops::Delete(t);
    return result;
}

}  // namespace

double RealDeterminant(RealMatrix a, int32_t n)
{
    return Determinant<RealOps>(a, n);
}

Complex ComplexDeterminant(ComplexMatrix a, int32_t n)
{
    return Determinant<ComplexOps>(a, n);
}

int InvertRealMatrix(RealMatrix a, int32_t n)
{
    return Invert<RealOps>(a, n, true) != nullptr ? 1 : 0;
}

int InvertComplexMatrix(ComplexMatrix a, int32_t n)
{
    return Invert<ComplexOps>(a, n, true) != nullptr ? 1 : 0;
}

RealMatrix InvertRealCopy(RealMatrix a, int32_t n)
{
    return Invert<RealOps>(a, n, false);
}

ComplexMatrix InvertComplexCopy(ComplexMatrix a, int32_t n)
{
    return Invert<ComplexOps>(a, n, false);
}
