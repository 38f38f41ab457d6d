/*
 * Reads and writes decimal numbers with std::from_chars and std::to_chars, which follow no locale.
 * ReadDecimal passes the text to from_chars. When the value lies outside the double range, it asks
 * TooLarge whether to return infinity or zero. AppendFixed, AppendScientific and FormatNumber all
 * go through AppendConverted, which sizes a buffer for the precision, converts the value and pads
 * on the left.
 */
#include "values/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// For a number text that from_chars found outside the double range: whether
// it is too large (else too small). That follows from the power of ten of its
// first significant digit plus its exponent.
bool TooLarge(std::string_view number)
{
    // Skips a leading '-' and finds the decimal power of the first significant digit: "123.4" has
    // power 2, and "0.005" (two zeros after the point) has power -3. The exponent is then added,
    // so "1e400" gives 400 and reads as too large, while "0.001e-400" gives -403 and reads as too
    // small.
    std::size_t i = number.empty() || number[0] != '-' ? 0 : 1;
    long long integerDigits = 0;
    long long fractionZeros = 0;
    bool point = false;
    bool significant = false;
    for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
        const char c = number[i];
        if (c == '.') {
            point = true;
        } else if (c != '0' || significant) {
            significant = true;
            if (!point)
                ++integerDigits;
        } else if (point) {
            ++fractionZeros;  // a zero after the point, before the first significant digit
        }
    }
    long long power = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
    if (i < number.size()) {  // the exponent: 'E' or 'e', a sign, digits
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            ++i;
        long long exponent = 0;
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000000000LL);
        power += negative ? -exponent : exponent;
    }
    return power >= 0;
}

void AppendConverted(std::string& out, double value, int width, int precision, std::chars_format style)
{
    if (precision < 0)
        precision = 6;
    // The longest text is the fixed notation of the largest double: a sign,
    // 309 digits, the point and the decimals.
    const std::size_t room = static_cast<std::size_t>(precision) + 320;
    // Up to 400 characters fit on the stack. A precision above 80 needs a heap buffer of precision
    // + 320 characters.
    char small[400];
    std::string large;
    char* first = small;
    char* last = small + sizeof small;
    if (room > sizeof small) {
        large.resize(room);
        first = large.data();
        last = first + room;
    }
    const char* end = std::to_chars(first, last, value, style, precision).ptr;
    const auto length = static_cast<std::size_t>(end - first);
    // For example, width 9 with the text "3.1" pads 6 blanks. A text as long as the width, or
    // longer, gets no padding.
    if (width > 0 && length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(first, length);
}

} // namespace

double ReadDecimal(std::string_view text, std::size_t* used)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a '-' but no '+'.
    const char* first = begin != end && *begin == '+' ? begin + 1 : begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(first, end, value, std::chars_format::general);
    // A '+' followed by '-' is no number, because from_chars would accept the '-' after the
    // skipped '+'. In that case nothing is used and 0 is returned.
    if (error == std::errc::invalid_argument || (first != begin && *first == '-')) {
        if (used)
            *used = 0;
        return 0.0;
    }
    // On this error from_chars leaves value unchanged but still points past the whole number, so
    // the matched text decides the result. A negative value that is too small becomes -0.0.
    if (error == std::errc::result_out_of_range) {
        const std::string_view number(first, static_cast<std::size_t>(stop - first));
        value = TooLarge(number) ? HUGE_VAL : 0.0;
        if (*first == '-')
            value = -value;
    }
    if (used)
        *used = static_cast<std::size_t>(stop - begin);
    return value;
}

void AppendFixed(std::string& out, double value, int width, int precision)
{
    AppendConverted(out, value, width, precision, std::chars_format::fixed);
}

void AppendScientific(std::string& out, double value, int width, int precision)
{
    AppendConverted(out, value, width, precision, std::chars_format::scientific);
}

std::string FormatNumber(std::string_view format, double value)
{
    std::string out;
    // Every conversion in format gets the same value, so "%f %f" prints it twice.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        int width = 0;
        for (; j < format.size() && IsDigit(format[j]); ++j)
            width = width * 10 + (format[j] - '0');
        int precision = -1;
        // A point with no digits after it sets precision 0, as in "%.f". Without a point the
        // precision stays -1, which AppendConverted turns into 6.
        if (j < format.size() && format[j] == '.')
            for (precision = 0, ++j; j < format.size() && IsDigit(format[j]); ++j)
                precision = precision * 10 + (format[j] - '0');
        if (j < format.size() && (format[j] == 'f' || format[j] == 'e')) {
            AppendConverted(out, value, width, precision,
                            format[j] == 'f' ? std::chars_format::fixed : std::chars_format::scientific);
            i = j;
            continue;
        }
        // Only the '%' is consumed here. The characters after it, such as "-5f" in "%-5f" or "5E"
        // in "%5E", are copied as plain text by the following passes of the loop.
        out += '%';  // no conversion this knows: kept as text
    }
    return out;
}
