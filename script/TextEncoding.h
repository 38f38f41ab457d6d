// Character codes at the edges of the program. Inside it every text is
// UTF-8. Script files hold UTF-8, so every character typed in the editor
// survives Save and Open; scripts written before were 8-bit text in the
// Windows-1252 code page, and some Windows editors write UTF-16. Form files hold 8-bit Windows-1252 text, turned
// into UTF-8 as a form is read and back into 8-bit text as one is written.
#pragma once

#include <string>

// True when bytes is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The text of a text file (script, variable list, form description) as
// UTF-8. A file that starts with a UTF-16 byte-order mark (FF FE or FE FF)
// is UTF-16, little- or big-endian; a surrogate without its partner and an
// odd last byte read as U+FFFD. Any other file is UTF-8 without its leading
// byte-order mark: each well-formed sequence is kept as it is, and only a
// byte that starts none is read as the Windows-1252 character it stands
// for. An 8-bit file is read whole, and a UTF-8 file with one stray byte
// keeps every other character, so saving it again changes nothing but that
// byte.
std::string TextFromFileBytes(const std::string& bytes);
// TextFromFileBytes without the UTF-16 reading, for a line of a file read
// by bytes: a leading UTF-8 byte-order mark dropped, well-formed UTF-8 kept,
// every other byte read as Windows-1252.
std::string TextFromUtf8Bytes(const std::string& bytes);

// 8-bit Windows-1252 text as UTF-8. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the Latin-1
// characters of the same code.
std::string Utf8FromWindows1252(const std::string& bytes);

// UTF-8 text as 8-bit Windows-1252 text, the inverse of
// Utf8FromWindows1252. A character the code page cannot hold becomes '?'
// and makes the answer false; a byte that is not UTF-8 is kept as it is.
bool Windows1252FromUtf8(const std::string& utf8, std::string& bytes);
