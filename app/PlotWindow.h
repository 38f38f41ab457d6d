// The plot window: a modeless window built from "Quorvantis_Plot.DFE" that
// shows the curves of PLOT or the contour map of CPLOT. The main window's
// timer reaches it through CProgram::ShowPlotIfReady, which calls Show and
// Update on the user-interface thread once a plot pass has finished.
//
// The window keeps its own copy of the last results: Update copies them out
// of the program, and every later redraw (a changed axis kind, subdivision
// count or background) works from that copy, never from the program, whose
// results a new run may be rebuilding at that moment.
//
// Objects of the plot form, by position: plot 0; buttons 0-1 x axis
// linear/log, 2-3 y axis linear/log, 4 choose and 5 remove the background
// picture; edit boxes 0-1 x and y subdivisions; text boxes 0 x name, 2, 4,
// 6, 8, 10 the legends of curves 1 to 5 (contours: 2 y name, 4 function).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/Image.h"
#include "script/PlotSeries.h"
#include "script/PlotViewer.h"

class CxDialog;
class CxPlot;

// Change notifications of the two subdivision boxes since the window was
// created.
extern int PlotWindowChangeCount;

class CPlotWindow : public CPlotViewer {
public:
    CPlotWindow() = default;
    ~CPlotWindow() override;
    CPlotWindow(const CPlotWindow&) = delete;
    CPlotWindow& operator=(const CPlotWindow&) = delete;

    // Opens the window when none is open.
    void Show(CProgram& owner) override;
    // Copies the owner's results into the window's own copy and shows them.
    void Update() override;
    // Shows the window's copy again (contour when it holds one, else curves).
    void Redisplay();
    // The owner's results become the window's copy.
    void TakeResults();
    // Shows the copy: the contour when the window holds one, else curves.
    void ShowResults();
    // Runs work; when memory runs out in it, the window lets go of its copy
    // and the plot says so in place of data (false). A result too large for
    // the memory left ends neither the program nor its window.
    bool WithinMemory(const std::function<void()>& work);
    void LetGoOfResults();
    void UpdateCurves();
    void UpdateContour();
    // The axis kinds the radios show become the LogAxes setting.
    void TakeLogAxesChoice();
    // Shows the settings globals (axis kinds, subdivisions, background
    // picture) in an open window, as after opening a script, and redraws.
    // Not a change made here: the script is not marked as changed.
    void ShowSettings();
    // The picture named by BackgroundImagePath, loaded again whenever that
    // path changes; false when there is none or it cannot be read.
    bool LoadBackgroundImage();
    void DrawBackgroundImage(DeviceContext& dc, const Rect& rect);

    // The folder of "Quorvantis_Plot.DFE" (the program's folder when empty).
    std::string formFolder;
    // Called when a setting of the script changes here (axis kinds,
    // subdivisions, background): the main window marks the script changed.
    void (*settingsChanged)() = nullptr;

    CxDialog* plotForm = nullptr;
    CProgram* owner = nullptr;

    // The copy of the last results.
    std::vector<CPlotSeries> curves;
    bool hasContour = false;
    CContourResult contour;  // its grid pointer is not used (see gridRows); the plot draws its crossings
    std::vector<double> gridValues;
    std::vector<const double*> gridRows;
    // Where a logarithmically swept direction took its samples (empty for
    // an even sweep): the plot draws its rows or columns there.
    std::vector<double> xSamples, ySamples;

    // The loaded picture and the path it came from.
    Image picture;
    std::string picturePath;
    // True while the window's controls are being created.
    bool creating = false;

    CxPlot* Plot() const;
    void MarkSettingsChanged() const;
};
