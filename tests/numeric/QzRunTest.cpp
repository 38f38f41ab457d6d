// The qz-run console driver: its output lines, number syntax and exit
// statuses, run as a separate program.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/CommandOutput.h"
#include "tests/ScratchFolder.h"

namespace {

const std::string driver = std::string(QUOR_BINARY_DIR) + "/tools/qz-run";

// Runs the driver with input on standard input; returns the exit status.
int RunDriver(const std::string& args, const std::string& input, std::string& out)
{
    const ScratchFolder folder("qz-run-input-");
    const std::string file = folder.File("input.txt");
    std::ofstream(file, std::ios::binary) << input;
    return RunCommand(driver + " " + args + " - < " + file + " 2>/dev/null", out);
}

struct DriverCase {
    const char* name;
    const char* args;
    const char* input;
    int status;
    const char* output;  // exact standard output
};

TEST(QzRun, PrintsResultValuesVectorsAndIndex)
{
    const DriverCase cases[] = {
        {"values only", "", "2\n2 0\n0 3\n1 0\n0 -1\n", 0, "result 0\n2 0 1\n-3 0 1\n"},
        {"commas and signs", "--keep", "2, 2,0,0,+3e0, 1,0,0,-1", 0, "result 0\n2 0 1\n-3 0 1\n"},
        {"index implies vectors", "--index", "2 2 0 0 3 1 0 0 -1", 0,
         "result 0\n2 0 1\n-3 0 1\n1 0 0 0\n0 0 1 0\nindex 0\n"},
        {"infinite eigenvalue", "--vectors", "1 5 0", 0, "result 0\n5 0 0\n1 0\n"},
        {"complex pair", "", "2 0 -1 1 0 1 0 0 1", 0, "result 0\n0 1 1\n0 -1 1\n"},
        {"order zero", "", "0", 0, "result 0\n"},
        {"too few entries", "", "2 1 2 3 4 5 6 7", 2, ""},
        {"too many entries", "", "1 1 2 3", 2, ""},
        {"not a number", "", "1 1 x", 2, ""},
        {"negative order", "", "-1", 2, ""},
        {"unknown option", "--fast", "1 1 1", 2, ""},
    };
    for (const DriverCase& c : cases) {
        std::string out;
        EXPECT_EQ(RunDriver(c.args, c.input, out), c.status) << c.name;
        EXPECT_EQ(out, c.output) << c.name;
    }
}

// B at 1e154: the eigenvectors used to come out as not-a-number under
// "result 0"; now every number printed is finite.
TEST(QzRun, ExtremeScaleGivesFiniteVectors)
{
    std::string out;
    ASSERT_EQ(RunDriver("--index",
                        "3\n4 1 2\n3 -2 4\n-5 -2 -4\n"
                        "-5e154 5e154 -5e154\n0 4e154 2e154\n4e154 -5e154 0\n",
                        out),
              0);
    EXPECT_EQ(out.rfind("result 0\n", 0), 0u) << out;
    EXPECT_EQ(out.find("nan"), std::string::npos) << out;
    EXPECT_EQ(out.find("inf"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 3 + 3 + 1) << out;
}

// A = [1, 2, 3; 4, 5, 6; 7, 8, 10] and B = I, scaled: the iteration
// overflowed and printed every alpha and beta as not a number under result 3.
// Now each alpha / beta is an eigenvalue of A times the ratio of the scales
// (NumPy: -0.9057401795217577, 0.1982468633970094, 16.707493316124747).
TEST(QzRun, ExtremeScalesGiveEigenvalues)
{
    const struct {
        const char* scaleA;
        const char* scaleB;
        double ratio;
    } cases[] = {{"e153", "", 1e153}, {"e160", "", 1e160}, {"e78", "e-78", 1e156}};
    const double expected[] = {-0.9057401795217577, 0.1982468633970094, 16.707493316124747};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("A * 1") + c.scaleA + ", B * 1" + c.scaleB);
        std::string input = "3\n";
        for (const char* x : {"1", "2", "3", "4", "5", "6", "7", "8", "10"})
            input += std::string(x) + c.scaleA + " ";
        for (const char* x : {"1", "0", "0", "0", "1", "0", "0", "0", "1"})
            input += std::string(x) + (x[0] == '1' ? c.scaleB : "") + " ";
        std::string out;
        ASSERT_EQ(RunDriver("", input, out), 0);
        std::istringstream lines(out);
        std::string word;
        int result = -1;
        lines >> word >> result;
        EXPECT_EQ(result, 0) << out;
        std::vector<double> ratios;
        for (int j = 0; j < 3; ++j) {
            double re = 0, im = 0, beta = 0;
            lines >> re >> im >> beta;
            EXPECT_EQ(im, 0.0) << out;
            ratios.push_back(re / beta);
        }
        std::sort(ratios.begin(), ratios.end());
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(ratios[j] / c.ratio, expected[j], 1e-13) << out;
    }
}

TEST(QzRun, MissingFileIsAFileError)
{
    // A folder is a file that cannot be read, not an abort.
    for (const char* path : {"/nonexistent/pencil.txt", "/"}) {
        std::string out;
        EXPECT_EQ(RunCommand(driver + " " + path + " 2>/dev/null", out), 2) << path << " exits with status 2";
    }
}

}  // namespace
