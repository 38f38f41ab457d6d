#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "PlotTestSupport.h"
#include "tests/AddressSpaceLimit.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// A 2 x 2 grid for one cell: a at (x0, y0), b at (x0, y1), c at (x1, y0),
// d at (x1, y1); the cell spans x 0..100 and y 100 (bottom) .. 0 (top).
struct Cell {
    double rows[2][2];
    const double* pointers[2] = {rows[0], rows[1]};
    Cell(double a, double b, double c, double d) : rows{{a, b}, {c, d}} {}
};

std::vector<std::string> DrawCell(CxPlot& plot, const Cell& cell, double z)
{
    plot.contourGrid = cell.pointers;
    RecordingDC dc;
    plot.DrawContourCell(dc, 0, 0, 0, z, 0, 100, 100, 0);
    return dc.log;
}

TEST(PlotContourCell, SimpleCellsDrawThereAndBackAndSetTheSaddleDirection)
{
    struct Case {
        Cell cell;
        std::vector<std::string> calls;
        int direction;
    } const cases[] = {
        {{0, 1, 0, 1}, {"MoveTo 0,50", "LineTo 100,50", "LineTo 0,50"}, -1},
        {{0, 0, 1, 1}, {"MoveTo 50,100", "LineTo 50,0", "LineTo 50,100"}, 1},
        {{0, 1, 1, 1}, {"MoveTo 0,50", "LineTo 50,100", "LineTo 0,50"}, 1},
        {{1, 1, 1, 0}, {"MoveTo 100,50", "LineTo 50,0", "LineTo 100,50"}, 1},
    };
    for (const Case& c : cases) {
        CxPlot plot;
        EXPECT_EQ(DrawCell(plot, c.cell, 0.5), c.calls);
        EXPECT_EQ(plot.saddleDirection, c.direction);
    }
}

TEST(PlotContourCell, SaddleFollowsTheLastSimpleCell)
{
    const Cell saddle(1, 0, 0, 1);
    struct Case {
        int direction;
        std::vector<std::string> calls;
    } const cases[] = {
        {0, {}},  // no simple cell yet: left empty
        {1, {"MoveTo 0,50", "LineTo 50,100", "MoveTo 100,50", "LineTo 50,0"}},
        {-1, {"MoveTo 0,50", "LineTo 50,0", "MoveTo 100,50", "LineTo 50,100"}},
    };
    for (const Case& c : cases) {
        CxPlot plot;
        plot.saddleDirection = c.direction;
        EXPECT_EQ(DrawCell(plot, saddle, 0.5), c.calls) << c.direction;
        EXPECT_EQ(plot.saddleDirection, c.direction);
    }
}

TEST(PlotContourCell, CellsWithoutALineDrawNothing)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const Cell cells[] = {
        {Inf, 1, 0, 1},  // a missing corner
        {0, 0, 0, 0},    // level not crossed
        {0.5, 0.5, 0.5, 0.5},
        // A corner at a pole (LOG(X*Y) at X = 0) or where the function is
        // not a number has no place for the level between it and the others.
        {-Inf, 1, 0, 1},
        {1, 0, -Inf, 1},
        {NaN, 1, 0, 1},
        {0, 1, 1, NaN},
        // Differences beyond the double range give crossings that are not
        // numbers.
        {-1e308, 1e308, -1e308, 1e308},
    };
    for (const Cell& cell : cells) {
        CxPlot plot;
        EXPECT_TRUE(DrawCell(plot, cell, 0.25).empty())
            << cell.rows[0][0] << " " << cell.rows[0][1] << " " << cell.rows[1][0] << " " << cell.rows[1][1];
    }
}

// z = i + j on a 3 x 3 grid, and the cells its levels cross as a run finds
// them.
struct Grid {
    double rows[3][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}};
    const double* pointers[3] = {rows[0], rows[1], rows[2]};
    ContourCrossings crossings;
};

void SetContour(CxPlot& plot, Grid& g, int levels)
{
    plot.contourGrid = g.pointers;
    plot.contourNx = plot.contourNy = 3;
    plot.levelCount = levels;
    plot.firstLevel = 0.5;
    plot.levelStep = 1;
    plot.xAxis.min = plot.y1Axis.min = 0;
    plot.xAxis.max = plot.y1Axis.max = 2;
    double pieces = 0;
    ASSERT_TRUE(FindContourCrossings(g.pointers, 3, 3, {levels, false, 0.5, 1, 0}, MostContourPieces, pieces,
                                     g.crossings));
    plot.contourCrossings = &g.crossings;
}

TEST(PlotContour, EachLevelDrawsWithItsOwnPenInsideTheData)
{
    auto plot = LoadedPlot();
    Grid g;
    SetContour(*plot, g, 2);
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_EQ(std::count(dc.log.begin(), dc.log.end(), "SelectPen Solid,2,0000C0"), 2);
    // Host ranges are kept (no rounding of contour ranges).
    EXPECT_DOUBLE_EQ(plot->xAxis.max, 2);
    const Rect& I = plot->dataRect;
    // Level 0.5 crosses only the bottom left cell, level 1.5 three cells.
    int segments = 0;
    for (const std::string& call : dc.log) {
        int x = 0, y = 0;
        if (std::sscanf(call.c_str(), "LineTo %d,%d", &x, &y) == 2 && x >= I.left && x <= I.right &&
            y >= I.top && y <= I.bottom)
            ++segments;
    }
    EXPECT_GE(segments, 2 * (1 + 3));
    EXPECT_TRUE(dc.Calls("Polyline").empty());
}

TEST(PlotContour, MissingValueEmptiesItsCells)
{
    auto plot = LoadedPlot();
    Grid g;
    g.rows[1][1] = Inf;  // the corner every cell shares
    SetContour(*plot, g, 3);
    // The run lists none of these cells: visited all the same, they draw
    // nothing.
    const ContourCrossings every = EveryLevelOnEveryCell(*plot);
    plot->contourCrossings = &every;
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    const auto pen = std::find(dc.log.begin(), dc.log.end(), "SelectPen Solid,2,0000C0");
    const auto done = std::find(pen, dc.log.end(), "PopClip");
    ASSERT_NE(done, dc.log.end());
    EXPECT_EQ(std::count_if(pen, done, [](const std::string& s) { return s.rfind("LineTo", 0) == 0; }), 0);
}

// Memory that runs out while a plot is drawn (here the places of the rows of
// a 4,000,000 x 2 grid swept logarithmically, 32 MB, beyond an address
// space that lets the process grow by 8 MB) ends neither the draw nor the
// program: the plot says so in place of data.
void DrawAMapBeyondTheMemoryLeft()
{
    constexpr int nx = 4000000;
    std::vector<double> values(2 * static_cast<size_t>(nx)), samples(nx);
    std::vector<const double*> rows(nx);
    for (int i = 0; i < nx; ++i) {
        values[2 * static_cast<size_t>(i)] = i;
        values[2 * static_cast<size_t>(i) + 1] = i + 1;
        rows[i] = &values[2 * static_cast<size_t>(i)];
        samples[i] = 1 + i;
    }
    auto plot = LoadedPlot();
    plot->contourGrid = rows.data();
    plot->contourXValues = samples.data();
    plot->contourNx = nx;
    plot->contourNy = 2;
    plot->levelCount = 1;
    plot->firstLevel = 0.5;
    ContourCrossings crossings;  // level 0.5 crosses the first cell alone
    crossings.levels = {0};
    crossings.starts = {0, 1};
    crossings.cells = {0};
    plot->contourCrossings = &crossings;
    plot->xAxis.min = 1;
    plot->xAxis.max = nx;
    RecordingDC dc;
    if (!LimitAddressSpaceGrowth(8 << 20))
        std::_Exit(2);
    const bool drawn = DrawRecorded(*plot, dc);
    LiftAddressSpaceLimit();
    const std::vector<std::string> texts = dc.Calls("TextOut");
    const bool said = !texts.empty() && texts.back().find(PlotOutOfMemoryText) != std::string::npos;
    std::_Exit(!drawn && said ? 0 : 1);
}

TEST(PlotContour, MemoryRunningOutWhileDrawingIsAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawAMapBeyondTheMemoryLeft(), ::testing::ExitedWithCode(0), "");
}

} // namespace
