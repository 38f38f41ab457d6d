// Cutting program texts into statements: texts, line numbers, MATRIX blocks,
// comments, dropped control characters and refused characters outside ASCII.
#include "tests/script/ScriptTestSupport.h"

#include "script/InvisibleCharacter.h"

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    bool result;
    std::vector<std::pair<std::string, int>> statements;  // text, line number
};

class LineParserTest : public ScriptTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(LineParserTest, CutsTextIntoStatements)
{
    const ParseCase& c = GetParam();
    program.programText = c.text;
    EXPECT_EQ(program.Parse(), c.result);
    ASSERT_EQ(program.statements.size(), c.statements.size());
    for (size_t i = 0; i < c.statements.size(); ++i) {
        EXPECT_EQ(program.statements[i].text, c.statements[i].first) << i;
        EXPECT_EQ(program.statements[i].lineNumber, c.statements[i].second) << i;
        EXPECT_EQ(program.statements[i].type, StatementType::Unclassified);
        EXPECT_EQ(program.statements[i].owner, &program);
    }
}

const ParseCase parseCases[] = {
    {"Empty", "", false, {}},
    {"OnlyBlankAndComments", "\n   \n// note\n  // x = 1\n", false, {}},
    {"BlankLineCounts", "x = 1\n\nWRITE(x)", true, {{"X = 1", 1}, {"WRITE(X)", 3}}},
    {"CommentDroppedAndUpperCased", "x = 1 // set x\n", true, {{"X = 1", 1}}},
    {"LeadingBlanksKept", "  a=b  \n", true, {{"  A=B", 1}}},
    {"MatrixBlockJoined", "MATRIX A\n1, 2\n3, 4\nEND\n", true, {{"MATRIX A;1, 2;3, 4;", 4}}},
    {"MatrixBlockWithCommentAndBlank", "x=1\nmatrix b // m\n\n5\nend\nwrite(b)", true,
     {{"X=1", 1}, {"MATRIX B;5;", 5}, {"WRITE(B)", 6}}},
    {"UnclosedMatrixBlockMakesNothing", "x=1\nMATRIX A\n1, 2\n", true, {{"X=1", 1}}},
    // Left open, the block alone still goes to the compile pass, which
    // reports the missing END.
    {"UnclosedMatrixBlockAlone", "MATRIX A\n1, 2\n", true, {}},
    {"IndentedMatrixIsNoBlock", " MATRIX A\n1\n", true, {{" MATRIX A", 1}, {"1", 2}}},
    {"MatrixOpensABlockOnlyAsAWord", "matrixn = 2\nMATRIX_A = 1\n", true, {{"MATRIXN = 2", 1}, {"MATRIX_A = 1", 2}}},
    // END closes a block only as a word of its own: a row may start with a
    // name such as ENDX, and a block that has no END stays open.
    {"MatrixRowMayStartWithEnd", "ENDX = 5\nMATRIX A\n1, 2\nENDX, 2\nEND_ROW\nEND // done\n", true,
     {{"ENDX = 5", 1}, {"MATRIX A;1, 2;ENDX, 2;END_ROW;", 6}}},
    {"MatrixRowStartingWithEndClosesNothing", "MATRIX A\n1, 2\nENDX, 2\n", true, {}},
    {"TabDropped", "a\t= 1\r\nb = 2\r\n", true, {{"A= 1", 1}, {"B = 2", 2}}},
    {"CommentsHoldAnyText", "x = 3 // \xc2\xb5" "F\n// \xce\xa9 and \xc2\xb0, \xe9\n", true, {{"X = 3", 1}}},
    // A paragraph separator (U+2029) or a frame mark (U+FDD0, U+FDD1) breaks
    // no line: what follows it in a comment stays comment.
    {"SeparatorsInACommentEndNoLine",
     "x = 1 // note\xe2\x80\xa9x = 5\nwrite(x) // \xef\xb7\x90y = 2\xef\xb7\x91z = 3\n", true,
     {{"X = 1", 1}, {"WRITE(X)", 2}}},
    {"LastLineWithoutLineFeed", "a = 1\nb = 2", true, {{"A = 1", 1}, {"B = 2", 2}}},
    {"SlashAtEndIsKept", "a = 1/", true, {{"A = 1/", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, LineParserTest, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return info.param.name; });

// A character outside ASCII in a statement is refused with its line, shown
// as typed with its code point; a byte that is no UTF-8 text by its value.
TEST_F(ScriptTest, CharacterOutsideAsciiInAStatementIsAnError)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"x = 5\xe2\x88\x92" "2", 1, "Invalid Character \"\xe2\x88\x92\" (U+2212) in command X = 5\xe2\x88\x92" "2"},
        {"a = 1\nx = 2\xc3\x97" "3", 2, "Invalid Character \"\xc3\x97\" (U+00D7) in command X = 2\xc3\x97" "3"},
        // Upper-casing leaves the bytes of a small letter alone.
        {"x\xc3\xa9 = 1", 1, "Invalid Character \"\xc3\xa9\" (U+00E9) in command X\xc3\xa9 = 1"},
        {"a\xc2\xa0= 1", 1, "Invalid Character \"\xc2\xa0\" (U+00A0) in command A\xc2\xa0= 1"},
        {"x = 1 \xf0\x9f\x98\x80 // \xc2\xb5", 1, "Invalid Character \"\xf0\x9f\x98\x80\" (U+1F600) in command X = 1 \xf0\x9f\x98\x80"},
        {"MATRIX A\n1, \xe2\x88\x92" "2\nEND", 2, "Invalid Character \"\xe2\x88\x92\" (U+2212) in command 1, \xe2\x88\x92" "2"},
        // Bytes that are no UTF-8 text: an 8-bit letter, a cut sequence at
        // the end, an overlong form, a surrogate, a stray continuation byte.
        {"x = 1\xe9\r\n", 1, "Invalid Character (byte 0xE9, not UTF-8 text) in command X = 1\xe9"},
        {"x = 1\xe2\x88", 1, "Invalid Character (byte 0xE2, not UTF-8 text) in command X = 1\xe2\x88"},
        {"x = \xc0\xaf", 1, "Invalid Character (byte 0xC0, not UTF-8 text) in command X = \xc0\xaf"},
        {"x = \xed\xa0\x80", 1, "Invalid Character (byte 0xED, not UTF-8 text) in command X = \xed\xa0\x80"},
        {"x = \x80", 1, "Invalid Character (byte 0x80, not UTF-8 text) in command X = \x80"},
        // An invisible character is named by its code point alone, and shown
        // so in the command: none turns the message around or breaks it.
        {"x = 1\xe2\x80\xae" "2 + y", 1, "Invalid Character (U+202E) in command X = 1<U+202E>2 + Y"},
        {"// a\nx = 1\xe2\x80\xa8" "y = 2", 2, "Invalid Character (U+2028) in command X = 1<U+2028>Y = 2"},
        {"x = 1\xe2\x80\xa9", 1, "Invalid Character (U+2029) in command X = 1<U+2029>"},
        {"x = 1\xef\xb7\x90y = 2", 1, "Invalid Character (U+FDD0) in command X = 1<U+FDD0>Y = 2"},
        {"// a\xef\xb7\x90\nx = 1\xef\xb7\x91", 2, "Invalid Character (U+FDD1) in command X = 1<U+FDD1>"},
        {"x\xe2\x80\x8b = 1", 1, "Invalid Character (U+200B) in command X<U+200B> = 1"},
        {"\xef\xbb\xbfx = 1", 1, "Invalid Character (U+FEFF) in command <U+FEFF>X = 1"},
        {"x = 1\xc2\xad" "0", 1, "Invalid Character (U+00AD) in command X = 1<U+00AD>0"},
        {"x = 1\xc2\x85", 1, "Invalid Character (U+0085) in command X = 1<U+0085>"},
        {"x = 1\x7f" "2", 1, "Invalid Character (U+007F) in command X = 1<U+007F>2"},
        {"x\xe3\x85\xa4 = 1", 1, "Invalid Character (U+3164) in command X<U+3164> = 1"},
        {"x = 1\xef\xb8\x8f", 1, "Invalid Character (U+FE0F) in command X = 1<U+FE0F>"},
        {"x = 1\xf3\xa0\x81\x81", 1, "Invalid Character (U+E0041) in command X = 1<U+E0041>"},
        // A visible character stays as typed; an invisible one after it in
        // the command is shown by its code point.
        {"x = 5\xe2\x88\x92" "2 \xe2\x81\xa6", 1,
         "Invalid Character \"\xe2\x88\x92\" (U+2212) in command X = 5\xe2\x88\x92" "2 <U+2066>"},
        {"x = 1\xe9\xe2\x80\xae", 1, "Invalid Character (byte 0xE9, not UTF-8 text) in command X = 1\xe9<U+202E>"},
    };
    for (const Case& c : cases) {
        output.errorLines.clear();
        EXPECT_EQ(RunText(c.text), "Line " + std::to_string(c.line) + ": " + c.message + "\r\n") << c.text;
        EXPECT_EQ(output.errorLines, std::vector<int>{c.line}) << c.text;
        EXPECT_EQ(program.LastOutcome(), RunOutcome::Failed) << c.text;
    }
}

// The ends of the invisible ranges and the characters beside them: spaces
// and letters show, controls, format characters, separators, the two frame
// marks and the other ignored code points do not.
TEST(InvisibleCharacterTest, TellsInvisibleCodePointsFromVisibleOnes)
{
    const struct {
        char32_t code;
        bool invisible;
    } cases[] = {
        {0x0000, true},   {0x001F, true},   {0x0020, false},  {0x0041, false},  {0x007E, false},
        {0x007F, true},   {0x009F, true},   {0x00A0, false},  {0x00AD, true},   {0x00AE, false},
        {0x034F, true},   {0x0600, true},   {0x0606, false},  {0x115F, true},   {0x1161, false},
        {0x180A, false},  {0x180B, true},   {0x180F, true},   {0x1810, false},  {0x200A, false},
        {0x200B, true},   {0x2010, false},  {0x2027, false},  {0x2028, true},   {0x202E, true},
        {0x202F, false},  {0x205F, false},  {0x2060, true},   {0x206F, true},   {0x2070, false},
        {0x2212, false},  {0x3000, false},  {0x3164, true},   {0xFDCF, false},  {0xFDD0, true},
        {0xFDD1, true},   {0xFDD2, false},  {0xFE00, true},   {0xFE0F, true},   {0xFE10, false},
        {0xFEFF, true},   {0xFFA0, true},   {0xFFEF, false},  {0xFFF0, true},   {0xFFFB, true},
        {0xFFFC, false},  {0xFFFD, false},  {0x1D173, true},  {0x1F600, false}, {0xE0000, true},
        {0xE0FFF, true},  {0xE1000, false}, {0x10FFFF, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInvisibleCharacter(c.code), c.invisible) << std::hex << static_cast<unsigned>(c.code);
}

TEST_F(ScriptTest, ParseRefusesWhileStopIsRequested)
{
    program.programText = "x = 1\n";
    StopFlag = 1;
    EXPECT_FALSE(program.Parse());
    EXPECT_EQ(program.statements.size(), 1u);
}

TEST_F(ScriptTest, FindLineOffsetGivesPositionOfNthLineBreak)
{
    program.programText = "ab\ncd\n\nef";
    EXPECT_EQ(program.FindLineOffset(0), 0);
    EXPECT_EQ(program.FindLineOffset(1), 2);
    EXPECT_EQ(program.FindLineOffset(2), 5);
    EXPECT_EQ(program.FindLineOffset(3), 6);
    EXPECT_EQ(program.FindLineOffset(4), 9);
    program.programText = "\nab";
    EXPECT_EQ(program.FindLineOffset(0), 3);
}

}  // namespace
