// The bytes of a UTF-16 file with its byte-order mark, as some Windows
// editors and shells write text: the file form that scripts and variable
// lists must be read from as the text they hold.
#pragma once

#include <string>

inline std::string Utf16File(const std::u16string& text, bool littleEndian = true)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}
