// Runs on the worker thread: refusal of a second run, stop requests, the
// plot-ready flag and its hand-over to the plot viewer, and programs that
// push the limits.
#include <chrono>
#include <cstdint>
#include <thread>

#include "numeric/StorageLimit.h"
#include "tests/script/ScriptTestSupport.h"
#include "values/VariableTable.h"

namespace {

class CountingViewer : public CPlotViewer {
public:
    int shown = 0;
    int updated = 0;
    size_t curvesSeen = 0;
    CProgram* owner = nullptr;
    void Show(CProgram& program) override
    {
        ++shown;
        owner = &program;
    }
    void Update() override
    {
        ++updated;
        curvesSeen = owner->Curves().size();
    }
};

class RunControlTest : public ScriptTest {
protected:
    // Starts the text on the worker thread.
    void Start(const std::string& text)
    {
        program.programText = text;
        ASSERT_TRUE(program.Run());
    }
    // Waits until the worker has printed at least count texts.
    void WaitForPrints(int count)
    {
        for (int i = 0; i < 2000 && output.appendCount.load() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void StopAndWait()
    {
        RequestStop();
        program.WaitForRunEnd();
    }
};

const char* const endlessLoop = "N = 0\nREPEAT(2147483647)\nN = N + 1\nEND\nWRITE(N)";

TEST_F(RunControlTest, SecondRunIsRefusedAndStopEndsTheFirst)
{
    Start(endlessLoop);
    EXPECT_EQ(RunningFlag.load(), 1);
    EXPECT_FALSE(program.Run());
    ASSERT_FALSE(output.spoken.empty());
    EXPECT_EQ(output.spoken[0], "Don't disturb my circles!");
    StopAndWait();
    EXPECT_EQ(RunningFlag.load(), 0);
    EXPECT_EQ(program.LastOutcome(), RunOutcome::Stopped);
    EXPECT_EQ(output.spoken.back(), "Stopped...");
    EXPECT_EQ(output.text, "");  // the WRITE after the loop never ran
    // The next run clears the stop request.
    Start("WRITE(1)");
    program.WaitForRunEnd();
    EXPECT_EQ(output.text, "1 = 1\r\n");
    EXPECT_EQ(program.LastOutcome(), RunOutcome::Completed);
}

TEST_F(RunControlTest, OutcomeTellsErrorsFromSuccess)
{
    Start("A = 1 / 0");
    program.WaitForRunEnd();
    EXPECT_EQ(program.LastOutcome(), RunOutcome::Failed);
    Start("IF(1)\nA = 1");
    program.WaitForRunEnd();
    EXPECT_EQ(program.LastOutcome(), RunOutcome::Failed);
    Start("");
    program.WaitForRunEnd();
    EXPECT_EQ(program.LastOutcome(), RunOutcome::Completed);
}

TEST_F(RunControlTest, PlotReadyIsHandedOverOnceAndLoweredByANewRun)
{
    CountingViewer viewer;
    program.AttachPlotViewer(&viewer);
    Start("PLOT(X, X, 0, 1, 4)\nPLOT(X, 2*X, 0, 1, 4)");
    program.WaitForRunEnd();
    EXPECT_TRUE(program.IsPlotReady());

    // A run accepted before the timer took the results lowers the flag at
    // once, so the user interface never reads data being rebuilt.
    Start(endlessLoop);
    EXPECT_FALSE(program.IsPlotReady());
    program.ShowPlotIfReady();
    EXPECT_EQ(viewer.shown, 0);
    StopAndWait();

    Start("PLOT(X, X, 0, 1, 4)");
    program.WaitForRunEnd();
    program.ShowPlotIfReady();
    program.ShowPlotIfReady();
    EXPECT_EQ(viewer.shown, 1);
    EXPECT_EQ(viewer.updated, 1);
    EXPECT_EQ(viewer.curvesSeen, 1u);
    EXPECT_FALSE(program.IsPlotReady());
}

TEST_F(RunControlTest, StopDuringContourPlotEndsSilently)
{
    program.programText = "CPLOT(X, 0, 1, 3, Y, 0, 1, 3, X, 0, 1, 2)";
    program.Execute();
    ASSERT_TRUE(program.HasContourGrid());
    // The WRITE prints at every run-up: the third print is made inside the
    // sampling loop.
    output.text.clear();
    Start("WRITE(1)\nCPLOT(X, 0, 1, 2000, Y, 0, 1, 2000, X*Y, 0, 1, 2)");
    WaitForPrints(3);
    StopAndWait();
    EXPECT_GE(output.appendCount.load(), 3);
    EXPECT_EQ(output.text.find("Line"), std::string::npos);
    EXPECT_FALSE(program.HasContourGrid());
    EXPECT_FALSE(program.IsPlotReady());
    EXPECT_EQ(program.LastOutcome(), RunOutcome::Stopped);
}

// A sampling command on the first line has no statement before it whose
// start would look at the stop request: the samples themselves must.
TEST_F(RunControlTest, StopEndsASamplingCommandOnTheFirstLine)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"PLOT", "PLOT(X, X, 0, 1, 20000000)"},
        {"CPLOT", "CPLOT(X, 0, 1, 5000, Y, 0, 1, 5000, X*Y, 0, 1, 2)"},
        {"INTEG", "INTEG(X, X, 0, 1, 400000001)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        output.text.clear();
        Start(c.text);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        StopAndWait();
        EXPECT_EQ(program.LastOutcome(), RunOutcome::Stopped);
        EXPECT_EQ(output.text, "");  // no integral printed
        EXPECT_FALSE(program.IsPlotReady());
        EXPECT_FALSE(program.HasContourGrid());
    }
}

// A stop request that cuts a statement's computation short leaves nothing
// behind: the partial value is neither printed nor assigned, and no failure
// is reported. The stop is raised just before the statement runs, so the
// first poll of each numerical routine sees it.
class StoppedStatementTest : public RunControlTest {
protected:
    std::string bBefore;  // B as the statements before the last one left it

    // Runs every statement of the text but the last, then the last one,
    // with the stop request raised first when stopped is true. Returns what
    // the last one's execution returned; output.text holds its output.
    bool RunLastStatement(const std::string& text, bool stopped)
    {
        program.programText = text;
        StopFlag = 0;
        EXPECT_TRUE(program.Parse());
        EXPECT_TRUE(program.Compile());
        CStatement* last = &program.statements.back();
        EXPECT_TRUE(program.RunUpTo(last));
        bBefore = ValueOfB();
        output.text.clear();
        output.errorLines.clear();
        if (stopped) RequestStop();
        CStatement* pointer = last;
        return last->Execute(pointer);
    }
    std::string ValueOfB() { return VariableTable[FindVariable("B")].FormatValue(); }
};

TEST_F(StoppedStatementTest, StoppedComputationNeitherPrintsNorAssigns)
{
    const std::string setup =
        "MATRIX A\n4, 1, 2\n1, 3, 0\n2, 0, 5\nEND\nZ = A * CMPLX(1, 2)\nU = 0\nV = 0\nB = 7\n";
    // Every matrix function and product that looks at the stop request,
    // on a real (A) and a complex (Z) matrix.
    const char* const expressions[] = {
        "EVAL(A)", "EVAL(Z)", "EVEC(A)", "EVEC(Z)", "DET(A)", "DET(Z)", "INV(A)", "INV(Z)",
        "SQRT(A)", "SQRT(Z)", "SVD(A, U, V)", "A*A", "A*Z", "Z*A", "Z*Z",
    };
    for (const char* expression : expressions) {
        const std::string e = expression;
        const std::string statements[] = {
            "WRITE(" + e + ")",
            "WRITE(ABS(" + e + "))",
            "B = " + e,
            "B = A\nB[0,0] = ABS(" + e + ")",
            "MATRIX B\nABS(" + e + "), 1\nEND",
        };
        for (const std::string& statement : statements) {
            SCOPED_TRACE(statement);
            // Without a stop the statement does its work.
            ASSERT_TRUE(RunLastStatement(setup + statement, false)) << output.text;
            EXPECT_TRUE(!output.text.empty() || ValueOfB() != bBefore);

            EXPECT_FALSE(RunLastStatement(setup + statement, true));
            EXPECT_EQ(output.text, "");
            EXPECT_TRUE(output.errorLines.empty());
            EXPECT_EQ(ValueOfB(), bBefore);
        }
    }
}

// Raises the stop request as it takes the given print. The print of the
// last statement before a sampling command is the last thing its run-up
// does, so the command then evaluates its function with the stop raised.
class StoppingOutput : public CapturedOutput {
public:
    int stopAtPrint = 0;
    void AppendOutput(const std::string& added) override
    {
        CapturedOutput::AppendOutput(added);
        if (appendCount.load() == stopAtPrint) RequestStop();
    }
};

// The last sample of a sampling command, cut short by a stop, gives it no
// result: no integral printed, no root stored, no plot published.
TEST_F(RunControlTest, StoppedLastSampleGivesNoResult)
{
    const std::string setup = "MATRIX A\n4, 1\n1, 3\nEND\nR = 7\nWRITE(1)\n";
    const struct {
        const char* name;
        const char* command;
        int prints;  // run-ups up to and including the last sample's
    } cases[] = {
        // The first run-up, then one per sample.
        {"INTEG", "INTEG(X, DET(A*X), 0, 1, 3)", 1 + 3},
        // The first run-up, x0 and one per sample.
        {"PLOT", "PLOT(X, DET(A*X), 0, 1, 3)", 2 + 3},
        // The first run-up, both ends and 50 halvings.
        {"SOLVE", "SOLVE(X, DET(A) - 12 + X, 0, 2, R)", 3 + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoppingOutput stopping;
        AttachOutputSink(&stopping);
        program.programText = setup + c.command;
        // Without a stop the command gives its result.
        StopFlag = 0;
        program.Execute();
        EXPECT_EQ(program.LastOutcome(), RunOutcome::Completed);
        EXPECT_TRUE(stopping.text.find("Integral of") != std::string::npos || program.IsPlotReady() ||
                    VariableTable[FindVariable("R")].type == TypeReal);

        program.ShowPlotIfReady();  // the timer takes the plot
        StopFlag = 0;
        stopping.text.clear();
        stopping.appendCount = 0;
        stopping.stopAtPrint = c.prints;
        program.Execute();
        AttachOutputSink(&output);
        EXPECT_EQ(stopping.appendCount.load(), c.prints);
        EXPECT_EQ(program.LastOutcome(), RunOutcome::Stopped);
        EXPECT_EQ(stopping.text.find("Integral of"), std::string::npos);
        EXPECT_EQ(stopping.text.find("Line"), std::string::npos);
        EXPECT_FALSE(program.IsPlotReady());
        EXPECT_EQ(VariableTable[FindVariable("R")].FormatValue(), "7");
    }
}

// Storage beyond the machine is refused before it is allocated, with the
// out-of-memory report; the statements after it do not run.
TEST_F(RunControlTest, StorageBeyondTheMachineEndsTheRun)
{
    std::string row = "MATRIX A\n1";
    for (int j = 1; j < 1000000; ++j) row += ",1";
    const struct {
        const char* name;
        std::string text;
        std::uint64_t limit;  // 0: the physical memory
    } cases[] = {
        {"diagonal of a million-entry row", row + "\nEND\nB = DIAG(A)\nWRITE(1)", 0},
        {"contour grid", "CPLOT(X, 0, 1, 2000000, Y, 0, 1, 2000000, X*Y, 0, 1, 2)\nWRITE(1)", 0},
        {"plot series", "PLOT(X, X, 0, 1, 100000)\nWRITE(1)", 1 << 20},
        // The plot's own arrays keep a marker flag per point besides x and
        // y: 52 bytes a point in all, more than 5,000,000 for 100,000.
        {"plot series with the plot's flags", "PLOT(X, X, 0, 1, 100000)\nWRITE(1)", 5000000},
        // 167,833 pieces of line take more than a megabyte in the run and
        // the plot window; the grid fits.
        {"contour lines", "CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 100)\nWRITE(1)", 1 << 20},
        {"matrix block", "MATRIX A\n1,2\nEND\nWRITE(1)", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetStorageLimitBytes(c.limit);
        EXPECT_EQ(RunText(c.text), "Out of memory: the run was ended\r\n");
        EXPECT_EQ(program.LastOutcome(), RunOutcome::Failed);
        EXPECT_FALSE(program.IsPlotReady());
    }
    SetStorageLimitBytes(0);
}

TEST_F(RunControlTest, RunStartsWithErrorReportsOn)
{
    // As left by a run that ended out of memory during a silent run-up.
    SuppressErrorReports = 1;
    EXPECT_EQ(RunText("A = 1 / 0"), "Line 1: Integer divide by zero in command A = 1 / 0\r\n");
}

TEST_F(RunControlTest, DeepNestingRuns)
{
    const int depth = 20000;
    std::string text = "N = 0\n";
    for (int i = 0; i < depth; ++i) text += i % 2 ? "IF(1)\n" : "REPEAT(1)\n";
    text += "N = N + 1\n";
    for (int i = 0; i < depth; ++i) text += "END\n";
    text += "WRITE(N)";
    EXPECT_EQ(RunText(text), "N = 1\r\n");
}

TEST_F(RunControlTest, MatrixOfAMillionEntries)
{
    std::string row;
    for (int j = 0; j < 1000; ++j) row += j ? ", 1" : "1";
    std::string text = "MATRIX A\n";
    for (int i = 0; i < 1000; ++i) text += row + "\n";
    text += "END\nA[999,999] = 5\n";
    EXPECT_EQ(RunText(text), "");
    const CVariable& a = VariableTable[FindVariable("A")];
    ASSERT_EQ(a.type, TypeRealMatrix);
    EXPECT_EQ(a.rows, 1000);
    EXPECT_EQ(a.cols, 1000);
    EXPECT_EQ(a.realMatrix[999][998], 1.0);
    EXPECT_EQ(a.realMatrix[999][999], 5.0);
}

TEST_F(RunControlTest, DestroyingAProgramEndsItsRun)
{
    auto running = std::make_unique<CProgram>();
    running->programText = endlessLoop;
    ASSERT_TRUE(running->Run());
    running.reset();
    EXPECT_EQ(RunningFlag.load(), 0);
}

}  // namespace
