// Character codes of script files: UTF-8 files read as they are, older 8-bit
// files read as Windows-1252, and the 8-bit form the interpreter and the
// forms take.
#include <gtest/gtest.h>

#include <string>

#include "script/TextEncoding.h"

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
        {"one bad byte makes the whole file 8-bit", "\xC3\xA4 \xE4", "\xC3\x83\xC2\xA4 \xC3\xA4"},
        {"overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"encoded surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cut-off sequence at the end", "ok \xE2\x88", "ok \xC3\xA2\xCB\x86"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFromFileBytes(c.in), c.out) << c.name;
}

TEST(TextEncoding, EightBitFormOfText)
{
    const Case cases[] = {
        {"ASCII", "WRITE(X)\r\n", "WRITE(X)\r\n"},
        {"Latin-1 characters as their byte", "L\xC3\xA4nge \xC2\xB5 90\xC2\xB0", "L\xE4nge \xB5 90\xB0"},
        {"others as '?'", "R in \xCE\xA9 \xE2\x88\x92" "5", "R in ? ?5"},
        {"beyond U+FFFF: one '?' per UTF-16 unit", "a\xF0\x9F\x98\x80" "b", "a??b"},
        {"bytes that are not UTF-8 kept", "\xE4x", "\xE4x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Latin1FromUtf8(c.in), c.out) << c.name;
    EXPECT_EQ(Utf8FromLatin1("L\xE4nge \xB0"), "L\xC3\xA4nge \xC2\xB0");
}

} // namespace
