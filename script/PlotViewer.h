// The window side that shows the plot results of a run. The main window
// attaches one; its 200 ms timer calls CProgram::ShowPlotIfReady, which hands
// over to it on the user interface thread once a plot pass has finished.
#pragma once

class CProgram;

class CPlotViewer {
public:
    virtual ~CPlotViewer() = default;
    // Opens the plot window when none is open.
    virtual void Show(CProgram& owner) = 0;
    // Copies the curves or the contour result of the owner into the window.
    // Nothing may be kept that points into the owner's data.
    virtual void Update() = 0;
};
