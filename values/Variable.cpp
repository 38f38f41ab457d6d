// Construction, copying, assignment and release of CVariable, the borrowed
// views of table entries, and the conversions the operators share.
#include "values/Variable.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// The one result every failed conversion returns; it cannot be told apart from a genuine
// -2147483648.
constexpr int32_t IntegerOutOfRange = std::numeric_limits<int32_t>::min();

}  // namespace

bool FitsInt32(double whole)
{
    // Both bounds are exact doubles, so 2147483647.0 passes and 2147483648.0 fails; any comparison
    // with not a number is false.
    return whole >= -2147483648.0 && whole <= 2147483647.0;
}

int32_t DoubleToInt32(double x)
{
    // Truncating before the range test lets -2147483648.9 become -2147483648 and fit, where
    // testing x itself would reject it.
    double t = std::trunc(x);
    if (!FitsInt32(t))  // also false for not a number
        return IntegerOutOfRange;
    return static_cast<int32_t>(t);
}

int32_t RoundToInt32(double x)
{
    // std::round rounds halves away from zero and is exact, unlike adding
    // 0.5 and truncating, which rounds 0.49999999999999994 up to 1.
    return DoubleToInt32(std::round(x));
}

CVariable::CVariable(int32_t n) : type(TypeInteger), intValue(n) {}

CVariable::CVariable(double x) : type(TypeReal), realValue(x) {}

CVariable::CVariable(Complex z) : type(TypeComplex), complexValue(z) {}

CVariable::CVariable(const CVariable& other)
    : type(other.type),
      index(other.index),
      name(other.name),
      secondText(other.secondText),
      intValue(other.intValue),
      realValue(other.realValue),
      complexValue(other.complexValue),
      rows(other.rows),
      cols(other.cols)
{
    // The initializer list leaves both matrix pointers null and the value owning, and copies rows
    // and cols first, which CopyPayloadFrom needs for its size.
    CopyPayloadFrom(other);
}

CVariable::CVariable(CVariable&& other) noexcept
    : type(other.type),
      index(other.index),
      name(std::move(other.name)),
      secondText(std::move(other.secondText)),
      intValue(other.intValue),
      realValue(other.realValue),
      complexValue(other.complexValue),
      rows(other.rows),
      cols(other.cols),
      realMatrix(other.realMatrix),
      complexMatrix(other.complexMatrix),
      ownsPayload(other.ownsPayload)
{
    // The moved-from value keeps no pointer and counts as owning, so its destructor frees nothing.
    other.realMatrix = nullptr;
    other.complexMatrix = nullptr;
    other.ownsPayload = true;
    other.type = TypeInteger;
    other.intValue = 0;
    other.rows = 0;
    other.cols = 0;
}

CVariable& CVariable::operator=(const CVariable& source)
{
    if (this == &source)
        return *this;
    // Copy before releasing: the source may view this value's own matrix.
    RealMatrix newReal = source.realMatrix
        ? CopyRealMatrix(source.rows, source.cols, source.realMatrix) : nullptr;
    ComplexMatrix newComplex = source.complexMatrix
        ? CopyComplexMatrix(source.rows, source.cols, source.complexMatrix) : nullptr;
    // Runs only after both copies exist, so a source viewing this value's matrix is still
    // readable. Name and index are not assigned.
    ReleasePayloads();
    type = source.type;
    secondText = source.secondText;
    intValue = source.intValue;
    realValue = source.realValue;
    complexValue = source.complexValue;
    rows = source.rows;
    cols = source.cols;
    // ReleasePayloads has left ownsPayload true, so these fresh copies are owned.
    realMatrix = newReal;
    complexMatrix = newComplex;
    return *this;
}

CVariable& CVariable::operator=(CVariable&& source) noexcept
{
    if (this == &source)
        return *this;
    // A borrowed matrix belongs to a table entry and must not be taken over, so the copying
    // assignment handles it.
    if (source.IsBorrowed())
        return *this = static_cast<const CVariable&>(source);
    ReleasePayloads();
    type = source.type;
    secondText = std::move(source.secondText);
    intValue = source.intValue;
    realValue = source.realValue;
    complexValue = source.complexValue;
    rows = source.rows;
    cols = source.cols;
    // The ownership flag moves with the pointers; it is true here, since borrowed sources returned
    // above.
    TakePayloadFrom(source);
    source.type = TypeInteger;
    source.intValue = 0;
    source.rows = 0;
    source.cols = 0;
    return *this;
}

CVariable::~CVariable()
{
    ReleasePayloads();
}

CVariable CVariable::Borrow(const CVariable& source)
{
    CVariable view;
    view.type = source.type;
    view.index = source.index;
    view.name = source.name;
    view.secondText = source.secondText;
    view.intValue = source.intValue;
    view.realValue = source.realValue;
    view.complexValue = source.complexValue;
    view.rows = source.rows;
    view.cols = source.cols;
    view.realMatrix = source.realMatrix;
    view.complexMatrix = source.complexMatrix;
    // A view without a matrix counts as owning, which keeps ownsPayload false only while a pointer
    // is set.
    view.ownsPayload = source.realMatrix == nullptr && source.complexMatrix == nullptr;
    return view;
}

void CVariable::MakeOwned()
{
    if (ownsPayload)
        return;
    // Copies use the current rows and cols; the old pointers are overwritten without being freed,
    // since the table entry owns them.
    if (realMatrix)
        realMatrix = CopyRealMatrix(rows, cols, realMatrix);
    if (complexMatrix)
        complexMatrix = CopyComplexMatrix(rows, cols, complexMatrix);
    ownsPayload = true;
}

void CVariable::ReleaseMatrices()
{
    // A borrowed pointer is only dropped, never freed.
    if (ownsPayload) {
        DeleteRealMatrix(realMatrix);
        DeleteComplexMatrix(complexMatrix);
    }
    realMatrix = nullptr;
    complexMatrix = nullptr;
    // Reset so that a value without a matrix is never marked as borrowed.
    ownsPayload = true;
}

void CVariable::CopyPayloadFrom(const CVariable& source)
{
    // Sized by this value's rows and cols, which the caller must already have copied from the
    // source.
    realMatrix = source.realMatrix ? CopyRealMatrix(rows, cols, source.realMatrix) : nullptr;
    complexMatrix = source.complexMatrix
        ? CopyComplexMatrix(rows, cols, source.complexMatrix) : nullptr;
    ownsPayload = true;
}

void CVariable::TakePayloadFrom(CVariable& source)
{
    realMatrix = source.realMatrix;
    complexMatrix = source.complexMatrix;
    // Moving a borrowed view's payload keeps it borrowed.
    ownsPayload = source.ownsPayload;
    source.realMatrix = nullptr;
    source.complexMatrix = nullptr;
    source.ownsPayload = true;
}

void CVariable::Clear()
{
    ReleasePayloads();
    type = TypeInteger;
    intValue = 0;
    realValue = 0.0;
    complexValue = Complex(0.0, 0.0);
    rows = 0;
    cols = 0;
    name.clear();
}

void CVariable::SetRealMatrix(RealMatrix a, int32_t rowCount, int32_t colCount)
{
    // The old payload goes first; afterwards ownsPayload is true, so the new handle is owned and
    // freed later.
    ReleasePayloads();
    type = TypeRealMatrix;
    realMatrix = a;
    rows = rowCount;
    cols = colCount;
}

void CVariable::SetComplexMatrix(ComplexMatrix z, int32_t rowCount, int32_t colCount)
{
    ReleasePayloads();
    type = TypeComplexMatrix;
    complexMatrix = z;
    rows = rowCount;
    cols = colCount;
}

bool CVariable::RealToComplexMatrix(std::string& error)
{
    if (type != TypeRealMatrix) {
        error = "Internal Error in RealToComplexMatrix() - Not a Real Matrix";
        return false;
    }
    // The widened matrix is built from the old real matrix before SetComplexMatrix releases it;
    // reversing the order would read freed storage.
    ComplexMatrix widened = NewComplexFromReal(rows, cols, realMatrix);
    SetComplexMatrix(widened, rows, cols);
    return true;
}

double ZeroThresholdAtScale(double scale)
{
    // Example: scale 1e-20 gives 1e-120, while scale 5 gives exactly 1e-100.
    return scale < 1.0 ? ZeroThreshold * scale : ZeroThreshold;
}

void CVariable::DemoteComplex(double threshold)
{
    if (type == TypeComplex) {
        if (std::fabs(complexValue.imag()) <= threshold) {
            type = TypeReal;
            // complexValue is left as it was; only the type and realValue change.
            realValue = complexValue.real();
        }
        return;
    }
    if (type != TypeComplexMatrix)
        return;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j)
            if (!(std::fabs(complexMatrix[i][j].imag()) <= threshold))
                return;
    // RealPartMatrix reads the complex matrix before SetRealMatrix releases it.
    SetRealMatrix(RealPartMatrix(rows, cols, complexMatrix), rows, cols);
}
