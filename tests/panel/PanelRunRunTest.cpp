// panel-run run on the test panel (a gauge of every display type over three
// phase voltages and a current) with samples generated from mathematics.
#include "tests/panel/PanelRunSupport.h"
#include "tests/panel/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

constexpr double kTicks = 536870912.0;
const std::string kPanelForm = std::string(QUOR_BINARY_DIR) + "/testforms/Panel.DFE";

// Three phases of 100 V RMS and a current of 50 A RMS lagging by 30
// degrees, at frequency f, sampled at the driver's tick times (111848 ticks
// for 80 samples a cycle at 60 Hz); phase A drops to `dropTo` from instant
// `dropAt` on.
std::string WriteSamples(const std::string& name, double f, int instants, int dropAt, double dropTo)
{
    const std::string path = TestFilePath(name);
    std::FILE* out = std::fopen(path.c_str(), "w");
    std::fprintf(out, "# generated\nM_V_A M_V_B M_V_C M_C_A\n");
    const double peak = 100 * std::sqrt(2.0), w = 2 * M_PI * f;
    for (int n = 0; n < instants; ++n) {
        const double t = n * 111848.0 / kTicks;
        const double a = n >= dropAt ? dropTo : 1.0;
        std::fprintf(out, "%.17g %.17g %.17g %.17g\n", a * peak * std::cos(w * t), peak * std::cos(w * t - 2 * M_PI / 3),
                     peak * std::cos(w * t + 2 * M_PI / 3), peak / 2 * std::cos(w * t - M_PI / 6));
    }
    std::fclose(out);
    return path;
}

// The lines printed for each step, by their first two words ("gauge 3",
// "variable M_V_A").
std::map<int, std::map<std::string, std::string>> ParseSteps(const std::string& output)
{
    std::map<int, std::map<std::string, std::string>> steps;
    std::istringstream lines(output);
    std::string line;
    int step = -1;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "step")
            step = std::stoi(second);
        else if (step >= 0)
            steps[step][first + " " + second] = line;
    }
    return steps;
}

// The number after a word of the line.
double After(const std::string& line, const std::string& word)
{
    std::istringstream words(line);
    std::string w;
    while (words >> w)
        if (w == word && words >> w)
            return std::stod(w);
    ADD_FAILURE() << "no " << word << " in: " << line;
    return std::nan("");
}

TEST(PanelRunRun, GaugesBeforeAndAfterAnUnbalanceStep)
{
    const std::string samples = WriteSamples("unbalance.txt", 60, 4800, 2400, 0.7);
    const CommandResult r = RunPanelRun({"run", "--print-every", "1000", kPanelForm, samples});
    ASSERT_EQ(r.status, 0) << r.output;
    auto steps = ParseSteps(r.output);
    ASSERT_EQ(steps.size(), 3u) << r.output;  // steps 1000, 2000 and the last, 2400
    auto& before = steps[1000];
    auto& after = steps[2400];

    EXPECT_NE(before["gauge 0"].find("shown \"0.100 kV\""), std::string::npos) << before["gauge 0"];
    EXPECT_NE(before["gauge 7"].find("shown \"BALANCED\" colour 0x0000C8"), std::string::npos) << before["gauge 7"];
    EXPECT_NE(after["gauge 7"].find("shown \"UNBALANCE\" colour 0x00C000"), std::string::npos) << after["gauge 7"];
    // Meters: phase A per unit, the current, its angle and the log scale.
    EXPECT_NEAR(After(before["gauge 3"], "indicator"), 1.0 * 0.92 + 0.04, 1e-4);
    EXPECT_NEAR(After(after["gauge 3"], "indicator"), 0.7 * 0.92 + 0.04, 1e-4);
    EXPECT_NEAR(After(after["gauge 4"], "indicator"), 50 * 0.00919 + 0.04, 1e-4);
    EXPECT_NEAR(After(after["gauge 5"], "value"), -30, 1e-2);
    EXPECT_NEAR(After(after["gauge 6"], "indicator"), (1 + std::log10(0.5) / 3) * 0.985 + 0.01, 1e-4);
    // The trace of raw samples: two cycles of 160 points; the phasor plot.
    EXPECT_NE(after["gauge 1"].find("curves 2 points 161"), std::string::npos) << after["gauge 1"];
    EXPECT_NE(after["gauge 2"].find("phasors 70.0"), std::string::npos) << after["gauge 2"];
    // Every variable's frequency estimate is the nominal one.
    for (const char* name : {"variable M_V_A", "variable M_C_A"}) {
        EXPECT_NEAR(After(before[name], "frequency"), 60, 1e-3) << name;
        EXPECT_NEAR(After(before[name], "phasor"), name[11] == 'V' ? 100 : 43.30, 0.01) << name;
    }
    // Unused declarations (STATE TRIP, VARIABLE NCYCLES) were dropped.
    EXPECT_EQ(before.count("variable S_TRIP"), 0u);
}

TEST(PanelRunRun, FrequencyOfAnOffNominalSignal)
{
    const std::string samples = WriteSamples("offnominal.txt", 61.5, 9600, 9600, 1);
    const CommandResult r = RunPanelRun({"run", kPanelForm, samples});
    ASSERT_EQ(r.status, 0) << r.output;
    auto steps = ParseSteps(r.output);
    ASSERT_EQ(steps.size(), 1u);
    auto& last = steps.begin()->second;
    EXPECT_EQ(steps.begin()->first, 4800);
    EXPECT_NEAR(After(last["variable M_V_A"], "frequency"), 61.5, 0.1);
    EXPECT_NEAR(After(last["gauge 8"], "value"), 61.5, 0.1);
    EXPECT_NE(last["gauge 8"].find(" Hz\""), std::string::npos) << last["gauge 8"];
}

TEST(PanelRunRun, Refusals)
{
    const std::string samples = WriteSamples("short.txt", 60, 10, 10, 1);
    // A panel whose gauge does not compile: the message, then status 1.
    WriteText(TestFilePath("bad.tms"), "MEASUREMENT V_A\n");
    GaugeFields bad;
    bad.equations = "M_V_A+";
    WritePanelForm(TestFilePath("bad.dfe"), 2, "bad.tms", {GaugeRecord(bad)});
    const CommandResult refused = RunPanelRun({"run", TestFilePath("bad.dfe"), samples});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output,
              "message:  Numeric Display Control 0 Missing addition operand in expression: M_V_A+ \nbinding refused\n");
    // A window too short to fill: starting is refused.
    EXPECT_EQ(RunPanelRun({"run", "--samples-per-cycle", "12", kPanelForm, samples}).status, 1);

    // The test panel run on the short recording with these options, by
    // panel-run run or in the panel's window (formhost --panel).
    const auto runWithOptions = [&](const std::string& tool, const std::vector<std::string>& options) {
        std::vector<std::string> args = {tool == "formhost" ? "--panel" : "run"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {kPanelForm, samples});
        return RunBuiltTool(tool, args);
    };

    // Options out of range: the refused start says which option and why, in
    // the console and in the window alike.
    struct OptionRow {
        const char* name;
        std::vector<std::string> options;
        std::string why;  // after "start refused: "
    };
    const std::string frequency = "--f0 must be a frequency above 0 and at most 536870912 Hz (2^29)";
    const std::string tooShort = " makes a window shorter than 14 samples, the fewest the phasor estimator takes";
    const std::vector<OptionRow> options = {
        {"no frequency", {"--f0", "0"}, frequency},
        {"frequency not a number", {"--f0", "nan"}, frequency},
        {"negative frequency", {"--f0", "-60"}, frequency},
        {"frequency above 2^29", {"--f0", "536870913"}, frequency},
        {"no window", {"--window-cycles", "0"}, "--window-cycles must be at least 1"},
        {"window beyond 2^20 samples", {"--window-cycles", "100000"},
         "--window-cycles 100000 at --samples-per-cycle 80 makes a window longer than 1048576 (2^20) samples, the "
         "most the phasor estimator takes"},
        {"window of 12 samples", {"--samples-per-cycle", "12"}, "--window-cycles 1 at --samples-per-cycle 12" + tooShort},
        {"samples closer than a tick", {"--samples-per-cycle", "1e8"},
         "--samples-per-cycle 1e+08 at --f0 60 puts the samples less than one tick (2^-29 s) apart"},
        {"highest frequency at 80 samples a cycle", {"--f0", "536870912"},
         "--samples-per-cycle 80 at --f0 536870912 puts the samples less than one tick (2^-29 s) apart"},
        {"samples 10^18 ticks apart", {"--samples-per-cycle", "1e-12"},
         "--samples-per-cycle 1e-12 at --f0 60 puts the samples 10^18 ticks or more apart"},
        {"no samples per cycle", {"--samples-per-cycle", "0"}, "--samples-per-cycle must be a number above 0"},
        {"samples per cycle not a number", {"--samples-per-cycle", "nan"},
         "--samples-per-cycle must be a number above 0"},
    };
    for (const OptionRow& row : options) {
        for (const std::string tool : {"panel-run", "formhost"}) {
            const CommandResult r = runWithOptions(tool, row.options);
            EXPECT_EQ(r.status, 1) << tool << ": " << row.name;
            EXPECT_EQ(r.output, "start refused: " + row.why + "\n") << tool << ": " << row.name;
            EXPECT_EQ(r.errors, "") << tool << ": " << row.name;
        }
    }

    // A whole-number option is checked against the int range before it is
    // converted (converting a double an int cannot hold is undefined): one
    // beyond it is a usage error, like any other option that is no whole
    // number, and the largest int is taken. The window takes --window-cycles
    // the same way.
    const std::string usage = RunPanelRun({"run", "--help"}).output;
    struct WholeRow {
        const char* name;
        std::vector<std::string> options;
        int status;  // 2: refused with the usage text
    };
    const std::vector<WholeRow> wholeNumbers = {
        {"window cycles 1e10", {"--window-cycles", "1e10"}, 2},
        {"window cycles 2^31", {"--window-cycles", "2147483648"}, 2},
        {"window cycles not a number", {"--window-cycles", "nan"}, 2},
        {"evaluate every -1e10", {"--evaluate-every", "-1e10"}, 2},
        {"evaluate every -2^31 - 1", {"--evaluate-every", "-2147483649"}, 2},
        {"print every 1e300", {"--print-every", "1e300"}, 2},
        {"print every the largest int", {"--print-every", "2147483647"}, 0},
    };
    for (const WholeRow& row : wholeNumbers) {
        const CommandResult r = runWithOptions("panel-run", row.options);
        EXPECT_EQ(r.status, row.status) << row.name;
        if (row.status == 2) {
            EXPECT_EQ(r.output, "") << row.name;
            EXPECT_EQ(r.errors, usage) << row.name;
        }
        if (row.options[0] == "--window-cycles") {
            const CommandResult window = runWithOptions("formhost", row.options);
            EXPECT_EQ(window.status, 2) << "formhost: " << row.name;
            EXPECT_EQ(window.output, "") << "formhost: " << row.name;
            EXPECT_NE(window.errors.find("usage: formhost"), std::string::npos) << "formhost: " << row.name;
        }
    }

    struct Row {
        const char* name;
        std::vector<std::string> args;
        bool window = true;  // formhost --panel refuses it too, at once
    };
    const std::vector<Row> rows = {
        // The window says so in a message box, which waits for its OK.
        {"missing form", {"run", TestFilePath("none.dfe"), samples}, false},
        {"missing samples", {"run", kPanelForm, TestFilePath("none.txt")}},
        // Reading a folder fails in the library, which once ended the program.
        {"samples that are a folder", {"run", kPanelForm, TestFilePath("")}},
        {"one file", {"run", kPanelForm}},
        {"unknown option", {"run", "--speed", "2", kPanelForm, samples}},
        {"option without a number", {"run", "--f0", "x", kPanelForm, samples}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RunPanelRun(row.args).status, 2) << row.name;
        if (!row.window)
            continue;
        std::vector<std::string> window = row.args;
        window[0] = "--panel";
        EXPECT_EQ(RunBuiltTool("formhost", window).status, 2) << "formhost: " << row.name;
    }
    EXPECT_EQ(RunPanelRun({"run", "--help"}).status, 0);
}

// Damaged recordings for the test panel, whose gauges use M_V_A, M_V_B,
// M_V_C and M_C_A (S_TRIP and NCYCLES are declared but unused): panel-run
// and formhost --panel refuse each before the run starts, with the same
// message; the rows without a message run.
TEST(PanelRunRun, DamagedRecordingsAreRefusedBeforeTheRun)
{
    const std::string header = "M_V_A M_V_B M_V_C M_C_A\n";
    const std::string two = "1 2 3 4\n5 6 7 8\n";
    struct Row {
        const char* name;
        std::string text;
        std::string message;  // after the path; empty: the run goes ahead
    };
    const std::vector<Row> rows = {
        {"misspelt column", "M_V_A M_V_B M_V_X M_C_A\n" + two, ": the column M_V_X names no variable of the form"},
        {"missing measured variable", "M_V_A M_V_B M_V_C\n1 2 3\n4 5 6\n",
         ": no column for the measured variable M_C_A"},
        {"header and no samples", "# recorded\n" + header, ": no samples after the line naming the variables"},
        {"one sample", header + "1 2 3 4\n", ": only one sample; a step takes two"},
        {"too large for the estimator", header + two + "1e308 1e308 1e308 1e308\n" + two,
         " line 4: too large for the phasor estimator (more than 1e301 in size): 1e308"},
        {"not a number", header + "1 2 nan 4\n" + two, " line 2: not a number: nan"},
        // Bytes that no number holds, which would be read as blanks.
        {"minus with its top bit set", header + "1 2 \xad" "70.7107 4\n" + two,
         " line 2: the byte 0xAD in column 5 is not part of a number, a blank, a tab or a comma"},
        {"a line of bytes that are no text", header + two + "\xff\xfe\n" + two,
         " line 4: the byte 0xFF in column 1 is not part of a number, a blank, a tab or a comma"},
        {"such bytes between two numbers", header + "1 2 3\xff\xfe" "4\n" + two,
         " line 2: the byte 0xFF in column 6 is not part of a number, a blank, a tab or a comma"},
        // The line naming the columns: a name is read whole, every
        // character of it, and bytes that are no text are refused.
        {"a column name with a letter more", "M_V_A\xCE\xA9 M_V_B M_V_C M_C_A\n" + two,
         ": the column M_V_A\xCE\xA9 names no variable of the form"},
        {"a byte that is no text in a column name", "M_V_A\xCE M_V_B M_V_C M_C_A\n" + two,
         " line 1: the byte 0xCE in column 6 is not part of a name, a blank, a tab or a comma"},
        {"a control character in a column name", "M_V_A M_V_B\x1b M_V_C M_C_A\n" + two,
         " line 1: the byte 0x1B in column 12 is not part of a name, a blank, a tab or a comma"},
        // A character that shows nothing would hide in the message: the
        // column M_V_A followed by a zero-width space would read "the column
        // M_V_A names no variable", and a right-to-left override would turn
        // the message around. Such a character is named by its code point.
        {"a delete character in a column name", "M_V_A\x7f M_V_B M_V_C M_C_A\n" + two,
         " line 1: the byte 0x7F in column 6 is not part of a name, a blank, a tab or a comma"},
        {"a zero-width space in a column name", "M_V_A\xE2\x80\x8B M_V_B M_V_C M_C_A\n" + two,
         " line 1: the character U+200B in column 6 is not part of a name, a blank, a tab or a comma"},
        {"a right-to-left override after a column name", "M_V_A M_V_B M_V_C M_C_A\xE2\x80\xAE\n" + two,
         " line 1: the character U+202E in column 24 is not part of a name, a blank, a tab or a comma"},
        {"a next-line control in a column name", "M_V_A M_V_B\xC2\x85 M_V_C M_C_A\n" + two,
         " line 1: the character U+0085 in column 12 is not part of a name, a blank, a tab or a comma"},
        // Two columns alike in capitals, used by a gauge or not: a variable
        // would take one column's samples and lose the other's.
        {"a column named twice", "M_V_A M_V_B M_V_C M_C_A M_V_A\n1 2 3 4 5\n6 7 8 9 10\n",
         ": the columns M_V_A (column 1) and M_V_A (column 5) name the same variable"},
        {"a column named twice in other letters", "M_V_A M_V_B M_V_C M_C_A m_v_a\n1 2 3 4 5\n6 7 8 9 10\n",
         ": the columns M_V_A (column 1) and m_v_a (column 5) name the same variable"},
        {"an unused declared column named twice", "S_TRIP M_V_A M_V_B M_V_C M_C_A s_Trip\n1 2 3 4 5 6\n1 2 3 4 5 6\n",
         ": the columns S_TRIP (column 1) and s_Trip (column 6) name the same variable"},
        // A comment line starts with '#'; with a byte that shows nothing
        // before it, it is a damaged line (a sample or the header).
        {"a control byte before '#' between two samples", header + "1 2 3 4\n\x1b#5 6 7 8\n" + two,
         " line 3: the byte 0x1B in column 1 is not part of a number, a blank, a tab or a comma"},
        // A byte-order mark that starts the file is dropped, as from a
        // script or the form's variable list; anywhere else it is refused.
        {"a byte-order mark that starts the file, before a comment", "\xef\xbb\xbf# r\n" + header + two, ""},
        {"a byte-order mark that starts the file, before the header", "\xef\xbb\xbf" + header + two, ""},
        {"a byte-order mark before '#' between two samples", header + "1 2 3 4\n\xef\xbb\xbf# 5 6 7 8\n" + two,
         " line 3: the byte 0xEF in column 1 is not part of a number, a blank, a tab or a comma"},
        {"CR LF, tabs and commas, comment and header lines with any bytes",
         "# r\xe9sum\xe9\r\nM_V_A\tM_V_B,M_V_C M_C_A\r\n# \xff\xfe\r\n1\t2,3 4\r\n\r\n5 6 7 8\r\n", ""},
        {"largest samples, other letter case, an unused declared column",
         "m_v_a M_V_B S_TRIP M_V_C M_C_A\n1e301 -1e301 1 0 1e301\n1 2 0 3 4\n5 6 0 7 8\n", ""},
    };
    for (const Row& row : rows) {
        const std::string path = TestFilePath("damaged.txt");
        WriteText(path, row.text);
        const CommandResult run = RunPanelRun({"run", kPanelForm, path});
        if (row.message.empty()) {
            EXPECT_EQ(run.status, 0) << row.name << ": " << run.errors;
            EXPECT_EQ(run.output.find("nan"), std::string::npos) << row.name << ": " << run.output;
            continue;
        }
        EXPECT_EQ(run.status, 2) << row.name;
        EXPECT_EQ(run.output, "") << row.name;
        EXPECT_EQ(run.errors, "panel-run: " + path + row.message + "\n") << row.name;
        // formhost would open its window, and wait, on a recording it takes.
        if (run.status != 2)
            continue;
        const CommandResult host = RunBuiltTool("formhost", {"--panel", kPanelForm, path});
        EXPECT_EQ(host.status, 2) << row.name;
        EXPECT_EQ(host.output, "cannot use the samples: " + path + row.message + "\n") << row.name;
    }
}

// A panel whose variables are named outside ASCII: the gauge on M_V_Ä shows
// the column M_V_Ä (10 V), not M_V_Ö (50 V); a list with two names alike is
// refused before anything runs.
TEST(PanelRunRun, VariableNamesOutsideAsciiKeepTheirOwnData)
{
    WriteText(TestFilePath("letters.tms"), "MEASUREMENT V_\xC3\x84\r\nMEASUREMENT V_\xC3\x96\r\n");
    GaugeFields gauge;
    gauge.equations = "M_V_\xC3\x84";
    WritePanelForm(TestFilePath("letters.dfe"), 2, "letters.tms", {GaugeRecord(gauge)});
    const std::string samples = TestFilePath("letters.txt");
    std::FILE* out = std::fopen(samples.c_str(), "w");
    std::fprintf(out, "M_V_\xC3\x84 M_V_\xC3\x96\n");
    const double w = 2 * M_PI * 60;
    for (int n = 0; n < 400; ++n) {
        const double c = std::sqrt(2.0) * std::cos(w * n * 111848.0 / kTicks);
        std::fprintf(out, "%.17g %.17g\n", 10 * c, 50 * c);
    }
    std::fclose(out);
    const CommandResult r = RunPanelRun({"run", TestFilePath("letters.dfe"), samples});
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    auto steps = ParseSteps(r.output);
    ASSERT_EQ(steps.size(), 1u) << r.output;
    auto& last = steps.begin()->second;
    EXPECT_NEAR(After(last["variable M_V_\xC3\x84"], "phasor"), 10, 0.01) << r.output;
    EXPECT_EQ(last.count("variable M_V_\xC3\x96"), 0u) << r.output;

    WriteText(TestFilePath("letters.tms"), "MEASUREMENT V_\xC3\x84\r\nMEASUREMENT V_\xC4\r\n");
    const CommandResult refused = RunPanelRun({"run", TestFilePath("letters.dfe"), samples});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "message: Duplicate Variable Name: M_V_\xC3\x84 (line 1) and M_V_\xC3\x84 (line 2) in " +
                                  TestFilePath("letters.tms") + "\nbinding refused\n");
}

// The recording that the README's instrument panel example runs: 0.2 s of
// the test panel at 80 samples a cycle, phase A dropping to 70 % halfway.
TEST(PanelRunRun, ShippedRecordingRunsTheTestPanel)
{
    const std::string samples = std::string(QUOR_SOURCE_DIR) + "/tests/panel/data/Panel.samples";
    const CommandResult r = RunPanelRun({"run", "--print-every", "240", kPanelForm, samples});
    ASSERT_EQ(r.status, 0) << r.errors;
    auto steps = ParseSteps(r.output);
    ASSERT_EQ(steps.size(), 2u) << r.output;
    EXPECT_NE(steps[240]["gauge 7"].find("shown \"BALANCED\""), std::string::npos) << r.output;
    EXPECT_NE(steps[480]["gauge 7"].find("shown \"UNBALANCE\""), std::string::npos) << r.output;
    EXPECT_NEAR(After(steps[480]["gauge 3"], "value"), 0.7, 1e-3);
    EXPECT_NEAR(After(steps[480]["gauge 8"], "value"), 60, 1e-3);
}

}  // namespace
