// The script and configuration file formats: reading with the edge cases a
// hand-edited or foreign file brings, and writing what a reader takes back.
#include <gtest/gtest.h>

#include <string>

#include "app/ConfigFile.h"
#include "app/ScriptFile.h"
#include "tests/DecimalCommaLocale.h"
#include "values/Settings.h"

namespace {

// Holds a copy of every global setting the file formats touch. Take and Put list the globals in
// field order, and each brace list in this file gives them in that order too, so a new field must
// go in the same place everywhere.
struct SettingsSnapshot {
    int angle, format, coordinate, decimals, subX, subY, logX, logY, debug;
    std::string background;
};

// Builds the snapshot by aggregate initialisation, so the globals must be listed in the order the
// fields are declared.
SettingsSnapshot Take()
{
    return {AngleMode, NumberFormat, CoordinateMode, NumDecimals, NumSubdivisions[0], NumSubdivisions[1],
            LogAxes[0], LogAxes[1], DebugMode, BackgroundImagePath};
}

// Writes every field back, including those a file does not mention. The readers change only the
// keys they find, so a reset like this keeps one case's values from leaking into the next.
void Put(const SettingsSnapshot& s)
{
    AngleMode = s.angle;
    NumberFormat = s.format;
    CoordinateMode = s.coordinate;
    NumDecimals = s.decimals;
    NumSubdivisions[0] = s.subX;
    NumSubdivisions[1] = s.subY;
    LogAxes[0] = s.logX;
    LogAxes[1] = s.logY;
    DebugMode = s.debug;
    BackgroundImagePath = s.background;
}

// The state every test starts and ends in. Read cases give their whole expected snapshot relative
// to it: "missing value reads as 0" differs only in subX 4 and subY 0.
const SettingsSnapshot kStart{1, 1, 1, 4, 6, 6, 0, 0, 0, ""};

class FileFormatTest : public ::testing::Test {
protected:
    // Resetting before and after keeps the outcome independent of the order tests run in, since
    // the settings are process-wide globals.
    void SetUp() override { Put(kStart); }
    void TearDown() override { Put(kStart); }
};

// The debug field of expected is never compared by ReadsScriptFiles, so it is always 0 here.
struct ReadCase {
    const char* name;
    const char* contents;
    SettingsSnapshot expected;
    const char* program;  // nullptr: the program text stays "unchanged"
};

// Worked cases. "NUM_SUBDIV 4,5" gives subX 4, subY 5, while "LOG_AXES 1 0" shows a blank
// separates values too. ",ANGLE_MODE" and ", PROGRAM" are not keys, so nothing changes and the
// program keeps its sentinel. In "line ends mixed", "\n\r" counts as two line ends, which yields
// the empty line in "B = 2\r\n\r\nC = 3\r\n".
const ReadCase kReadCases[] = {
    {"keys in any case, blanks around", " angle_mode   0 \r\nNumber_Format 0\r\n", {0, 0, 1, 4, 6, 6, 0, 0, 0, ""}, nullptr},
    {"comment and blank lines skipped", "! ANGLE_MODE 0\r\n\r\n   \r\nCOORDINATE_MODE 0\r\n", {1, 1, 0, 4, 6, 6, 0, 0, 0, ""}, nullptr},
    {"comma separates two values", "NUM_SUBDIV 4,5\nLOG_AXES 1 0\n", {1, 1, 1, 4, 4, 5, 1, 0, 0, ""}, nullptr},
    {"missing value reads as 0", "NUM_SUBDIV 4\n", {1, 1, 1, 4, 4, 0, 0, 0, 0, ""}, nullptr},
    {"unknown key ignored, not a number is 0", "COLOUR 3\nNUM_DECIMALS abc\n", {1, 1, 1, 0, 6, 6, 0, 0, 0, ""}, nullptr},
    {"background path keeps blanks and commas", "BK_FILE_PATH  /home/me/My Pictures/a, b.jpg  \r\n",
     {1, 1, 1, 4, 6, 6, 0, 0, 0, "/home/me/My Pictures/a, b.jpg"}, nullptr},
    {"decimals above 32 held at 32", "NUM_DECIMALS 99\n", {1, 1, 1, 32, 6, 6, 0, 0, 0, ""}, nullptr},
    {"negative decimals held at 0", "NUM_DECIMALS -3\n", {1, 1, 1, 0, 6, 6, 0, 0, 0, ""}, nullptr},
    {"program lines end with CR LF", "ANGLE_MODE 0\r\nPROGRAM\r\nA = 1\r\nB = 2\r\n", {0, 1, 1, 4, 6, 6, 0, 0, 0, ""},
     "A = 1\r\nB = 2\r\n"},
    {"LF-only file and last line without a break", "PROGRAM\nA = 1\nB = 2", kStart, "A = 1\r\nB = 2\r\n"},
    {"a key after PROGRAM is program text", "PROGRAM\nANGLE_MODE 0\n  ! not a comment here\n", kStart,
     "ANGLE_MODE 0\r\n  ! not a comment here\r\n"},
    {"lowercase program key", "program\nX = 1\n", kStart, "X = 1\r\n"},
    {"empty program part", "NUM_DECIMALS 2\r\nPROGRAM\r\n", {1, 1, 1, 2, 6, 6, 0, 0, 0, ""}, ""},
    {"a key only at the start of its line", ",ANGLE_MODE 0\r\n, PROGRAM\r\nA = 1\r\n", kStart, nullptr},
    {"CR-only line ends", "ANGLE_MODE 0\rNUM_DECIMALS 6\rPROGRAM\rA = 1\rB = 2\r", {0, 1, 1, 6, 6, 6, 0, 0, 0, ""},
     "A = 1\r\nB = 2\r\n"},
    {"line ends mixed", "NUM_DECIMALS 2\rLOG_AXES 1 1\nPROGRAM\r\nA = 1\rB = 2\n\rC = 3", {1, 1, 1, 2, 6, 6, 1, 1, 0, ""},
     "A = 1\r\nB = 2\r\n\r\nC = 3\r\n"},
};

} // namespace

TEST_F(FileFormatTest, ReadsScriptFiles)
{
    for (const ReadCase& c : kReadCases) {
        // SetUp runs once per TEST, not once per case, so each case resets the globals itself.
        Put(kStart);
        // A sentinel: it stays only if ApplyProgramFile found no PROGRAM line and left the program
        // untouched.
        std::string program = "unchanged";
        ApplyProgramFile(c.contents, program);
        const SettingsSnapshot got = Take();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(got.angle, c.expected.angle);
        EXPECT_EQ(got.format, c.expected.format);
        EXPECT_EQ(got.coordinate, c.expected.coordinate);
        EXPECT_EQ(got.decimals, c.expected.decimals);
        EXPECT_EQ(got.subX, c.expected.subX);
        EXPECT_EQ(got.subY, c.expected.subY);
        EXPECT_EQ(got.logX, c.expected.logX);
        EXPECT_EQ(got.logY, c.expected.logY);
        EXPECT_EQ(got.background, c.expected.background);
        // A null expected program means the sentinel must survive.
        EXPECT_EQ(program, c.program ? c.program : "unchanged");
    }
}

// What Open puts into the editor: a script's program part, or a plain
// program (no "PROGRAM" line) whole, which changes no setting; every line end
// of either becomes CR LF.
TEST_F(FileFormatTest, OpensScriptsAndPlainPrograms)
{
    // kStart with only NUM_DECIMALS 6 applied, as both script cases set it.
    const SettingsSnapshot decimals6{1, 1, 1, 6, 6, 6, 0, 0, 0, ""};
    // Compare "script with CR-only line ends", where the open last line gains CR LF, with "plain
    // program, CR only", where it stays open. "PROGRAM = 5" is not a bare PROGRAM line, so that
    // file counts as plain and its NUM_DECIMALS 6 is not applied.
    const struct {
        const char* name;
        const char* contents;
        const char* program;
        SettingsSnapshot expected;
    } cases[] = {
        {"script", "NUM_DECIMALS 6\r\nPROGRAM\r\nA = 1\r\n", "A = 1\r\n", decimals6},
        {"script with CR-only line ends", "NUM_DECIMALS 6\rPROGRAM\rA = 1\rB = 2", "A = 1\r\nB = 2\r\n", decimals6},
        {"plain program, LF", "A = 1\nWRITE(A)\n", "A = 1\r\nWRITE(A)\r\n", kStart},
        {"plain program, CR only, last line open", "A = 1\rWRITE(A)", "A = 1\r\nWRITE(A)", kStart},
        {"plain program, line ends mixed", "A\r\nB\rC\n\nD\r", "A\r\nB\r\nC\r\n\r\nD\r\n", kStart},
        {"plain program with setting-like lines", "NUM_DECIMALS 6\nPROGRAM = 5\n", "NUM_DECIMALS 6\r\nPROGRAM = 5\r\n",
         kStart},
        {"empty file", "", "", kStart},
    };
    // Only angle and decimals are checked: decimals shows whether settings were applied, and angle
    // shows that nothing else moved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(kStart);
        EXPECT_EQ(ProgramFromFileText(c.contents), c.program);
        const SettingsSnapshot got = Take();
        EXPECT_EQ(got.angle, c.expected.angle);
        EXPECT_EQ(got.decimals, c.expected.decimals);
    }
}

TEST_F(FileFormatTest, WritesSettingsThenTheCleanedProgram)
{
    // Every value differs from kStart, so each one in the expected text comes from these globals.
    // DebugMode is set but does not appear in the script, because only FormatConfiguration writes
    // it.
    Put({0, 1, 0, 7, 4, 5, 1, 0, 1, "/tmp/a b, c.jpg"});
    // The expected text shows the program copied byte for byte after "PROGRAM\r\n": tab, non-ASCII
    // bytes and an unterminated last line are all kept. NUM_SUBDIV is written with a blank, not
    // the comma the reader also accepts.
    const std::string file = FormatProgramFile("A = 1\r\n\tB = 2\r\n! caf\xc3\xa9 \xe9");
    EXPECT_EQ(file,
              "ANGLE_MODE 0\r\nNUMBER_FORMAT 1\r\nCOORDINATE_MODE 0\r\nNUM_DECIMALS 7\r\n"
              "NUM_SUBDIV 4 5\r\nLOG_AXES 1 0\r\nBK_FILE_PATH /tmp/a b, c.jpg\r\nPROGRAM\r\n"
              "A = 1\r\n\tB = 2\r\n! caf\xc3\xa9 \xe9");
}

// Save writes tabs as the editor shows them (Run drops them): the words of a
// comment stay apart, an indented line stays indented.
TEST_F(FileFormatTest, ProgramKeepsItsTabs)
{
    const struct {
        const char* name;
        const char* program;
        const char* written;
    } cases[] = {
        {"in a comment", "// volts\tat bus 3\r\n", "// volts\tat bus 3\r\n"},
        {"before statements", "\tX = 1\r\n\t\tWRITE(X)", "\tX = 1\r\n\t\tWRITE(X)"},
        {"between names, last line", "A\tB = 2\t", "A\tB = 2\t"},
    };
    for (const auto& c : cases) {
        const std::string file = FormatProgramFile(c.program);
        // Nine is the length of "PROGRAM\r\n", so the substring is exactly the program part.
        EXPECT_EQ(file.substr(file.find("PROGRAM\r\n") + 9), c.written) << c.name;
    }
}

TEST_F(FileFormatTest, WrittenScriptReadsBackTheSame)
{
    // Each checked field differs from kStart. Put(kStart) before reading means any match can only
    // come from the file.
    const SettingsSnapshot saved{0, 0, 0, 12, 3, 9, 0, 1, 0, "/pictures/grid, 2.png"};
    Put(saved);
    const std::string file = FormatProgramFile("X = 2\r\n! \xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\nWRITE(X)\r\n");
    Put(kStart);
    std::string program;
    // The program already ends in CR LF, so the reader's line-end rule hands it back unchanged.
    ApplyProgramFile(file, program);
    const SettingsSnapshot got = Take();
    EXPECT_EQ(got.angle, 0);
    EXPECT_EQ(got.decimals, 12);
    EXPECT_EQ(got.subY, 9);
    EXPECT_EQ(got.logY, 1);
    EXPECT_EQ(got.background, saved.background);
    EXPECT_EQ(program, "X = 2\r\n! \xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\nWRITE(X)\r\n");
}

TEST_F(FileFormatTest, FilesAreTheSameUnderADecimalCommaLocale)
{
    // debug is 1 so that the configuration round trip has something to carry.
    const SettingsSnapshot saved{0, 0, 0, 12, 3, 9, 0, 1, 1, "/pictures/grid, 2.png"};
    Put(saved);
    // Both texts are made before the locale object exists and serve as the reference outputs.
    const std::string script = FormatProgramFile("X = 2.5\r\n");
    const std::string configuration = FormatConfiguration("/a.QVX");
    // While this object is in scope, formatting must give the same bytes as before, and reading
    // must still parse them.
    DecimalCommaLocale locale;
    EXPECT_EQ(FormatProgramFile("X = 2.5\r\n"), script);
    EXPECT_EQ(FormatConfiguration("/a.QVX"), configuration);
    // Reset so the values checked below can come only from reading the two texts.
    Put(kStart);
    std::string program;
    ApplyProgramFile(script, program);
    std::string path;
    ApplyConfiguration(configuration, path);
    const SettingsSnapshot got = Take();
    EXPECT_EQ(got.decimals, 12);
    EXPECT_EQ(got.subX, 3);
    EXPECT_EQ(got.logY, 1);
    EXPECT_EQ(got.debug, 1);
    EXPECT_EQ(program, "X = 2.5\r\n");
}

// Worked cases. "LAST_PATH" with no value sets an empty path. END stops reading, so the DEBUG_MODE
// 1 after it leaves debug 0. ",LAST_PATH" is no key and the path keeps "before", yet " DEBUG_MODE
// 1" with a leading blank still counts.
TEST_F(FileFormatTest, ConfigurationKeepsPathWithBlanksAndStopsAtEnd)
{
    struct Case {
        const char* contents;
        const char* path;
        int debug;
    } cases[] = {
        {"LAST_PATH /home/me/my scripts/a, b.QVX\r\nDEBUG_MODE 1\r\nEND\r\n", "/home/me/my scripts/a, b.QVX", 1},
        {"last_path   /x.QVX  \n! DEBUG_MODE 1\ndebug_mode 0\n", "/x.QVX", 0},
        {"LAST_PATH /y.QVX\nEND\nDEBUG_MODE 1\n", "/y.QVX", 0},
        {"LAST_PATH\nDEBUG_MODE 1\nEND\n", "", 1},
        {",LAST_PATH /x\n DEBUG_MODE 1\n", "before", 1},
        {"LAST_PATH /c.QVX\rDEBUG_MODE 1\rEND\r", "/c.QVX", 1},
    };
    for (const Case& c : cases) {
        // Reset per case, since the fixture resets only per test and several cases expect 0.
        DebugMode = 0;
        std::string path = "before";
        ApplyConfiguration(c.contents, path);
        SCOPED_TRACE(c.contents);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(DebugMode, c.debug);
    }
    DebugMode = 1;
    // The writer's order is LAST_PATH, DEBUG_MODE, END, each followed by CR LF.
    EXPECT_EQ(FormatConfiguration("/a b/c.QVX"), "LAST_PATH /a b/c.QVX\r\nDEBUG_MODE 1\r\nEND\r\n");
}
