// Matrix built-in functions of the script language: INV, DET, TRAN, CONJ,
// DIAG, EVAL, EVEC, SVD and the square root of a matrix. Each works on its
// receiver (which the evaluator has made own its matrix) and leaves it owning
// exactly the payload of its final kind.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "numeric/ComplexEigen.h"
#include "numeric/LuInverse.h"
#include "numeric/Matrix.h"
#include "numeric/MatrixSqrt.h"
#include "numeric/RealEigen.h"
#include "numeric/RunFlags.h"
#include "numeric/SafeScale.h"
#include "numeric/Svd.h"
#include "values/Variable.h"
#include "values/VariableTable.h"

namespace {

// The threshold at or below which an imaginary part of a result computed
// from the matrix m counts as zero: ZeroThreshold measured against the
// matrix's own scale (read before the work overwrites the matrix).
double ZeroThresholdOf(const CVariable& m)
{
    const double scale = m.type == TypeRealMatrix ? LargestMagnitude(m.realMatrix, m.rows, m.cols)
                                                  : LargestMagnitude(m.complexMatrix, m.rows, m.cols);
    return ZeroThresholdAtScale(scale);
}

bool AnyImaginary(const std::vector<Complex>& values, double threshold)
{
    for (const Complex& v : values)
        if (std::fabs(v.imag()) > threshold) return true;
    return false;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// True when the operand is an unchanged copy of the variable table entry it
// names: a literal carries no name and an expression a value that differs
// from its leftmost variable, so neither can pick an entry by accident.
bool IsPlainVariable(const CVariable& operand)
{
    if (operand.index < 0 || operand.index >= static_cast<int32_t>(VariableTable.size()))
        return false;
    const CVariable& entry = VariableTable[operand.index];
    if (operand.name.empty() || operand.name != entry.name || operand.type != entry.type)
        return false;
    switch (operand.type) {
    case TypeInteger: return operand.intValue == entry.intValue;
    case TypeReal: return SameBits(operand.realValue, entry.realValue);
    case TypeComplex:
        return SameBits(operand.complexValue.real(), entry.complexValue.real()) &&
               SameBits(operand.complexValue.imag(), entry.complexValue.imag());
    case TypeRealMatrix:
    case TypeComplexMatrix: {
        if (operand.rows != entry.rows || operand.cols != entry.cols) return false;
        if (operand.realMatrix == entry.realMatrix &&
            operand.complexMatrix == entry.complexMatrix)
            return true;
        for (int32_t i = 0; i < operand.rows; ++i) {
            const size_t bytes = operand.type == TypeRealMatrix
                ? sizeof(double) * operand.cols : sizeof(Complex) * operand.cols;
            const void* a = operand.type == TypeRealMatrix
                ? static_cast<const void*>(operand.realMatrix[i]) : operand.complexMatrix[i];
            const void* b = operand.type == TypeRealMatrix
                ? static_cast<const void*>(entry.realMatrix[i]) : entry.complexMatrix[i];
            if (bytes != 0 && std::memcmp(a, b, bytes) != 0) return false;
        }
        return true;
    }
    default: return false;
    }
}

// Stores a real matrix into a table entry; the entry keeps its name so
// that it can still be named (and found) afterwards.
void StoreInTable(int32_t index, RealMatrix a, int32_t rows, int32_t cols)
{
    CVariable& entry = VariableTable[index];
    const std::string name = entry.name;
    entry.Clear();
    entry.name = name;
    entry.SetRealMatrix(a, rows, cols);
}

// Scales every column to unit Euclidean length. False when a column has no
// length to scale by (zero or not a number). The sum of squares overflows
// for elements from about 1e154 and loses its digits below about 1e-154,
// where the eigensolvers' unnormalised vectors can lie (the balancing scales
// their rows by large powers of two); a column whose largest part lies
// outside the safe range is first brought to [1, 2) by a power of two, which
// changes no digit of the unit column. Inside the range nothing is scaled.
template <typename Element>
bool NormaliseColumns(Element** a, int32_t n)
{
    for (int32_t j = 0; j < n; ++j) {
        double largest = 0.0;
        for (int32_t i = 0; i < n; ++i) largest = std::max(largest, LargestPart(a[i][j]));
        const int e = SafeScaleExponent(largest);
        if (e != 0)
            for (int32_t i = 0; i < n; ++i) a[i][j] = TimesPowerOfTwo(a[i][j], e);
        double s = 0.0;
        for (int32_t i = 0; i < n; ++i) s += std::norm(a[i][j]);
        if (!(s > 0.0) || !std::isfinite(s)) return false;
        const double f = 1.0 / std::sqrt(s);
        for (int32_t i = 0; i < n; ++i) a[i][j] *= f;
    }
    return true;
}

// sqrt(sum of |w w - a|^2) <= tolerance * sqrt(sum of |a|^2): w squares to a.
bool SquaresToAtSafeScale(const ComplexMatrix w, const ComplexMatrix a, int32_t n)
{
    ComplexMatrix ww = MultiplyComplexComplex(w, w, n, n, n);
    double residual = 0.0, size = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            residual += std::norm(ww[i][j] - a[i][j]);
            size += std::norm(a[i][j]);
        }
    }
    DeleteComplexMatrix(ww);
    return std::sqrt(residual) <= 1e-6 * std::sqrt(size);
}

// The sums of squares above overflow to infinity for entries near 1e154 and
// vanish for entries near 1e-154, and then any w passes (infinity <= infinity,
// 0 <= 0). Outside the safe range a is compared as a * 2^2k and w as w * 2^k,
// with the largest entry of a brought near 1: powers of two change no digit,
// so the test is the same one, only computed where it cannot overflow.
bool SquaresTo(const ComplexMatrix w, const ComplexMatrix a, int32_t n)
{
    const int half = SafeScaleExponent(LargestMagnitude(a, n, n)) / 2;
    if (half == 0)
        return SquaresToAtSafeScale(w, a, n);
    ComplexMatrix ws = CopyComplexMatrix(n, n, w);
    ComplexMatrix as = CopyComplexMatrix(n, n, a);
    ScaleByPowerOfTwo(ws, n, n, half);
    ScaleByPowerOfTwo(as, n, n, 2 * half);
    const bool squares = SquaresToAtSafeScale(ws, as, n);
    DeleteComplexMatrix(ws);
    DeleteComplexMatrix(as);
    return squares;
}

}  // namespace

bool CVariable::GetInverse(std::string& error)
{
    switch (type) {
    case TypeInteger:
        if (intValue == 0) {
            error = "Interer divide by zero";
            return false;
        }
        SetInteger(intValue == 1 ? 1 : intValue == -1 ? -1 : 0);
        return true;
    case TypeReal:
        if (std::fabs(realValue) < ZeroThreshold) {
            error = "Real divide by zero";
            return false;
        }
        SetReal(1.0 / realValue);
        return true;
    case TypeComplex:
        if (std::abs(complexValue) < ZeroThreshold) {
            error = "Complex divide by zero";
            return false;
        }
        SetComplex(Complex(1.0, 0.0) / complexValue);
        return true;
    case TypeRealMatrix:
    case TypeComplexMatrix: {
        if (rows != cols) {
            error = "INV argument is a Nonsquare Matrix";
            return false;
        }
        const int ok = type == TypeRealMatrix ? InvertRealMatrix(realMatrix, rows)
                                              : InvertComplexMatrix(complexMatrix, rows);
        if (ok == 0) {
            error = "INV Argument is Singular";
            return false;
        }
        return true;
    }
    default: return true;
    }
}

bool CVariable::GetDeterminant(std::string& error)
{
    if (!IsMatrix()) return true;
    if (rows != cols) {
        error = "DET argument is a Nonsquare Matrix";
        return false;
    }
    if (type == TypeRealMatrix)
        SetReal(RealDeterminant(realMatrix, rows));
    else
        SetComplex(ComplexDeterminant(complexMatrix, rows));
    return true;
}

bool CVariable::GetTranspose(std::string& error)
{
    if (type == TypeRealMatrix) TransposeRealMatrix(&realMatrix, &rows, &cols);
    if (type == TypeComplexMatrix) TransposeComplexMatrix(&complexMatrix, &rows, &cols);
    return true;
}

bool CVariable::GetConj(std::string& error)
{
    if (type == TypeComplex) complexValue = Complex(complexValue.real(), -complexValue.imag());
    if (type == TypeComplexMatrix) {
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j)
                complexMatrix[i][j] = Complex(complexMatrix[i][j].real(), -complexMatrix[i][j].imag());
    }
    return true;
}

bool CVariable::GetDiagonal(std::string& error)
{
    if (!IsMatrix()) return true;
    const bool row = rows == 1;
    if (!row && cols != 1) {
        error = "Invalid argument of DIAGONAL function";
        return false;
    }
    const int32_t n = row ? cols : rows;
    if (type == TypeRealMatrix) {
        RealMatrix d = NewRealMatrix(n, n);
        for (int32_t i = 0; i < n; ++i) d[i][i] = row ? realMatrix[0][i] : realMatrix[i][0];
        SetRealMatrix(d, n, n);
    } else {
        ComplexMatrix d = NewComplexMatrix(n, n);
        for (int32_t i = 0; i < n; ++i)
            d[i][i] = row ? complexMatrix[0][i] : complexMatrix[i][0];
        SetComplexMatrix(d, n, n);
    }
    return true;
}

bool CVariable::GetEigenVal(std::string& error)
{
    if (!IsMatrix()) return true;
    if (rows != cols) {
        error = "EIGENVAL argument is a Nonsquare Matrix";
        return false;
    }
    const int32_t n = rows;
    const double threshold = ZeroThresholdOf(*this);
    std::vector<Complex> values(static_cast<size_t>(n));
    const int32_t failed =
        type == TypeRealMatrix
            ? RealEigenanalysis(RealEigenProblem{realMatrix, values.data(), nullptr, n})
            : ComplexEigenanalysis(ComplexEigenProblem{complexMatrix, values.data(), nullptr, n});
    // The solver gives up with zeros in place of the values it did not find,
    // and input that is not finite yields values that are not numbers. A
    // stopped solver is no failure: what it delivered is returned, and the
    // evaluation around it is dropped (CEquation::Evaluate).
    bool finite = true;
    for (const Complex& v : values) finite = finite && std::isfinite(v.real()) && std::isfinite(v.imag());
    if ((failed != 0 || !finite) && !StopRequested()) {
        error = "EIGENVAL failed to converge";
        return false;
    }
    if (type == TypeRealMatrix && !AnyImaginary(values, threshold)) {
        RealMatrix r = NewRealMatrix(n, 1);
        for (int32_t i = 0; i < n; ++i) r[i][0] = values[i].real();
        SetRealMatrix(r, n, 1);
    } else {
        ComplexMatrix z = NewComplexMatrix(n, 1);
        for (int32_t i = 0; i < n; ++i) z[i][0] = values[i];
        SetComplexMatrix(z, n, 1);
    }
    return true;
}

bool CVariable::GetEigenVec(std::string& error)
{
    if (!IsMatrix()) return true;
    if (rows != cols) {
        error = "EIGENVEC argument is a Nonsquare Matrix";
        return false;
    }
    const int32_t n = rows;
    const double threshold = ZeroThresholdOf(*this);
    std::vector<Complex> values(static_cast<size_t>(n));
    int32_t failed = 0;
    if (type == TypeRealMatrix) {
        ComplexMatrix v = NewComplexMatrix(n, n);
        failed = RealEigenanalysis(RealEigenProblem{realMatrix, values.data(), v, n});
        if (failed == 0 && !AnyImaginary(values, threshold)) {
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < n; ++j) realMatrix[i][j] = v[i][j].real();
            DeleteComplexMatrix(v);
        } else {
            SetComplexMatrix(v, n, n);
        }
    } else {
        ComplexMatrix a = CopyComplexMatrix(n, n, complexMatrix);
        failed = ComplexEigenanalysis(ComplexEigenProblem{a, values.data(), complexMatrix, n});
        DeleteComplexMatrix(a);
    }
    // A stopped solver leaves the vectors unwritten; what is there is
    // returned as it is, and the evaluation around it is dropped.
    if (StopRequested()) return true;
    // The iteration gave up, or a vector failed the solver's check of its
    // residual and could not be computed again within it: no vector that
    // has not passed the check is returned.
    if (failed != 0) {
        error = "EIGENVEC failed to converge";
        return false;
    }
    const bool normalised = type == TypeRealMatrix ? NormaliseColumns(realMatrix, n)
                                                   : NormaliseColumns(complexMatrix, n);
    if (!normalised) {
        error = "EIGENVEC failed to converge";
        return false;
    }
    return true;
}

bool CVariable::GetSVD(const CVariable& u, const CVariable& v, std::string& error)
{
    if (type != TypeRealMatrix) {
        error = "Only Real Matrix SVD is supported";
        return false;
    }
    if (u.index < 0 || v.index < 0) {
        error = "Ti Ginete???";
        return false;
    }
    // The results go into the entries the operands name: anything but a plain
    // variable name would pick an entry by accident and overwrite its data.
    if (!IsPlainVariable(u) || !IsPlainVariable(v)) {
        error = "SVD needs variable names for U and V";
        return false;
    }
    const int32_t uIndex = u.index, vIndex = v.index;
    const int32_t m = rows, n = cols;
    std::vector<double> w(static_cast<size_t>(n));
    RealMatrix vm = NewRealMatrix(n, n);
    if (SvdDecompose(realMatrix, w.data(), vm, m, n) == 0) {
        DeleteRealMatrix(vm);
        // A stopped decomposition is no failure to report: the evaluation
        // around it is dropped.
        if (StopRequested())
            return true;
        error = "Singular Vaule Decomposition Failed";
        return false;
    }
    RealMatrix um = realMatrix;
    realMatrix = nullptr;  // handed to the table below
    StoreInTable(uIndex, um, m, n);
    StoreInTable(vIndex, vm, n, n);
    SetRealMatrix(NewColumnMatrix(n, w.data()), n, 1);
    return true;
}

bool CVariable::MatrixSquareRoot(std::string& error)
{
    if (rows != cols) {
        error = "SQRT argument is a Nonsquare Matrix";
        return false;
    }
    const int32_t n = rows;
    const double threshold = ZeroThresholdOf(*this);
    // The decomposition gives a wrong result without any sign of failure
    // when A is not diagonalisable: the result is checked by squaring it.
    ComplexMatrix original = type == TypeRealMatrix ? NewComplexFromReal(n, n, realMatrix)
                                                    : CopyComplexMatrix(n, n, complexMatrix);
    bool ok = false;
    if (type == TypeRealMatrix) {
        ComplexMatrix w = NewComplexMatrix(n, n);
        ok = RealMatrixSqrt(realMatrix, w, n) != 0 && SquaresTo(w, original, n);
        if (ok)
            SetComplexMatrix(w, n, n);
        else
            DeleteComplexMatrix(w);
    } else {
        ok = ComplexMatrixSqrt(complexMatrix, n) != 0 && SquaresTo(complexMatrix, original, n);
    }
    DeleteComplexMatrix(original);
    // A stopped decomposition or product is no failure to report: the
    // evaluation around it is dropped.
    if (!ok && StopRequested())
        return true;
    if (!ok) {
        error = "Matrix SQRT failed";
        return false;
    }
    DemoteComplex(threshold);
    return true;
}
