// The value of the script language: an integer, a real, a complex number, a
// real or complex matrix, or the reference value that stands for an
// assignment target on the evaluation stack. The same class is the row type
// of the variable table and the element type of the evaluation stack.
//
// Conventions of every operation (operators and built-in functions):
// - The receiver is the left (or only) operand and holds the result on
//   success. It keeps its own index, name and second text, so the result of
//   an expression carries those of its leftmost operand.
// - The error text to fill is the last argument. On failure the whole text is
//   replaced by the message and false is returned; the receiver may then be
//   partly changed (the evaluation is abandoned anyway).
// - Operands other than the receiver are not changed, except that Multiply
//   takes over the right operand's matrix where a scalar meets a matrix.
//
// Borrowed values. A copy of a variable table entry may be made as a
// borrowed view (CVariable::Borrow): it carries the entry's type, index,
// name, scalars and dimensions and points at the entry's matrix without
// owning it, so pushing it costs the same for any matrix size. Operations
// that only read the matrix or replace it by a new one (subscript, ABS,
// products, comparisons, formatting, REAL, IMAG, CMPLX) never copy it;
// operations that change the elements in place (sums, scaling, negation)
// first make the receiver own a copy (MakeOwned), which is the copy the
// result needs. Every operator and scalar function handles a borrowed
// receiver itself; the matrix and engineering functions expect an owned one. Copy construction and assignment always copy deeply, so a
// borrowed view behaves exactly like a copy as long as the entry it views is
// not changed while the view is alive.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/Matrix.h"

// Which value fields of a CVariable are meaningful.
enum ValueType : int32_t {
    TypeInteger = 0,        // intValue
    TypeReal = 1,           // realValue
    TypeComplex = 2,        // complexValue
    TypeRealMatrix = 3,     // rows, cols, realMatrix
    TypeComplexMatrix = 4,  // rows, cols, complexMatrix
    TypeReference = 5,      // rows, cols; assignment target on the stack only
};

// What counts as zero: divisors below it in magnitude, differences below it
// for == and !=, and imaginary parts at or below it when complex results are
// turned back into reals.
inline constexpr double ZeroThreshold = 1e-100;

// ZeroThreshold for the imaginary parts of a result computed from a matrix
// whose largest entry has magnitude 'scale' (EVAL, EVEC, SQRT): measured
// against the scale when that is below 1, so that a matrix of tiny entries
// keeps imaginary parts of its own size (EVAL([0, -1E-120; 1E-120, 0]) is
// +-1e-120j); exactly ZeroThreshold from scale 1 on.
double ZeroThresholdAtScale(double scale);

// True when a whole number lies in the int32 range; false for not a number.
bool FitsInt32(double whole);
// Converts a double to a 32-bit integer by truncation toward zero; a value
// outside the int32 range or not a number gives -2147483648.
int32_t DoubleToInt32(double x);
// Rounds to the nearest integer, halves away from zero, without the error of
// adding 0.5 first (0.49999999999999994 rounds to 0). Outside the int32 range
// or not a number: -2147483648.
int32_t RoundToInt32(double x);

class CVariable {
public:
    ValueType type = TypeInteger;
    // Position in the variable table for a table entry and its copies; 0 for
    // literals and default values.
    int32_t index = 0;
    std::string name;
    // Reserved: created empty, copied with the value, set by no operation.
    std::string secondText;
    int32_t intValue = 0;
    double realValue = 0.0;
    Complex complexValue{0.0, 0.0};
    int32_t rows = 0;
    int32_t cols = 0;
    // At most one of these is non-null: the payload of the current kind.
    // Code outside this class that replaces a payload should use the Set...
    // functions below, which release the old payload correctly.
    RealMatrix realMatrix = nullptr;
    ComplexMatrix complexMatrix = nullptr;

    // ---- Construction, copying, assignment, release ----
    CVariable() = default;
    explicit CVariable(int32_t n);
    explicit CVariable(double x);
    explicit CVariable(Complex z);
    // Deep copy of everything, name and index included.
    CVariable(const CVariable& other);
    // Takes everything over, borrowed state included; other is left an
    // integer 0 without payload (its name and index are kept).
    CVariable(CVariable&& other) noexcept;
    // Assignment into an existing value (a table entry): takes type, second
    // text, scalar values, dimensions and a deep copy of the payload; keeps
    // the receiver's own name and index. Safe when the source views the
    // receiver's own matrix.
    CVariable& operator=(const CVariable& source);
    // The same, but takes the payload over instead of copying it when the
    // source owns it (a borrowed source is copied). Keeps name and index.
    CVariable& operator=(CVariable&& source) noexcept;
    ~CVariable();

    // A view of table entry 'source': same fields, matrix not copied.
    static CVariable Borrow(const CVariable& source);
    // Makes this value (an evaluation stack slot) stand for the value of
    // table entry 'source', as Borrow does, but without taking its name: the
    // name stays as it is. Scalars are copied, a matrix is viewed.
    void ViewValueOf(const CVariable& source)
    {
        ReleasePayloads();
        type = source.type;
        index = source.index;
        if (!secondText.empty() || !source.secondText.empty()) secondText = source.secondText;
        intValue = source.intValue;
        realValue = source.realValue;
        complexValue = source.complexValue;
        rows = source.rows;
        cols = source.cols;
        realMatrix = source.realMatrix;
        complexMatrix = source.complexMatrix;
        ownsPayload = realMatrix == nullptr && complexMatrix == nullptr;
    }
    // True while the value points at a matrix it does not own.
    bool IsBorrowed() const { return !ownsPayload; }
    // Gives a borrowed value its own copy of the matrix; otherwise nothing.
    void MakeOwned();

    // Assignment of a scalar to a scalar: takes the value fields and the
    // second text; name and index stay. Neither side may hold a matrix.
    void TakeScalarFrom(const CVariable& value)
    {
        type = value.type;
        intValue = value.intValue;
        realValue = value.realValue;
        complexValue = value.complexValue;
        rows = value.rows;
        cols = value.cols;
        if (!secondText.empty() || !value.secondText.empty()) secondText = value.secondText;
    }

    // Integer 0, all values and dimensions 0, payloads released, name
    // emptied; second text and index kept.
    void Clear();

    // Replace the value; the old payload is released (or let go when
    // borrowed). The Set...Matrix functions take ownership of the handle.
    void SetInteger(int32_t n)
    {
        ReleasePayloads();
        type = TypeInteger;
        intValue = n;
    }
    void SetReal(double x)
    {
        ReleasePayloads();
        type = TypeReal;
        realValue = x;
    }
    void SetComplex(Complex z)
    {
        ReleasePayloads();
        type = TypeComplex;
        complexValue = z;
    }
    void SetRealMatrix(RealMatrix a, int32_t rowCount, int32_t colCount);
    void SetComplexMatrix(ComplexMatrix z, int32_t rowCount, int32_t colCount);
    // Releases both payloads (only frees what is owned) and nulls them;
    // type and dimensions are left for the caller to set.
    void ReleasePayloads()
    {
        if (realMatrix != nullptr || complexMatrix != nullptr)
            ReleaseMatrices();
    }

    bool IsMatrix() const { return type == TypeRealMatrix || type == TypeComplexMatrix; }
    bool IsIntegerOrReal() const { return type == TypeInteger || type == TypeReal; }
    // The value of an integer or real as a double (0.0 for other kinds).
    double IntegerOrRealValue() const
    {
        if (type == TypeInteger) return static_cast<double>(intValue);
        if (type == TypeReal) return realValue;
        return 0.0;
    }

    // ---- Operators ----
    bool Add(const CVariable& right, std::string& error);
    bool Subtract(const CVariable& right, std::string& error);
    // Where a scalar meets a matrix on the right, the receiver takes over the
    // right operand's matrix (a copy when the right is borrowed); the right
    // operand then holds no payload.
    bool Multiply(CVariable& right, std::string& error);
    bool Divide(const CVariable& right, std::string& error);
    bool Power(const CVariable& right, std::string& error);
    // Never fails; the error text is left alone.
    bool Negate(std::string& error);
    bool IsEqual(const CVariable& right, std::string& error);
    bool IsNotEqual(const CVariable& right, std::string& error);
    bool IsGreater(const CVariable& right, std::string& error);
    bool IsGreaterEqual(const CVariable& right, std::string& error);
    bool IsLess(const CVariable& right, std::string& error);
    bool IsLessEqual(const CVariable& right, std::string& error);
    bool LogicalAnd(const CVariable& right, std::string& error);
    bool LogicalOr(const CVariable& right, std::string& error);
    bool LogicalNot(std::string& error);
    // Receiver: the base (a matrix, or a reference value in target mode). In
    // target mode the subscript is stored in rows and cols; otherwise a
    // matrix becomes the addressed element.
    bool MatrixSubscript(const CVariable& row, const CVariable& col, bool targetMode,
                         std::string& error);
    // Real matrix to complex matrix (imaginary parts 0).
    bool RealToComplexMatrix(std::string& error);
    // Complex value or matrix to real when every imaginary part is at or
    // below ZeroThreshold (or the given threshold) in magnitude; other kinds
    // unchanged.
    void DemoteComplex(double threshold = ZeroThreshold);

    // ---- Text forms (output of WRITE) ----
    std::string FormatValue() const;
    static std::string FormatReal(double value, double largest);
    static std::string FormatComplex(Complex value, double largest);
    static std::string FormatRealMatrix(RealMatrix a, int32_t rowCount, int32_t colCount);
    static std::string FormatComplexMatrix(ComplexMatrix z, int32_t rowCount, int32_t colCount);

    // ---- Scalar built-in functions (ScalarFunctions.cpp) ----
    bool Sin(std::string& error);
    bool Cos(std::string& error);
    bool Tan(std::string& error);
    bool ArcSin(std::string& error);
    bool ArcCos(std::string& error);
    bool ArcTan(std::string& error);
    bool Sinh(std::string& error);
    bool Cosh(std::string& error);
    bool Tanh(std::string& error);
    bool ArcSinh(std::string& error);
    bool ArcCosh(std::string& error);
    bool ArcTanh(std::string& error);
    bool Sign(std::string& error);
    bool Magnitude(std::string& error);  // ABS
    bool Arg(std::string& error);
    // SQRT of any kind: scalars here, square matrices by MatrixSquareRoot.
    bool SquareRoot(std::string& error);
    bool Log(std::string& error);
    bool Log10(std::string& error);
    bool Exp(std::string& error);
    bool Int(std::string& error);
    bool Real(std::string& error);
    bool Imag(std::string& error);
    bool Cmplx(const CVariable& imaginary, std::string& error);
    bool Polar(const CVariable& angle, std::string& error);
    // selector 1: MIN, 2: MAX.
    bool GetMinMax(const CVariable& other, int selector, std::string& error);
    bool GetModExp(const CVariable& exponent, const CVariable& modulus, std::string& error);

    // ---- Matrix built-in functions (MatrixFunctions.cpp) ----
    // These change the receiver's matrix in place: the evaluator calls
    // MakeOwned() on the receiver before them.
    bool GetInverse(std::string& error);
    bool GetDeterminant(std::string& error);
    bool GetTranspose(std::string& error);
    bool GetConj(std::string& error);
    bool GetDiagonal(std::string& error);
    bool GetEigenVal(std::string& error);
    bool GetEigenVec(std::string& error);
    // Writes the variable table entries at u.index and v.index.
    bool GetSVD(const CVariable& u, const CVariable& v, std::string& error);
    // Square root of a square real or complex matrix (called by SquareRoot,
    // which has made the receiver own its matrix).
    bool MatrixSquareRoot(std::string& error);

    // ---- Engineering built-in functions (EngineeringFunctions.cpp) ----
    // kind 0..5: BESSEL0, BESSEL1, BESSELD, KELVIN0, KELVIN1, KELVIND.
    bool GetBessel(int kind, std::string& error);
    bool GetErf(std::string& error);
    bool GetLowerIncGamma(const CVariable& shape, std::string& error);
    bool GetChiSquare(const CVariable& degrees, std::string& error);
    // Receiver: radius.
    bool GetEarthRes(const CVariable& k, const CVariable& hd, std::string& error);
    // Receiver: K.
    bool GetFopDist(const CVariable& hd, std::string& error);
    // Receiver: radius.
    bool GetFopError(const CVariable& k, const CVariable& hd, std::string& error);
    // Receiver: longitude; argument: latitude.
    bool GetEasting(const CVariable& latitude, std::string& error);
    bool GetNorthing(const CVariable& latitude, std::string& error);
    // Receiver: easting; argument: northing.
    bool GetLatitude(const CVariable& northing, std::string& error);
    bool GetLongitude(const CVariable& northing, std::string& error);

private:
    // False while realMatrix / complexMatrix point at a table entry's matrix
    // (never false while both are null).
    bool ownsPayload = true;

    void ReleaseMatrices();

    void CopyPayloadFrom(const CVariable& source);
    void TakePayloadFrom(CVariable& source);
};
