// The cursor at the first and last columns where a curve is drawn, over PLOT
// results on linear and logarithmic x axes, at several zooms and pans: the
// curve's readout is never empty where the curve is drawn, and a linear x
// axis shown whole spans exactly the data's range.
#include <cmath>
#include <limits>
#include <string>

#include "PlotWindowFixture.h"
#include "forms/AxisNumberFormat.h"
#include "forms/DrawMapping.h"
#include "platform/UiTestDriver.h"

namespace {

class PlotEdgeReadoutTest : public ScriptPlotWindowTest {
protected:
    // Shows the result at a zoom factor and a pan (the distance of the
    // window's centre from the x minimum; clamped by the draw).
    void ZoomTo(double zoom, double pan)
    {
        Plot().zoomFactor = zoom;
        Plot().panOffset = pan;
        Plot().Redraw(false);
        ProcessPendingEvents();
    }
    // The columns of the data rectangle where curve 0 is drawn: from its
    // first point's column to its last one's, within the rectangle.
    std::pair<int, int> DrawnColumns()
    {
        const CxPlot& p = Plot();
        const PlotCurve& c = p.curves[0];
        const PlotRanges r{p.visibleXMin, p.visibleXMax, p.y1Axis.min, p.y1Axis.max};
        const int first = MapXToPixel(p.dataRect, r, p.xAxis.IsLog(), c.x.front());
        const int last = MapXToPixel(p.dataRect, r, p.xAxis.IsLog(), c.x.back());
        return {std::max(first, p.dataRect.left), std::min(last, p.dataRect.right)};
    }
    // The x and curve readouts with the cursor pressed at a column (or
    // dragged there from the centre when the column lies beyond the data
    // rectangle, which keeps the cursor on its edge).
    std::pair<std::string, std::string> ReadAt(int column)
    {
        const Rect I = Plot().dataRect;
        const int row = (I.top + I.bottom) / 2;
        if (column < I.left || column > I.right) {
            PressMouse(Win(), (I.left + I.right) / 2, row);
            MoveMouse(Win(), column, row);
        } else {
            PressMouse(Win(), column, row);
        }
        std::pair<std::string, std::string> read{TextBox(1), TextBox(3)};
        ReleaseMouse(Win(), std::clamp(column, I.left, I.right), row);
        return read;
    }
};

// Ranges of every kind, the faulty ones among them: each end of the linear
// view was a sum rounded an ulp past the data (0.3 .. 0.9 read x 0.90000
// and no curve value at the right edge; 0.7 .. 2.1 none at the left), the
// cursor's x at the last column the sum low + (high - low) rounded past the
// last sample, and on a logarithmic axis the exponential did the same
// (0.01 .. 100, 0.1 .. 10, 1 .. 100, 100 .. 1000).
TEST_F(PlotEdgeReadoutTest, TheFirstAndLastDrawnColumnsReadTheCurve)
{
    const struct {
        double low, high;
        int count;  // negative: a logarithmic sweep, shown on a logarithmic x axis
    } ranges[] = {
        {0.3, 0.9, 61},      {-10, 3.3, 21},     {-2, 6.28, 101},      {0.7, 2.1, 15},
        {1, 1.000000000000001, 2}, {0, 1, 11},   {0, 10, 101},         {-1, 1, 201},
        {0.1, 0.7, 7},       {0.2, 0.5, 31},     {1.1, 2.2, 12},       {-3.3, -1.1, 23},
        {0, 6.283185307179586, 361}, {0.01, 0.02, 11}, {100, 250, 151}, {-0.9, 0.3, 13},
        {2.5, 7.7, 53},      {-5, 5, 11},        {1e-3, 3e-3, 21},     {1e6, 1.5e6, 51},
        {0.15, 0.45, 31},    {-7.1, -0.3, 69},   {3, 3.1, 11},         {0.6, 1.7, 12},
        {-1e-5, 2e-5, 31},   {0.35, 60, 40},     {1.3, 50, 17},
        {0.01, 100, -81},    {0.1, 10, -21},     {1, 100, -41},        {100, 1000, -11},
        {0.001, 1, -31},     {1, 1e6, -61},      {10, 1e4, -31},       {1e-6, 1e-3, -31},
        {0.1, 1000, -41},    {1, 10, -11},       {1e3, 1e5, -21},      {0.01, 1, -50},
        {0.02, 50, -41},     {0.3, 7, -25},      {2, 300, -33},        {0.5, 0.8, -10},
    };
    // Zoom factor and pan: the whole range; zoomed and at the left end, the
    // right end or between; zoomed as far as the wheel goes, at the right.
    const double NaN = std::numeric_limits<double>::quiet_NaN(), Far = 1e300;
    const struct {
        const char* name;
        double zoom, pan;  // pan as a fraction of the range's width
    } views[] = {{"whole", 1, NaN},           {"zoom 1.8 at the left", 1.8, 0},
                 {"zoom 1.8 at the right", 1.8, Far}, {"zoom 1.8 panned", 1.8, 0.37},
                 {"zoom 37.5 panned", 37.5, 0.61},    {"zoom 256 at the right", 256, Far},
                 {"zoom 256 at the left", 256, 0}};
    int checked = 0;
    for (const auto& r : ranges) {
        const bool logX = r.count < 0;
        char program[160];
        std::snprintf(program, sizeof program, "PLOT(X, X, %.17g, %.17g, %d)", r.low, r.high, r.count);
        RunAndShow(program);
        Press(logX ? 1 : 0);  // the x axis's radios: linear, logarithmic
        ProcessPendingEvents();
        ASSERT_EQ(Plot().xAxis.IsLog(), logX) << program;
        for (const auto& v : views) {
            if (logX && v.zoom != 1)
                continue;  // a logarithmic x axis does not zoom
            const std::string what = std::string(program) + ", " + v.name;
            ZoomTo(v.zoom, v.pan * (r.high - r.low));
            const Rect I = Plot().dataRect;
            if (!logX && v.zoom == 1) {
                EXPECT_EQ(Plot().visibleXMin, r.low) << what << ": the view starts at the first sample";
                EXPECT_EQ(Plot().visibleXMax, r.high) << what << ": the view ends at the last sample";
            }
            const auto [first, last] = DrawnColumns();
            ASSERT_LE(first, last) << what;
            for (int column : {first, last}) {
                const auto [x, y] = ReadAt(column);
                EXPECT_NE(y, "") << what << ", column " << column - I.left << " reads x " << x;
                ++checked;
            }
            // Dragged past the edges, where the curve reaches them.
            for (const auto& [beyond, drawn] : {std::pair{I.left - 30, first == I.left},
                                                 std::pair{I.right + 30, last == I.right}}) {
                if (!drawn)
                    continue;
                EXPECT_NE(ReadAt(beyond).second, "") << what << ", dragged to column " << beyond - I.left;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

// F5 and F6 put the cursor at x = 50 and x = 60; where a curve ends there, or
// so near that its end is drawn in that column, the cursor stands on the last
// column and reads the curve. Before, the view ending an ulp past 50 put the
// cursor a column left of the curve's end, and a curve ending within the
// column had no value. The crosshair of a map reads its ranges' ends at its
// corner: the sums rounded past them.
TEST_F(PlotEdgeReadoutTest, KeysAndCrosshairReadTheEndsOfTheData)
{
    const struct {
        const char* program;
        int key;
        const char* x;
    } cases[] = {
        {"PLOT(X, X, 14.8, 50, 11)", VK_F5, "50.000"},
        {"PLOT(X, X, -13.76, 60, 21)", VK_F6, "60.000"},
        {"PLOT(X, X, 0, 49.9999, 11)", VK_F5, "50.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunAndShow(c.program);
        SimulateKey(Win(), c.key);
        EXPECT_EQ(TextBox(1), c.x);
        EXPECT_EQ(TextBox(3), c.x);
        EXPECT_EQ(Plot().cursorColumn, Plot().dataRect.right);
    }
    RunAndShow("CPLOT(X, 0.3, 0.9, 61, Y, 0.7, 2.1, 15, X + Y, 1, 3, 5)");
    const Rect I = Plot().dataRect;
    PressMouse(Win(), I.right, I.top);
    EXPECT_EQ(Plot().CursorX(nullptr), 0.9);
    EXPECT_EQ(Plot().CursorY(), 2.1);
    ReleaseMouse(Win(), I.right, I.top);
}

} // namespace
