// Text forms of CVariable values, as WRITE prints them: integers plainly,
// reals in fixed or scientific notation, complex numbers in rectangular or
// polar form, matrices as aligned rows. The user's choices are read from the
// settings at every call.
#include "values/Variable.h"

#include <cmath>

#include "numeric/RunFlags.h"
#include "values/NumberText.h"
#include "values/Settings.h"

namespace {

// Digits after the point. A script file can store any number; printf
// formats are only valid for a small non-negative precision.
int Decimals()
{
    int d = NumDecimals.load();
    return d < 0 ? 0 : (d > 32 ? 32 : d);
}

// One number field: printf's "%W.Pf" or "%W.Pe", e.g. "%9.4f", written with
// a point whatever the C library's locale.
struct NumberField {
    int width;
    int decimals;
    bool scientific;

    void Append(std::string& out, double value) const
    {
        if (scientific)
            AppendScientific(out, value, width, decimals);
        else
            AppendFixed(out, value, width, decimals);
    }
    std::string Text(double value) const
    {
        std::string out;
        Append(out, value);
        return out;
    }
};

// The field for a set of numbers whose largest magnitude is 'largest'.
NumberField FieldFor(double largest)
{
    const int d = Decimals();
    if (NumberFormat.load() != 0)
        return {d + 8, d, true};
    int width = d + 3;
    // An infinite magnitude has no usable width: it keeps the narrow one.
    if (largest >= 1.0 && std::isfinite(largest))
        width = static_cast<int>(std::log10(largest) + d + 3.0);
    return {width, d, false};
}

}  // namespace

std::string CVariable::FormatReal(double value, double largest)
{
    return FieldFor(largest).Text(value);
}

std::string CVariable::FormatComplex(Complex value, double largest)
{
    const NumberField first = FieldFor(largest);
    std::string text;
    if (CoordinateMode.load() != 0) {
        const bool degrees = AngleMode.load() != 0;
        first.Append(text, std::abs(value));
        text += ',';
        AppendFixed(text, std::arg(value) / AngleFactor.load(), 7, degrees ? 3 : 5);
        text += degrees ? "Deg" : "Rad";
        return text;
    }
    NumberField second = first;
    second.width -= 1;  // the sign is part of "+j" / "-j"
    const double im = value.imag();
    first.Append(text, value.real());
    // A negative zero counts as >= 0 and is printed as it is.
    text += im >= 0.0 ? "+j" : "-j";
    second.Append(text, im >= 0.0 ? im : -im);
    return text;
}

std::string CVariable::FormatRealMatrix(RealMatrix a, int32_t rowCount, int32_t colCount)
{
    if (a == nullptr)
        return "NULL Pointer in FormatRealMatrix()\r\n";
    if (rowCount < 1)
        return "\r\n";
    double largest = 0.0;
    for (int32_t i = 0; i < rowCount; ++i)
        for (int32_t j = 0; j < colCount; ++j)
            if (std::fabs(a[i][j]) > largest)
                largest = std::fabs(a[i][j]);
    const NumberField field = FieldFor(largest);
    std::string text = "\r\n";
    for (int32_t i = 0; i < rowCount; ++i) {
        for (int32_t j = 0; j < colCount; ++j) {
            field.Append(text, a[i][j]);
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

std::string CVariable::FormatComplexMatrix(ComplexMatrix z, int32_t rowCount, int32_t colCount)
{
    if (z == nullptr)
        return "NULL Pointer in FormatComplexMatrix()\r\n";
    if (rowCount < 1)
        return "\r\n";
    double largest = 0.0;
    for (int32_t i = 0; i < rowCount; ++i)
        for (int32_t j = 0; j < colCount; ++j)
            if (std::abs(z[i][j]) > largest)
                largest = std::abs(z[i][j]);
    std::string text = "\r\n";
    for (int32_t i = 0; i < rowCount; ++i) {
        for (int32_t j = 0; j < colCount; ++j) {
            text += FormatComplex(z[i][j], largest);
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

std::string CVariable::FormatValue() const
{
    switch (type) {
    case TypeInteger:
        return std::to_string(intValue);
    case TypeReal:
        return FormatReal(realValue, std::fabs(realValue));
    case TypeComplex:
        return FormatComplex(complexValue, std::abs(complexValue));
    case TypeRealMatrix:
        return FormatRealMatrix(realMatrix, rows, cols);
    case TypeComplexMatrix:
        return FormatComplexMatrix(complexMatrix, rows, cols);
    case TypeReference:
        break;
    }
    return std::string();
}
