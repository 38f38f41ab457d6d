// Character codes between files, the editor and the 8-bit texts of the
// forms and the interpreter. Script files hold UTF-8, so every character
// typed in the editor survives Save and Open; scripts written before were
// 8-bit text in the Windows-1252 code page. The interpreter takes the UTF-8
// text; form texts stay 8-bit, where a byte is the Latin-1 character of its
// code.
#pragma once

#include <string>

// True when bytes is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The text of a file as UTF-8: a valid UTF-8 file as it is, without a
// leading byte-order mark; any other file is read as Windows-1252, whose five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the Latin-1
// characters of the same code.
std::string TextFromFileBytes(const std::string& bytes);

// UTF-8 text as an 8-bit control gives it: Latin-1 characters as their
// byte, every other character as '?' (two for a character beyond U+FFFF,
// one per UTF-16 unit). Bytes that are not UTF-8 are kept as they are.
std::string Latin1FromUtf8(const std::string& utf8);

// 8-bit Latin-1 text as UTF-8.
std::string Utf8FromLatin1(const std::string& latin1);
