#include "app/PlotWindow.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "forms/CxDialog.h"
#include "forms/CxPlot.h"
#include "forms/EditBox.h"
#include "forms/PathHelpers.h"
#include "forms/TextBox.h"
#include "platform/Services.h"
#include "script/Program.h"
#include "script/SamplePositions.h"
#include "values/Settings.h"

int PlotWindowChangeCount = 0;

namespace {

constexpr int XAxisGroup[] = {0, 1, -1};
constexpr int YAxisGroup[] = {2, 3, -1};
// Text boxes 2, 4, 6, 8 and 10 hold the legends of the first five curves.
constexpr int LegendBoxes = 5;
constexpr size_t LegendBox(int curve) { return static_cast<size_t>(2 + 2 * curve); }

int ClampSubdivisions(int n) { return std::clamp(n, 1, 20); }
// The subdivisions of an axis as the window shows and draws them: a script
// file may hold any number, and a million grid lines would hold the window up
// for a minute.
int Subdivisions(int axis) { return ClampSubdivisions(NumSubdivisions[axis]); }

CPlotWindow& Window(void* context) { return *static_cast<CPlotWindow*>(context); }

template <class T>
T* ObjectAt(CxDialog* form, FormListKind kind, size_t position)
{
    const auto& list = form->Objects(kind);
    return position < list.size() ? dynamic_cast<T*>(list[position]) : nullptr;
}

void SetTextBox(CxDialog* form, size_t position, const std::string& text)
{
    if (auto* box = ObjectAt<CxTextBox>(form, FormListKind::TextBoxes, position))
        box->SetText(text);
}

// A text box that shows program text draws it without caption markup.
void ShowAsTyped(CxDialog* form, size_t position)
{
    if (auto* box = ObjectAt<CxTextBox>(form, FormListKind::TextBoxes, position))
        box->plainText = 1;
}

void OnPlotWindowClosed(CxDialog*, void* context, int)
{
    Window(context).plotForm = nullptr;
}

void OnLogAxesChanged(CxDialog*, void* context)
{
    // Redrawn from the window's own copy of the results.
    Window(context).Redisplay();
    Window(context).MarkSettingsChanged();
}

void OnSubdivisionChanged(CxDialog* form, void* context)
{
    CPlotWindow& w = Window(context);
    ++PlotWindowChangeCount;
    // Creating the boxes with their first texts is not a change.
    if (w.creating)
        return;
    for (int axis = 0; axis < 2; ++axis)
        if (auto* box = ObjectAt<CxEditBox>(form, FormListKind::EditBoxes, static_cast<size_t>(axis)))
            NumSubdivisions[axis] = ClampSubdivisions(std::atoi(box->GetText().c_str()));
    w.Redisplay();
    form->InvalidatePixels(form->clientRect, true);
    w.MarkSettingsChanged();
}

void OnSelectBackgroundImage(CxDialog*, void* context)
{
    FileDialogRequest request;
    request.title = "Select Image File Path...";
    request.filter = "JPG (*.jpg);;BMP (*.bmp);;All Files (*.*)";
    std::string path;
    if (!Services().fileDialog || !Services().fileDialog(request, path))
        return;
    CPlotWindow& w = Window(context);
    BackgroundImagePath = path;
    w.MarkSettingsChanged();
    w.picture = Image();
    w.picturePath.clear();
    if (CxPlot* plot = w.Plot())
        plot->Redraw(false);
}

void OnClearBackgroundImage(CxDialog*, void* context)
{
    CPlotWindow& w = Window(context);
    BackgroundImagePath.clear();
    w.MarkSettingsChanged();
    if (CxPlot* plot = w.Plot())
        plot->Redraw(false);
}

void OnPlotBackgroundPaint(DeviceContext* dc, CxDialog*, void* context, CxPlot* plot)
{
    if (dc && context && !BackgroundImagePath.empty())
        Window(context).DrawBackgroundImage(*dc, plot->dataRect);
}

} // namespace

CPlotWindow::~CPlotWindow()
{
    if (!plotForm)
        return;
    // The window may outlive this holder only as a window: cut its ties.
    CxDialog* form = plotForm;
    plotForm = nullptr;
    form->okCancelCallback = nullptr;
    form->context = nullptr;
    if (CxPlot* plot = ObjectAt<CxPlot>(form, FormListKind::Plots, 0)) {
        plot->backgroundPainter = nullptr;
        plot->contourGrid = nullptr;
        plot->contourXValues = plot->contourYValues = nullptr;
        plot->contourCrossings = nullptr;
    }
    form->CloseForm();
}

CxPlot* CPlotWindow::Plot() const
{
    return plotForm ? ObjectAt<CxPlot>(plotForm, FormListKind::Plots, 0) : nullptr;
}

void CPlotWindow::MarkSettingsChanged() const
{
    if (settingsChanged)
        settingsChanged();
}

void CPlotWindow::Show(CProgram& program)
{
    owner = &program;
    if (plotForm)
        return;
    auto* form = new CxDialog(nullptr);
    plotForm = form;
    form->formPath = (formFolder.empty() ? GetProgramFolder() : formFolder) + "Quorvantis_Plot.DFE";
    form->context = this;
    form->programName = "Quorvantis";
    form->okCancelCallback = OnPlotWindowClosed;
    if (!form->LoadForm()) {
        delete form;
        plotForm = nullptr;
        return;
    }
    PlotWindowChangeCount = 0;
    creating = true;
    form->SetGroupCallback(XAxisGroup, OnLogAxesChanged);
    form->SetGroupCallback(YAxisGroup, OnLogAxesChanged);
    form->SelectGroupButton(XAxisGroup, LogAxes[0] ? 1 : 0);
    form->SelectGroupButton(YAxisGroup, LogAxes[1] ? 1 : 0);
    if (auto* b = ObjectAt<ButtonRole>(form, FormListKind::Buttons, 4))
        b->PressCallback() = OnSelectBackgroundImage;
    if (auto* b = ObjectAt<ButtonRole>(form, FormListKind::Buttons, 5))
        b->PressCallback() = OnClearBackgroundImage;
    // Names and expressions of the program are shown as typed: '^' in them
    // is a power, not a raised run.
    if (CxPlot* plot = Plot()) {
        plot->backgroundPainter = OnPlotBackgroundPaint;
        plot->context = this;
        plot->plainTitles = 1;
    }
    ShowAsTyped(form, 0);
    for (int i = 0; i < LegendBoxes; ++i)
        ShowAsTyped(form, LegendBox(i));
    for (int axis = 0; axis < 2; ++axis)
        if (auto* box = ObjectAt<CxEditBox>(form, FormListKind::EditBoxes, static_cast<size_t>(axis))) {
            box->text = std::to_string(Subdivisions(axis));
            box->ChangeCallback() = OnSubdivisionChanged;
        }
    const bool created = form->CreateModeless();
    creating = false;
    if (!created && plotForm == form) {
        delete form;
        plotForm = nullptr;
    }
}

void CPlotWindow::Update()
{
    if (!plotForm || !owner)
        return;
    const bool fresh = owner->HasContourGrid() || !owner->Curves().empty();
    if (!WithinMemory([this] {
            TakeResults();
            ShowResults();
        }))
        return;
    // The read-outs showed values of the earlier results; they stay empty
    // until the cursor moves over the new ones.
    if (fresh)
        if (CxPlot* plot = Plot())
            plot->EmptyReadouts(plotForm->Objects(FormListKind::TextBoxes));
}

void CPlotWindow::TakeResults()
{
    if (owner->HasContourGrid()) {
        const CContourResult& c = owner->Contour();
        contour = c;
        contour.grid = nullptr;
        const size_t nx = static_cast<size_t>(std::max(c.nx, 0)), ny = static_cast<size_t>(std::max(c.ny, 0));
        gridValues.resize(nx * ny);
        gridRows.resize(nx);
        for (size_t i = 0; i < nx; ++i) {
            std::copy(c.grid[i], c.grid[i] + ny, gridValues.begin() + static_cast<std::ptrdiff_t>(i * ny));
            gridRows[i] = gridValues.data() + i * ny;
        }
        // The rows and columns of a logarithmic sweep stand where their
        // samples lie on the linear axis; even sweeps are spaced evenly
        // across it.
        xSamples = c.logX ? SamplePositions(c.x0, c.x1, c.nx, true) : std::vector<double>();
        ySamples = c.logY ? SamplePositions(c.y0, c.y1, c.ny, true) : std::vector<double>();
        hasContour = true;
    } else if (!owner->Curves().empty()) {
        curves = owner->Curves();
        hasContour = false;
    }
}

bool CPlotWindow::WithinMemory(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    LetGoOfResults();
    return false;
}

void CPlotWindow::LetGoOfResults()
{
    // New empty arrays: assigning {} to an array would keep its storage.
    curves = std::vector<CPlotSeries>();
    hasContour = false;
    contour = CContourResult();
    gridValues = std::vector<double>();
    gridRows = std::vector<const double*>();
    xSamples = std::vector<double>();
    ySamples = std::vector<double>();
    CxPlot* plot = Plot();
    if (!plot)
        return;
    plot->contourGrid = nullptr;
    plot->contourXValues = plot->contourYValues = nullptr;
    plot->contourCrossings = nullptr;
    plot->hostMessage = PlotOutOfMemoryText;
    plot->ClearCurves();
}

void CPlotWindow::Redisplay()
{
    if (plotForm)
        WithinMemory([this] { ShowResults(); });
}

void CPlotWindow::ShowResults()
{
    if (hasContour)
        UpdateContour();
    else
        UpdateCurves();
}

void CPlotWindow::ShowSettings()
{
    if (!plotForm)
        return;
    // The boxes notify their new texts at once; those are not the user's.
    creating = true;
    plotForm->SelectGroupButton(XAxisGroup, LogAxes[0] ? 1 : 0);
    plotForm->SelectGroupButton(YAxisGroup, LogAxes[1] ? 1 : 0);
    plotForm->RedrawButtons(true);
    for (int axis = 0; axis < 2; ++axis)
        if (auto* box = ObjectAt<CxEditBox>(plotForm, FormListKind::EditBoxes, static_cast<size_t>(axis))) {
            box->SetText(std::to_string(Subdivisions(axis)).c_str());
            box->Redraw(false);
        }
    creating = false;
    if (hasContour || !curves.empty())
        Redisplay();
    else if (CxPlot* plot = Plot())
        plot->Redraw(false);  // the background picture may have changed
}

void CPlotWindow::TakeLogAxesChoice()
{
    const int xSelection = plotForm->GetGroupSelection(XAxisGroup);
    const int ySelection = plotForm->GetGroupSelection(YAxisGroup);
    if (xSelection >= 0)
        LogAxes[0] = xSelection;
    if (ySelection >= 0)
        LogAxes[1] = ySelection;
}

void CPlotWindow::UpdateCurves()
{
    CxPlot* plot = Plot();
    if (curves.empty() || !plot)
        return;
    TakeLogAxesChoice();

    // Curves, not the contour of an earlier CPLOT.
    plot->hostMessage.clear();
    plot->contourGrid = nullptr;
    plot->contourCrossings = nullptr;
    gridValues.clear();
    gridRows.clear();
    plot->xAxis.type = LogAxes[0] + 1;
    plot->y1Axis.type = LogAxes[1] + 1;
    plot->memorySurface = 1;
    // Each result starts with the zoom allowed; the draw forbids it again
    // for this result's data when it must (x values that fall).
    plot->zoomAllowed = 1;
    plot->xAxis.title = curves[0].xName;
    plot->y1Axis.title = curves[0].yName;
    plot->curveCount = std::min(static_cast<int>(curves.size()), MaxPlotCurves);
    plot->xDivisions = Subdivisions(0);
    plot->yDivisions = Subdivisions(1);
    SetTextBox(plotForm, 0, curves[0].xName);
    for (int i = 0; i < plot->curveCount; ++i) {
        const CPlotSeries& s = curves[static_cast<size_t>(i)];
        if (i < LegendBoxes)
            SetTextBox(plotForm, LegendBox(i), s.yName);
        plot->curves[i].pointCount = static_cast<int>(std::min(s.xValues.size(), s.yValues.size()));
        plot->curves[i].name.clear();
    }
    // No legend is left over from an earlier result with more curves or a
    // contour's function text.
    for (int i = plot->curveCount; i < LegendBoxes; ++i)
        SetTextBox(plotForm, LegendBox(i), "");
    plot->AllocateCurves();
    for (int i = 0; i < plot->curveCount; ++i) {
        const CPlotSeries& s = curves[static_cast<size_t>(i)];
        PlotCurve& c = plot->curves[i];
        for (int k = 0; k < c.pointCount; ++k) {
            c.x[k] = s.xValues[k];
            c.y[k] = s.yValues[k];
            // A logarithmic axis cannot show values at or below zero.
            if (c.x[k] <= 0)
                LogAxes[0] = 0;
            if (c.y[k] <= 0)
                LogAxes[1] = 0;
        }
    }
    plot->xRounding = LogAxes[0] != 0;
    plot->xAxis.type = LogAxes[0] + 1;
    plot->y1Axis.type = LogAxes[1] + 1;
    plot->Redraw(false);
}

void CPlotWindow::UpdateContour()
{
    CxPlot* plot = Plot();
    if (!plot || gridRows.empty())
        return;
    plot->hostMessage.clear();
    plot->contourNx = contour.nx;
    plot->contourNy = contour.ny;
    plot->logLevels = contour.logZ;
    plot->levelCount = contour.nz;
    plot->firstLevel = contour.z0;
    plot->levelStep = contour.dz;
    plot->lastLevel = contour.z1;
    plot->contourCrossings = &contour.crossings;
    // A contour map is always drawn on linear axes over the ranges it was
    // sampled on; the axis choice stays in the radios and the setting for
    // the next curves.
    TakeLogAxesChoice();
    plot->xAxis.type = 1;
    plot->y1Axis.type = 1;
    plot->xAxis.min = contour.x0;
    plot->xAxis.max = contour.x1;
    plot->y1Axis.min = contour.y0;
    plot->y1Axis.max = contour.y1;
    plot->zoomAllowed = 0;
    plot->xAxis.title = contour.xName;
    plot->y1Axis.title = contour.yName;
    plot->xDivisions = Subdivisions(0);
    plot->yDivisions = Subdivisions(1);
    plot->contourGrid = gridRows.data();
    plot->contourXValues = xSamples.empty() ? nullptr : xSamples.data();
    plot->contourYValues = ySamples.empty() ? nullptr : ySamples.data();
    plot->Redraw(false);
    SetTextBox(plotForm, 0, contour.xName);
    SetTextBox(plotForm, LegendBox(0), contour.yName);
    SetTextBox(plotForm, LegendBox(1), contour.functionText);
    // The legends of earlier curves do not belong to the contour map.
    for (int i = 2; i < LegendBoxes; ++i)
        SetTextBox(plotForm, LegendBox(i), "");
}

bool CPlotWindow::LoadBackgroundImage()
{
    // A path set by opening a script replaces a picture loaded earlier.
    if (!picture.IsNull() && picturePath == BackgroundImagePath)
        return true;
    picture = Image();
    picturePath.clear();
    if (BackgroundImagePath.empty() || !picture.Load(BackgroundImagePath))
        return false;
    picturePath = BackgroundImagePath;
    return true;
}

void CPlotWindow::DrawBackgroundImage(DeviceContext& dc, const Rect& rect)
{
    if (LoadBackgroundImage())
        dc.StretchBlt(rect, picture, {0, 0, picture.Width(), picture.Height()});
}
