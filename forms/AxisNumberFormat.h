// Numbers on plot axes and in cursor read-outs, formatted by magnitude so
// that each shows a sensible number of digits. Results carry no leading or
// trailing blanks.
#pragma once

#include <string>

// Where the labels of linear y axes leave the fixed form.
inline constexpr double FixedLabelLimit = 100000;
// Labels of linear y axes: fixed decimals, "0.00" for tiny values and the
// scientific form of FormatAxisNumber (2.500e+05) from FixedLabelLimit on.
std::string FormatFixedNumber(double x);
// Labels of linear x axes.
std::string FormatAxisNumber(double x);
// Cursor read-outs.
std::string FormatReadoutNumber(double x);
// Labels of logarithmic axes: whole numbers with a one-letter decimal
// prefix (p, n, u, m, k, M, G).
std::string FormatEngineering(double x);
// The same with one decimal and prefixes up to P.
std::string FormatEngineeringFixed(double x);
