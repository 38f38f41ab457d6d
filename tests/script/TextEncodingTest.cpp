// Character codes at the program's edges: UTF-8 files read as they are,
// older 8-bit files read as Windows-1252, the 8-bit text of form files both
// ways, and UTF-8 text counted and cut by characters.
#include <gtest/gtest.h>

#include <string>

#include "script/TextEncoding.h"
#include "script/Utf8Character.h"

namespace {

struct Case {
    const char* name;
    std::string in;
    std::string out;
};

TEST(TextEncoding, FileBytesBecomeText)
{
    const Case cases[] = {
        {"ASCII", "A = 1\r\n", "A = 1\r\n"},
        {"UTF-8 as it is", "// L\xC3\xA4nge, R in \xCE\xA9, \xC2\xB5" "F \xE2\x88\x92" "5 V, 90\xC2\xB0",
         "// L\xC3\xA4nge, R in \xCE\xA9, \xC2\xB5" "F \xE2\x88\x92" "5 V, 90\xC2\xB0"},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"byte-order mark dropped", "\xEF\xBB\xBFPROGRAM\r\n", "PROGRAM\r\n"},
        {"8-bit: Latin-1 letters", "L\xE4nge 90\xB0 \xB5" "F", "L\xC3\xA4nge 90\xC2\xB0 \xC2\xB5" "F"},
        {"8-bit: Windows-1252 signs", "\x80 \x96 \x93x\x94 \x99",
         "\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x84\xA2"},
        {"8-bit: unassigned bytes as Latin-1", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        // A UTF-8 file with one stray byte: only that byte is read as 8-bit.
        {"stray byte among UTF-8", "// \xCE\xA9 \xFF\r\n\xC3\xA4 \xE4", "// \xCE\xA9 \xC3\xBF\r\n\xC3\xA4 \xC3\xA4"},
        {"stray byte after a byte-order mark", "\xEF\xBB\xBF\xE2\x82\xAC\x80", "\xE2\x82\xAC\xE2\x82\xAC"},
        {"overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"encoded surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cut-off sequence at the end", "ok \xE2\x88", "ok \xC3\xA2\xCB\x86"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFromFileBytes(c.in), c.out) << c.name;
}

// UTF-16 with its byte-order mark, as some Windows editors and shells write
// text: the characters it holds, in UTF-8.
TEST(TextEncoding, Utf16FilesBecomeText)
{
    using namespace std::string_literals;
    const Case cases[] = {
        {"little-endian", "\xFF\xFE" "A\0=\0" "1\0\r\0\n\0"s, "A=1\r\n"},
        {"big-endian", "\xFE\xFF\0A\0=\0" "1\0\r\0\n"s, "A=1\r\n"},
        {"letters beyond Latin-1", "\xFF\xFE\xA9\x03\x12\x22"s, "\xCE\xA9\xE2\x88\x92"},
        {"surrogate pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
        {"lone surrogate", "\xFF\xFE\x00\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},
        {"odd last byte", "\xFF\xFE" "A\0B"s, "A\xEF\xBF\xBD"},
        {"mark alone", "\xFF\xFE"s, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFromFileBytes(c.in), c.out) << c.name;
}

// Every byte of 8-bit form text stands for one character and comes back
// from it.
TEST(TextEncoding, Windows1252BothWays)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = Utf8FromWindows1252(all);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(CountUtf8Characters(text), 256u);
    std::string back;
    EXPECT_TRUE(Windows1252FromUtf8(text, back));
    EXPECT_EQ(back, all);
}

TEST(TextEncoding, EightBitFormOfText)
{
    const struct {
        const char* name;
        std::string in;
        std::string out;
        bool complete;
    } cases[] = {
        {"ASCII", "Run\r\n", "Run\r\n", true},
        {"Latin-1 letters and signs", "L\xC3\xA4nge \xC2\xB5" "F 90\xC2\xB0", "L\xE4nge \xB5" "F 90\xB0", true},
        {"Windows-1252 signs", "\xE2\x82\xAC \xE2\x80\x93", "\x80 \x96", true},
        {"others as '?'", "R in \xCE\xA9 \xE2\x88\x92" "5", "R in ? ?5", false},
        {"C1 control without a byte", "\xC2\x80", "?", false},
        {"four-byte character as one '?'", "a\xF0\x9F\x98\x80" "b", "a?b", false},
        {"bytes that are not UTF-8 kept", "\xE4x", "\xE4x", true},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(Windows1252FromUtf8(c.in, out), c.complete) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(Utf8Text, CountsAndCutsWholeCharacters)
{
    const struct {
        std::string text;
        std::size_t characters;
        std::size_t cutAt;
        std::string prefix;
    } cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 2, "ab"},
        {"\xCE\xA9\xCE\xA9\xCE\xA9", 3, 2, "\xCE\xA9\xCE\xA9"},
        {"a\xE2\x88\x92" "b", 3, 2, "a\xE2\x88\x92"},
        {"\xF0\x9F\x98\x80!", 2, 1, "\xF0\x9F\x98\x80"},
        {"\xE4\xCE", 2, 1, "\xE4"},     // bytes that start no character count one each
        {"ok \xE2\x88", 5, 4, "ok \xE2"},  // so does each byte of a cut sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountUtf8Characters(c.text), c.characters) << c.text;
        EXPECT_EQ(Utf8Prefix(c.text, c.cutAt), c.prefix) << c.text;
    }
}

} // namespace
