/*
 * Turns file bytes into UTF-8 text and UTF-8 back into Windows-1252 bytes. A leading FF FE or FE
 * FF sends the bytes to the UTF-16 decoder; any other file goes through the UTF-8 reader, which
 * keeps each sequence ReadUtf8Character accepts and maps each other byte through the Windows-1252
 * table. Every path writes characters with AppendUtf8. Windows1252Byte searches the same table
 * backwards, so a character read from a byte maps back to that byte.
 */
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
    // A byte outside 0x80..0x9F, or one whose table entry is 0, stands for the character of its
    // own value; for example 0xE9 gives U+00E9.
    const char32_t mapped = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : 0;
    return mapped != 0 ? mapped : byte;
}

// The Windows-1252 byte of a character; -1 when the code page has none.
int Windows1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The search goes through Windows1252Character, so an unassigned byte maps back to itself:
    // U+0081 finds entry 1 and gives 0x81.
    for (int i = 0; i < 32; ++i)
        if (Windows1252Character(static_cast<unsigned char>(0x80 + i)) == c)
            return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // The byte count follows the code range; for example U+00E9 is below 0x800 and gives C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool StartsWith(const std::string& bytes, const char* prefix)
{
    return bytes.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

// UTF-16 code units from the byte after the byte-order mark on. A surrogate
// without its partner, and an odd last byte, become U+FFFD.
std::string Utf8FromUtf16(const std::string& bytes, bool littleEndian)
{
    auto unit = [&](size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? first | (second << 8) : (first << 8) | second;
    };
    std::string out;
    out.reserve(bytes.size());
    // Starts past the two-byte byte-order mark.
    size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // A high surrogate pairs only when both bytes of a next unit exist; for example D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's own step, this moves past both units of the pair.
                i += 2;
                continue;
            }
        }
        // A lone surrogate, a low one first or a high one without a low partner, becomes U+FFFD.
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? kReplacementCharacter : u);
    }
    // The loop stops with one byte left only when the length is odd.
    if (i < bytes.size())
        AppendUtf8(out, kReplacementCharacter);
    return out;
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
    // The UTF-16 marks are tested first; a UTF-8 mark is dropped by TextFromUtf8Bytes.
    if (StartsWith(bytes, "\xFF\xFE"))
        return Utf8FromUtf16(bytes, true);
    if (StartsWith(bytes, "\xFE\xFF"))
        return Utf8FromUtf16(bytes, false);
    return TextFromUtf8Bytes(bytes);
}

std::string TextFromUtf8Bytes(const std::string& bytes)
{
    const size_t start = StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    std::string out;
    // Start is 3 only when those three bytes exist, so the subtraction cannot wrap; the extra
    // eighth leaves room for bytes that grow when written as UTF-8.
    out.reserve(bytes.size() - start + (bytes.size() - start) / 8);
    for (size_t i = start; i < bytes.size();) {
        const Utf8Character c = ReadUtf8Character(bytes, i);
        if (c.valid)
            out.append(bytes, i, c.length);
        else
            AppendUtf8(out, Windows1252Character(static_cast<unsigned char>(bytes[i])));
        i += c.length;
    }
    return out;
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
        // A byte that begins no valid sequence is copied unchanged.
        const int byte = c.valid ? Windows1252Byte(c.code) : static_cast<unsigned char>(utf8[i]);
        if (byte < 0)
            complete = false;
        // A character the code page lacks still takes one output byte, so the text keeps its
        // length in characters.
        out += static_cast<char>(byte < 0 ? '?' : byte);
        i += c.length;
    }
    bytes = std::move(out);
    return complete;
}
