#include <sys/stat.h>

#include <array>

#include "PlotWindowFixture.h"
#include "tests/PipeReadGuard.h"

namespace fs = std::filesystem;

namespace {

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

TEST_F(PlotWindowTest, ContourIsDrawnLinearWhileTheLogChoiceStaysForTheNextPlot)
{
    static const int xGroup[] = {0, 1, -1};
    static const int yGroup[] = {2, 3, -1};
    LogAxes[0] = LogAxes[1] = 1;
    ShowCurves({Series("T", "Y", {1, 10, 100}, {1, 10, 100})});
    ASSERT_EQ(Plot().xAxis.type, 2);
    ShowContour();
    EXPECT_EQ(Plot().xAxis.type, 1);
    EXPECT_EQ(Plot().y1Axis.type, 1);
    // Choosing linear and logarithmic again while the contour shows.
    Press(0);
    Press(1);
    EXPECT_EQ(Plot().xAxis.type, 1);
    EXPECT_EQ(Plot().y1Axis.type, 1);
    EXPECT_EQ(window.plotForm->GetGroupSelection(xGroup), 1);
    EXPECT_EQ(window.plotForm->GetGroupSelection(yGroup), 1);
    EXPECT_EQ((std::array<int, 2>{LogAxes[0], LogAxes[1]}), (std::array<int, 2>{1, 1}));
    // The user's choice applies again to the next plot.
    ShowCurves({Series("T", "Y", {1, 10, 100}, {1, 10, 100})});
    EXPECT_EQ(Plot().xAxis.type, 2);
    EXPECT_EQ(Plot().y1Axis.type, 2);
}

TEST_F(PlotWindowTest, ProgramTextIsShownAsTyped)
{
    ShowCurves({Series("X", "(X-3)^2 + Y^2", {1, 2}, {3, 4})});
    EXPECT_EQ(Plot().plainTitles, 1);
    const auto& boxes = window.plotForm->Objects(FormListKind::TextBoxes);
    for (size_t i : {0, 2, 4, 6, 8, 10})
        EXPECT_EQ(static_cast<CxTextBox*>(boxes[i])->plainText, 1) << "text box " << i;
    // The cursor read-outs and the form's own labels keep their markup.
    EXPECT_EQ(static_cast<CxTextBox*>(boxes[1])->plainText, 0);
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

// A script may name any path as its background picture: a pipe is not read
// (that would wait for a writer for ever), and the plot shows no picture.
TEST_F(PlotWindowTest, ABackgroundPathNamingAPipeIsNoPicture)
{
    const std::string pipe = (TestFolder() / "picture.png").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ShowCurves({Series("T", "Y", {1, 2}, {3, 4})});
    BackgroundImagePath = pipe;
    const GuardedRead read = ReadBesidePipe(pipe, [&] { return window.LoadBackgroundImage(); });
    EXPECT_FALSE(read.waited);
    EXPECT_FALSE(read.result);
    EXPECT_TRUE(window.picture.IsNull());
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
