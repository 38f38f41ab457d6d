#include "script/TextEncoding.h"

#include "script/Utf8Character.h"

namespace {

// Windows-1252 bytes 0x80-0x9F; 0 marks the five the code page leaves
// unassigned.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character a Windows-1252 byte stands for.
char32_t Windows1252Character(unsigned char byte)
{
    const char32_t mapped = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : 0;
    return mapped != 0 ? mapped : byte;
}

// The Windows-1252 byte of a character; -1 when the code page has none.
int Windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (Windows1252Character(static_cast<unsigned char>(0x80 + i)) == c)
            return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool IsValidUtf8(const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const Utf8Character c = ReadUtf8Character(bytes, i);
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

std::string TextFromFileBytes(const std::string& bytes)
{
    if (IsValidUtf8(bytes))
        return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
    return Utf8FromWindows1252(bytes);
}

std::string Utf8FromWindows1252(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char b : bytes)
        AppendUtf8(out, Windows1252Character(static_cast<unsigned char>(b)));
    return out;
}

bool Windows1252FromUtf8(const std::string& utf8, std::string& bytes)
{
    bool complete = true;
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const Utf8Character c = ReadUtf8Character(utf8, i);
        const int byte = c.valid ? Windows1252Byte(c.code) : static_cast<unsigned char>(utf8[i]);
        if (byte < 0)
            complete = false;
        out += static_cast<char>(byte < 0 ? '?' : byte);
        i += c.length;
    }
    bytes = std::move(out);
    return complete;
}
