// Character codes at the edges of the program. Inside it every text is
// UTF-8. Script files hold UTF-8, so every character typed in the editor
// survives Save and Open; scripts written before were 8-bit text in the
// Windows-1252 code page. Form files hold 8-bit Windows-1252 text, turned
// into UTF-8 as a form is read and back into 8-bit text as one is written.
#pragma once

#include <string>

// True when bytes is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The text of a file as UTF-8: a valid UTF-8 file as it is, without a
// leading byte-order mark; any other file is read as Windows-1252.
std::string TextFromFileBytes(const std::string& bytes);

// 8-bit Windows-1252 text as UTF-8. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the Latin-1
// characters of the same code.
std::string Utf8FromWindows1252(const std::string& bytes);

// UTF-8 text as 8-bit Windows-1252 text, the inverse of
// Utf8FromWindows1252. A character the code page cannot hold becomes '?'
// and makes the answer false; a byte that is not UTF-8 is kept as it is.
bool Windows1252FromUtf8(const std::string& utf8, std::string& bytes);
