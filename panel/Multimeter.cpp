/*
 * Implements the panel gauge. Load reads its record and builds one child, a text box, plot or draw
 * box, chosen by the display type's row. Draw passes drawing to that child after handing it the
 * gauge's host, parent and visibility. CompileAndReport splits equationText and compiles each
 * piece against the panel's variable names, sizing the result and label vectors to the equation
 * count. Evaluate or SampleTraces then load each variable's phasor, value or sample into the
 * equations and store the results. UpdateDisplay turns the first result into text, a dial position
 * or a status, or copies traces into the plot under PlotDataLock.
 */
#include "panel/Multimeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "forms/CxDialog.h"
#include "forms/CxPlot.h"
#include "forms/DrawBox.h"
#include "forms/PathHelpers.h"
#include "forms/PlotDataLock.h"
#include "forms/PolarGrid.h"
#include "forms/TextBox.h"
#include "panel/MeterDisplay.h"
#include "values/NumberText.h"

namespace {

constexpr COLORREF kStatusOffColour = 0x0000C8;  // red 200
constexpr COLORREF kPhasorColour = 0x0000C0;     // red 192

// Where Evaluate and SampleTraces take a variable's measurement from.
enum Source { kPhasor, kValue, kNewestSample, kPreviousSample };

// Gives the child the gauge's key, index and box corners so it covers the gauge's area, and marks
// it loaded because it is built here rather than read from a record.
void PlaceChild(CxObject& child, const CxObject& gauge)
{
    child.key = gauge.key;
    child.index = gauge.index;
    child.x1 = gauge.x1;
    child.y1 = gauge.y1;
    child.x2 = gauge.x2;
    child.y2 = gauge.y2;
    child.loaded = 1;
}

}  // namespace

CxMultimeter::CxMultimeter() = default;
CxMultimeter::~CxMultimeter() = default;

// Reads the fields in their stored order, then rebuilds the child; false when the box head or the
// end of the record fails, leaving loaded at 0 so Draw draws nothing.
bool CxMultimeter::Load(const FormWord* record)
{
    loaded = 0;
    stepCounter = 0;
    samplePhase = 0;
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::Gauge))
        return false;
    displayType = reader.ReadWord();
    valueMode = reader.ReadWord();
    // The read-out's format is built from it: keep it within what a double
    // can show.
    decimals = std::clamp(reader.ReadWord(), 0, 32);
    cyclesShown = reader.ReadWord();
    samplesPerPoint = reader.ReadWord();
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    foregroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    ReadRecordString(unit, reader);
    ReadRecordString(equationText, reader);
    ReadRecordString(offText, reader);
    ReadRecordString(onText, reader);
    if (!FinishLoad(reader))
        return false;
    // Held at 0 while the children are rebuilt and set to 1 only once the new child is in place.
    loaded = 0;

    // Drops the children of any earlier load, so a reload with another display type keeps only the
    // new one.
    DeleteChildren();
    // A display type without a row leaves the gauge with no child at all.
    const MeterDisplayRow* row = FindMeterDisplay(displayType);
    if (row != nullptr) {
        switch (row->child) {
        case MeterChild::TextBox:
            textBox = std::make_unique<CxTextBox>();
            PlaceChild(*textBox, *this);
            textBox->textColour = foregroundColour;
            textBox->backgroundColour = backgroundColour;
            textBox->borderStyle = row->borderStyle;
            textBox->reserved = 0;
            textBox->alignment = 1;
            textBox->faceIndex = 0;
            textBox->weightIndex = 2;
            textBox->italic = 0;
            break;
        case MeterChild::Plot:
            plot = std::make_unique<CxPlot>();
            PlaceChild(*plot, *this);
            plot->fillColour = backgroundColour;
            plot->edgeStyle = row->borderStyle;
            break;
        case MeterChild::DrawBox:
            drawBox = std::make_unique<CxDrawBox>();
            PlaceChild(*drawBox, *this);
            drawBox->backgroundColour = backgroundColour;
            drawBox->borderStyle = row->borderStyle;
            drawBox->fillFlag = 0;
            drawBox->context = this;
            // The phasor diagram is painted by DrawPhasorPlot through the hook, with this gauge as
            // context; valueMode is forced to 0 so Evaluate loads phasors and Kind() compiles the
            // equations as complex.
            if (displayType == static_cast<int>(MeterDisplayType::PhasorPlot)) {
                drawBox->drawHook = &CxMultimeter::DrawPhasorPlot;
                valueMode = 0;
            } else {
                drawBox->indicatorShown = 1;
                drawBox->SetBitmapFile((GetMeterBitmapFolder() + row->picture).c_str());
                drawBox->indicatorStyle = IndicatorStyle::Slider;
                // The dial spans the box the slider's scale is laid out in,
                // so each mark meets the slider at its value at any size.
                drawBox->pictureInset = CxDrawBox::InnerBoxInset;
            }
            break;
        case MeterChild::None:
            break;
        }
    }
    loaded = 1;
    return true;
}

// Returns the text box, else the plot, else the draw box, which may be null.
CxObject* CxMultimeter::Child() const
{
    if (textBox)
        return textBox.get();
    if (plot)
        return plot.get();
    return drawBox.get();
}

// Runs before each draw and display update because host, parent and visibility can change after
// Load; it does nothing without both a child and a host.
void CxMultimeter::ShareHostWithChild()
{
    CxObject* child = Child();
    if (child == nullptr || host == nullptr)
        return;
    child->AttachHost(host, host);
    child->parent = parent;
    child->visible = visible;
}

bool CxMultimeter::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!loaded)
        return false;
    CxObject* child = Child();
    // Without a child the result is true only when the display type has no row; a type that has a
    // row but no child returns false.
    if (child == nullptr)
        return FindMeterDisplay(displayType) == nullptr;
    ShareHostWithChild();
    const bool drawn = child->Draw(dc, transform);
    // The gauge reports the pixel area its child last covered.
    lastPixelBox = child->lastPixelBox;
    return drawn;
}

void CxMultimeter::DeleteChildren()
{
    textBox.reset();
    drawBox.reset();
    plot.reset();
}

std::string CxMultimeter::GetDisplayTypeName() const
{
    const MeterDisplayRow* row = FindMeterDisplay(displayType);
    return row ? row->name : "?";
}

// Uses the first equation's result: the real part of the phasor in mode 0, the real result in
// modes 1 and 2, and 0 when there are no results or for any other mode.
double CxMultimeter::GetValue() const
{
    if (valueMode == 0)
        return complexResults.empty() ? 0.0 : complexResults[0].real();
    if (valueMode == 1 || valueMode == 2)
        return realResults.empty() ? 0.0 : realResults[0];
    return 0.0;
}

// ---- compiling ---------------------------------------------------------

bool CxMultimeter::CompileAndReport(std::string& report)
{
    // For example, an unknown display type at index 3 gives "? Control 3" between CR LF pairs.
    char head[128];
    std::snprintf(head, sizeof head, "\r\n%s Control %d\r\n", GetDisplayTypeName().c_str(), index);
    report = head;
    // Cleared first, so the early refusals below leave no equations for Evaluate and SampleTraces
    // to run.
    equations.clear();
    const int n = SplitEquationList(equationText, equationTexts);
    if (n == 0) {
        report += "No Equations Defined\r\n";
        return false;
    }
    // Only trace plots and phasor diagrams take several equations, every other display takes one,
    // and no display takes more than kMaxEquations.
    const bool several = displayType == static_cast<int>(MeterDisplayType::TimePlot) ||
                         displayType == static_cast<int>(MeterDisplayType::PhasorPlot);
    if ((n > 1 && !several) || n > kMaxEquations) {
        report += "Too Many Equations Defined\r\n";
        return false;
    }
    // Equations, results and labels share one index, so all four vectors are sized together.
    const std::size_t count = static_cast<std::size_t>(n);
    equations.resize(count);
    complexResults.resize(count);
    realResults.resize(count);
    labels.resize(count);
    static const std::vector<std::string> kNoNames;
    const std::vector<std::string>& names = variables ? variables->names : kNoNames;
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) {
        CMeterEquation& e = equations[i];
        e.BindVariables(names);
        // An equation that compiles but can never evaluate would leave the
        // gauge showing 0 for ever: try it once on the bound defaults.
        if (!e.Compile(equationTexts[i]) || !e.CheckStructure(Kind())) {
            report += e.errorText + "\r\n";
            ok = false;
            // A failed equation is reported and the rest still compile, so a single pass lists
            // every failure.
            continue;
        }
        for (int v : e.variablesUsed) {
            RelayVariable& variable = variables->variables[static_cast<std::size_t>(v)];
            variable.used = 1;
            if (variable.quantity == 0)
                labels[i] = "V" + variable.suffix;
            else if (variable.quantity == 1)
                labels[i] = "I" + variable.suffix;
            else
                labels[i] = variable.suffix;
        }
    }
    return ok;
}

bool CxMultimeter::CompileEquations()
{
    // Reuses the texts from the last split and touches neither the results nor the labels nor the
    // structure check; equations take the size of equationTexts.
    equations.resize(equationTexts.size());
    static const std::vector<std::string> kNoNames;
    const std::vector<std::string>& names = variables ? variables->names : kNoNames;
    for (std::size_t i = 0; i < equations.size(); ++i) {
        equations[i].BindVariables(names);
        if (!equations[i].Compile(equationTexts[i]))
            return false;
    }
    return true;
}

// ---- evaluating --------------------------------------------------------

void CxMultimeter::LoadValues(CMeterEquation& equation, int source) const
{
    // Copies by position, so variable k feeds slot k, up to the shorter of the two lists; phasors
    // fill complexValues and the other sources fill realValues.
    if (variables == nullptr)
        return;
    const std::size_t n = std::min(variables->variables.size(), equation.complexValues.size());
    for (std::size_t k = 0; k < n; ++k) {
        const RelayVariable& v = variables->variables[k];
        switch (source) {
        case kPhasor: equation.complexValues[k] = v.phasor; break;
        case kValue: equation.realValues[k] = v.value; break;
        case kNewestSample: equation.realValues[k] = v.newestSample; break;
        case kPreviousSample: equation.realValues[k] = v.previousSample; break;
        }
    }
}

// Stores the result in equation i's slot and writes it to point, the real part for a phasor; on
// failure both keep their old values, which is what lets callers keep the previous result.
bool CxMultimeter::EvaluateInto(std::size_t i, int source, double& point)
{
    CMeterEquation& e = equations[i];
    LoadValues(e, source);
    if (source == kPhasor) {
        MeterComplex z;
        if (!e.EvaluateComplex(z))
            return false;
        complexResults[i] = z;
        point = z.real();
        return true;
    }
    double x = 0.0;
    if (!e.EvaluateReal(x))
        return false;
    realResults[i] = x;
    point = x;
    return true;
}

void CxMultimeter::Evaluate()
{
    // Trace plots evaluate only in SampleTraces, on their own step schedule.
    if (displayType == static_cast<int>(MeterDisplayType::TimePlot))
        return;
    // Mode 0 reads phasors, mode 1 values, and any other mode the newest raw sample.
    const int source = valueMode == 0 ? kPhasor : valueMode == 1 ? kValue : kNewestSample;
    double point = 0.0;
    // Bounded by both sizes because CompileEquations can resize equations without resizing the
    // results.
    for (std::size_t i = 0; i < equations.size() && i < realResults.size(); ++i)
        EvaluateInto(i, source, point);  // a failure keeps the previous result
}

void CxMultimeter::ShowStatus(double v)
{
    // A value that is not a number says nothing about the state: keep it.
    if (std::isnan(v) || !textBox)
        return;
    // A magnitude of 0.5 or more counts as on, so -0.7 is on and 0.3 is off; the off text is shown
    // on kStatusOffColour and the on text on the gauge's background.
    const bool on = std::fabs(v) >= 0.5;
    const std::string& wanted = on ? onText : offText;
    // Nothing changes while the state holds, so a steady state causes no redraw.
    if (textBox->text == wanted)
        return;
    textBox->backgroundColour = on ? backgroundColour : kStatusOffColour;
    textBox->SetText(wanted);
    Redraw(false);
}

void CxMultimeter::UpdateDisplay()
{
    ShareHostWithChild();
    const double v = GetValue();
    // Display types without a row show nothing.
    const MeterDisplayRow* row = FindMeterDisplay(displayType);
    if (row == nullptr)
        return;
    switch (static_cast<MeterDisplayType>(displayType)) {
    case MeterDisplayType::Numeric: {
        // Written with a point whatever the desktop's locale.
        std::string text;
        AppendFixed(text, v, 0, decimals);
        text += " " + unit;
        // Redraws only when SetText returns true.
        if (textBox && textBox->SetText(text))
            Redraw(false);
        break;
    }
    case MeterDisplayType::TimePlot:
        CopyTraces();
        break;
    // The diagram reads complexResults when it is painted, so a redraw is all it needs.
    case MeterDisplayType::PhasorPlot:
        Redraw(false);
        break;
    case MeterDisplayType::Meter01:
    case MeterDisplayType::Meter0100:
    case MeterDisplayType::Meter4040:
    case MeterDisplayType::LogMeter:
        if (drawBox)
            MoveMeterIndicator(*drawBox, *row, v);
        Redraw(false);
        break;
    case MeterDisplayType::Status:
        ShowStatus(v);
        break;
    }
}

// Static so that it can serve as the draw box's hook, with context set to the gauge in Load. It
// draws the polar grid in the gauge's foreground colour, then the phasors of all results with
// their labels in kPhasorColour.
void CxMultimeter::DrawPhasorPlot(DeviceContext* dc, CxDialog* form, void* context, Rect inner)
{
    auto* gauge = static_cast<CxMultimeter*>(context);
    if (dc == nullptr || gauge == nullptr)
        return;
    DrawPolarGrid(*dc, inner, 1.0, gauge->foregroundColour);
    DrawPhasors(*dc, inner, kPhasorColour, gauge->complexResults, gauge->labels,
                static_cast<int>(gauge->complexResults.size()));
}

// ---- traces ------------------------------------------------------------

bool CxMultimeter::SetupTimePlot(int samplesPerCycle, double nominalFrequency)
{
    // Cleared first, so after any refusal SampleTraces finds no buffers and returns.
    traces.clear();
    if (!plot || displayType != static_cast<int>(MeterDisplayType::TimePlot) || equations.empty())
        return false;
    // Points per cycle are half the samples per cycle for phasors and values and all of them for
    // raw samples; for example, 80 samples per cycle gives n = 40 or 80.
    const int n = (valueMode == 0 || valueMode == 1) ? samplesPerCycle / 2 : samplesPerCycle;
    // In value mode, points are at least formSampleCycles cycles of samples apart; for example, 2
    // cycles at 80 samples makes m at least 160.
    if (valueMode == 1)
        samplesPerPoint = std::max(samplesPerPoint, formSampleCycles * samplesPerCycle);
    const int m = samplesPerPoint;
    long long points = 0;
    if (m > 1) {
        // Worked example: cyclesShown 6, n 40 and m 4 at 60 Hz give 60 points and a pointTime of 4
        // / 2400, about 1.67 ms.
        points = std::llround(static_cast<double>(cyclesShown) * n / m);
        pointTime = m / (n * nominalFrequency);
    } else {
        // For example, 6 cycles with n 80 give 480 points, each 1/4800 s apart at 60 Hz.
        points = static_cast<long long>(cyclesShown) * n;
        pointTime = 1.0 / (n * nominalFrequency);
    }
    // A trace needs two points for its extrapolated end; a bound on all the
    // points of the gauge keeps its buffers within tens of megabytes.
    const long long allPoints = points * static_cast<long long>(equations.size());
    if (points < 2 || allPoints > kMaxTracePoints || !(pointTime > 0.0) || !std::isfinite(pointTime)) {
        // The plot is emptied under PlotDataLock so that a draw holding the lock sees the curve
        // count and the storage change together.
        std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
        plot->curveCount = 0;
        plot->AllocateCurves();
        return false;
    }
    const int P = static_cast<int>(points);
    // Traces spanning more than half a second become ring buffers; 60 points of 1.67 ms span 0.1
    // s, so ringFlag is 0.
    ringFlag = P * pointTime > 0.5 ? 1 : 0;
    stepCounter = 0;
    traces.assign(equations.size(), TraceBuffer());
    for (TraceBuffer& trace : traces)
        trace.Setup(P, ringFlag != 0);

    std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
    plot->curveCount = static_cast<int>(equations.size());
    for (std::size_t i = 0; i < equations.size(); ++i) {
        // Each curve holds P + 1 points, one more than the trace buffer, with x running from 0 to
        // P * h.
        plot->curves[i].pointCount = P + 1;
        plot->curves[i].name = equationTexts[i];
    }
    plot->y1Axis.title = MakeQuantityLabel(unit);
    plot->legendPosition = 1;
    plot->xRounding = 0;
    plot->xDivisions = GetTimeDivisions(cyclesShown);
    plot->AllocateCurves();
    double h = pointTime;
    // Spans over a second are labelled in seconds and shorter ones in milliseconds; for example,
    // 0.1 s gives x steps of about 1.67 ms, up to 100 ms.
    if (P * pointTime > 1) {
        plot->xAxis.title = "Time (s)";
    } else {
        plot->xAxis.title = "Time (ms)";
        h = pointTime * 1000;
    }
    for (std::size_t i = 0; i < equations.size(); ++i)
        for (int j = 0; j <= P; ++j)
            plot->curves[i].x[static_cast<std::size_t>(j)] = j * h;
    return true;
}

// Each simulation step brings one phasor or value and two raw samples (the
// previous and the newest). Phasors and values: a point every m steps. Raw
// samples: a point every m samples, the spacing that the trace's time axis
// gives its points. With m <= 1 both samples of every step are points
// (phase 0). An even m takes the previous sample every m / 2 steps (phase
// 1); an odd m alternates: the newest sample (phase 2) (m - 1) / 2 steps
// after a previous one, the previous sample (phase 1) (m + 1) / 2 steps after
// a newest one.
int CxMultimeter::StepsToNextPoint(int phase) const
{
    const int m = samplesPerPoint;
    if (m <= 1)
        return 1;
    if (valueMode == 0 || valueMode == 1)
        return m;
    if (m % 2 == 0)
        return m / 2;
    // For example, m = 5 waits 3 steps before a previous-sample point and 2 before a newest-sample
    // point, so every 5 steps (10 samples) yield 2 points.
    return phase == 1 ? (m + 1) / 2 : (m - 1) / 2;
}

void CxMultimeter::SampleTraces()
{
    // Runs only for trace plots that SetupTimePlot has given one buffer per equation.
    if (displayType != static_cast<int>(MeterDisplayType::TimePlot) || traces.size() != equations.size() ||
        traces.empty())
        return;
    const int m = samplesPerPoint;
    int phase = 0;
    // For m > 1 this is the phase of the point now due: 1 for even m, and for odd m it alternates,
    // with 2 following a 1 and 1 following anything else.
    if (m > 1)
        phase = (m % 2 == 0 || samplePhase != 1) ? 1 : 2;
    // stepCounter counts steps since the last point, and the point is taken once it reaches the
    // steps due for this phase.
    if (++stepCounter < StepsToNextPoint(phase))
        return;
    stepCounter = 0;
    samplePhase = phase;

    // A failed evaluation repeats the trace's last point.
    auto push = [&](std::size_t i, int source) {
        double point = traces[i].lastPoint;
        EvaluateInto(i, source, point);
        traces[i].Push(point);
    };
    for (std::size_t i = 0; i < equations.size(); ++i) {
        // Raw-sample modes push both samples at phase 0, only the previous at phase 1 and only the
        // newest at phase 2, always with the previous first so the points stay in time order.
        switch (valueMode) {
        case 0: push(i, kPhasor); break;
        case 1: push(i, kValue); break;
        default:
            if (samplePhase == 0 || samplePhase == 1)
                push(i, kPreviousSample);
            if (samplePhase == 0 || samplePhase == 2)
                push(i, kNewestSample);
            break;
        }
    }
}

void CxMultimeter::CopyTraces()
{
    if (!plot || traces.empty())
        return;
    bool copied = false;
    {
        // Copies only traces with new data, bounded by the plot's curve count, and clears their
        // flag so later copies skip them until more points arrive.
        std::lock_guard<std::recursive_mutex> hold(PlotDataLock);
        for (std::size_t i = 0; i < traces.size() && i < static_cast<std::size_t>(plot->curveCount); ++i) {
            if (!traces[i].newData)
                continue;
            traces[i].CopyTo(plot->curves[i].y);
            traces[i].newData = 0;
            copied = true;
        }
    }
    // The redraw comes after the lock is released.
    if (copied)
        Redraw(false);
}

// ---- helpers -------------------------------------------------------------

std::string MakeQuantityLabel(const std::string& unit)
{
    const auto has = [&](const char* part) { return unit.find(part) != std::string::npos; };
    // Order matters: "kVar" contains "V" but not "W", so "Var" must be tested before "V" for it to
    // read as reactive power, while "MW" stops at the first test.
    if (has("W"))
        return "Real Power (" + unit + ")";
    if (has("Var"))
        return "Reactive Power (" + unit + ")";
    if (has("V"))
        return "Voltage (" + unit + ")";
    if (has("A"))
        return "Current (" + unit + ")";
    if (has("Hz"))
        return "Frequency (" + unit + ")";
    return unit;
}

int GetTimeDivisions(int cycles)
{
    // Cycle counts 1, 3, 5, 6 and 7 get 4, 6, 5, 6 and 7 divisions, and every other count gets 8.
    switch (cycles) {
    case 1: return 4;
    case 3: case 6: return 6;
    case 5: return 5;
    case 7: return 7;
    default: return 8;
    }
}

int SplitEquationList(const std::string& text, std::vector<std::string>& list)
{
    list.clear();
    std::string piece;
    // The appended ';' closes the last piece, so text without ';' still yields one piece; for
    // example, " a+b ;; c " gives "a+b" and "c", a count of 2.
    for (char c : text + ";") {
        if (c == ';') {
            // Control characters never reach a piece: the blank is the space.
            while (!piece.empty() && piece.back() == ' ')
                piece.pop_back();
            std::size_t start = 0;
            while (start < piece.size() && piece[start] == ' ')
                ++start;
            piece.erase(0, start);
            if (!piece.empty())
                list.push_back(piece);
            piece.clear();
            continue;
        }
        // Characters outside ASCII stay: a variable list may name M_V_Ä,
        // and without its last letter the name would be another one.
        if (static_cast<unsigned char>(c) >= 32)
            piece += c;
    }
    return static_cast<int>(list.size());
}
