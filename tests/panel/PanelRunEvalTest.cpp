// The console driver's eval and estimate modes, run as a user runs them.
#include "tests/panel/PanelRunSupport.h"
#include "tests/panel/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(PanelRunEval, PrintsValuesAndMessages)
{
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string output;
    };
    const std::vector<Row> rows = {
        {"complex by default", {"Z*W", "Z=1,2", "W=3,-1"}, 0, "5 5\n"},
        {"expression starting with a minus", {"--real", "-X^2", "X=3"}, 0, "9\n"},
        {"real kind", {"--real", "SQRT(X)/2", "X=2.25"}, 0, "0.75\n"},
        {"full precision", {"--real", "1/3"}, 0, "0.33333333333333331\n"},
        {"complex kind named", {"--complex", "CONJ(Z)", "Z=3,4"}, 0, "3 -4\n"},
        {"exact complex power", {"--complex", "2^3^2"}, 0, "64 0\n"},
        {"exact complex square", {"X^2", "X=3,4"}, 0, "-7 24\n"},
        {"complex 0^0", {"0^0"}, 0, "1 0\n"},
        {"logical kind", {"--logical", "!A & B", "A=0", "B=1"}, 0, "1\n"},
        {"logical false", {"--logical", "A | B", "A=0", "B=0"}, 0, "0\n"},
        // A logical value is the real part truncated toward zero; the other
        // kinds take any number, however far beyond the int range.
        {"logical value truncated to 0", {"--logical", "A", "A=0.5"}, 0, "0\n"},
        {"logical value truncated to the least int", {"--logical", "A", "A=-2147483648.5"}, 0, "1\n"},
        {"complex value beyond the int range", {"Z", "Z=1e10,-1e300"}, 0, "10000000000 -1.0000000000000001e+300\n"},
        {"real value not a number", {"--real", "X", "X=nan"}, 0, "nan\n"},
        {"unbound name", {"ABS(V) + Q", "V=1"}, 1, "Unrecognized Keyword: Q in expression:\r\nABS(V) + Q"},
        {"structural failure", {"-SIN(X)", "X=1"}, 1, "Missing sign change operand in expression:\r\n-SIN(X)"},
        {"number failure", {"X+1.2.3", "X=1"}, 1,
         "Invalid Numeric Format - Too Many Decimal Points : 1.2.3\r\nExpression: X+1.2.3"},
        {"value failure", {"--real", "LOG(X)", "X=0"}, 1, "Nonpositive argument for LOG() in expression:\r\nLOG(X)"},
        {"kind refuses the function", {"--real", "ANGLE(X)", "X=1"}, 1,
         "Unrecognized Token: 21 in expression:\r\nANGLE(X)"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"eval"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CommandResult r = RunPanelRun(args);
        EXPECT_EQ(r.status, row.status) << row.name;
        EXPECT_EQ(r.output, row.output) << row.name;
    }
}

TEST(PanelRunEval, UsageErrors)
{
    const std::vector<std::vector<std::string>> rows = {
        {"eval"}, {"eval", "--real"}, {"eval", "X", "X"}, {"eval", "X", "X=1,"}, {"eval", "X", "=1"},
        {"estimate", "0.001", "60"}, {"estimate", "x", "60", "1"}, {"estimate", "0.001", "60", "1.5"}, {"nothing"},
        {},
        // K beyond the int range is no whole number that an int holds; it is
        // checked before it is converted, which would be undefined.
        {"estimate", "0.001", "60", "1e10"}, {"estimate", "0.001", "60", "-2147483649"},
        {"estimate", "0.001", "60", "nan"},
        // A logical value whose whole part an int cannot hold.
        {"eval", "--logical", "A", "A=1e10"}, {"eval", "--logical", "A", "A=-2147483649"},
        {"eval", "--logical", "A", "A=nan"},
    };
    for (const auto& args : rows) {
        const CommandResult r = RunPanelRun(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? std::string("(none)") : args[0]) << " " << args.size();
    }
}

// A cosine at 60 Hz sampled 4800 times a second through one cycle's window:
// after two cycles the driver prints its RMS phasor and the mean of the
// offset added to it.
TEST(PanelRunEstimate, PrintsPhasorAndMeanPerSample)
{
    const std::string input = TestFilePath("estimate_input.txt");
    {
        std::ofstream out(input);
        for (int n = 0; n < 200; ++n) {
            const double theta = 2 * M_PI * 60 * n / 4800.0;
            char line[128];
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g\n", 0.25 + 2 * std::cos(theta + 0.5),
                          std::cos(theta), std::sin(theta));
            out << line;
        }
    }
    const CommandResult r = RunPanelRun({"estimate", "0.000208333333333333333", "60", "1"}, input);
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line, last;
    int count = 0;
    while (std::getline(lines, line)) {
        last = line;
        ++count;
    }
    EXPECT_EQ(count, 200);
    double re = 0, im = 0, mean = 0;
    ASSERT_EQ(std::sscanf(last.c_str(), "%lf %lf %lf", &re, &im, &mean), 3) << last;
    EXPECT_NEAR(re, std::sqrt(2.0) * std::cos(0.5), 1e-9);
    EXPECT_NEAR(im, std::sqrt(2.0) * std::sin(0.5), 1e-9);
    EXPECT_NEAR(mean, 0.25, 1e-9);
}

// The lines are read as the recordings are: a byte no number holds would
// be taken for a blank (a damaged minus for a plus), so it is refused with
// its line, and so is a number with two signs.
TEST(PanelRunEstimate, RefusesDamagedLines)
{
    struct Row {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"minus with its top bit set", "1 1 0\n\xad" "1 1 0\n",
         "panel-run: line 2: the byte 0xAD in column 1 is not part of a number, a blank, a tab or a comma\n"},
        {"a line of bytes that are no text", "1 1 0\n\xff\xfe\n",
         "panel-run: line 2: the byte 0xFF in column 1 is not part of a number, a blank, a tab or a comma\n"},
        {"two signs", "+-1 1 0\n", "panel-run: line 1 is not \"x c s\"\n"},
    };
    for (const Row& row : rows) {
        const std::string input = TestFilePath("estimate_damaged.txt");
        std::ofstream(input, std::ios::binary) << row.text;
        const CommandResult r = RunPanelRun({"estimate", "0.000208333333333333333", "60", "1"}, input);
        EXPECT_EQ(r.status, 2) << row.name;
        EXPECT_NE(r.errors.find(row.message), std::string::npos) << row.name << ": " << r.errors;
    }
}

TEST(PanelRunEstimate, RefusesAWindowTooShort)
{
    const std::string input = TestFilePath("estimate_empty.txt");
    std::ofstream(input).close();
    EXPECT_EQ(RunPanelRun({"estimate", "0.01", "60", "1"}, input).status, 1);
}

}  // namespace
