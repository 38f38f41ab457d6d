// Numbers in text as the language writes them: always with a point, whatever
// the C library's locale says. The window system sets that locale from the
// desktop, where the decimal separator may be a comma; strtod and printf
// follow it, so numbers are read and written here instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The decimal number at the start of text, as strtod reads it in the "C"
// locale: an optional sign, digits with an optional point, an optional
// exponent ("1.5E-3", ".5", "5."). Values beyond the double range read as
// infinity, values below it as zero. *used (when given) receives the number
// of characters read; 0 (and the value 0) when no number starts the text.
// Leading blanks and hexadecimal forms are not read.
double ReadDecimal(std::string_view text, std::size_t* used = nullptr);

// printf's "%W.Pf" and "%W.Pe" character for character (a negative
// precision counts as 6, a width pads with blanks on the left).
void AppendFixed(std::string& out, double value, int width, int precision);
void AppendScientific(std::string& out, double value, int width, int precision);

// One printf conversion with text around it, e.g. "%9.1fk" or "%.3e": the
// format's conversion "%[width][.precision]f" or "...e" is replaced by the
// value, "%%" by '%'; a format without a conversion is returned as it is.
std::string FormatNumber(std::string_view format, double value);
