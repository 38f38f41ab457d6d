// Starting and stopping runs, choosing the passes and walking the statements.
#include <new>
#include <stdexcept>
#include <system_error>

#include "numeric/RunFlags.h"
#include "script/Program.h"
#include "values/Output.h"
#include "values/Settings.h"

void RequestStop()
{
    StopFlag = 1;
}

bool CProgram::Run()
{
    if (RunningFlag != 0) {
        Speak("Don't disturb my circles!", 1);
        return false;
    }
    // The worker of the previous run has lowered RunningFlag as its last act.
    if (worker.joinable()) worker.join();
    // From here on the user interface must not read the plot data: the new
    // run's plot pass will empty and rebuild them.
    plotReady.store(0, std::memory_order_relaxed);
    lastOutcome = RunOutcome::None;
    StopFlag = 0;
    RunningFlag = 1;
    try {
        worker = std::thread(ProgramThreadProc, this);
    } catch (const std::system_error&) {
        // No thread, no run: leave the program idle so that Run works again.
        RunningFlag = 0;
        return false;
    }
    return true;
}

void CProgram::WaitForRunEnd()
{
    if (worker.joinable()) worker.join();
}

void ProgramThreadProc(CProgram* program)
{
    RunningFlag = 1;
    SetBusy(1);
    program->Execute();
    SetBusy(0);
    RunningFlag = 0;
}

// A program asked for more memory than there is (a huge matrix): the run
// ends with a report instead of taking the process down.
bool CProgram::ReportOutOfMemory()
{
    PrintOutput("Out of memory: the run was ended\r\n");
    ++errorReports;
    return false;
}

bool CProgram::Execute()
{
    AngleFactor = AngleMode != 0 ? DEG_TO_RAD : 1.0;
    errorReports = 0;
    steps = 0;
    ErrorMessage.clear();  // never report a text left from an earlier run
    // A run that ended by an exception inside the silent first run-up of a
    // PLOT or CPLOT left reports switched off; every run starts with them on.
    SuppressErrorReports = 0;
    bool ok = false;
    bool parsed = false;
    try {
        parsed = Parse();
        if (parsed) ok = Compile();
        if (ok) {
            if (hasPlot) ok = RunPlotPass();
            if (ok && hasInteg) ok = RunIntegSolvePass();
            if (!hasPlot && !hasInteg) ok = RunAll();
        }
    } catch (const std::bad_alloc&) {
        ok = ReportOutOfMemory();
    } catch (const std::length_error&) {
        ok = ReportOutOfMemory();
    }
    const bool stopped = StopFlag != 0;
    if (stopped) Speak("Stopped...", 1);
    if (stopped) {
        lastOutcome = RunOutcome::Stopped;
    } else if (errorReports > 0 || (parsed && !ok)) {
        lastOutcome = RunOutcome::Failed;
    } else {
        lastOutcome = RunOutcome::Completed;
    }
    return ok;
}

bool CProgram::RunPlotPass()
{
    curves.clear();
    for (CStatement& statement : statements) {
        if (StopFlag != 0) return false;
        bool done = true;
        if (statement.type == StatementType::Plot) done = statement.ExecutePlot();
        if (statement.type == StatementType::Cplot) done = statement.ExecuteCplot();
        if (!done) return false;
    }
    // Publish: every curve and the contour grid are complete.
    plotReady.store(1, std::memory_order_release);
    return true;
}

bool CProgram::RunIntegSolvePass()
{
    CStatement* lastCommand = nullptr;
    for (CStatement& statement : statements) {
        if (StopFlag != 0) return false;
        bool done = true;
        if (statement.type == StatementType::Integ) done = statement.ExecuteInteg();
        if (statement.type == StatementType::Solve) done = statement.ExecuteSolve();
        if (!done) return false;
        if (statement.type == StatementType::Integ || statement.type == StatementType::Solve) {
            lastCommand = &statement;
        }
    }
    // The statements after the last command run once more, in sequence; their
    // errors have reported themselves.
    if (lastCommand) RunFrom(lastCommand);
    return true;
}

bool CProgram::RunAll()
{
    return RunFrom(statements.data());
}

bool CProgram::KeepRunning()
{
    if (StopFlag != 0) return false;
    if (stepLimit > 0 && ++steps > stepLimit) {
        StopFlag = 1;
        return false;
    }
    return true;
}

bool CProgram::RunFrom(CStatement* start)
{
    CStatement* const end = statements.data() + statements.size();
    CStatement* pointer = start;
    while (pointer != end) {
        if (!KeepRunning()) return false;
        if (!pointer->Execute(pointer)) return false;
    }
    return true;
}

// Every run-up looks at the stop request, also one that runs no statement
// (a sampling command on the first line), so that each sample of PLOT,
// CPLOT, INTEG and SOLVE polls it.
bool CProgram::RunUpTo(CStatement* stop)
{
    CStatement* const end = statements.data() + statements.size();
    CStatement* pointer = statements.data();
    if (!KeepRunning()) return false;
    while (pointer != stop && pointer != end) {
        if (!pointer->Execute(pointer)) return false;
        if (pointer != stop && !KeepRunning()) return false;
    }
    return true;
}
