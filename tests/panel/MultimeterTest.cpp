/*
 * Tests the panel gauge CxMultimeter and its helpers: loading a gauge record into the child
 * control for its display type, compiling equations against relay variables with the report text
 * that results, formatting and redrawing read-outs, meter positions, and time-plot traces built
 * from phasors or raw samples. Most tests follow one path: LoadedGauge loads a record and attaches
 * variables and a recording host, and CompileAndReport must succeed first. The test then sets
 * variable values, calls Evaluate or SampleTraces and then UpdateDisplay, and checks the gauge's
 * fields and the host's draw count and log. TraceBuffer's ring and sweep copies are tested on
 * their own at the end.
 */
#include "panel/Multimeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "forms/CxPlot.h"
#include "forms/DrawBox.h"
#include "forms/TextBox.h"
#include "panel/MeterDisplay.h"
#include "tests/DecimalCommaLocale.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

// Variables as a binding leaves them: M_V_A, M_V_B, M_V_C (voltages), M_C_A
// (current), S_TRIP (state).
PanelVariables ThreePhases()
{
    // Quantity code 0 gives voltages labelled "V" plus the suffix, code 1 currents labelled "I",
    // and code 2 a state labelled by its suffix alone, as
    // CompilingMarksUsedVariablesAndLabelsArrows expects with "Vc", "Ia" and "trip".
    PanelVariables v;
    v.names = {"M_V_A", "M_V_B", "M_V_C", "M_C_A", "S_TRIP"};
    const int quantity[] = {0, 0, 0, 1, 2};
    const char* suffix[] = {"a", "b", "c", "a", "trip"};
    for (int i = 0; i < 5; ++i) {
        RelayVariable r;
        r.name = v.names[static_cast<std::size_t>(i)];
        r.quantity = quantity[i];
        r.suffix = suffix[i];
        v.variables.push_back(r);
    }
    return v;
}

// Bundles a loaded gauge with the variables and host it points to; the gauge keeps the address of
// the variables member, so an instance must stay where it was built and must not be copied.
struct LoadedGauge {
    CxMultimeter gauge;
    PanelVariables variables = ThreePhases();
    RecordingHost window;

    explicit LoadedGauge(const GaugeFields& fields)
    {
        // The record gives the gauge index 3, which is the number that appears in every compile
        // report's heading line.
        const auto record = GaugeRecord(fields, 3);
        EXPECT_TRUE(gauge.Load(record.data()));
        gauge.variables = &variables;
        // The recording host counts draws and keeps the drawing log that the display tests check
        // and search.
        gauge.AttachHost(nullptr, &window);
    }
};

// A time plot of raw samples (value mode 2).
GaugeFields RawSampleTrace(int samplesPerPoint, int cyclesShown, const char* equations)
{
    // Display type 1 is the time plot, and value mode 2 makes it trace raw samples instead of
    // phasors or values.
    GaugeFields f;
    f.displayType = 1;
    f.valueMode = 2;
    f.samplesPerPoint = samplesPerPoint;
    f.cyclesShown = cyclesShown;
    f.equations = equations;
    return f;
}

// Display types 0 to 7 each make exactly one child: 0 and 7 a text box, 1 a plot, and 2 to 6 a
// draw box, with the slider indicator on 3 to 6; types 8 and -1 make none.
TEST(Multimeter, LoadCreatesTheChildOfItsDisplay)
{
    enum Kind { Text, Plot, Box, None };
    struct Row {
        int displayType;
        Kind child;
        int border;
        int indicator;  // draw boxes: indicator shown
    };
    const std::vector<Row> rows = {
        {0, Text, 3, 0}, {1, Plot, 4, 0}, {2, Box, 3, 0}, {3, Box, 4, 1}, {4, Box, 4, 1},
        {5, Box, 4, 1},  {6, Box, 4, 1},  {7, Text, 3, 0}, {8, None, 0, 0}, {-1, None, 0, 0},
    };
    for (const Row& row : rows) {
        GaugeFields f;
        f.displayType = row.displayType;
        f.valueMode = 2;
        // The rectangle is given right-to-left and bottom-to-top, so the ordered-corners check
        // below shows that Load sorts the corners.
        const auto record = GaugeRecord(f, 5, {300, 200, 20, 20});
        CxMultimeter g;
        ASSERT_TRUE(g.Load(record.data())) << row.displayType;
        EXPECT_EQ(g.loaded, 1);
        EXPECT_EQ(g.index, 5);
        EXPECT_TRUE(g.x1 < g.x2 && g.y1 < g.y2) << "corners are ordered";
        EXPECT_EQ(g.textBox != nullptr, row.child == Text) << row.displayType;
        EXPECT_EQ(g.plot != nullptr, row.child == Plot) << row.displayType;
        EXPECT_EQ(g.drawBox != nullptr, row.child == Box) << row.displayType;
        if (g.textBox) {
            EXPECT_EQ(g.textBox->borderStyle, row.border);
            EXPECT_EQ(g.textBox->alignment, 1);
            EXPECT_EQ(g.textBox->weightIndex, 2);
            EXPECT_EQ(g.textBox->index, 5);
            EXPECT_EQ(g.textBox->loaded, 1);
        }
        if (g.plot) {
            EXPECT_EQ(g.plot->edgeStyle, row.border);
        }
        if (g.drawBox) {
            EXPECT_EQ(g.drawBox->borderStyle, row.border);
            EXPECT_EQ(g.drawBox->indicatorShown, row.indicator);
            EXPECT_EQ(g.drawBox->context, &g);
            // Only the phasor diagram, type 2, installs a draw hook on its box.
            EXPECT_EQ(g.drawBox->drawHook != nullptr, row.displayType == 2);
            if (row.indicator) {
                EXPECT_EQ(g.drawBox->indicatorStyle, IndicatorStyle::Slider);
            }
        }
        // The phasor diagram always shows phasors.
        EXPECT_EQ(g.valueMode, row.displayType == 2 ? 0 : 2);
        // A display type outside 0-7 shows nothing and says so by drawing
        // successfully without a child.
        RecordingDC dc;
        FormTransform t;
        // Draw is checked only for childless gauges, where it returns true although there is
        // nothing to draw into.
        if (row.child == None) {
            EXPECT_TRUE(g.Draw(&dc, &t));
        }
    }
}

TEST(Multimeter, LoadRefusesOtherRecordsAndClampsDecimals)
{
    CxMultimeter g;
    // A button record is refused by its type, and the gauge record named threePoints is refused as
    // well; a failed load leaves loaded at 0, and Draw then returns false.
    const auto button = RecordBuilder(FormObjectType::Button, 0, {0, 0, 10, 10}).Words({0, 0, 0}).Finish();
    EXPECT_FALSE(g.Load(button.data()));
    const auto threePoints =
        RecordBuilder(FormObjectType::Gauge, 0, {0, 0, 10, 10}, 0, 3).Words({0, 0, 2, 2, 1}).Finish();
    EXPECT_FALSE(g.Load(threePoints.data()));
    EXPECT_EQ(g.loaded, 0);
    RecordingDC dc;
    FormTransform t;
    EXPECT_FALSE(g.Draw(&dc, &t));

    // Stored decimals are clamped to 0..32: 40 becomes 32, -3 becomes 0, and 5 stays 5. The same
    // gauge is reloaded for each pair.
    for (auto [stored, used] : {std::pair{40, 32}, std::pair{-3, 0}, std::pair{5, 5}}) {
        GaugeFields f;
        f.decimals = stored;
        const auto record = GaugeRecord(f);
        ASSERT_TRUE(g.Load(record.data()));
        EXPECT_EQ(g.decimals, used) << stored;
    }
}

TEST(Multimeter, CompileReports)
{
    // Sixty-five copies of one equation, which is more than a trace accepts.
    std::string sixtyFive;
    for (int i = 0; i < 65; ++i)
        sixtyFive += "M_V_A;";
    struct Row {
        const char* name;
        int displayType;
        int valueMode;
        std::string equations;
        bool ok;
        std::string report;
    };
    // Each report opens with a blank line, then the display's name and the gauge index 3. Errors
    // follow, one per failing equation, each with the equation repeated. Numeric displays and
    // meters take a single equation. Compiling does not evaluate, so SQRT of a negative difference
    // passes here.
    const std::vector<Row> rows = {
        {"one equation", 0, 0, "ABS(M_V_A)", true, "\r\nNumeric Display Control 3\r\n"},
        {"two on a numeric display", 0, 0, "M_V_A;M_V_B", false,
         "\r\nNumeric Display Control 3\r\nToo Many Equations Defined\r\n"},
        {"two on a meter", 4, 0, "M_V_A;M_V_B", false, "\r\n0 to 100 Meter Control 3\r\nToo Many Equations Defined\r\n"},
        {"65 on a trace", 1, 0, sixtyFive, false, "\r\nT-Domain Plot Control 3\r\nToo Many Equations Defined\r\n"},
        {"empty", 7, 0, "", false, "\r\nStatus Control 3\r\nNo Equations Defined\r\n"},
        {"only separators and blanks", 0, 0, " ; ;\t; ", false, "\r\nNumeric Display Control 3\r\nNo Equations Defined\r\n"},
        {"unknown name", 0, 0, "M_V_D", false,
         "\r\nNumeric Display Control 3\r\nUnrecognized Keyword: M_V_D in expression:\r\nM_V_D\r\n"},
        {"sign before a function", 0, 0, "-SIN(M_V_A)", false,
         "\r\nNumeric Display Control 3\r\nMissing sign change operand in expression:\r\n-SIN(M_V_A)\r\n"},
        {"two operands", 0, 1, "M_V_A M_V_B", false,
         "\r\nNumeric Display Control 3\r\nMissing operator in expression:\r\nM_V_A M_V_B\r\n"},
        {"complex-only function on values", 0, 1, "ANGLE(M_V_A)", false,
         "\r\nNumeric Display Control 3\r\nUnrecognized Token: 21 in expression:\r\nANGLE(M_V_A)\r\n"},
        {"value-dependent failure passes", 0, 1, "SQRT(0-M_V_A)", true, "\r\nNumeric Display Control 3\r\n"},
        {"each failing equation reported", 1, 0, "M_V_A+;M_V_B;2*", false,
         "\r\nT-Domain Plot Control 3\r\nMissing addition operand in expression:\r\nM_V_A+\r\n"
         "Missing multiplication operand in expression:\r\n2*\r\n"},
    };
    for (const Row& row : rows) {
        GaugeFields f;
        f.displayType = row.displayType;
        f.valueMode = row.valueMode;
        f.equations = row.equations;
        LoadedGauge g(f);
        std::string report;
        // The report starts empty, and only the returned flag and the full text decide each row.
        EXPECT_EQ(g.gauge.CompileAndReport(report), row.ok) << row.name;
        EXPECT_EQ(report, row.report) << row.name;
    }
}

TEST(Multimeter, CompilingMarksUsedVariablesAndLabelsArrows)
{
    GaugeFields f;
    f.displayType = 2;
    // Blank and empty pieces between separators are dropped, which leaves four equations; each
    // expected label matches the last variable named in its equation.
    f.equations = " POS(M_V_A,M_V_B,M_V_C) ; ;NEG(M_V_A,M_V_B,M_V_C);M_C_A;S_TRIP";
    LoadedGauge g(f);
    std::string report;
    ASSERT_TRUE(g.gauge.CompileAndReport(report)) << report;
    EXPECT_EQ(g.gauge.equationTexts,
              (std::vector<std::string>{"POS(M_V_A,M_V_B,M_V_C)", "NEG(M_V_A,M_V_B,M_V_C)", "M_C_A", "S_TRIP"}));
    EXPECT_EQ(g.gauge.labels, (std::vector<std::string>{"Vc", "Vc", "Ia", "trip"}));
    // Every variable in the list appears in some equation, so all five must be marked used.
    for (const RelayVariable& v : g.variables.variables)
        EXPECT_EQ(v.used, 1) << v.name;
}

TEST(Multimeter, SplitEquationList)
{
    struct Row {
        std::string text;
        std::vector<std::string> pieces;
    };
    // Tabs and control bytes are removed anywhere, but spaces only at the ends of a piece. Empty
    // pieces are skipped, and UTF-8 bytes pass through untouched.
    const std::vector<Row> rows = {
        {" POS(VA,VB,VC) ; ;NEG(VA,VB,VC)", {"POS(VA,VB,VC)", "NEG(VA,VB,VC)"}},
        {"A\t+B", {"A+B"}},
        {"A;", {"A"}},
        {";;;", {}},
        {"X\x01" "Y;\xC3\xA9Z", {"XY", "\xC3\xA9Z"}},
        {"M_V_\xC3\x84 + M_V_\xC3\x96", {"M_V_\xC3\x84 + M_V_\xC3\x96"}},
    };
    for (const Row& row : rows) {
        // The list starts non-empty to show that SplitEquationList replaces its contents rather
        // than appending to them.
        std::vector<std::string> list = {"stale"};
        EXPECT_EQ(SplitEquationList(row.text, list), static_cast<int>(row.pieces.size())) << row.text;
        EXPECT_EQ(list, row.pieces) << row.text;
    }
}

TEST(Multimeter, QuantityLabelsAndTimeDivisions)
{
    // Known unit strings get a quantity name; "pu" stays bare, and "VA" is labelled as a voltage.
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"kW", "Real Power (kW)"}, {"kVar", "Reactive Power (kVar)"}, {"kV", "Voltage (kV)"},
        {"A", "Current (A)"},      {"Hz", "Frequency (Hz)"},          {"pu", "pu"},
        {"VA", "Voltage (VA)"},
    };
    for (const auto& [unit, label] : labels)
        EXPECT_EQ(MakeQuantityLabel(unit), label) << unit;
    // Cycle counts 1, 2 and 3 give 4, 8 and 6 divisions, 5 to 7 give one division per cycle, and 0
    // and 12 fall back to 8.
    const std::vector<std::pair<int, int>> divisions = {{1, 4}, {2, 8}, {3, 6}, {5, 5}, {6, 6}, {7, 7}, {0, 8}, {12, 8}};
    for (const auto& [cycles, count] : divisions)
        EXPECT_EQ(GetTimeDivisions(cycles), count) << cycles;
}

// The read-out, the status box and the meters, redrawn through a recording
// host.
TEST(Multimeter, NumericDisplayRedrawsOnlyWhenItsTextChanges)
{
    GaugeFields f;
    f.decimals = 3;
    f.unit = "kV";
    f.equations = "M_V_A";
    LoadedGauge g(f);
    std::string report;
    ASSERT_TRUE(g.gauge.CompileAndReport(report));
    // The read-out shows the real part, 12.34567 rounded to 12.346 with the unit appended, not the
    // magnitude, which would be about 15.3.
    g.variables.variables[0].phasor = {12.34567, 9};
    g.gauge.Evaluate();
    g.gauge.UpdateDisplay();
    EXPECT_EQ(g.gauge.textBox->text, "12.346 kV");
    EXPECT_EQ(g.window.draws, 1);
    // An unchanged text must not redraw, so draws stays at 1.
    g.gauge.UpdateDisplay();
    EXPECT_EQ(g.window.draws, 1);
    bool drewText = false;
    for (const std::string& line : g.window.dc.log)
        drewText = drewText || line.find("12.346 kV") != std::string::npos;
    EXPECT_TRUE(drewText);
}

// The read-out shows a point also where the desktop's locale has a comma.
TEST(Multimeter, NumericDisplayIgnoresTheLocale)
{
    DecimalCommaLocale comma;
    // Unless a decimal-comma locale is really in force, the test would prove nothing.
    ASSERT_TRUE(comma.Active());
    GaugeFields f;
    f.decimals = 2;
    f.unit = "Hz";
    f.equations = "M_V_A";
    LoadedGauge g(f);
    std::string report;
    ASSERT_TRUE(g.gauge.CompileAndReport(report));
    // 59.987 with two decimals rounds to 59.99 and must keep its point.
    g.variables.variables[0].phasor = {59.987, 0};
    g.gauge.Evaluate();
    g.gauge.UpdateDisplay();
    EXPECT_EQ(g.gauge.textBox->text, "59.99 Hz");
}

TEST(Multimeter, StatusBox)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    GaugeFields f;
    f.displayType = 7;
    f.background = 0x00C000;
    f.equations = "M_V_A";
    LoadedGauge g(f);
    std::string report;
    ASSERT_TRUE(g.gauge.CompileAndReport(report));
    struct Step {
        double value;
        const char* text;
        COLORREF colour;
        int draws;  // total so far
    };
    // A magnitude from 0.5 up shows TRIP on the form's background colour, and a smaller one shows
    // OK on 0x0000C8. The sign does not matter: -0.5 trips and -0.49 does not. A NaN keeps the
    // previous text and colour. Redraws happen only when the text changes, so draws rises only at
    // 0.4, 0.5, -0.49 and 1e300.
    const std::vector<Step> steps = {
        {0.4, "OK", 0x0000C8, 1},  {0.5, "TRIP", 0x00C000, 2}, {-0.5, "TRIP", 0x00C000, 2},
        {kNaN, "TRIP", 0x00C000, 2}, {-0.49, "OK", 0x0000C8, 3}, {kNaN, "OK", 0x0000C8, 3},
        {1e300, "TRIP", 0x00C000, 4},
    };
    for (const Step& s : steps) {
        g.variables.variables[0].phasor = {s.value, 0};
        g.gauge.Evaluate();
        g.gauge.UpdateDisplay();
        EXPECT_EQ(g.gauge.textBox->text, s.text) << s.value;
        EXPECT_EQ(g.gauge.textBox->backgroundColour, s.colour) << s.value;
        EXPECT_EQ(g.window.draws, s.draws) << s.value;
    }
}

TEST(Multimeter, MeterIndicatorPositions)
{
    struct Row {
        int displayType;
        double value;
        double position;
    };
    // Each expected position is the value clamped a little past its scale's ends, then mapped
    // linearly. Type 3 clamps 1.5 to 1.02 and -7 to -0.02; type 4 clamps 200 to 102; type 5 clamps
    // 99 to 41. Type 6 is logarithmic, putting 10 at 1 - 1/3 and clamping 0.05 and 1000 to -0.02
    // and 1.02.
    const std::vector<Row> rows = {
        {3, 1.5, 1.02 * 0.92 + 0.04},   {3, 0.5, 0.5 * 0.92 + 0.04},   {3, -7, -0.02 * 0.92 + 0.04},
        {4, 50, 50 * 0.00919 + 0.04},   {4, 200, 102 * 0.00919 + 0.04}, {5, -40, -40 * 0.0127 + 0.503},
        {5, 99, 41 * 0.0127 + 0.503},   {6, 0.05, -0.02 * 0.985 + 0.01}, {6, 10, (1 - 1.0 / 3) * 0.985 + 0.01},
        {6, 1000, 1.02 * 0.985 + 0.01},
    };
    for (const Row& row : rows) {
        GaugeFields f;
        f.displayType = row.displayType;
        f.equations = "M_V_A";
        LoadedGauge g(f);
        std::string report;
        ASSERT_TRUE(g.gauge.CompileAndReport(report));
        g.variables.variables[0].phasor = {row.value, 0};
        g.gauge.Evaluate();
        g.gauge.UpdateDisplay();
        EXPECT_NEAR(g.gauge.drawBox->value, row.position, 1e-12) << row.displayType << " at " << row.value;
        // The gauge's own position and MeterDialPosition, applied to the display's table entry,
        // must agree on every row.
        EXPECT_NEAR(MeterDialPosition(*FindMeterDisplay(row.displayType), row.value), row.position, 1e-12);
        EXPECT_GE(g.window.draws, 1);
    }
}

TEST(Multimeter, FailedEvaluationKeepsThePreviousResult)
{
    GaugeFields f;
    // Value mode 1 reads each variable's value field rather than its phasor.
    f.valueMode = 1;
    f.equations = "SQRT(M_V_A)";
    LoadedGauge g(f);
    std::string report;
    ASSERT_TRUE(g.gauge.CompileAndReport(report));
    g.variables.variables[0].value = 4;
    g.gauge.Evaluate();
    EXPECT_EQ(g.gauge.GetValue(), 2.0);
    // SQRT of -4 fails, and GetValue must still return the last good result, 2.
    g.variables.variables[0].value = -4;
    g.gauge.Evaluate();
    EXPECT_EQ(g.gauge.GetValue(), 2.0);
}

TEST(Multimeter, PhasorDiagramDrawsGridAndArrows)
{
    GaugeFields f;
    f.displayType = 2;
    f.equations = "M_V_A;M_V_B";
    LoadedGauge g(f);
    std::string report;
    ASSERT_TRUE(g.gauge.CompileAndReport(report));
    // Phase B is 100 at about -120 degrees.
    g.variables.variables[0].phasor = {100, 0};
    g.variables.variables[1].phasor = {-50, -86.6};
    // Drawn straight onto the recording context rather than off-screen.
    g.gauge.drawBox->doubleBuffered = 0;
    g.gauge.Evaluate();
    g.gauge.UpdateDisplay();
    EXPECT_EQ(g.window.draws, 1);
    // complexResults holds each equation's complex value, with index 1 for M_V_B; the drawing log
    // must contain the arrow label "Vb".
    EXPECT_EQ(g.gauge.complexResults[1], std::complex<double>(-50, -86.6));
    bool labelled = false;
    for (const std::string& line : g.window.dc.log)
        labelled = labelled || line.find("Vb") != std::string::npos;
    EXPECT_TRUE(labelled);
}

// One row of TracePlotSetup: what SetupTimePlot is given, whether it accepts, and the resulting
// trace length, point spacing in seconds, ring mode and x-axis title.
struct TraceRow {
    const char* name;
    int valueMode;
    int samplesPerPoint;
    int cyclesShown;
    int formSampleCycles;
    bool accepted;
    int points;
    double pointTime;
    bool ring;
    const char* xTitle;
};

TEST(Multimeter, TracePlotSetup)
{
    // With 80 samples a cycle at 60 Hz and two samples a step, one step is 1/2400 s. Two cycles
    // are 80 phasor points, or 160 raw-sample points at 1/4800 s. Taking every third step gives 27
    // points, 26.7 rounded up. Ninety cycles scroll in a ring with the axis in seconds. Values
    // with sample cycles 2 take a point per 160/2400 s, so eight cycles make 2 points and three
    // cycles are refused.
    const std::vector<TraceRow> rows = {
        {"phasors, every step", 0, 1, 2, 0, true, 80, 1.0 / 2400, false, "Time (ms)"},
        {"raw samples, every step", 2, 1, 2, 0, true, 160, 1.0 / 4800, false, "Time (ms)"},
        {"every third step", 0, 3, 2, 0, true, 27, 3.0 / 2400, false, "Time (ms)"},
        {"long trace scrolls", 0, 1, 90, 0, true, 3600, 1.0 / 2400, true, "Time (s)"},
        {"no cycles shown", 0, 1, 0, 0, false, 0, 0, false, ""},
        {"one point", 2, 160, 1, 0, false, 0, 0, false, ""},
        {"values, sample cycles 2, three cycles", 1, 1, 3, 2, false, 0, 0, false, ""},
        {"values, sample cycles 2, eight cycles", 1, 1, 8, 2, true, 2, 160.0 / 2400, false, "Time (ms)"},
        {"over two million points in all", 2, 1, 12501, 0, false, 0, 0, false, ""},
    };
    for (const TraceRow& row : rows) {
        GaugeFields f;
        f.displayType = 1;
        f.valueMode = row.valueMode;
        f.samplesPerPoint = row.samplesPerPoint;
        f.cyclesShown = row.cyclesShown;
        f.unit = "kV";
        f.equations = "M_V_A;M_V_B";
        LoadedGauge g(f);
        g.gauge.formSampleCycles = row.formSampleCycles;
        std::string report;
        ASSERT_TRUE(g.gauge.CompileAndReport(report)) << report;
        EXPECT_EQ(g.gauge.SetupTimePlot(80, 60), row.accepted) << row.name;
        const CxPlot& plot = *g.gauge.plot;
        if (!row.accepted) {
            // The plot keeps no curves and shows its own "no data" text.
            EXPECT_EQ(plot.curveCount, 0) << row.name;
            EXPECT_TRUE(g.gauge.traces.empty()) << row.name;
            // A refused setup must leave sampling and redrawing harmless, with no traces to fill.
            g.gauge.SampleTraces();
            g.gauge.UpdateDisplay();
            continue;
        }
        EXPECT_EQ(g.gauge.traces[0].points, row.points) << row.name;
        EXPECT_NEAR(g.gauge.pointTime, row.pointTime, 1e-15) << row.name;
        EXPECT_EQ(g.gauge.ringFlag, row.ring ? 1 : 0) << row.name;
        EXPECT_EQ(plot.curveCount, 2) << row.name;
        // A curve holds one more point than its trace, so its last x is the number of points times
        // the spacing, in ms or s to match the axis title.
        EXPECT_EQ(plot.curves[1].pointCount, row.points + 1) << row.name;
        EXPECT_EQ(plot.curves[1].name, "M_V_B") << row.name;
        EXPECT_EQ(plot.xAxis.title, row.xTitle) << row.name;
        EXPECT_EQ(plot.y1Axis.title, "Voltage (kV)") << row.name;
        EXPECT_EQ(plot.legendPosition, 1) << row.name;
        const double h = std::string(row.xTitle) == "Time (s)" ? row.pointTime : row.pointTime * 1000;
        EXPECT_NEAR(plot.curves[0].x.back(), row.points * h, 1e-9) << row.name;
    }
}

// Raw samples come two a step: an odd number of samples per point takes
// the previous and the newest sample in turn, an even one the previous.
TEST(Multimeter, SamplePhaseAlternatesForOddSamplesPerPoint)
{
    // With two samples a step, an odd number of samples per point alternates between the previous
    // sample (phase 1) and the newest (phase 2). An even number always takes the previous sample,
    // and one sample per point gives phase 0.
    for (auto [perPoint, phases] : {std::pair{3, std::vector<int>{1, 2, 1, 2}}, std::pair{4, std::vector<int>{1, 1, 1, 1}},
                                    std::pair{1, std::vector<int>{0, 0, 0, 0}}}) {
        LoadedGauge g(RawSampleTrace(perPoint, 4, "M_V_A"));
        std::string report;
        ASSERT_TRUE(g.gauge.CompileAndReport(report));
        ASSERT_TRUE(g.gauge.SetupTimePlot(80, 60));
        std::vector<int> seen;
        int steps = 0;
        for (; seen.size() < 4 && steps < 100; ++steps) {
            g.gauge.SampleTraces();
            // stepCounter is 0 on the calls that take a point, so each such call records that
            // point's phase.
            if (g.gauge.stepCounter == 0)
                seen.push_back(g.gauge.samplePhase);
        }
        EXPECT_EQ(seen, phases) << perPoint;
        // Four points are 4 * perPoint samples: two per step.
        EXPECT_EQ(steps, perPoint == 1 ? 4 : 4 * perPoint / 2) << perPoint;
    }
}

// A recorded clock (the sample's time in ms) and a 60 Hz sinusoid, 80
// samples a cycle, fed two samples a step as the panel's sample source does:
// for every number of samples per point each trace point shows the sample
// taken at the time the axis gives it, and two cycles shown are two cycles.
TEST(Multimeter, RawSampleTraceSpansTheRealTimeOfItsPoints)
{
    // Variable 0 carries each sample's time in ms, so every plotted point can be checked against
    // the real time it was taken; variable 1 carries the cosine.
    const int S = 80;
    const double f0 = 60;
    const double msPerSample = 1000 / (S * f0);
    for (int m = 1; m <= 4; ++m) {
        LoadedGauge g(RawSampleTrace(m, 2, "M_V_A;M_V_B"));
        std::string report;
        ASSERT_TRUE(g.gauge.CompileAndReport(report)) << report;
        ASSERT_TRUE(g.gauge.SetupTimePlot(S, f0)) << m;
        ASSERT_EQ(g.gauge.plot->xAxis.title, "Time (ms)");
        RelayVariable& clock = g.variables.variables[0];
        RelayVariable& wave = g.variables.variables[1];
        const auto ms = [&](int k) { return k * msPerSample; };
        const auto cosine = [&](int k) { return std::cos(2 * M_PI * k / S + 0.3); };
        // The 480 steps give 960 samples, twelve cycles, which is enough to fill the two-cycle
        // trace for every m up to 4.
        for (int step = 0; step < 6 * S; ++step) {
            clock.previousSample = ms(2 * step);
            clock.newestSample = ms(2 * step + 1);
            wave.previousSample = cosine(2 * step);
            wave.newestSample = cosine(2 * step + 1);
            g.gauge.SampleTraces();
        }
        g.gauge.UpdateDisplay();
        const std::size_t P = static_cast<std::size_t>(g.gauge.traces[0].points);
        const auto& x = g.gauge.plot->curves[0].x;
        const auto& time = g.gauge.plot->curves[0].y;
        const auto& y = g.gauge.plot->curves[1].y;
        // The last x is P points of m samples each, at 1000 / 4800 ms per sample.
        EXPECT_NEAR(x[P], static_cast<double>(P) * m * msPerSample, 1e-9) << m;
        double worstTime = 0, worstValue = 0;
        int crossings = 0;
        for (std::size_t j = 0; j < P; ++j) {
            // Each point's x must equal its clock reading minus the first point's reading, and its
            // wave value must equal the cosine at that clock time.
            worstTime = std::max(worstTime, std::fabs(time[j] - time[0] - x[j]));
            worstValue = std::max(worstValue, std::fabs(y[j] - std::cos(2 * M_PI * f0 * time[j] / 1000 + 0.3)));
            if (j > 0 && (y[j] < 0) != (y[j - 1] < 0))
                ++crossings;
        }
        EXPECT_LT(worstTime, 1e-9) << m;
        EXPECT_LT(worstValue, 1e-9) << m;
        // Two cycles cross zero four times; P * m may fall a sample short.
        EXPECT_GE(crossings, 3) << m;
        EXPECT_LE(crossings, 4) << m;
    }
}

// Raw samples, two points per step: previous then newest; a point whose
// evaluation fails repeats the trace's last point.
TEST(Multimeter, TracePointsFromSamples)
{
    GaugeFields f;
    f.displayType = 1;
    f.valueMode = 2;
    f.cyclesShown = 1;
    f.equations = "SQRT(M_V_A)";
    LoadedGauge g(f);
    std::string report;
    ASSERT_TRUE(g.gauge.CompileAndReport(report));
    // One cycle at 4 samples a cycle gives a four-point sweep of raw samples.
    ASSERT_TRUE(g.gauge.SetupTimePlot(4, 60));  // 4 points a sweep
    RelayVariable& a = g.variables.variables[0];
    // Through SQRT, the samples 1, 4, -1 and 9 give 1, 2, a failure that repeats 2, and 3: the
    // first four values of the curve.
    const double samples[][2] = {{1, 4}, {-1, 9}};
    for (const auto& s : samples) {
        a.previousSample = s[0];
        a.newestSample = s[1];
        g.gauge.SampleTraces();
    }
    g.gauge.UpdateDisplay();
    // UpdateDisplay copies the trace into the curve and redraws exactly once.
    EXPECT_EQ(g.window.draws, 1);
    EXPECT_EQ(g.gauge.plot->curves[0].y, (std::vector<double>{1, 2, 2, 3, 4}));
}

TEST(TraceBuffer, RingCopiesExactlyTheNewestPoints)
{
    // A ring of size 5 copies 6 values, the newest pushed-5 to pushed, with zero where fewer were
    // pushed; after 3 pushes it reads 0, 0, 0, 1, 2, 3.
    for (int pushed : {3, 7, 14, 15, 16, 40}) {
        TraceBuffer t;
        t.Setup(5, true);
        for (int i = 1; i <= pushed; ++i)
            t.Push(i);
        std::vector<double> y;
        t.CopyTo(y);
        std::vector<double> expected;
        for (int v = pushed - 5; v <= pushed; ++v)
            expected.push_back(v > 0 ? v : 0);
        EXPECT_EQ(y, expected) << pushed;
        EXPECT_EQ(t.newData, 1);
    }
}

TEST(TraceBuffer, SweepShowsTheLastCompleteSweep)
{
    TraceBuffer t;
    // A sweep buffer of size 4 also copies 5 values; the two expected copies fix which values it
    // shows while one sweep fills and after the next begins.
    t.Setup(4, false);
    for (int i = 1; i <= 6; ++i)
        t.Push(i);
    std::vector<double> y;
    t.CopyTo(y);
    EXPECT_EQ(y, (std::vector<double>{1, 2, 3, 4, 5}));
    for (int i = 7; i <= 8; ++i)
        t.Push(i * 10);
    t.CopyTo(y);
    EXPECT_EQ(y, (std::vector<double>{5, 6, 70, 80, 90}));
}

}  // namespace
