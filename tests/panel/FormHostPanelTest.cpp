// The panel's window (formhost --panel) reads a recording at the rate its
// options give, as panel-run run does: recordings at 50 Hz and at other
// rates than 80 samples a cycle show, in the window, what panel-run prints
// and what the recorded samples hold. The window runs on the test's
// platform (off screen in the off-screen run).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "tests/forms/OnScreenTestSupport.h"
#include "tests/panel/PanelRunSupport.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

constexpr double kTicks = 536870912.0;

// Phase A of a recording: sqrt(2) * rms * cos(phase(t)), `count` instants
// `ticks` apart.
std::string WriteRecording(const std::string& name, int count, double ticks, double rms,
                           const std::function<double(double)>& phase)
{
    const std::string path = TestFilePath(name);
    std::FILE* out = std::fopen(path.c_str(), "w");
    std::fprintf(out, "M_V_A\n");
    for (int n = 0; n < count; ++n)
        std::fprintf(out, "%.17g\n", rms * std::sqrt(2.0) * std::cos(phase(n * ticks / kTicks)));
    std::fclose(out);
    return path;
}

// A panel over phase A: gauge 0 its size in V, gauge 1 its frequency in Hz
// (value mode 1), both with 6 decimals.
std::string WriteRateForm(const std::string& name, int sampleCycles)
{
    WriteText(TestFilePath("rate.tms"), "MEASUREMENT V_A\n");
    GaugeFields size, frequency;
    size.decimals = frequency.decimals = 6;
    size.unit = "V";
    size.equations = "ABS(M_V_A)";
    frequency.unit = "Hz";
    frequency.equations = "M_V_A";
    frequency.valueMode = 1;
    const std::string path = TestFilePath(name);
    WritePanelForm(path, sampleCycles, "rate.tms", {GaugeRecord(size, 0), GaugeRecord(frequency, 1, {20, 220, 300, 300})});
    return path;
}

// The text panel-run prints for the gauge at the end of the run.
std::string ShownByPanelRun(const std::vector<std::string>& args, int gauge)
{
    const CommandResult r = RunPanelRun(args);
    const std::string head = "gauge " + std::to_string(gauge) + " ";
    const std::size_t line = r.output.find(head);
    const std::size_t start = r.output.find("shown \"", line);
    if (r.status != 0 || line == std::string::npos || start == std::string::npos)
        return "panel-run: " + r.output + r.errors;
    return r.output.substr(start + 7, r.output.find('"', start + 7) - start - 7);
}

// The text the window shows for the gauge once the samples are used up
// (formhost's "gauge I shown TEXT" line).
std::string ShownInWindow(const std::vector<std::string>& args, int gauge)
{
    std::vector<std::string> command = {std::string(QUOR_BINARY_DIR) + "/tools/formhost"};
    command.insert(command.end(), args.begin(), args.end());
    const std::string log = TestFilePath("window.log");
    StartedProgram window(command, log);
    const std::string head = "gauge " + std::to_string(gauge) + " shown ";
    for (int attempt = 0; attempt < 300 && window.Running(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(log);
        std::string line, shown;
        while (std::getline(in, line)) {
            if (line.starts_with(head))
                shown = line.substr(head.size());
            if (line == "samples done")
                return shown;
        }
    }
    return "no report from formhost";
}

TEST(FormHostPanel, TheWindowReadsARecordingAtTheRateItsOptionsGive)
{
    EnsureRuntimeFolder();
    // 60 Hz at 32 samples a cycle, 7200 V RMS: 15 cycles. NumPy, over the
    // recorded samples (x = 7200 * sqrt(2) * cos(2 pi 60 n 279620 / 2^29),
    // n = 0 .. 479): sqrt(mean(x**2)) = 7199.996611063343.
    const std::string at32 = WriteRecording("60Hz32.txt", 480, 279620, 7200, [](double t) { return 2 * M_PI * 60 * t; });
    // 50 Hz at 64 samples a cycle, 63,500 V RMS: 10 cycles. NumPy, the same
    // way (50 Hz, 167772 ticks, n = 0 .. 639): 63499.969818324804.
    const std::string at64 = WriteRecording("50Hz64.txt", 640, 167772, 63500, [](double t) { return 2 * M_PI * 50 * t; });
    // 50 Hz at 80 samples a cycle for 0.2 s, drifting evenly to 49.75 Hz
    // over 0.4 s, then steady for 0.4 s.
    const std::string drift = WriteRecording("drift.txt", 4000, 134218, 100, [](double t) {
        const double ramp = std::clamp(t - 0.2, 0.0, 0.4), after = std::max(t - 0.6, 0.0);
        return 2 * M_PI * (50 * t - 0.25 * ramp * ramp / 0.8 - 0.25 * after);
    });
    struct Row {
        const char* name;
        int sampleCycles;
        std::vector<std::string> options;
        std::string recording;
        int gauge;
        std::string shown;  // by panel-run and in the window
        double reference, tolerance;
    };
    // The samples span each cycle to within 1e-6 of one (the tick spacing
    // is rounded); NumPy's RMS over whole blocks of 32 or 64 samples and the
    // estimator's window of fractional length differ by 5e-7 of the value.
    const std::vector<Row> rows = {
        {"60 Hz at 32 samples a cycle", 2, {"--f0", "60", "--samples-per-cycle", "32"}, at32, 0, "7200.000277 V",
         7199.996611063343, 7200e-6},
        {"50 Hz at 64 samples a cycle, a window of two cycles", 2,
         {"--f0", "50", "--samples-per-cycle", "64", "--window-cycles", "2"}, at64, 0, "63500.000885 V",
         63499.969818324804, 63500e-6},
        // Sample cycles 0, a form header's value unless it is set: the
        // frequency is measured (an estimate every 81 steps), not left at
        // the nominal 50 Hz. A one-cycle window leaves a small image of
        // f + f0 in an off-nominal phasor, so single estimates ripple by a
        // few thousandths of a hertz at 0.25 Hz off.
        {"sample cycles 0, drifting from 50 to 49.75 Hz", 0, {"--f0", "50"}, drift, 1, "49.751332 Hz", 49.75, 5e-3},
    };
    for (const Row& row : rows) {
        const std::string form = WriteRateForm("rate.dfe", row.sampleCycles);
        std::vector<std::string> run = {"run"}, window = {"--panel"};
        for (std::vector<std::string>* args : {&run, &window}) {
            args->insert(args->end(), row.options.begin(), row.options.end());
            args->insert(args->end(), {form, row.recording});
        }
        EXPECT_EQ(ShownByPanelRun(run, row.gauge), row.shown) << row.name;
        EXPECT_EQ(ShownInWindow(window, row.gauge), row.shown) << row.name;
        EXPECT_NEAR(std::stod(row.shown), row.reference, row.tolerance) << row.name;
    }
}

}  // namespace
