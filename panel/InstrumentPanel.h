// An instrument panel: a form window whose header names a variable-list
// (TMS) file, loaded with the panel's classes so that its gauges exist, and
// the state that drives them: the declared variables bound to the gauges'
// equations, one phasor estimator per measured variable, and the stepping
// of two samples at a time with a periodic frequency estimate.
//
// Order of use: LoadForm, BindFormVariables, StartSimulation, then per step
// the sample source writes every variable's previous and newest samples and
// advances currentTick by two sample periods, and the driver calls
// SimulationStep, SampleMeters and, as often as the displays refresh,
// EvaluateMeters. Nothing steps, samples or evaluates without a successful
// binding. Everything runs on the thread that owns the form window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/CxDialog.h"
#include "panel/PhasorEstimator.h"
#include "panel/RelayVariable.h"

class CxMultimeter;

// What StartSimulation finds wrong with its arguments, whatever the binding.
enum class StartRefusal {
    None,
    Frequency,     // f0 is not in (0, 2^29] Hz
    Spacing,       // the sample spacing is 0 ticks
    WindowCycles,  // the window is shorter than one cycle
    WindowSpan,    // the window holds fewer than 14 or more than 2^20 samples
};

class InstrumentPanel {
public:
    InstrumentPanel();
    ~InstrumentPanel();
    InstrumentPanel(const InstrumentPanel&) = delete;
    InstrumentPanel& operator=(const InstrumentPanel&) = delete;

    // Loads the form file with the application's classes and the gauge.
    // False when the file cannot be opened (a message box says so) or is
    // damaged.
    bool LoadForm(const std::string& path);
    CxDialog& Form() { return form; }
    const std::vector<CxMultimeter*>& Gauges() const { return gauges; }

    // The variable-list file of the form: a relative name is taken from the
    // form file's folder; empty when the header names none.
    std::string VariableListPath() const;

    // Reads the declared variables, compiles every gauge against them (the
    // reasons for a refusal go to one message box), keeps only the
    // variables some equation uses and sets up the trace plots for S
    // samples per nominal cycle and the nominal frequency f0.
    bool BindFormVariables(int samplesPerCycle, double f0);
    // Starts (or restarts) the estimators: f0 in Hz, the sample spacing in
    // ticks of 2^-29 s, the window in nominal cycles. Refused (false) before
    // a successful binding and when the window would be shorter than 14 or
    // longer than 2^20 samples, or f0 is not in (0, 2^29].
    bool StartSimulation(double f0, std::uint64_t ticksPerSample, int windowCycles);
    // The first of the reasons above for which StartSimulation refuses these
    // arguments; None when it takes them from a bound panel.
    static StartRefusal CheckStart(double f0, std::uint64_t ticksPerSample, int windowCycles);
    // The spacing in ticks of S samples per cycle of f0 Hz, rounded; 0
    // (which StartSimulation refuses) when that is below one tick, not
    // below 10^18 or not a number.
    static std::uint64_t SampleSpacing(double samplesPerCycle, double f0);
    // Feeds every estimator the previous and the newest sample and, every
    // step budget + 1 steps, turns each variable's phase drift since the
    // last estimate into a frequency. The budget is 80 steps per sample
    // cycle of the form, a form with fewer than 1 counting as 1.
    void SimulationStep();
    void EvaluateMeters();
    void SampleMeters();

    bool Bound() const { return bound; }
    bool Running() const { return running != 0; }

    // Instrument-panel state.
    int running = 0;
    std::uint64_t currentTick = 0;  // time of the newest sample, 2^-29 s ticks
    std::uint64_t ticksPerSample = 0;
    double samplePeriod = 0.0;
    double nominalFrequency = 0.0;
    int stepCounter = 0;
    int stepBudget = 0;
    int sampleCycles = 0;
    PanelVariables variables;
    // Every name the variable list declared at the last binding, trimmed, in
    // file order; `variables` keeps only those the gauges use.
    std::vector<std::string> declaredNames;
    std::vector<PhasorEstimator> estimators;

private:
    void EstimateFrequencies();

    CxDialog form;
    std::vector<CxMultimeter*> gauges;
    bool bound = false;
};
