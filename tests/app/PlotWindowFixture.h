// The plot window built from the project's plot form on the off-screen
// platform, with results handed over as the main window's timer does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PlotWindow.h"
#include "forms/CxDialog.h"
#include "forms/CxPlot.h"
#include "forms/EditBox.h"
#include "forms/TextBox.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/RecordingDC.h"
#include "platform/Services.h"
#include "script/Program.h"
#include "tests/ScratchFolder.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Settings.h"

inline int settingsChanges = 0;
inline void CountSettingsChange() { ++settingsChanges; }

// ctest runs every test in a process of its own, several at once: each
// process gets its own folder, which goes when the process ends.
inline const std::filesystem::path& TestFolder()
{
    static const ScratchFolder folder("quor_plot_window_test_");
    return folder.Path();
}

// The plot form built from its source by the form writer, once per run.
inline std::string PlotFormFolder()
{
    static const std::string folder = [] {
        const std::filesystem::path dir = TestFolder();
        const std::string tool = std::string(QUOR_BINARY_DIR) + "/tools/formwriter";
        const std::string command = tool + " " + QUOR_SOURCE_DIR + "/app/forms/Quorvantis_Plot.form " +
                                    (dir / "Quorvantis_Plot.DFE").string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return dir.string() + "/";
    }();
    return folder;
}

inline CPlotSeries Series(const std::string& x, const std::string& y, std::vector<double> xs, std::vector<double> ys)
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
    PlatformWindow& Win() { return *window.plotForm->Window(); }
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

// Plot windows fed by real PLOT and CPLOT runs of the interpreter.
class ScriptPlotWindowTest : public PlotWindowTest {
protected:
    void SetUp() override
    {
        PlotWindowTest::SetUp();
        if (ConstantTable.empty())
            InitReservedConstants();
        if (KeywordTable.empty() || SortedKeywordTable.empty())
            InitKeywordTable();
    }
    // Runs the program as the worker would and hands its results over as
    // the main window's timer does; the window paints them.
    void RunAndShow(const std::string& text)
    {
        program.programText = text;
        ASSERT_TRUE(program.Execute()) << text;
        window.Show(program);
        window.Update();
        ASSERT_NE(window.plotForm, nullptr);
        ProcessPendingEvents();
    }
    // The points each contour level's pen draws to, by level number (empty
    // for a level that draws nothing).
    std::vector<std::vector<Point>> ContourPoints()
    {
        RecordingDC dc;
        FormTransform t = window.plotForm->transform;
        EXPECT_TRUE(Plot().DrawPlot(&dc, &t));
        std::vector<std::vector<Point>> pens;
        bool inLevel = false;
        for (const std::string& call : dc.log) {
            if (call == "SelectPen Solid,2,0000C0") {
                pens.emplace_back();
                inLevel = true;
                continue;
            }
            Point p{};
            if (inLevel && (std::sscanf(call.c_str(), "MoveTo %d,%d", &p.x, &p.y) == 2 ||
                            std::sscanf(call.c_str(), "LineTo %d,%d", &p.x, &p.y) == 2))
                pens.back().push_back(p);
            else if (call.rfind("SelectPen", 0) == 0)
                inLevel = false;
        }
        // With the crossings the run found, only the levels that cross a
        // cell take a pen, in the order of their numbers.
        const ContourCrossings* crossings = Plot().contourCrossings;
        std::vector<std::vector<Point>> levels(static_cast<size_t>(std::max(Plot().levelCount, 0)));
        for (size_t m = 0; m < pens.size(); ++m) {
            const size_t k = crossings ? static_cast<size_t>(crossings->levels.at(m)) : m;
            levels.at(k) = std::move(pens[m]);
        }
        return levels;
    }
};
