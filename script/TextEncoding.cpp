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

// The character whose UTF-8 form starts at bytes[i]; i moves past it. An
// ill-formed sequence gives -1 and moves i by one byte.
long NextCharacter(const std::string& bytes, size_t& i)
{
    const Utf8Character c = ReadUtf8Character(bytes, i);
    i += c.length;
    return c.valid ? static_cast<long>(c.code) : -1;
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
    for (size_t i = 0; i < bytes.size();)
        if (NextCharacter(bytes, i) < 0)
            return false;
    return true;
}

std::string TextFromFileBytes(const std::string& bytes)
{
    if (IsValidUtf8(bytes))
        return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        const char32_t mapped = u >= 0x80 && u < 0xA0 ? kWindows1252High[u - 0x80] : 0;
        AppendUtf8(out, mapped != 0 ? mapped : u);
    }
    return out;
}

std::string Latin1FromUtf8(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const long c = NextCharacter(utf8, i);
        if (c < 0)
            out += utf8[start];
        else if (c <= 0xFF)
            out += static_cast<char>(c);
        else
            out += c > 0xFFFF ? "??" : "?";
    }
    return out;
}

std::string Utf8FromLatin1(const std::string& latin1)
{
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 8);
    for (char b : latin1)
        AppendUtf8(out, static_cast<unsigned char>(b));
    return out;
}
