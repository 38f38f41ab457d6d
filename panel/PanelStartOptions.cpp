/*
 * Reads the panel's start options from the command line, explains why InstrumentPanel::CheckStart
 * refuses a set of them, and starts a panel from a recording. ReadPanelStartOption consumes an
 * option together with its value. StartRecordedPanel loads the form, binds the variables, reads
 * the recording and starts the simulation in that order, stopping at the first step that fails.
 * ExitStatus maps that step to the process's exit code.
 */
#include "panel/PanelStartOptions.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "panel/InstrumentPanel.h"
#include "panel/PanelNumbers.h"
#include "panel/RecordedSamples.h"

const char kPanelStartOptionsHelp[] =
    "  --f0 HZ                 nominal frequency (60)\n"
    "  --samples-per-cycle S   samples per nominal cycle (80); the sample\n"
    "                          spacing is 2^29 / (S * f0) ticks, rounded\n"
    "  --window-cycles K       estimator window in nominal cycles (1)\n";

namespace {

// The shortest text that reads back as x, with a point in every locale.
std::string Shown(double x)
{
    // Thirty-two bytes hold any double in its shortest round-trip form, so to_chars has room.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

// The refusal texts spell out 14, 1048576 and 2^29 literally; this assertion stops the build if
// the constants change without the texts.
static_assert(PhasorEstimator::kMinWindowLength - 2 == 14 && PhasorEstimator::kMaxWindowSpan == 1048576 &&
                  kTicksPerSecond == 536870912.0,
              "the texts below name these bounds");

}  // namespace

// Accepts a whole number from 0 to INT_MAX in any form ParsePanelNumber reads, such as "3" or
// "3.0" but not "2.5" or "-1"; the range test also rejects NaN.
bool ParseCount(const char* text, int& count)
{
    double v = 0.0;
    if (!ParsePanelNumber(text, v) || !(v >= 0.0 && v < INT_MAX + 1.0) || v != std::trunc(v))
        return false;
    count = static_cast<int>(v);
    return true;
}

OptionRead ReadPanelStartOption(int argc, char** argv, int& i, PanelStartOptions& options)
{
    const char* option = argv[i];
    // A missing value reads as "", so the option is still recognised and refused rather than
    // passed on as unknown.
    const bool hasValue = i + 1 < argc;
    const char* value = hasValue ? argv[i + 1] : "";
    bool ok = false;
    if (std::strcmp(option, "--f0") == 0)
        ok = ParsePanelNumber(value, options.f0);
    else if (std::strcmp(option, "--samples-per-cycle") == 0)
        ok = ParsePanelNumber(value, options.samplesPerCycle);
    else if (std::strcmp(option, "--window-cycles") == 0)
        ok = ParseCount(value, options.windowCycles);
    else
        return OptionRead::NotThis;
    // The index moves past the value only on success.
    if (!hasValue || !ok)
        return OptionRead::Refused;
    ++i;
    return OptionRead::Read;
}

std::string StartRefusalText(const PanelStartOptions& o)
{
    const std::uint64_t ticks = InstrumentPanel::SampleSpacing(o.samplesPerCycle, o.f0);
    const std::string perCycle = "--samples-per-cycle " + Shown(o.samplesPerCycle);
    switch (InstrumentPanel::CheckStart(o.f0, ticks, o.windowCycles)) {
    case StartRefusal::None:
        break;
    case StartRefusal::Frequency:
        return "--f0 must be a frequency above 0 and at most 536870912 Hz (2^29)";
    case StartRefusal::Spacing: {
        // Checked before the tick arithmetic below, which divides by the count.
        if (!(o.samplesPerCycle > 0.0))
            return "--samples-per-cycle must be a number above 0";
        // Tells a spacing that rounds below one tick from one that is too large; for example, 2^29
        // samples per cycle at 60 Hz rounds to 0 ticks.
        const bool belowOneTick = std::round(kTicksPerSecond / (o.samplesPerCycle * o.f0)) < 1.0;
        return perCycle + " at --f0 " + Shown(o.f0) + " puts the samples " +
               (belowOneTick ? "less than one tick (2^-29 s)" : "10^18 ticks or more") + " apart";
    }
    case StartRefusal::WindowCycles:
        return "--window-cycles must be at least 1";
    case StartRefusal::WindowSpan: {
        // The window length in samples is recovered from the rounded tick spacing; 1 cycle at 80
        // samples of 60 Hz gives 111848 ticks and a span of about 80.
        const double span = o.windowCycles / (static_cast<double>(ticks) / kTicksPerSecond * o.f0);
        const std::string window = "--window-cycles " + std::to_string(o.windowCycles) + " at " + perCycle;
        if (span > PhasorEstimator::kMaxWindowSpan)
            return window + " makes a window longer than 1048576 (2^20) samples, the most the phasor estimator takes";
        return window + " makes a window shorter than 14 samples, the fewest the phasor estimator takes";
    }
    }
    return {};
}

// Returns 0 when started, 1 for a refused binding or start, and 2 for an unreadable form, a
// refused recording or any other step.
int PanelStart::ExitStatus() const
{
    switch (step) {
    case PanelStartStep::Started:
        return 0;
    case PanelStartStep::BindingRefused:
    case PanelStartStep::StartRefused:
        return 1;
    case PanelStartStep::FormUnreadable:
    case PanelStartStep::RecordingRefused:
        return 2;
    }
    return 2;
}

PanelStart StartRecordedPanel(InstrumentPanel& panel, RecordedSamples& samples, const PanelStartOptions& options,
                              const std::string& formPath, const std::string& samplesPath)
{
    if (!panel.LoadForm(formPath))
        return {PanelStartStep::FormUnreadable, {}};
    // Binding takes samples per cycle rounded to a whole number, so 80.4 binds as 80, while the
    // tick spacing uses the exact value.
    if (!panel.BindFormVariables(static_cast<int>(std::lround(options.samplesPerCycle)), options.f0))
        return {PanelStartStep::BindingRefused, {}};
    // The recording is checked against the bound variables before anything
    // runs.
    std::string error;
    if (!ReadRecordingForPanel(samplesPath, panel, samples, error))
        return {PanelStartStep::RecordingRefused, error};
    const std::uint64_t ticks = InstrumentPanel::SampleSpacing(options.samplesPerCycle, options.f0);
    // Only a refused start carries a text built from the options; form and binding failures carry
    // none.
    if (!panel.StartSimulation(options.f0, ticks, options.windowCycles))
        return {PanelStartStep::StartRefused, StartRefusalText(options)};
    return {};
}
