// Text forms of CVariable values, as WRITE prints them: integers plainly,
// reals in fixed or scientific notation, complex numbers in rectangular or
// polar form, matrices as aligned rows. The user's choices are read from the
// settings at every call.
#include "values/Variable.h"

#include <cmath>
#include <cstdio>

#include "numeric/RunFlags.h"
#include "values/Settings.h"

namespace {

// Digits after the point. A script file can store any number; printf
// formats are only valid for a small non-negative precision.
int Decimals()
{
    int d = NumDecimals.load();
    return d < 0 ? 0 : (d > 32 ? 32 : d);
}

// One printf conversion with its width and precision, e.g. "%9.4f".
struct NumberField {
    int width;
    int decimals;
    bool scientific;

    std::string Format() const
    {
        char spec[32];
        std::snprintf(spec, sizeof spec, scientific ? "%%%d.%de" : "%%%d.%df", width,
                      decimals);
        return spec;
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

// printf into a string of whatever length the conversion needs (fixed
// notation of a huge number can run to hundreds of digits).
template <typename... Args>
std::string Print(const std::string& format, Args... args)
{
    char small[128];
    int n = std::snprintf(small, sizeof small, format.c_str(), args...);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(static_cast<size_t>(n));
    return text;
}

}  // namespace

std::string CVariable::FormatReal(double value, double largest)
{
    return Print(FieldFor(largest).Format(), value);
}

std::string CVariable::FormatComplex(Complex value, double largest)
{
    const NumberField first = FieldFor(largest);
    const bool degrees = AngleMode.load() != 0;
    if (CoordinateMode.load() != 0) {
        const std::string format =
            first.Format() + "," + (degrees ? "%7.3fDeg" : "%7.5fRad");
        return Print(format, std::abs(value), std::arg(value) / AngleFactor.load());
    }
    NumberField second = first;
    second.width -= 1;  // the sign is part of "+j" / "-j"
    const double im = value.imag();
    // A negative zero counts as >= 0 and is printed as it is.
    if (im >= 0.0)
        return Print(first.Format() + "+j" + second.Format(), value.real(), im);
    return Print(first.Format() + "-j" + second.Format(), value.real(), -im);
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
    const std::string format = FieldFor(largest).Format();
    std::string text = "\r\n";
    for (int32_t i = 0; i < rowCount; ++i) {
        for (int32_t j = 0; j < colCount; ++j) {
            text += Print(format, a[i][j]);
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
