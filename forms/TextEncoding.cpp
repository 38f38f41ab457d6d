/*
 * Converts text between file bytes, UTF-8 and Latin-1. NextCharacter decodes and validates one
 * UTF-8 character and AppendUtf8 encodes one. File bytes that are valid UTF-8 pass through without
 * a leading byte-order mark; any other bytes are read as Windows-1252 and re-encoded.
 */
#include "forms/TextEncoding.h"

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
    const unsigned lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
        ++i;
        return static_cast<long>(lead);
    }
    // Continuation bytes, the lead byte's bits, and the smallest character
    // of that length (a smaller one would be an overlong form).
    int more = 0;
    long code = 0;
    long smallest = 0;
    // Continuation bytes, 0xC0, 0xC1 and 0xF5 upward as lead bytes leave more at 0, which makes
    // the sequence ill-formed.
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        code = lead & 0x07;
        smallest = 0x10000;
    }
    // i + more < size ensures every continuation byte exists. Example: "\xC3\xA9" at i 0 gives
    // more 1 and code (0x03 << 6) | 0x29 = 0xE9.
    bool wellFormed = more > 0 && i + more < bytes.size();
    for (int k = 1; wellFormed && k <= more; ++k) {
        const unsigned next = static_cast<unsigned char>(bytes[i + k]);
        wellFormed = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past 0x10FFFF are rejected, like bad continuations.
    if (!wellFormed || code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += static_cast<size_t>(more) + 1;
    return code;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // At most three bytes are written. Callers here pass bytes up to 0xFF and table values below
    // 0x10000.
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
        // Bytes 0x80-0x9F go through the table. Their unassigned entries, and every other byte,
        // keep their own value as the code point. Example: 0x80 becomes U+20AC (three bytes), and
        // 0xE9 becomes two bytes.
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
