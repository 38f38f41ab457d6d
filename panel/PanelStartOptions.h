// How a recorded panel is started: the options that say at what rate the
// recording was taken and how long the estimators' window is, read, checked
// and refused in one place for every driver of a recorded panel
// (panel-run run, formhost --panel), so that the same recording reads the
// same in the console and in the panel's window.
#pragma once

#include <string>

class InstrumentPanel;
struct RecordedSamples;

struct PanelStartOptions {
    double f0 = 60.0;               // --f0: nominal frequency, Hz
    double samplesPerCycle = 80.0;  // --samples-per-cycle: samples per nominal cycle
    int windowCycles = 1;           // --window-cycles: estimator window, nominal cycles
};

// The options' lines for a usage text, each with the value assumed when it
// is not given.
extern const char kPanelStartOptionsHelp[];

enum class OptionRead {
    NotThis,  // argv[i] is none of these options
    Read,
    Refused,  // its value is missing or out of form: a usage error
};

// Reads the option at argv[i] and its value, moving i onto the value. The
// frequency and the samples per cycle take any number (StartRefusalText
// says which are out of range); the window cycles a count (ParseCount).
OptionRead ReadPanelStartOption(int argc, char** argv, int& i, PanelStartOptions& options);

// A count option's value: a whole number from 0 to the largest int. Checked
// before it is converted, since converting a double that an int cannot hold
// is undefined.
bool ParseCount(const char* text, int& count);

// Why a start with these options is refused, naming the option and the
// bound it breaks; empty when InstrumentPanel::StartSimulation takes them.
std::string StartRefusalText(const PanelStartOptions& options);

// The steps of starting a recorded panel, in order; a run that stops at one
// of them says why.
enum class PanelStartStep {
    Started,
    FormUnreadable,    // the form file cannot be loaded
    BindingRefused,    // message boxes have said why
    RecordingRefused,  // `why`: ReadRecordingForPanel's message
    StartRefused,      // `why`: StartRefusalText
};

struct PanelStart {
    PanelStartStep step = PanelStartStep::Started;
    std::string why;
    // The drivers' exit status: 1 for a refused binding or start, 2 for a
    // form or recording that cannot be used, 0 when started.
    int ExitStatus() const;
};

// Loads the form, binds its variables at the options' rate (samples per
// cycle rounded to a whole number for the trace plots), reads the recording
// against the bound variables and starts the estimators, stopping at the
// first step that fails.
PanelStart StartRecordedPanel(InstrumentPanel& panel, RecordedSamples& samples, const PanelStartOptions& options,
                              const std::string& formPath, const std::string& samplesPath);
