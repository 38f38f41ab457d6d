#include "panel/InstrumentPanel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "forms/TextBox.h"
#include "panel/Multimeter.h"
#include "panel/PanelNumbers.h"
#include "panel/RecordedSamples.h"
#include "platform/Services.h"
#include "tests/panel/PanelRunSupport.h"
#include "tests/panel/PanelTestSupport.h"
#include "tests/Utf16File.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Message boxes are written down instead of shown.
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Services().messageBox = [this](const std::string& text, const std::string&, MessageBoxKind) {
            messages.push_back(text);
            return IDOK;
        };
    }
    void TearDown() override { ResetServices(); }

    // Writes the variable list and a form with the gauges, then loads it.
    bool Load(const std::string& tms, const std::vector<GaugeFields>& gauges, int sampleCycles = 2)
    {
        WriteText(TestFilePath("vars.tms"), tms);
        std::vector<std::vector<FormWord>> records;
        for (std::size_t i = 0; i < gauges.size(); ++i)
            records.push_back(GaugeRecord(gauges[i], static_cast<int>(i)));
        WritePanelForm(TestFilePath("panel.dfe"), sampleCycles, "vars.tms", records);
        return panel.LoadForm(TestFilePath("panel.dfe"));
    }

    static GaugeFields Numeric(const std::string& equations, int valueMode = 0)
    {
        GaugeFields g;
        g.equations = equations;
        g.valueMode = valueMode;
        return g;
    }

    InstrumentPanel panel;
    std::vector<std::string> messages;
};

TEST(VariableList, DeclarationsGiveNamesClassesQuantitiesAndSuffixes)
{
    const std::string path = TestFilePath("declarations.tms");
    WriteText(path,
              "MEASUREMENT V_A\r\n! a comment\r\nMEASUREMENT C_A\nmeasurement V_B\nSTATE TRIP\n\n"
              "MEASUREMENT,V_C\nVARIABLE NCYCLES extra fields are ignored\nVARIABLE\nMEASUREMENT\n");
    std::vector<std::string> names = {"stale"};
    ASSERT_TRUE(ReadVariableList(path, names));
    // A short line starts from a fresh field list: no second field is left
    // over from the line before.
    EXPECT_EQ(names, (std::vector<std::string>{"M_V_A", "M_C_A", "S_TRIP", "M_V_C", "NCYCLES", "", "M_"}));

    struct Row {
        std::string name;
        int variableClass, quantity;
        std::string suffix;
    };
    const std::vector<Row> rows = {
        {"M_V_A", 0, 0, "a"},       {"  M_C_B1 ", 0, 1, "b1"},   {"S_TRIP", 1, 2, "trip"},
        {"s_v_x", 1, 0, "x"},       {"NCYCLES", 6, 2, ""},       {"confidence", 2, 2, ""},
        {"TRIPSIGNAL", 3, 2, ""},   {"BreakerStatus", 4, 2, ""}, {"TARGET", 5, 2, ""},
        {"FREQ", -1, 2, ""},        {"M_", 0, 2, ""},            {"", -1, 2, ""},
        {"M_V_PHASE_A", 0, 0, "a"},
    };
    for (const Row& row : rows) {
        std::string a = row.name, b = row.name, c = row.name;
        EXPECT_EQ(ClassifyVariableName(a), row.variableClass) << row.name;
        EXPECT_EQ(ClassifyQuantity(b), row.quantity) << row.name;
        EXPECT_EQ(VariableSuffix(c), row.suffix) << row.name;
        EXPECT_EQ(a.find(' '), std::string::npos) << "trimmed in place: " << row.name;
    }
    EXPECT_FALSE(ReadVariableList("", names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(ReadVariableList(TestFilePath("missing.tms"), names));
}


// Names keep every character, whatever the file's encoding: UTF-8, older
// 8-bit Windows-1252 text, UTF-16 with its byte-order mark. Two names alike
// in capitals (as the equations find them) are refused, naming both lines.
TEST(VariableList, NamesKeepEveryCharacterAndNoTwoAreAlike)
{
    const std::vector<std::string> umlauts = {"M_V_\xC3\x84", "M_V_\xC3\x96", "S_\xCE\xA9"};
    const struct {
        const char* name;
        std::string text;
    } lists[] = {
        {"UTF-8", "MEASUREMENT V_\xC3\x84\nMEASUREMENT V_\xC3\x96\nSTATE \xCE\xA9\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFMEASUREMENT V_\xC3\x84\r\nMEASUREMENT V_\xC3\x96\r\nSTATE \xCE\xA9\r\n"},
        {"UTF-16", Utf16File(u"MEASUREMENT V_\u00C4\nMEASUREMENT V_\u00D6\nSTATE \u03A9")},
    };
    const std::string path = TestFilePath("letters.tms");
    std::vector<std::string> names;
    std::string error;
    for (const auto& list : lists) {
        WriteText(path, list.text);
        EXPECT_TRUE(ReadVariableList(path, names, error)) << list.name;
        EXPECT_EQ(names, umlauts) << list.name;
        EXPECT_EQ(error, "") << list.name;
    }
    WriteText(path, "MEASUREMENT V_\xC4\nMEASUREMENT V_\xD6\n");  // Windows-1252
    EXPECT_TRUE(ReadVariableList(path, names));
    EXPECT_EQ(names, (std::vector<std::string>{"M_V_\xC3\x84", "M_V_\xC3\x96"}));

    const struct {
        const char* name;
        std::string text;
        std::string error;  // before the path
    } alike[] = {
        {"the same name twice", "MEASUREMENT V_\xC3\x84\nSTATE TRIP\nMEASUREMENT V_\xC3\x84\n",
         "Duplicate Variable Name: M_V_\xC3\x84 (line 1) and M_V_\xC3\x84 (line 3) in "},
        {"alike in capitals", "VARIABLE NCYCLES\r\nMEASUREMENT V_A\r\n\r\nMEASUREMENT v_a\r\n",
         "Duplicate Variable Name: M_V_A (line 2) and M_v_a (line 4) in "},
        {"8-bit and UTF-8 spelling of one name", "MEASUREMENT V_\xC3\x84\nMEASUREMENT V_\xC4\n",
         "Duplicate Variable Name: M_V_\xC3\x84 (line 1) and M_V_\xC3\x84 (line 2) in "},
    };
    for (const auto& c : alike) {
        WriteText(path, c.text);
        names = {"stale"};
        EXPECT_FALSE(ReadVariableList(path, names, error)) << c.name;
        EXPECT_TRUE(names.empty()) << c.name;
        EXPECT_EQ(error, c.error + path) << c.name;
    }
}

TEST_F(PanelFixture, GaugesFindNamesOutsideAsciiAndAListWithTwoAlikeIsRefused)
{
    ASSERT_TRUE(Load("MEASUREMENT V_\xC3\x84\nMEASUREMENT V_\xC3\x96\n", {Numeric("M_V_\xC3\x84")}));
    ASSERT_TRUE(panel.BindFormVariables(80, 60)) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(panel.variables.names, std::vector<std::string>{"M_V_\xC3\x84"});
    EXPECT_EQ(panel.declaredNames, (std::vector<std::string>{"M_V_\xC3\x84", "M_V_\xC3\x96"}));

    ASSERT_TRUE(Load("MEASUREMENT V_A\nMEASUREMENT V_a\n", {Numeric("M_V_A")}));
    EXPECT_FALSE(panel.BindFormVariables(80, 60));
    EXPECT_EQ(messages, std::vector<std::string>{"Duplicate Variable Name: M_V_A (line 1) and M_V_a (line 2) in " +
                                                 TestFilePath("vars.tms")});
    EXPECT_FALSE(panel.Bound());
}

TEST_F(PanelFixture, BindingKeepsTheUsedVariablesInOrder)
{
    GaugeFields phasors;
    phasors.displayType = 2;
    phasors.equations = "POS(M_V_A,M_V_B,M_V_C);NEG(M_V_A,M_V_B,M_V_C)";
    ASSERT_TRUE(Load("MEASUREMENT V_A\nMEASUREMENT C_A\nMEASUREMENT V_B\nSTATE TRIP\nMEASUREMENT V_C\nVARIABLE NCYCLES\n",
                     {phasors, Numeric("S_TRIP", 1)}));
    ASSERT_EQ(panel.Gauges().size(), 2u);
    ASSERT_TRUE(panel.BindFormVariables(80, 60)) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(panel.variables.names, (std::vector<std::string>{"M_V_A", "M_V_B", "S_TRIP", "M_V_C"}));
    const std::vector<int> classIndex = {0, 2, 0, 3};
    for (std::size_t i = 0; i < 4; ++i) {
        const RelayVariable& v = panel.variables.variables[i];
        EXPECT_EQ(v.name, panel.variables.names[i]);
        EXPECT_EQ(v.classIndex, classIndex[i]) << v.name;
        EXPECT_EQ(v.active, 1) << v.name;
        EXPECT_EQ(v.value, 60.0) << v.name;
    }
    EXPECT_EQ(panel.Gauges()[0]->labels, (std::vector<std::string>{"Vc", "Vc"}));
    // The gauges were compiled again against the reduced list.
    EXPECT_EQ(panel.Gauges()[1]->equations[0].variablesUsed, (std::vector<int>{2}));

    ASSERT_TRUE(panel.StartSimulation(60, 111848, 1));
    EXPECT_EQ(panel.estimators.size(), 4u);
    EXPECT_EQ(panel.variables.variables[3].estimatorIndex, 3);
}

TEST_F(PanelFixture, RefusedBindings)
{
    struct Row {
        const char* name;
        std::string tms;
        std::vector<GaugeFields> gauges;
        std::string message;
    };
    GaugeFields twoOnNumeric = Numeric("M_V_A;M_V_A");
    const std::vector<Row> rows = {
        {"unrecognised name", "MEASUREMENT V_A\nVARIABLE FREQ\n", {Numeric("M_V_A")}, "Unrecognized Variable Name: FREQ"},
        {"gauges that do not compile", "MEASUREMENT V_A\n", {Numeric("M_V_B"), Numeric("M_V_A"), twoOnNumeric},
         "\r\nNumeric Display Control 0\r\nUnrecognized Keyword: M_V_B in expression:\r\nM_V_B\r\n"
         "\r\nNumeric Display Control 2\r\nToo Many Equations Defined\r\n"},
        {"structural failure", "MEASUREMENT V_A\n", {Numeric("ABS()")},
         "\r\nNumeric Display Control 0\r\nMissing argument for ABS() in expression:\r\nABS()\r\n"},
    };
    for (const Row& row : rows) {
        messages.clear();
        ASSERT_TRUE(Load(row.tms, row.gauges)) << row.name;
        EXPECT_FALSE(panel.BindFormVariables(80, 60)) << row.name;
        ASSERT_EQ(messages.size(), 1u) << row.name;
        EXPECT_EQ(messages[0], row.message) << row.name;
        // Nothing runs on a refused binding.
        EXPECT_FALSE(panel.StartSimulation(60, 111848, 1)) << row.name;
        panel.SimulationStep();
        panel.SampleMeters();
        panel.EvaluateMeters();
        EXPECT_EQ(panel.Gauges()[0]->GetValue(), 0.0) << row.name;
    }
}

TEST_F(PanelFixture, MissingVariableListLeavesNamesUnknown)
{
    WritePanelForm(TestFilePath("nolist.dfe"), 2, "absent.tms", {GaugeRecord(Numeric("M_V_A"))});
    ASSERT_TRUE(panel.LoadForm(TestFilePath("nolist.dfe")));
    EXPECT_FALSE(panel.BindFormVariables(80, 60));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Unrecognized Keyword: M_V_A"), std::string::npos);

    // A form without a variable-list name is no panel: refused silently.
    messages.clear();
    WritePanelForm(TestFilePath("plain.dfe"), 2, "", {GaugeRecord(Numeric("1"))});
    ASSERT_TRUE(panel.LoadForm(TestFilePath("plain.dfe")));
    EXPECT_FALSE(panel.BindFormVariables(80, 60));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PanelFixture, StartRefusesUnusableWindows)
{
    ASSERT_TRUE(Load("MEASUREMENT V_A\n", {Numeric("M_V_A")}));
    ASSERT_TRUE(panel.BindFormVariables(80, 60));
    struct Row {
        const char* name;
        double f0;
        std::uint64_t ticks;
        int cycles;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"80 samples a cycle", 60, 111848, 1, true},
        {"zero ticks per sample", 60, 0, 1, false},
        {"13 samples a cycle", 60, 688291, 1, false},
        {"zero frequency", 0, 111848, 1, false},
        {"negative frequency", -60, 111848, 1, false},
        {"NaN frequency", std::nan(""), 111848, 1, false},
        {"frequency above 2^29", 1e9, 1, 1, false},
        {"zero cycles", 60, 111848, 0, false},
        {"a million cycles", 60, 111848, 1000000, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(panel.StartSimulation(row.f0, row.ticks, row.cycles), row.accepted) << row.name;
        EXPECT_EQ(panel.Running(), row.accepted) << row.name;
    }
}

// Signals from mathematics through a bound panel: a cosine of frequency f
// at the true tick times, fed two samples per step.
struct Drive {
    InstrumentPanel& panel;
    double f;
    double phase = 0.3;

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::uint64_t tick = (2 * static_cast<std::uint64_t>(steps) + 1) * panel.ticksPerSample;
            const double t = static_cast<double>(tick) / kTicksPerSecond;
            const double tp = static_cast<double>(tick - panel.ticksPerSample) / kTicksPerSecond;
            for (RelayVariable& v : panel.variables.variables) {
                v.newestSample = 100 * std::cos(kTwoPi * f * t + phase);
                v.previousSample = 100 * std::cos(kTwoPi * f * tp + phase);
            }
            panel.currentTick = tick;
            panel.SimulationStep();
            ++steps;
        }
    }
    int steps = 0;
};

// Estimates lie 161 steps of two samples apart. A one-cycle window leaves a
// small image of f + f0 in an off-nominal phasor, so single estimates
// ripple (about 0.12 Hz at 3 Hz off); their mean over many estimates is
// the total phase drift over the total time and converges on f. Dividing by
// 2 * 160 sample periods instead of 2 * 161 would put the mean off by
// (f - f0) / 160: 0.019 Hz at 3 Hz off.
TEST_F(PanelFixture, FrequencyEstimateUsesTheTrueElapsedTime)
{
    ASSERT_TRUE(Load("MEASUREMENT V_A\n", {Numeric("M_V_A")}, 2));
    ASSERT_TRUE(panel.BindFormVariables(80, 60));
    for (double f : {63.0, 57.0, 60.0}) {
        ASSERT_TRUE(panel.StartSimulation(60, 111848, 1));
        EXPECT_EQ(panel.stepBudget, 160);
        RelayVariable& v = panel.variables.variables[0];
        v.value = 60;
        v.referencePhasor = {};
        Drive drive{panel, f};
        // The first estimate only takes the reference.
        drive.Steps(161 * 2 - 1);
        EXPECT_EQ(v.value, 60.0);
        double sum = 0;
        const int estimates = 40;
        for (int estimate = 0; estimate < estimates; ++estimate) {
            drive.Steps(1);
            EXPECT_NEAR(v.value, f, 0.2) << f << " estimate " << estimate;
            sum += v.value;
            const double value = v.value;
            drive.Steps(160);
            EXPECT_EQ(v.value, value) << "the value changes on every 161st step only";
        }
        EXPECT_NEAR(sum / estimates, f, 0.004) << f;
    }
}

// Estimates come every 80 * sample cycles + 1 steps. A form whose sample
// cycles are 0 (a header's value unless it is set) or below estimates as one
// with 1, instead of showing the nominal frequency as measured to the end.
TEST_F(PanelFixture, FrequencyIsEstimatedWhateverTheSampleCycles)
{
    struct Row {
        const char* name;
        int sampleCycles;
        int budget;
    };
    const std::vector<Row> rows = {
        {"unset (0)", 0, 80},
        {"below 0", -3, 80},
        {"one", 1, 80},
        {"three", 3, 240},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(Load("MEASUREMENT V_A\n", {Numeric("M_V_A")}, row.sampleCycles)) << row.name;
        ASSERT_TRUE(panel.BindFormVariables(80, 60)) << row.name;
        ASSERT_TRUE(panel.StartSimulation(60, 111848, 1)) << row.name;
        EXPECT_EQ(panel.stepBudget, row.budget) << row.name;
        const RelayVariable& v = panel.variables.variables[0];
        Drive drive{panel, 61};
        // The first estimate only takes the reference.
        drive.Steps(2 * (row.budget + 1) - 1);
        EXPECT_EQ(v.value, 60.0) << row.name;
        drive.Steps(1);
        EXPECT_NEAR(v.value, 61, 0.2) << row.name;
    }
}

TEST_F(PanelFixture, EvaluatedGaugesShowThePhasors)
{
    GaugeFields status;
    status.displayType = 7;
    status.equations = "ABS(M_V_A)/100";
    ASSERT_TRUE(Load("MEASUREMENT V_A\n", {Numeric("ABS(M_V_A)"), status}));
    ASSERT_TRUE(panel.BindFormVariables(80, 60));
    ASSERT_TRUE(panel.StartSimulation(60, 111848, 1));
    Drive drive{panel, 60};
    drive.Steps(100);
    panel.SampleMeters();
    panel.EvaluateMeters();
    EXPECT_NEAR(panel.Gauges()[0]->GetValue(), 100 / std::sqrt(2.0), 1e-3);
    EXPECT_EQ(panel.Gauges()[0]->textBox->text, "70.71 ");
    EXPECT_EQ(panel.Gauges()[1]->textBox->text, "TRIP");
}

TEST_F(PanelFixture, RelativeVariableListNameIsTakenFromTheFormFolder)
{
    ASSERT_TRUE(Load("MEASUREMENT V_A\n", {Numeric("M_V_A")}));
    EXPECT_EQ(panel.VariableListPath(), TestFilePath("vars.tms"));
}

// The end of the message that refuses a byte of a sample line.
std::string ByteRefused(int line, const char* hex, int column)
{
    return " line " + std::to_string(line) + ": the byte " + hex + " in column " + std::to_string(column) +
           " is not part of a number, a blank, a tab or a comma";
}

std::string NameByteRefused(int line, const std::string& hex, int column)
{
    return " line " + std::to_string(line) + ": the byte " + hex + " in column " + std::to_string(column) +
           " is not part of a name, a blank, a tab or a comma";
}

std::string Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// A header of `count` distinct names: N0 N1 N2 ...
std::string ManyNames(int count)
{
    std::string names;
    for (int i = 0; i < count; ++i)
        names += "N" + std::to_string(i) + " ";
    return names;
}

TEST(RecordedSamples, Reading)
{
    struct Row {
        const char* name;
        std::string text;
        bool ok;
        std::size_t instants;
        std::string error;  // the end of the message after the path
    };
    const std::vector<Row> rows = {
        {"header and values", "# recorded\nM_V_A, M_C_A\n1 2\n3.5,-4e-1\n\n", true, 2, ""},
        {"large and tiny numbers", "A B\n1e300 -1e-300\n+2.5E+3 0\n", true, 2, ""},
        {"largest samples the estimator takes", "A B\n1e301 -1e301\n0 0\n", true, 2, ""},
        {"no header", "# nothing\n\n", false, 0, ": no line naming the variables"},
        // Without a step the gauges would show empty sums as readings.
        {"header only", "M_V_A\n# end\n", false, 0, ": no samples after the line naming the variables"},
        {"one sample", "M_V_A\n1\n", false, 0, ": only one sample; a step takes two"},
        {"short line", "A B\n1\n", false, 0, " line 2: 1 values for 2 variables"},
        {"comma decimal", "A\n1,5\n", false, 0, " line 2: 2 values for 1 variables"},
        {"word", "A\nx\n", false, 0, " line 2: not a number: x"},
        {"two signs", "A\n1\n+-70.7\n", false, 0, " line 3: not a number: +-70.7"},
        // A sample that is not a finite number would poison the variable's
        // phasor for the rest of the run.
        {"nan", "A B\n1 2\n3 nan\n", false, 0, " line 3: not a number: nan"},
        {"NaN", "A\n# c\nNaN\n", false, 0, " line 3: not a number: NaN"},
        {"inf", "A\n1\n2\ninf\n", false, 0, " line 4: not a number: inf"},
        {"-inf", "A\n-inf\n", false, 0, " line 2: not a number: -inf"},
        {"overflow", "A B\n0 1e999\n", false, 0, " line 2: not a number: 1e999"},
        {"negative overflow", "A\n-2e308\n", false, 0, " line 2: not a number: -2e308"},
        // Finite, but beyond what the estimator's running sums hold.
        {"too large", "A B\n1 2\n3 1e308\n", false, 0,
         " line 3: too large for the phasor estimator (more than 1e301 in size): 1e308"},
        {"too large negative", "A\n0\n-1.0000001e301\n", false, 0,
         " line 3: too large for the phasor estimator (more than 1e301 in size): -1.0000001e301"},
        // Bytes that no number holds would be read as blanks: a minus with
        // its top bit set as a plus, a line of them as a blank line (every
        // later sample a period early), one between digits as a separator.
        {"minus with its top bit set", "A B\n1 2\n3 \xad" "70.7107\n", false, 0, ByteRefused(3, "0xAD", 3)},
        {"a minus sign of UTF-8", "A\n\xe2\x88\x92" "1\n2\n", false, 0, ByteRefused(2, "0xE2", 1)},
        {"a line of bytes that are no text", "A\n1\n\xff\xfe\n2\n3\n", false, 0, ByteRefused(3, "0xFF", 1)},
        {"such bytes between two numbers", "A B\n1\xff\xfe" "2\n3 4\n", false, 0, ByteRefused(2, "0xFF", 2)},
        {"NUL bytes after the last sample", "A\n1\n2\n" + std::string(3, '\0') + "\n", false, 0,
         ByteRefused(4, "0x00", 1)},
        {"form feed between two numbers", "A B\n1\f2\n3 4\n", false, 0, ByteRefused(2, "0x0C", 2)},
        {"CR inside a line", "A B\n1 2\n3\r4\n", false, 0, ByteRefused(3, "0x0D", 2)},
        {"CR LF line ends", "A B\r\n1 2\r\n\r\n3,4\r\n", true, 2, ""},
        {"tabs and commas", "A\tB\n1\t2\n3 ,\t-4\n", true, 2, ""},
        {"comment lines with any bytes", "# r\xe9sum\xe9\x01\nA B\n \t,# \xff\n1 2\n3 4\n", true, 2, ""},
        // A comment starts with '#' after nothing but blanks, tabs and
        // commas. A byte that shows nothing before it makes the line a
        // damaged sample line or header, refused with its number, instead of
        // a sample that is dropped unseen.
        {"a control byte before '#' between two samples", "A B C D\n1 2 3 4\n\x1b#5 6 7 8\n9 10 11 12\n", false, 0,
         ByteRefused(3, "0x1B", 1)},
        {"a byte-order mark before '#' between two samples", "A\n1\n\xef\xbb\xbf# 2\n3\n", false, 0,
         ByteRefused(3, "0xEF", 1)},
        {"a no-break space before '#'", "A B\n\xa0# \xff\n1 2\n3 4\n", false, 0, ByteRefused(2, "0xA0", 1)},
        {"a control byte before '#' above the header", "\x01# r\nA\n1\n2\n", false, 0, NameByteRefused(1, "0x01", 1)},
        // A byte-order mark that starts the file (an editor's or a
        // spreadsheet's UTF-8 mark) is no part of its first line, as it is
        // none of a script's or a variable list's: the line is read as it
        // stands after it, and its columns are counted from there. Only the
        // file's first three bytes are such a mark.
        {"a byte-order mark that starts the file, before a comment", "\xef\xbb\xbf# r\nA\n1\n2\n", true, 2, ""},
        {"a byte-order mark that starts the file, before the header", "\xef\xbb\xbf" "A B\n1 2\n3 4\n", true, 2, ""},
        {"a byte-order mark that starts the file, before a damaged header", "\xef\xbb\xbf" "A\x01" "B\n1\n2\n", false,
         0, NameByteRefused(1, "0x01", 2)},
        {"two byte-order marks that start the file", "\xef\xbb\xbf\xef\xbb\xbf" "A\n1\n2\n", false, 0,
         " line 1: the character U+FEFF in column 1 is not part of a name, a blank, a tab or a comma"},
        {"a byte-order mark that starts the second line", "# r\n\xef\xbb\xbf" "A\n1\n2\n", false, 0,
         " line 2: the character U+FEFF in column 1 is not part of a name, a blank, a tab or a comma"},
        // A count is the true count of fields, however many.
        {"1,100,000 values for 4 variables", "A B C D\n" + Repeated("1 ", 1100000) + "\n1 2 3 4\n", false, 0,
         " line 2: 1100000 values for 4 variables"},
        {"4 values for 1,100,000 variables", ManyNames(1100000) + "\n1 2 3 4\n", false, 0,
         " line 2: 4 values for 1100000 variables"},
        // The header is checked too: such a byte would join or split names.
        {"header with a byte that is no text", "# r\xe9sum\xe9\nA\xad" "B\n1 2\n3 4\n", false, 0,
         NameByteRefused(2, "0xAD", 2)},
        {"header with a control character", "A B\x01\n1 2\n3 4\n", false, 0, NameByteRefused(1, "0x01", 4)},
        // Two columns alike in capitals: one's samples would be lost.
        {"a column named twice", "M_V_A M_V_B M_V_C M_C_A M_C_B M_C_C M_V_A\n1 2 3 4 5 6 7\n1 2 3 4 5 6 7\n", false,
         0, ": the columns M_V_A (column 1) and M_V_A (column 7) name the same variable"},
        {"a column named twice in other letters", "# r\n\nM_V_A M_V_B m_v_a\n1 2 3\n4 5 6\n", false, 0,
         ": the columns M_V_A (column 1) and m_v_a (column 3) name the same variable"},
        {"the first name alike to an earlier one", "A B b a\n1 2 3 4\n", false, 0,
         ": the columns B (column 2) and b (column 3) name the same variable"},
    };
    for (const Row& row : rows) {
        const std::string path = TestFilePath("samples.txt");
        WriteText(path, row.text);
        RecordedSamples samples;
        std::string error;
        EXPECT_EQ(ReadRecordedSamples(path, samples, error), row.ok) << row.name;
        if (row.ok)
            EXPECT_EQ(samples.instants.size(), row.instants) << row.name;
        else
            EXPECT_EQ(error, path + row.error) << row.name;
    }
}

}  // namespace

namespace {

// A recording fits a bound panel when every column names a declared
// variable and every variable the gauges use has a column.
TEST_F(PanelFixture, RecordingMustFitTheBoundVariables)
{
    ASSERT_TRUE(Load("MEASUREMENT V_A\nMEASUREMENT C_A\nSTATE TRIP\nVARIABLE NCYCLES\n",
                     {Numeric("ABS(M_V_A)"), Numeric("ABS(M_C_A)")}));
    ASSERT_TRUE(panel.BindFormVariables(80, 60));
    struct Row {
        const char* name;
        std::string header;
        std::string error;  // after the path; empty: accepted
    };
    const std::vector<Row> rows = {
        {"the used variables", "M_V_A M_C_A", ""},
        {"letter case aside", "m_v_a M_c_A", ""},
        {"declared but unused columns", "NCYCLES M_C_A S_TRIP M_V_A", ""},
        {"misspelt column", "M_V_A M_V_X M_C_A", ": the column M_V_X names no variable of the form"},
        {"missing used variable", "M_V_A S_TRIP", ": no column for the measured variable M_C_A"},
    };
    for (const Row& row : rows) {
        const std::string path = TestFilePath("fit.txt");
        std::string values;
        for (std::size_t i = 0; i < SplitPanelFields(row.header).size(); ++i)
            values += "1 ";
        WriteText(path, row.header + "\n" + values + "\n" + values + "\n");
        RecordedSamples samples;
        std::string error;
        EXPECT_EQ(ReadRecordingForPanel(path, panel, samples, error), row.error.empty()) << row.name;
        EXPECT_EQ(error, row.error.empty() ? "" : path + row.error) << row.name;
    }
}

}  // namespace
