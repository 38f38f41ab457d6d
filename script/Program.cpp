#include "script/Program.h"

CProgram::CProgram() = default;

CProgram::~CProgram()
{
    // A worker still running uses this object: ask it to end and wait.
    if (worker.joinable()) {
        RequestStop();
        worker.join();
    }
    FreeContourGrid();
}

void CProgram::FreeContourGrid()
{
    DeleteRealMatrix(contour.grid);
    contour.grid = nullptr;
    contour.crossings = ContourCrossings();
}

void CProgram::ShowPlotIfReady()
{
    if (plotReady.load(std::memory_order_acquire) == 0) return;
    plotReady.store(0, std::memory_order_relaxed);
    if (!plotViewer) return;
    plotViewer->Show(*this);
    plotViewer->Update();
}
