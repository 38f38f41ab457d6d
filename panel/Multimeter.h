// The gauge of the instrument panel (form type 16): shows the result of its
// own equations over the panel's measured variables as a numeric read-out,
// a time-domain trace, a phasor diagram, one of four meters on a dial
// picture, or an on/off status box. It draws nothing itself: it creates one
// child form object for its presentation (text box, plot or draw box) and
// forwards Draw to it. No loader of the application creates gauges; the
// panel's own factory does (panel/PanelFactory.h).
#pragma once

#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "forms/FormObject.h"
#include "panel/MeterEquation.h"
#include "panel/RelayVariable.h"
#include "panel/TraceBuffer.h"

class CxTextBox;
class CxPlot;
class CxDrawBox;

class CxMultimeter : public CxObject {
public:
    // The most equations one trace plot or phasor diagram shows.
    static constexpr int kMaxEquations = 64;
    // The most trace points of all equations of one trace plot together.
    static constexpr long long kMaxTracePoints = 2000000;

    CxMultimeter();
    ~CxMultimeter() override;

    bool Load(const FormWord* record) override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    void DeleteChildren();
    // Splits and compiles the equations against the panel's variable names,
    // marks the variables they use and names the phasor arrows. False with
    // the reasons in the report: no equation, too many for the display,
    // an equation that does not compile or that can never evaluate in the
    // gauge's kind (an operand or operator missing, a function the kind does
    // not have).
    bool CompileAndReport(std::string& report);
    // Compiles again against the reduced names; false at the first failure.
    bool CompileEquations();
    // Sizes the trace buffers and the plot's curves. False, with the plot
    // left without curves (it shows its own "no data" text), unless the
    // gauge is a trace plot with equations and the trace has at least two
    // points, kMaxTracePoints at most over all equations.
    bool SetupTimePlot(int samplesPerCycle, double nominalFrequency);
    void Evaluate();
    void UpdateDisplay();
    void SampleTraces();
    void CopyTraces();

    double GetValue() const;
    std::string GetDisplayTypeName() const;
    COLORREF GetColor() const { return backgroundColour; }
    static void DrawPhasorPlot(DeviceContext* dc, CxDialog* form, void* context, Rect inner);

    // The panel's variables and the form header's sample cycles; set by the
    // panel when it loads the form.
    PanelVariables* variables = nullptr;
    int formSampleCycles = 0;

    int valueMode = 0;    // 0 phasors, 1 values, 2 newest raw samples
    int displayType = 0;  // MeterDisplayType
    int decimals = 2;     // 0..32
    int cyclesShown = 0;
    int samplesPerPoint = 0;  // between trace points: steps, or raw samples
    COLORREF backgroundColour = 0;
    COLORREF foregroundColour = 0;
    std::string unit;
    std::string equationText;
    std::string offText;
    std::string onText;
    std::unique_ptr<CxDrawBox> drawBox;
    std::unique_ptr<CxTextBox> textBox;
    std::unique_ptr<CxPlot> plot;
    std::vector<double> realResults;
    std::vector<std::complex<double>> complexResults;
    std::vector<std::string> labels;
    std::vector<CMeterEquation> equations;
    std::vector<std::string> equationTexts;
    std::vector<TraceBuffer> traces;
    double pointTime = 0.0;  // tau, seconds per trace point
    int stepCounter = 0;
    int samplePhase = 0;
    int ringFlag = 0;

private:
    CxObject* Child() const;
    void ShareHostWithChild();
    MeterKind Kind() const { return valueMode == 0 ? MeterKind::Complex : MeterKind::Real; }
    void LoadValues(CMeterEquation& equation, int source) const;
    bool EvaluateInto(std::size_t i, int source, double& point);
    // Simulation steps from one trace point to the next, whose sample phase
    // is given.
    int StepsToNextPoint(int phase) const;
    void ShowStatus(double v);
};

// "Real Power (u)", "Reactive Power (u)", "Voltage (u)", "Current (u)",
// "Frequency (u)" by the first of W, Var, V, A, Hz found in the unit (case
// counts); otherwise the unit itself.
std::string MakeQuantityLabel(const std::string& unit);
// The time divisions of a trace spanning c cycles.
int GetTimeDivisions(int cycles);
// Splits at ';', trims each piece, drops empty pieces and every control
// character (below 32); characters outside ASCII are kept. Returns the
// count.
int SplitEquationList(const std::string& text, std::vector<std::string>& list);
