// Golden programs: every case of tests/scripts/cases.txt runs through the
// qvx-run driver, and its standard output must equal the stored pane text
// byte for byte, its exit status the stated one, and (where a .speak file
// exists) its spoken texts the stored ones.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/CommandOutput.h"
#include "tests/script/GoldenCases.h"
#include "tests/Utf16File.h"

namespace {

const std::string& scriptDir = GoldenScriptDir();
const std::string driver = std::string(QUOR_BINARY_DIR) + "/tools/qvx-run";

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

class GoldenScriptTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScriptTest, DriverPrintsStoredPaneText)
{
    const GoldenCase& c = GetParam();
    std::string expected;
    ASSERT_TRUE(ReadFile(scriptDir + c.name + ".out", expected)) << c.name << ".out missing";
    const std::string speakFile = ::testing::TempDir() + "qvx-golden-" + c.name + ".speak";
    std::string out;
    const int status =
        RunCommand(driver + " " + c.options + " " + scriptDir + c.name + ".qvx 2>" + speakFile, out);
    EXPECT_EQ(status, c.exitStatus);
    EXPECT_EQ(out, expected);
    std::string expectedSpeech;
    if (ReadFile(scriptDir + c.name + ".speak", expectedSpeech)) {
        std::string speech;
        ReadFile(speakFile, speech);
        EXPECT_EQ(speech, expectedSpeech);
    }
    std::remove(speakFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenScriptTest, ::testing::ValuesIn(LoadGoldenCases()),
                         [](const auto& info) { return info.param.name; });

TEST(QvxRunTest, UsageAndFileErrorsExitWithTwo)
{
    const char* commands[] = {
        "",                                  // no FILE
        " --decimals",                       // option without value
        " --decimals x -",                   // bad number
        " --bogus -",                        // unknown option
        " /nonexistent/program.qvx",         // unreadable file
        " /",                                // a folder
        " --stop-after -1 -",                // negative delay
    };
    for (const char* arguments : commands) {
        std::string out;
        EXPECT_EQ(RunCommand(driver + arguments + " </dev/null 2>/dev/null", out), 2) << arguments;
        EXPECT_EQ(out, "") << arguments;
    }
}

TEST(QvxRunTest, ReadsStandardInputAndStopsOnRequest)
{
    std::string out;
    EXPECT_EQ(RunCommand("printf 'A = 6\\r\\nWRITE(A)' | " + driver + " - 2>/dev/null", out), 0);
    EXPECT_EQ(out, "A = 6\r\n");
    out.clear();
    EXPECT_EQ(RunCommand("printf 'REPEAT(2147483647)\\nEND\\nWRITE(1)' | " + driver +
                             " --stop-after 0.05 - 2>/dev/null",
                         out),
              3);
    EXPECT_EQ(out, "");
}

// A script saved by the main window runs with its own settings, which the
// options override; a plain program changes no setting, even with lines
// that look like settings. Line ends may be CR LF, LF or CR alone.
TEST(QvxRunTest, ReadsScriptFilesAsTheMainWindowOpensThem)
{
    const std::string saved =
        "ANGLE_MODE 0\r\nNUMBER_FORMAT 0\r\nCOORDINATE_MODE 0\r\nNUM_DECIMALS 3\r\nNUM_SUBDIV 6 6\r\n"
        "LOG_AXES 0 0\r\nBK_FILE_PATH \r\nPROGRAM\r\n// C in \xc2\xb5" "F\r\nX = SIN(30)\r\nWRITE(X)\r\n";
    struct Case {
        std::string contents;
        const char* options;
        const char* output;
    } cases[] = {
        {saved, "", "X = -0.988\r\n"},
        {saved, "--angle-mode 1 --decimals 1", "X =  0.5\r\n"},
        {"! edited by hand\n\nnum_decimals 2\n  angle_mode 0\nNumber_Format 0\n program \nWRITE(SIN(30))\n", "",
         "SIN(30) = -0.99\r\n"},
        {"NUM_DECIMALS = 7\nPROGRAM = 5\nWRITE(NUM_DECIMALS, PROGRAM)\n", "--number-format 0", "NUM_DECIMALS = 7, PROGRAM = 5\r\n"},
        // CR alone ends a line, in the settings and in the program.
        {"NUM_DECIMALS 2\rANGLE_MODE 0\rNUMBER_FORMAT 0\rPROGRAM\rWRITE(SIN(30))\r", "", "SIN(30) = -0.99\r\n"},
        {"A = 6\rWRITE(A)", "", "A = 6\r\n"},
        // UTF-16, as some Windows editors save it: its settings and program.
        {Utf16File(u"NUM_DECIMALS 1\r\nANGLE_MODE 1\r\nNUMBER_FORMAT 0\r\nPROGRAM\r\n// C in \u00B5F\r\nWRITE(SIN(30))\r\n", true), "",
         "SIN(30) =  0.5\r\n"},
        {Utf16File(u"NUM_DECIMALS 1\r\nANGLE_MODE 1\r\nNUMBER_FORMAT 0\r\nPROGRAM\r\n// \u03A9\r\nWRITE(SIN(30))\r\n", false), "",
         "SIN(30) =  0.5\r\n"},
    };
    const std::string path = ::testing::TempDir() + "qvx-run-script.QVX";
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << c.contents;
        std::string out;
        EXPECT_EQ(RunCommand(driver + " " + c.options + " " + path + " 2>/dev/null", out), 0) << c.contents;
        EXPECT_EQ(out, c.output) << c.contents;
    }
    std::remove(path.c_str());
}

}  // namespace
