/*
 * Loads a form and its gauges, binds the variables named by the form's variable-list file to the
 * gauges' equations, and drives phasor estimation two samples per step. LoadForm hands each gauge
 * a pointer to the shared `variables`, which BindFormVariables later refills in place. Binding
 * compiles the gauges, erases the variables whose used flag stays unset, then compiles again
 * against the pruned list. StartSimulation creates one estimator per active variable, and
 * SimulationStep feeds them and, every stepBudget + 1 steps, turns each variable's phase drift
 * into a frequency.
 */
#include "panel/InstrumentPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "forms/PathHelpers.h"
#include "panel/Multimeter.h"
#include "panel/PanelFactory.h"
#include "platform/Services.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kStepsPerSampleCycle = 80;

// Steps between two frequency estimates, less one. Sample cycles of 0, the
// value a form's header holds unless it is set, or below would give no
// budget, and every frequency would stay the nominal one for the whole run,
// shown as if measured: they count as 1, the smallest budget a form can
// state, so that every panel measures its frequency.
int StepBudget(int sampleCycles)
{
    return std::max(sampleCycles, 1) * kStepsPerSampleCycle;
}

}  // namespace

InstrumentPanel::InstrumentPanel()
{
    // Set before any LoadForm, so the form file's objects, gauges included, are built by the
    // panel's factory.
    form.factory = &PanelFactory();
}

InstrumentPanel::~InstrumentPanel() = default;

bool InstrumentPanel::LoadForm(const std::string& path)
{
    // Running and bound are cleared first, so nothing steps or evaluates against the gauges of the
    // previous form, even when this load fails.
    running = 0;
    bound = false;
    gauges.clear();
    variables = {};
    declaredNames.clear();
    estimators.clear();
    form.formPath = path;
    const bool loaded = form.LoadForm();
    // Without a form this is 0, which StepBudget counts as one cycle.
    sampleCycles = form.HasForm() ? form.Header().sampleCycles : 0;
    for (CxObject* object : form.Objects(FormListKind::Gauges)) {
        auto* gauge = static_cast<CxMultimeter*>(object);
        // The address stays valid for the panel's lifetime: later bindings assign to `variables`
        // but never move it.
        gauge->variables = &variables;
        gauge->formSampleCycles = sampleCycles;
        // The gauges redraw through the form window once it has a window.
        gauge->AttachHost(&form, &form);
        gauges.push_back(gauge);
    }
    return loaded;
}

std::string InstrumentPanel::VariableListPath() const
{
    const std::string& name = form.tmsFileName;
    // An empty name or one starting with '/' is returned unchanged; any other name is joined to
    // the form file's folder.
    if (name.empty() || name.front() == '/')
        return name;
    return GetFolderPart(form.formPath) + name;
}

bool InstrumentPanel::BindFormVariables(int samplesPerCycle, double f0)
{
    running = 0;
    bound = false;
    if (form.tmsFileName.empty())
        return false;
    declaredNames.clear();
    std::vector<std::string> names;
    std::string listError;
    // A failed read whose error text is empty is not a refusal; binding goes on with the names
    // that were read.
    if (!ReadVariableList(VariableListPath(), names, listError) && !listError.empty()) {
        ShowMessageBox(listError);
        variables = {};
        return false;
    }

    variables.variables.assign(names.size(), RelayVariable());
    int classCounts[2] = {0, 0};
    for (std::size_t i = 0; i < names.size(); ++i) {
        RelayVariable& v = variables.variables[i];
        v.variableClass = ClassifyVariableName(names[i]);
        v.name = names[i];
        v.quantity = ClassifyQuantity(names[i]);
        v.suffix = VariableSuffix(names[i]);
        // Every variable starts at the nominal frequency, so a frequency reading shows f0 until
        // the first estimate replaces it.
        v.value = f0;
        if (v.variableClass == -1) {
            ShowMessageBox("Unrecognized Variable Name: " + v.name);
            variables = {};
            return false;
        }
        if (v.variableClass == 0 || v.variableClass == 1) {
            // Classes 0 and 1 are numbered separately in file order: names of class 0, 1, 0 get
            // class indices 0, 0, 1. Only these become active and later get estimators.
            v.classIndex = classCounts[v.variableClass]++;
            v.active = 1;
        }
    }
    variables.names = names;
    declaredNames = names;

    std::string reports;
    bool compiled = true;
    for (CxMultimeter* gauge : gauges) {
        std::string report;
        // Every gauge is compiled even after one fails, so all the reports reach the single
        // message box.
        if (!gauge->CompileAndReport(report)) {
            reports += report;
            compiled = false;
        }
    }
    if (!compiled) {
        ShowMessageBox(reports);
        return false;
    }

    // Walking backwards keeps the indices not yet visited valid while entries are erased; the
    // names are then rebuilt to match the pruned list.
    for (std::size_t i = variables.variables.size(); i-- > 0;) {
        if (!variables.variables[i].used)
            variables.variables.erase(variables.variables.begin() + static_cast<std::ptrdiff_t>(i));
    }
    variables.names.clear();
    for (const RelayVariable& v : variables.variables)
        variables.names.push_back(v.name);

    for (CxMultimeter* gauge : gauges) {
        // This second compile runs against the pruned list, so the equations' variable indices
        // match the positions that remain.
        if (!gauge->CompileEquations()) {
            char text[160];
            std::snprintf(text, sizeof text, "Post-Compilation Failure at %s %d ", gauge->GetDisplayTypeName().c_str(),
                          gauge->index);
            ShowMessageBox(text);
            return false;
        }
    }
    for (CxMultimeter* gauge : gauges)
        gauge->SetupTimePlot(samplesPerCycle, f0);
    // Set only after every stage has succeeded, so a failed binding leaves the panel unbound.
    bound = true;
    return true;
}

bool InstrumentPanel::StartSimulation(double f0, std::uint64_t ticks, int windowCycles)
{
    // A refused start still leaves the panel stopped with no estimators.
    running = 0;
    estimators.clear();
    const double period = static_cast<double>(ticks) / kTicksPerSecond;
    if (!bound || CheckStart(f0, ticks, windowCycles) != StartRefusal::None)
        return false;
    stepCounter = 0;
    stepBudget = StepBudget(sampleCycles);
    nominalFrequency = f0;
    ticksPerSample = ticks;
    samplePeriod = period;
    for (std::size_t i = 0; i < variables.variables.size(); ++i) {
        RelayVariable& v = variables.variables[i];
        if (!v.active)
            continue;
        // Each active variable and its estimator point at each other by index into the pruned
        // list; a rebind clears `running`, so stale indices are never stepped.
        v.estimatorIndex = static_cast<int>(estimators.size());
        PhasorEstimator estimator;
        estimator.variableIndex = static_cast<int>(i);
        estimator.Init(samplePeriod, f0, windowCycles);
        estimators.push_back(estimator);
    }
    running = 1;
    return true;
}

StartRefusal InstrumentPanel::CheckStart(double f0, std::uint64_t ticks, int windowCycles)
{
    // The negated comparison also refuses a NaN f0.
    if (!(f0 > 0.0) || f0 > kTicksPerSecond)
        return StartRefusal::Frequency;
    if (ticks == 0)
        return StartRefusal::Spacing;
    if (windowCycles < 1)
        return StartRefusal::WindowCycles;
    const double period = static_cast<double>(ticks) / kTicksPerSecond;
    // WindowSpan returns 0 for a window of fewer than 14 or more than 2^20 samples.
    if (PhasorEstimator::WindowSpan(period, f0, windowCycles) == 0.0)
        return StartRefusal::WindowSpan;
    return StartRefusal::None;
}

std::uint64_t InstrumentPanel::SampleSpacing(double samplesPerCycle, double f0)
{
    // For 80 samples per cycle at 50 Hz: 2^29 / 4000 = 134217.728, rounded to 134218 ticks. A NaN
    // fails both comparisons and gives 0.
    const double ticks = std::round(kTicksPerSecond / (samplesPerCycle * f0));
    return ticks >= 1 && ticks < 1e18 ? static_cast<std::uint64_t>(ticks) : 0;
}

void InstrumentPanel::SimulationStep()
{
    if (!running)
        return;
    const std::uint64_t t = currentTick;
    const std::uint64_t previous = t - ticksPerSample;
    double c = 1, s = 0, cp = 1, sp = 0;
    ReferencePhase(t, nominalFrequency, c, s);
    ReferencePhase(previous, nominalFrequency, cp, sp);
    for (PhasorEstimator& estimator : estimators) {
        RelayVariable& v = variables.variables[static_cast<std::size_t>(estimator.variableIndex)];
        // The previous sample goes in first, so each estimator sees the two samples in time order,
        // each with the reference phase of its own tick.
        estimator.Update(v.previousSample, cp, sp);
        estimator.Update(v.newestSample, c, s);
        v.phasor = estimator.GetPhasor();
    }
    // The counter runs from 0 through stepBudget, so estimates come every stepBudget + 1 steps:
    // every 81 steps for a budget of 80.
    if (stepCounter < stepBudget) {
        ++stepCounter;
        return;
    }
    stepCounter = 0;
    EstimateFrequencies();
}

void InstrumentPanel::EstimateFrequencies()
{
    // Estimates lie step budget + 1 steps of two samples apart.
    const double elapsed = 2.0 * (stepBudget + 1) * samplePeriod;
    // With a budget of 80 and a sample period of 1/4000 s, elapsed is 2 * 81 / 4000 = 0.0405 s.
    for (PhasorEstimator& estimator : estimators) {
        RelayVariable& v = variables.variables[static_cast<std::size_t>(estimator.variableIndex)];
        // At the first estimate the reference phasor is still zero, so the value stays at f0; a
        // zero phasor likewise leaves the value unchanged.
        if (std::abs(v.referencePhasor) > 0 && std::abs(v.phasor) > 0) {
            double d = std::arg(v.phasor) - std::arg(v.referencePhasor);
            // The drift is wrapped into (-pi, pi]. A drift of 0.1 rad over 0.0405 s adds 0.1 / (2
            // pi * 0.0405), about 0.393 Hz, to the nominal frequency.
            if (d > M_PI)
                d -= kTwoPi;
            else if (d < -M_PI)
                d += kTwoPi;
            v.value = d / (kTwoPi * elapsed) + nominalFrequency;
        }
        // The reference moves on even when no estimate was made, so the next estimate measures
        // drift over one interval only.
        v.referencePhasor = v.phasor;
    }
}

void InstrumentPanel::EvaluateMeters()
{
    if (!bound)
        return;
    for (CxMultimeter* gauge : gauges) {
        gauge->Evaluate();
        gauge->UpdateDisplay();
    }
}

void InstrumentPanel::SampleMeters()
{
    if (!bound)
        return;
    for (CxMultimeter* gauge : gauges)
        gauge->SampleTraces();
}
