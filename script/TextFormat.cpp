/*
 * Formats printf-style text into a string sized by a measuring first pass, and trims trailing
 * blanks in place.
 */
#include "script/TextFormat.h"

#include <cstdarg>
#include <cstdio>

std::string ScriptFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call uses up its va_list, so it gets a copy and args stays good for the
    // writing pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One byte more for the NUL that vsnprintf writes; the resize after it drops that byte
        // again.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

std::string& TrimTrailingBlanks(std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}
