// The interpreter: the program text of the editor, the statements parsed
// from it, the compile-time block stack, and the plot results of the last
// plot pass.
//
// Threads. A run executes on one worker thread (CProgram::Run starts it);
// the user interface thread calls Run, RequestStop and ShowPlotIfReady.
// Plot data rule: the curves and the contour result are written only by the
// worker during a plot pass and published by raising the plot-ready flag
// with release ordering after they are complete. The user interface thread
// reads them only after it has seen the flag raised (acquire) and only on
// its own thread, between two of its events. Run, also on the user interface
// thread, lowers the flag when it accepts a run, before the worker exists,
// so once a new run has been accepted the user interface never reads the
// data that its plot pass empties and rebuilds.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "script/PlotSeries.h"
#include "script/PlotViewer.h"
#include "script/Statement.h"

// How the last run ended, for callers that wait for a run (test driver).
enum class RunOutcome : int32_t {
    None = 0,       // no run yet, or the run has not ended
    Completed = 1,  // ended without an error report (an empty program too)
    Failed = 2,     // ended on an error
    Stopped = 3,    // a stop was requested during the run
};

class CProgram {
public:
    int32_t hasPlot = 0;
    int32_t hasInteg = 0;
    // The editor's text; written by the user interface thread only while no
    // run is active.
    std::string programText;
    std::vector<CStatement> statements;
    std::vector<CStatement*> openBlocks;
    // Set by Parse when the text ends inside a MATRIX block.
    bool unclosedMatrixBlock = false;

    CProgram();
    ~CProgram();
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    // Line parser: rebuilds the statements from the program text; true
    // when statements exist (or a MATRIX block is left open) and no stop was
    // requested. A character outside ASCII in a statement is reported with
    // its line, and the result is false.
    bool Parse();
    // Position in the program text of the n-th line break.
    int32_t FindLineOffset(int32_t lineCount) const;

    // Compile pass: classifies every statement and matches the blocks.
    bool Compile();

    // User interface thread: refuses while a run is active ("Don't disturb
    // my circles!"), else starts the worker. False when nothing was started.
    bool Run();
    // Waits until the worker of the last accepted run has ended.
    void WaitForRunEnd();
    RunOutcome LastOutcome() const { return lastOutcome.load(); }

    // The worker's work, also callable directly on the current thread:
    // angle factor, parse, compile, passes, stop message.
    bool Execute();
    bool RunPlotPass();
    bool RunIntegSolvePass();
    bool RunAll();
    bool RunFrom(CStatement* start);
    bool RunUpTo(CStatement* stop);

    // Plot results (see the rule above).
    const std::vector<CPlotSeries>& Curves() const { return curves; }
    const CContourResult& Contour() const { return contour; }
    bool HasContourGrid() const { return contour.grid != nullptr; }
    bool IsPlotReady() const { return plotReady.load(std::memory_order_acquire) != 0; }
    // User interface thread, from the main window's timer: on a raised
    // plot-ready flag, lowers it and hands the results to the viewer.
    void ShowPlotIfReady();
    void AttachPlotViewer(CPlotViewer* viewer) { plotViewer = viewer; }

    // Worker side of the plot results, used by PLOT and CPLOT.
    std::vector<CPlotSeries>& CurvesForPlotPass() { return curves; }
    CContourResult& ContourForPlotPass() { return contour; }
    void FreeContourGrid();

    // Counts the error reports of the current run.
    void NoteErrorReported() { ++errorReports; }

    // For drivers that must bound every run (the script fuzzer): after this
    // many statements and samples a run stops as on a stop request. 0: no
    // bound.
    int64_t stepLimit = 0;

private:
    std::atomic<int> plotReady{0};
    std::vector<CPlotSeries> curves;
    CContourResult contour;
    CPlotViewer* plotViewer = nullptr;
    std::thread worker;
    std::atomic<RunOutcome> lastOutcome{RunOutcome::None};
    int32_t errorReports = 0;
    int64_t steps = 0;

    bool ReportOutOfMemory();
    // The test before each statement and each run-up: false on a stop
    // request or when the step bound is used up.
    bool KeepRunning();

    friend void ProgramThreadProc(CProgram* program);
};

// The worker thread's whole life.
void ProgramThreadProc(CProgram* program);
// Asks the running script to stop at its next test of the flag.
void RequestStop();
