// printf-style formatting into a std::string, for the interpreter's messages.
// Statement texts can be long (a MATRIX block of many rows), so the buffer is
// sized from the formatted length rather than fixed.
#pragma once

#include <string>

std::string ScriptFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Removes trailing blanks in place and returns the text.
std::string& TrimTrailingBlanks(std::string& text);
