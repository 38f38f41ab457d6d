// The panel evaluates its gauges on the window's thread while a script runs
// on the worker. The two engines share no state: the script's globals (the
// variable table, the error message, its number-scan counters) are written
// by the worker, the meter equations keep theirs in their own records. The
// CI runs this test under ThreadSanitizer, which fails it on any race.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/RunFlags.h"
#include "panel/InstrumentPanel.h"
#include "panel/Multimeter.h"
#include "platform/Services.h"
#include "script/Program.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

// A program that compiles many numbers and then computes for a while; its
// errors (a division by zero on the last line) write the error message too.
std::string ScriptText()
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "A" + std::to_string(i % 50) + " = 1.5E3 + 2.25 * 3.125 - SQRT(16.0)\r\n";
    text += "S = 0\r\nREPEAT(300000)\r\nS = S + SIN(S) * 1.5E-1\r\nEND\r\n";
    return text;
}

TEST(PanelWhileScriptRuns, GaugesEvaluateWhileTheWorkerRunsAScript)
{
    Services().messageBox = [](const std::string&, const std::string&, MessageBoxKind) { return IDOK; };
    WriteText(TestFilePath("threads.tms"), "MEASUREMENT V_A\nMEASUREMENT V_B\nMEASUREMENT V_C\n");
    GaugeFields numeric;
    numeric.equations = "ABS(POS(M_V_A,M_V_B,M_V_C)) * 1.5E-1 + 0.25";
    GaugeFields status;
    status.displayType = 7;
    status.equations = "ABS(NEG(M_V_A,M_V_B,M_V_C))";
    GaugeFields trace;
    trace.displayType = 1;
    trace.valueMode = 2;
    trace.equations = "M_V_A * 2.5;M_V_B";
    WritePanelForm(TestFilePath("threads.dfe"), 2, "threads.tms",
                   {GaugeRecord(numeric, 0), GaugeRecord(status, 1), GaugeRecord(trace, 2)});

    InstrumentPanel panel;
    ASSERT_TRUE(panel.LoadForm(TestFilePath("threads.dfe")));

    InitReservedConstants();
    InitKeywordTable();
    CProgram program;
    program.programText = ScriptText();
    ASSERT_TRUE(program.Run());
    int steps = 0, bindings = 0;
    auto step = [&] {
        const double w = 2 * M_PI * 60 * steps * 2 / 4800.0;
        for (int phase = 0; phase < 3; ++phase) {
            RelayVariable& v = panel.variables.variables[static_cast<std::size_t>(phase)];
            v.previousSample = 141 * std::cos(w - phase * 2 * M_PI / 3);
            v.newestSample = 141 * std::cos(w + 2 * M_PI / 80 - phase * 2 * M_PI / 3);
        }
        panel.currentTick += 2 * panel.ticksPerSample;
        panel.SimulationStep();
        panel.SampleMeters();
        panel.EvaluateMeters();
        ++steps;
    };
    // Binding compiles every equation (the meter's number scanner) while
    // the worker compiles the script; stepping evaluates while it runs.
    while (RunningFlag.load() != 0 || steps < 300) {
        if (steps % 100 == 0) {
            ASSERT_TRUE(panel.BindFormVariables(80, 60));
            ASSERT_TRUE(panel.StartSimulation(60, 111848, 1));
            ++bindings;
        }
        step();
    }
    for (int i = 0; i < 100; ++i)
        step();
    program.WaitForRunEnd();
    EXPECT_EQ(program.LastOutcome(), RunOutcome::Completed);
    EXPECT_GE(bindings, 3);
    EXPECT_NEAR(panel.Gauges()[0]->GetValue(), 100 * 0.15 + 0.25, 2.0);
    ResetServices();
}

}  // namespace
