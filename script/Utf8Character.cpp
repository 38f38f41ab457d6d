/*
 * Decodes the UTF-8 character at a byte position, and on top of that counts characters and takes
 * prefixes; any byte that starts no well-formed sequence gives length 1, so both loops always move
 * forward.
 */
#include "script/Utf8Character.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Character ReadUtf8Character(std::string_view text, std::size_t position)
{
    Utf8Character character;
    const unsigned char lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        character.code = lead;
        character.valid = true;
        return character;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t lowest = 0;  // below this the sequence is overlong
    // For 0xC3 0xA9: code starts at 0x03, then (0x03 << 6) | 0x29 gives 0xE9, which is at least
    // 0x80, so the character is valid with length 2.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
        return character;  // a continuation byte or 0xF8..0xFF
    }
    // A sequence cut off by the end of the text is invalid and keeps length 1.
    if (text.size() - position < length) return character;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[position + i]);
        if (!IsContinuation(byte)) return character;
        code = (code << 6) | (byte & 0x3F);
    }
    // 0xC0 0x80 decodes to 0, which is below 0x80, so it is refused as overlong.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return character;
    character.length = length;
    character.code = code;
    character.valid = true;
    return character;
}

std::size_t CountUtf8Characters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += ReadUtf8Character(text, i).length) ++count;
    return count;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    // When count is larger than the number of characters, the whole text comes back.
    for (; end < text.size() && count > 0; --count) end += ReadUtf8Character(text, end).length;
    return text.substr(0, end);
}
