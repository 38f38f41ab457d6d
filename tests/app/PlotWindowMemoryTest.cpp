// Sizes a program asks of the plot window end neither the program nor the
// window: each case runs in a child process under an address-space limit,
// where an allocation beyond it fails as on a machine without the memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlotWindowFixture.h"
#include "tests/AddressSpaceLimit.h"

namespace {

class PlotWindowMemoryTest : public ScriptPlotWindowTest {
protected:
    void SetUp() override
    {
        ScriptPlotWindowTest::SetUp();
        program.AttachPlotViewer(&window);
    }

    // A run whose plot pass ends as the text says, its results handed to
    // the window as the main window's timer does.
    std::string RunAndHandOver(const std::string& text, bool completes)
    {
        program.programText = text;
        const bool completed = program.Execute();
        program.ShowPlotIfReady();
        ProcessPendingEvents();
        if (completed != completes)
            return text + (completes ? ": the run failed" : ": the run completed");
        return window.plotForm ? "" : "no plot window";
    }

    // Whether the plot, drawn now, says that memory ran out.
    bool SaysOutOfMemory()
    {
        RecordingDC dc;
        FormTransform t = window.plotForm->transform;
        Plot().DrawPlot(&dc, &t);
        const std::vector<std::string> texts = dc.Calls("TextOut");  // "TextOut x,y text"
        return std::any_of(texts.begin(), texts.end(), [](const std::string& call) {
            return call.substr(call.find(' ', 8) + 1) == PlotOutOfMemoryText;
        });
    }

    // Ends the child with the outcome: 0 when nothing is said, else 1 and
    // the complaint on the error stream.
    [[noreturn]] static void Finish(const std::string& complaint)
    {
        if (!complaint.empty())
            std::fprintf(stderr, "%s\n", complaint.c_str());
        std::fflush(stderr);
        std::_Exit(complaint.empty() ? 0 : 1);
    }

    // 2^31 - 1 logarithmic levels under a 4 GB address space: a list of
    // them would take 16 GB. The run refuses the map; the window, open with
    // an earlier map, keeps it.
    void ShowAMapOfTwoThousandMillionLevels()
    {
        if (!LimitAddressSpaceTo(std::uint64_t{4} << 30))
            Finish("no limit");
        std::string complaint = RunAndHandOver("CPLOT(X, 0, 1, 3, Y, 0, 1, 3, X+Y, 0.5, 1.5, 3)", true);
        if (complaint.empty())
            complaint = RunAndHandOver("CPLOT(X, 1, 2, 2, Y, 1, 2, 2, X*Y, 1, 4, -2147483647)", false);
        if (complaint.empty() && (Plot().contourNx != 3 || Plot().levelCount != 3))
            complaint = "the window does not show the earlier map";
        Finish(complaint);
    }

    // A curve of 4,000,000 points: the run's series (64 MB), the window's
    // copy of it (as much again) and the plot's array of x values (32 MB)
    // fit in the address space left, its y values (32 MB more) do not. The
    // window gives back all it took, the plot says so in place of data, and
    // the next result is shown as ever.
    void ShowACurveTooLargeForTheWindow()
    {
        std::string complaint = RunAndHandOver("PLOT(X, X, 0, 1, 10)", true);
        constexpr std::uint64_t points = 4000000;
        if (complaint.empty() && !LimitAddressSpaceGrowth(44 * points))
            complaint = "no limit";
        if (complaint.empty())
            complaint = RunAndHandOver("PLOT(X, X, 0, 1, 4000000)", true);
        if (complaint.empty() && !SaysOutOfMemory())
            complaint = "the plot does not say that memory ran out";
        if (complaint.empty() && (!window.curves.empty() || Plot().curves[0].x.capacity() != 0))
            complaint = "the window holds on to the curve";
        LiftAddressSpaceLimit();
        if (complaint.empty())
            complaint = RunAndHandOver("PLOT(X, X, 0, 1, 10)", true);
        if (complaint.empty() && (SaysOutOfMemory() || Plot().curves[0].DrawableCount() != 10))
            complaint = "the next curve is not shown";
        Finish(complaint);
    }
};

TEST_F(PlotWindowMemoryTest, AMapOfTwoThousandMillionLevelsIsRefusedAndEndsNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowAMapOfTwoThousandMillionLevels(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PlotWindowMemoryTest, ACurveTooLargeForTheWindowIsAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShowACurveTooLargeForTheWindow(), ::testing::ExitedWithCode(0), "");
}

} // namespace
