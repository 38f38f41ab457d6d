// Contour maps from real CPLOT runs in the plot window: lines only where
// the function reaches a level (also where it is infinite or not a number
// elsewhere), logarithmic levels from z0 to z1, and the crosshair over maps
// whose ranges run backwards.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <cstdio>
#include <limits>

#include "PlotWindowFixture.h"
#include "tests/forms/PlotTestSupport.h"
#include "forms/AxisNumberFormat.h"
#include "forms/DrawMapping.h"
#include "platform/RecordingDC.h"
#include "platform/UiTestDriver.h"

namespace {

constexpr COLORREF ContourColour = 0x0000C0;

class ContourMapTest : public ScriptPlotWindowTest {
protected:
    // The unrounded pixel of a value on the map's axes.
    double Column(double x) const
    {
        const CxPlot& p = *window.Plot();
        return AxisPlace(p.dataRect.left, p.dataRect.right, p.xAxis.min, p.xAxis.max, false, x);
    }
    double Row(double y) const
    {
        const CxPlot& p = *window.Plot();
        return AxisPlace(p.dataRect.bottom, p.dataRect.top, p.y1Axis.min, p.y1Axis.max, false, y);
    }
};

// LOG(X*Y) is minus infinity on the axes and not a number where X*Y < 0.
// Every pixel of a contour line on the window's picture lies inside the
// data rectangle and near the curve X*Y = e^z of a level z; no line runs
// from a crossing that is not a number.
TEST_F(ContourMapTest, LinesFollowTheLevelsWhereTheFunctionIsNotFiniteElsewhere)
{
    // sag: the farthest a chord between the crossings that linear
    // interpolation puts on a cell's sides strays from the level curve, in
    // cell widths (both directions as one unit). From NumPy: the grids of
    // LOG(X*Y) with np.log, the crossings on every side of every cell with
    // four finite corners, 21 points along each chord against the curve
    // X*Y = e^z sampled at 1e-4 in ln X: 0.0932 and 0.0867.
    const struct {
        const char* cplot;
        double levels[3];
        int cells;
        double sag;
    } cases[] = {
        {"CPLOT(X, 0, 2, 21, Y, 0, 2, 21, LOG(X*Y), -3, -1, 3)", {-3, -2, -1}, 20, 0.0933},
        {"CPLOT(X, -3, 3, 41, Y, -3, 3, 41, LOG(X*Y), -1, 1, 3)", {-1, 0, 1}, 40, 0.0867},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cplot);
        RunAndShow(c.cplot);
        const Image picture = Win().Snapshot();
        const Rect I = Plot().dataRect;
        // The window, and with it a cell, is as large as the screen lets it
        // be: the pixels the chords may stray follow the cell's size. A pen
        // 2 pixels wide adds 1, a crossing rounded to its pixel 0.71 and the
        // sampled curve below a quarter of a pixel.
        const double cellPixels = std::max(static_cast<double>(I.Width()), static_cast<double>(I.Height())) / c.cells;
        const double allowed = c.sag * cellPixels + 2;
        // The level curves X*Y = e^z in pixels, both branches, at steps in
        // ln X under half a pixel apart where |X|, |Y| <= 3.
        const double perUnit = std::max(std::fabs(Column(1) - Column(0)), std::fabs(Row(1) - Row(0)));
        const double step = 0.5 / (3 * perUnit);
        std::vector<std::pair<double, double>> curve;
        for (double z : c.levels)
            for (double u = z - std::log(3.0); u <= std::log(3.0); u += step) {
                const double x = std::exp(u), y = std::exp(z - u);
                for (double sign : {1.0, -1.0})
                    curve.emplace_back(Column(sign * x), Row(sign * y));
            }
        const Rect P = Plot().lastPixelBox;
        int drawn = 0, strays = 0;
        for (int py = P.top; py < P.bottom; ++py)
            for (int px = P.left; px < P.right; ++px) {
                if (picture.GetPixel(px, py) != ContourColour)
                    continue;
                ++drawn;
                double nearest = 1e9;
                for (const auto& [cx, cy] : curve)
                    nearest = std::min(nearest, std::hypot(px - cx, py - cy));
                const bool inside = px >= I.left - 1 && px <= I.right + 1 && py >= I.top - 1 && py <= I.bottom + 1;
                if (!inside || nearest > allowed) {
                    if (++strays <= 5)
                        ADD_FAILURE() << "contour pixel at " << px << "," << py << ", " << nearest
                                      << " pixels from every level (" << allowed << " allowed)"
                                      << (inside ? "" : ", outside the data");
                }
            }
        EXPECT_EQ(strays, 0);
        EXPECT_GT(drawn, 300) << "the level curves are drawn";
    }
}

// Logarithmic levels (nz written negative) are the geometric series
// z0 * (z1 / z0)^(k / (nz - 1)); the references are numpy.geomspace's.
// Limits of different signs or a zero limit have no such series and draw
// no line; a single level is z0.
TEST_F(ContourMapTest, LogarithmicLevelsRunFromZ0ToZ1)
{
    constexpr double NoLevel = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* levels;
        std::vector<double> expected;
    } cases[] = {
        {"1, 9, -9",
         {1.0, 1.3160740129524924, 1.7320508075688772, 2.2795070569547775, 3.0, 3.9482220388574776,
          5.196152422706632, 6.838521170864332, 9.0}},
        {"0.5, 2, -3", {0.5, 1.0, 2.0}},
        {"-1, -100, -3", {-1.0, -10.0, -100.0}},
        {"9, 1, -3", {9.0, 3.0, 1.0}},
        {"1E-300, 1E300, -3", {1e-300, 1.0, 1e300}},
        {"-1, 1, -3", {NoLevel, NoLevel, NoLevel}},
        {"0, 1, -3", {NoLevel, NoLevel, NoLevel}},
        {"5, 50, -1", {5.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // z = X: level z is the vertical line at X = z.
        RunAndShow(std::string("CPLOT(X, -100, 100, 201, Y, 0, 1, 2, X+0*Y, ") + c.levels + ")");
        ASSERT_EQ(Plot().levelCount, static_cast<int>(c.expected.size()));
        const std::vector<std::vector<Point>> drawn = ContourPoints();
        for (size_t k = 0; k < c.expected.size(); ++k) {
            const double level = Plot().ContourLevel(static_cast<int>(k));
            if (std::isnan(c.expected[k])) {
                EXPECT_TRUE(std::isnan(level)) << k;
                EXPECT_TRUE(drawn[k].empty()) << k;
                continue;
            }
            EXPECT_NEAR(level, c.expected[k], 1e-12 * std::fabs(c.expected[k])) << k;
            if (std::fabs(level) > 100)
                continue;
            for (const Point& p : drawn[k])
                EXPECT_NEAR(p.x, Column(level), 1.5) << "level " << level;
        }
    }
}

// The crosshair reads a map whose x or y range runs backwards (x0 > x1 or
// y0 > y1) as it reads any other: x, y and the interpolated z, here the
// swept variable itself.
TEST_F(ContourMapTest, CrosshairWorksOnMapsWithReversedRanges)
{
    const struct {
        const char* cplot;
        bool zIsX;
    } cases[] = {
        {"CPLOT(X, 3, -3, 61, Y, -3, 3, 61, X+0*Y, -2, 2, 5)", true},
        {"CPLOT(X, -3, 3, 61, Y, 3, -3, 61, Y+0*X, -2, 2, 5)", false},
        {"CPLOT(X, 3, -3, 61, Y, 3, -3, 61, X+0*Y, -2, 2, 5)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cplot);
        RunAndShow(c.cplot);
        const CxPlot& plot = Plot();
        // A quarter of the way from the first sample of each range.
        const double x = plot.xAxis.min + 0.25 * (plot.xAxis.max - plot.xAxis.min);
        const double y = plot.y1Axis.min + 0.25 * (plot.y1Axis.max - plot.y1Axis.min);
        const Point p{static_cast<int>(Column(x) + 0.5), static_cast<int>(Row(y) + 0.5)};
        PressMouse(Win(), p.x, p.y);
        EXPECT_EQ(plot.cursorColumn, p.x) << "the crosshair is shown";
        EXPECT_NEAR(plot.CursorX(nullptr), x, 0.05);
        EXPECT_NEAR(plot.CursorY(), y, 0.05);
        const double z = c.zIsX ? plot.CursorX(nullptr) : plot.CursorY();
        EXPECT_NEAR(plot.GridValueAt(), z, 1e-9);
        EXPECT_EQ(TextBox(1), FormatReadoutNumber(plot.CursorX(nullptr)));
        EXPECT_EQ(TextBox(3), FormatReadoutNumber(plot.CursorY()));
        EXPECT_EQ(TextBox(5), FormatReadoutNumber(plot.GridValueAt()));
        ReleaseMouse(Win(), p.x, p.y);
    }
}

// The window draws a map from the cells its run found each level to cross;
// an ordinary map comes out as when every level visits every cell: the
// same lines in the same order, pixel for pixel.
TEST_F(ContourMapTest, OrdinaryMapsDrawTheSameFromTheRunsCrossings)
{
    const char* const maps[] = {
        "CPLOT(X, -2, 2, 41, Y, -2, 2, 31, SIN(3*X)*COS(2*Y) + 0.2*X*Y, -1.5, 1.5, 20)",  // saddles
        "CPLOT(X, 3, -3, 61, Y, -3, 3, 61, X*X - Y*Y, -2, 2, 9)",  // reversed, saddles on a level
        "CPLOT(X, 0, 4, 5, Y, 0, 4, 5, X*Y, 0, 16, 17)",  // levels on the samples' values
        "CPLOT(X, 0, 2, 21, Y, 0, 2, 21, LOG(X*Y), -3, -1, 3)",  // not finite on the axes
        "CPLOT(X, 0.01, 1, -25, Y, 0, 1, 3, X, 0.1, 0.9, 9)",  // a logarithmic sweep
        "CPLOT(X, 1, 100, -3, Y, 0, 1, 2, X + Y, 1, 1000, -4)",  // logarithmic levels
        "CPLOT(X, 0, 1, 50, Y, 0, 1, 50, SIN(X*Y*300), -1, 1, 10)",
    };
    auto lines = [&] {
        RecordingDC dc;
        FormTransform t = window.plotForm->transform;
        Plot().DrawPlot(&dc, &t);
        std::vector<std::string> drawn;
        for (const std::string& call : dc.log)
            if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0)
                drawn.push_back(call);
        return drawn;
    };
    auto picture = [&] {
        const Rect& client = window.plotForm->clientRect;
        Image image(client.Width(), client.Height());
        auto dc = image.CreateDC();
        FormTransform t = window.plotForm->transform;
        Plot().Draw(dc.get(), &t);
        return image;
    };
    for (const char* map : maps) {
        SCOPED_TRACE(map);
        RunAndShow(map);
        ASSERT_NE(Plot().contourCrossings, nullptr);
        const std::vector<std::string> linesFromCrossings = lines();
        const Image fromCrossings = picture();
        const ContourCrossings* crossings = Plot().contourCrossings;
        const ContourCrossings every = EveryLevelOnEveryCell(Plot());
        Plot().contourCrossings = &every;
        EXPECT_EQ(linesFromCrossings, lines());
        const Image everyCell = picture();
        Plot().contourCrossings = crossings;
        int differ = 0, contour = 0;
        for (int y = 0; y < everyCell.Height(); ++y)
            for (int x = 0; x < everyCell.Width(); ++x) {
                differ += fromCrossings.GetPixel(x, y) != everyCell.GetPixel(x, y);
                contour += everyCell.GetPixel(x, y) == ContourColour;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(contour, 100) << "the map has lines";
    }
}

// A map of a million levels, of which a few hundred reach its values: the
// window draws the pieces of line the run found, not a million levels over
// every cell (which took minutes at every repaint). The work of a draw is
// counted, not timed: a pen for each level that crosses a cell, and a
// piece, there and back, for each cell it crosses.
TEST_F(ContourMapTest, AMapOfAMillionLevelsDrawsOnlyTheLevelsThatReachIt)
{
    RunAndShow("CPLOT(X, 0, 1, 50, Y, 0, 1, 50, X+Y, 0, 10000, 1000000)");
    const ContourCrossings* crossings = Plot().contourCrossings;
    ASSERT_NE(crossings, nullptr);
    EXPECT_GT(crossings->cells.size(), 2000u) << "the levels that reach the map are drawn";
    RecordingDC dc;
    FormTransform t = window.plotForm->transform;
    ASSERT_TRUE(Plot().DrawPlot(&dc, &t));
    size_t pens = 0, points = 0;
    bool contourPen = false;
    for (const std::string& call : dc.log) {
        if (call.rfind("SelectPen", 0) == 0) {
            contourPen = call == "SelectPen Solid,2,0000C0";
            pens += contourPen;
        } else if (contourPen && (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0)) {
            ++points;
        }
    }
    EXPECT_EQ(pens, crossings->levels.size());
    // A simple cell is drawn to 3 points, a saddle to 4.
    EXPECT_LE(points, 4 * crossings->cells.size());
}

} // namespace
