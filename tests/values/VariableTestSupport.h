// Building and describing CVariable values in the value tests.
#pragma once

#include "values/Variable.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace valuetest {

// The argument type picks the CVariable constructor: int32_t gives an integer, double a real,
// Complex a complex.
inline CVariable I(int32_t n) { return CVariable(n); }
inline CVariable R(double x) { return CVariable(x); }
inline CVariable Z(double re, double im) { return CVariable(Complex(re, im)); }

// The column count comes from the first row, and an empty list gives a 0x0 matrix.
inline CVariable RM(std::initializer_list<std::initializer_list<double>> rows)
{
    const int32_t r = static_cast<int32_t>(rows.size());
    const int32_t c = r ? static_cast<int32_t>(rows.begin()->size()) : 0;
    CVariable v;
    // SetRealMatrix takes the new allocation together with its size; the elements are then filled
    // in row by row.
    v.SetRealMatrix(NewRealMatrix(r, c), r, c);
    int32_t i = 0;
    for (const auto& row : rows) {
        int32_t j = 0;
        for (double x : row)
            v.realMatrix[i][j++] = x;
        ++i;
    }
    return v;
}

// A complex matrix from rows of (re, im) pairs.
inline CVariable ZM(std::initializer_list<std::initializer_list<Complex>> rows)
{
    const int32_t r = static_cast<int32_t>(rows.size());
    const int32_t c = r ? static_cast<int32_t>(rows.begin()->size()) : 0;
    CVariable v;
    v.SetComplexMatrix(NewComplexMatrix(r, c), r, c);
    int32_t i = 0;
    for (const auto& row : rows) {
        int32_t j = 0;
        for (Complex z : row)
            v.complexMatrix[i][j++] = z;
        ++i;
    }
    return v;
}

// Only the type and shape are set, with no matrix behind them, so Describe prints "REF rows x
// cols".
inline CVariable Reference(int32_t rows, int32_t cols)
{
    CVariable v;
    v.type = TypeReference;
    v.rows = rows;
    v.cols = cols;
    return v;
}

// %.17g prints enough digits for any double to read back exactly, so expected texts are exact. For
// example, 2^0.5 prints as 1.4142135623730951 and 0.5 as 0.5.
inline std::string Number(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

inline std::string Number(Complex z)
{
    return "(" + Number(z.real()) + "," + Number(z.imag()) + ")";
}

// A compact exact text of a value: "I 3", "R 3.5", "Z (1,2)",
// "RM 2x2 [1 2;3 4]", "ZM 1x1 [(1,2)]", "REF 1x2".
inline std::string Describe(const CVariable& v)
{
    switch (v.type) {
    case TypeInteger: return "I " + std::to_string(v.intValue);
    case TypeReal: return "R " + Number(v.realValue);
    case TypeComplex: return "Z " + Number(v.complexValue);
    case TypeReference:
        return "REF " + std::to_string(v.rows) + "x" + std::to_string(v.cols);
    default: break;
    }
    const bool real = v.type == TypeRealMatrix;
    std::string text = (real ? "RM " : "ZM ") + std::to_string(v.rows) + "x"
        + std::to_string(v.cols) + " [";
    // A matrix type with no matrix pointer prints "null]" instead of elements, so a broken value
    // fails its comparison instead of being dereferenced.
    if (real ? v.realMatrix == nullptr : v.complexMatrix == nullptr)
        return text + "null]";
    // Rows are separated by ";" and elements by a space, for example "[1 2;3 4]".
    for (int32_t i = 0; i < v.rows; ++i) {
        if (i)
            text += ";";
        for (int32_t j = 0; j < v.cols; ++j) {
            if (j)
                text += " ";
            text += real ? Number(v.realMatrix[i][j]) : Number(v.complexMatrix[i][j]);
        }
    }
    return text + "]";
}

// The outcome of an operation: the description of the receiver on success,
// "error: " and the text on failure.
inline std::string Outcome(bool ok, const CVariable& v, const std::string& error)
{
    return ok ? Describe(v) : "error: " + error;
}

}  // namespace valuetest
