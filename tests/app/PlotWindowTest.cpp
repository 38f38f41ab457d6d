#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/PlotWindow.h"
#include "forms/CxDialog.h"
#include "forms/CxPlot.h"
#include "forms/EditBox.h"
#include "forms/TextBox.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "script/Program.h"
#include "values/Settings.h"

namespace fs = std::filesystem;

namespace {

int settingsChanges = 0;
void CountSettingsChange() { ++settingsChanges; }

// ctest runs every test in a process of its own, several at once: each
// process gets its own folder.
fs::path TestFolder()
{
    return fs::temp_directory_path() / ("quor_plot_window_test_" + std::to_string(::getpid()));
}

// The plot form built from its source by the form writer, once per run.
std::string PlotFormFolder()
{
    static const std::string folder = [] {
        const fs::path dir = TestFolder();
        fs::create_directories(dir);
        const std::string tool = std::string(QUOR_BINARY_DIR) + "/tools/formwriter";
        const std::string command = tool + " " + QUOR_SOURCE_DIR + "/app/forms/Quorvantis_Plot.form " +
                                    (dir / "Quorvantis_Plot.DFE").string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return dir.string() + "/";
    }();
    return folder;
}

CPlotSeries Series(const std::string& x, const std::string& y, std::vector<double> xs, std::vector<double> ys)
{
    return {x, y, std::move(xs), std::move(ys)};
}

class PlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsurePlatformApplication();
        Services().messageBox = [this](const std::string& text, const std::string&, MessageBoxKind) {
            messages.push_back(text);
            return IDOK;
        };
        LogAxes[0] = LogAxes[1] = 0;
        NumSubdivisions[0] = 5;
        NumSubdivisions[1] = 4;
        BackgroundImagePath.clear();
        settingsChanges = 0;
        window.formFolder = PlotFormFolder();
        window.settingsChanged = CountSettingsChange;
    }
    void TearDown() override
    {
        ResetServices();
        BackgroundImagePath.clear();
        ProcessPendingEvents();
    }

    // Results as a plot pass leaves them, handed over as the timer does.
    void ShowCurves(std::vector<CPlotSeries> series)
    {
        program.FreeContourGrid();
        program.CurvesForPlotPass() = std::move(series);
        window.Show(program);
        window.Update();
    }
    void ShowContour()
    {
        program.CurvesForPlotPass().clear();
        CContourResult& c = program.ContourForPlotPass();
        program.FreeContourGrid();
        c.nx = 3, c.ny = 4, c.nz = 2, c.z0 = 0.5, c.dz = 1;
        c.x0 = 0, c.x1 = 2, c.y0 = 0, c.y1 = 3;
        c.grid = NewRealMatrix(3, 4);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                c.grid[i][j] = i + j;
        c.xName = "X", c.yName = "Y", c.functionText = "X+Y";
        window.Show(program);
        window.Update();
    }
    CxPlot& Plot() { return *window.Plot(); }
    std::string TextBox(size_t i) { return static_cast<CxTextBox*>(window.plotForm->Objects(FormListKind::TextBoxes)[i])->text; }
    ButtonRole& Button(size_t i) { return *dynamic_cast<ButtonRole*>(window.plotForm->Objects(FormListKind::Buttons)[i]); }
    // A press as the form window delivers it: the state, then the callback.
    void Press(size_t i)
    {
        if (Button(i).ButtonKind() >= 2) {
            const size_t first = i & ~size_t{1};
            Button(first).StoreCheckState(i == first);
            Button(first + 1).StoreCheckState(i != first);
        }
        Button(i).PressCallback()(window.plotForm, window.plotForm->context);
    }
    void TypeSubdivisions(const char* x, const char* y)
    {
        auto& boxes = window.plotForm->Objects(FormListKind::EditBoxes);
        static_cast<CxEditBox*>(boxes[0])->SetText(x);
        static_cast<CxEditBox*>(boxes[1])->SetText(y);
        ProcessPendingEvents();
        static_cast<CxEditBox*>(boxes[1])->ChangeCallback()(window.plotForm, window.plotForm->context);
    }

    CProgram program;
    CPlotWindow window;
    std::vector<std::string> messages;
};

TEST_F(PlotWindowTest, TwoPlotsGiveTwoCurvesWithLegendsAndTheFirstNames)
{
    ShowCurves({Series("T", "SIN(T)", {1, 2, 3}, {0.5, 0.7, 0.9}), Series("U", "COS(U)", {1, 2}, {0.1, 0.2})});
    ASSERT_NE(window.plotForm, nullptr);
    EXPECT_EQ(Plot().curveCount, 2);
    EXPECT_EQ(Plot().curves[1].y, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(Plot().xAxis.title, "T");
    EXPECT_EQ(Plot().y1Axis.title, "SIN(T)");
    EXPECT_EQ(TextBox(0), "T");
    EXPECT_EQ(TextBox(2), "SIN(T)");
    EXPECT_EQ(TextBox(4), "COS(U)");
    EXPECT_EQ(Plot().xDivisions, 5);
    // A later run with one curve leaves no legend of the second behind.
    ShowCurves({Series("V", "TAN(V)", {1, 2}, {3, 4})});
    EXPECT_EQ(TextBox(2), "TAN(V)");
    EXPECT_EQ(TextBox(4), "");
}

// The axis controls redraw from the window's copy: a new run may be
// emptying the program's curves at that moment.
TEST_F(PlotWindowTest, AxisControlsRedrawFromTheWindowsOwnCopy)
{
    ShowCurves({Series("T", "Y", {1, 10, 100}, {1, 2, 3})});
    program.CurvesForPlotPass().clear();
    program.CurvesForPlotPass().shrink_to_fit();
    Press(1);  // x logarithmic
    EXPECT_EQ(LogAxes[0], 1);
    EXPECT_EQ(Plot().xAxis.type, 2);
    EXPECT_EQ(Plot().curves[0].x, (std::vector<double>{1, 10, 100}));
    EXPECT_EQ(settingsChanges, 1);
}

TEST_F(PlotWindowTest, ZeroOnALogAxisDrawsItLinearButKeepsTheChoiceShown)
{
    LogAxes[0] = 1;
    ShowCurves({Series("T", "Y", {0, 1, 2}, {1, 2, 3})});
    EXPECT_EQ(LogAxes[0], 0);
    EXPECT_EQ(Plot().xAxis.type, 1);
    EXPECT_EQ(Plot().xRounding, 0);
    EXPECT_EQ(window.plotForm->GetGroupSelection(std::array<int, 3>{0, 1, -1}.data()), 1);
}

TEST_F(PlotWindowTest, ContourIsCopiedAndAPlotAfterItShowsCurves)
{
    ShowContour();
    ASSERT_NE(Plot().contourGrid, nullptr);
    EXPECT_NE(Plot().contourGrid, program.Contour().grid);
    EXPECT_EQ(TextBox(4), "X+Y");
    program.FreeContourGrid();  // the next plot pass frees the program's grid
    EXPECT_EQ(Plot().contourGrid[2][3], 5);
    EXPECT_EQ(Plot().levelCount, 2);
    EXPECT_EQ(Plot().zoomAllowed, 0);

    ShowCurves({Series("T", "Y", {1, 2}, {3, 4}), Series("T", "Z", {1, 2}, {3, 4}), Series("T", "W", {1, 2}, {3, 4})});
    EXPECT_EQ(Plot().contourGrid, nullptr);
    EXPECT_EQ(Plot().curveCount, 3);
    EXPECT_EQ(TextBox(4), "Z");
    // And back: the third curve's legend goes with the curves.
    ShowContour();
    EXPECT_EQ(TextBox(4), "X+Y");
    EXPECT_EQ(TextBox(6), "");
}

TEST_F(PlotWindowTest, SubdivisionsAreClampedToOneToTwenty)
{
    ShowCurves({Series("T", "Y", {1, 2}, {3, 4})});
    TypeSubdivisions("25", "0");
    EXPECT_EQ(NumSubdivisions[0], 20);
    EXPECT_EQ(NumSubdivisions[1], 1);
    EXPECT_EQ(Plot().xDivisions, 20);
    EXPECT_EQ(Plot().yDivisions, 1);
    EXPECT_GE(settingsChanges, 1);
    // Numbers from a script file are shown and drawn within the same bounds.
    for (const auto& [loaded, shown] : {std::pair{1000000, 20}, std::pair{0, 1}, std::pair{-3, 1}}) {
        NumSubdivisions[0] = NumSubdivisions[1] = loaded;
        window.ShowSettings();
        EXPECT_EQ(Plot().xDivisions, shown) << loaded;
        EXPECT_EQ(static_cast<CxEditBox*>(window.plotForm->Objects(FormListKind::EditBoxes)[0])->GetText(),
                  std::to_string(shown))
            << loaded;
    }
}

TEST_F(PlotWindowTest, BackgroundChosenClearedAndReloadedWhenThePathChanges)
{
    const fs::path dir = TestFolder();
    const std::string first = (dir / "first.png").string(), second = (dir / "second.png").string();
    ASSERT_TRUE(Image(30, 20).Save(first));
    ASSERT_TRUE(Image(40, 10).Save(second));
    std::string chosen = first;
    std::vector<std::string> titles;
    Services().fileDialog = [&](const FileDialogRequest& request, std::string& path) {
        titles.push_back(request.title);
        path = chosen;
        return true;
    };
    ShowCurves({Series("T", "Y", {1, 2}, {3, 4})});
    Press(4);
    EXPECT_EQ(titles, std::vector<std::string>{"Select Image File Path..."});
    EXPECT_EQ(BackgroundImagePath, first);
    ASSERT_TRUE(window.LoadBackgroundImage());
    EXPECT_EQ(window.picture.Width(), 30);

    Press(5);
    EXPECT_TRUE(BackgroundImagePath.empty());
    Press(4);  // the same file again shows again
    ASSERT_TRUE(window.LoadBackgroundImage());
    EXPECT_EQ(settingsChanges, 3);

    // Opening a script sets another path: the picture follows it.
    BackgroundImagePath = second;
    ASSERT_TRUE(window.LoadBackgroundImage());
    EXPECT_EQ(window.picture.Width(), 40);
    BackgroundImagePath = (dir / "missing.png").string();
    EXPECT_FALSE(window.LoadBackgroundImage());
}

TEST_F(PlotWindowTest, MissingFormShowsTheMessageAndNoWindow)
{
    window.formFolder = "/nonexistent/";
    ShowCurves({Series("T", "Y", {1, 2}, {3, 4})});
    EXPECT_EQ(window.plotForm, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/nonexistent/Quorvantis_Plot.DFE"), std::string::npos);
}

TEST_F(PlotWindowTest, ClosedWindowOpensAgainWithTheSavedSettings)
{
    ShowCurves({Series("T", "Y", {1, 2}, {3, 4})});
    NumSubdivisions[0] = 7;
    window.plotForm->CloseForm();
    ProcessPendingEvents();
    EXPECT_EQ(window.plotForm, nullptr);
    ShowCurves({Series("T", "Y", {1, 2}, {3, 4})});
    ASSERT_NE(window.plotForm, nullptr);
    EXPECT_EQ(static_cast<CxEditBox*>(window.plotForm->Objects(FormListKind::EditBoxes)[0])->GetText(), "7");
    EXPECT_EQ(Plot().xDivisions, 7);
}

} // namespace
