// One character of UTF-8 text: the script text comes from the editor (and
// from files) as UTF-8, and a message that names a character must show it as
// it was typed.
#pragma once

#include <cstddef>
#include <string_view>

struct Utf8Character {
    // Bytes of the character at the position; 1 for a byte that does not
    // start a well-formed sequence.
    std::size_t length = 1;
    // The code point; meaningful only when valid.
    char32_t code = 0;
    // False for a stray continuation byte, a cut or overlong sequence, a
    // surrogate or a value above U+10FFFF.
    bool valid = false;
};

// Reads the character that starts at position (which must lie inside text).
Utf8Character ReadUtf8Character(std::string_view text, std::size_t position);

// The number of characters in text: each well-formed sequence counts once,
// as does each byte that starts none.
std::size_t CountUtf8Characters(std::string_view text);

// The first count characters of text, never ending inside a character.
std::string_view Utf8Prefix(std::string_view text, std::size_t count);
