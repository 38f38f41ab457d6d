// Cutting program texts into statements: texts, line numbers, MATRIX blocks,
// comments and dropped characters.
#include "tests/script/ScriptTestSupport.h"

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
    {"IndentedMatrixIsNoBlock", " MATRIX A\n1\n", true, {{" MATRIX A", 1}, {"1", 2}}},
    {"TabAndAccentDropped", "a\t= 1\xe9\r\nb = 2\r\n", true, {{"A= 1", 1}, {"B = 2", 2}}},
    {"LastLineWithoutLineFeed", "a = 1\nb = 2", true, {{"A = 1", 1}, {"B = 2", 2}}},
    {"SlashAtEndIsKept", "a = 1/", true, {{"A = 1/", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, LineParserTest, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return info.param.name; });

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
