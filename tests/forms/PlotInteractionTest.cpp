// The plot's cursor, zoom and pan through the recording device context:
// value and pixel conversions, readouts, what is drawn and erased, and the
// plots that have no data rectangle to work in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "PlotTestSupport.h"
#include "forms/AxisNumberFormat.h"
#include "forms/TextBox.h"
#include "platform/PlatformWindow.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Text boxes that take the readouts: box 0 the cursor's value, box k + 1
// curve k's.
struct Readouts {
    explicit Readouts(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto box = std::make_unique<CxTextBox>();
            box->loaded = 1;
            box->lastPixelBox = {0, 600 + 30 * i, 100, 625 + 30 * i};
            list.push_back(box.get());
            owned.push_back(std::move(box));
        }
    }
    std::string Text(int i) const { return owned[static_cast<size_t>(i)]->text; }
    std::vector<std::unique_ptr<CxTextBox>> owned;
    std::vector<CxObject*> list;
};

// A plot drawn at 600 x 400 pixels with one curve y = 2x over x 0 .. 10 (or
// the curves given), readouts wired to boxes 0, 1, 2.
std::unique_ptr<CxPlot> DrawnPlot(PlotRecordFields f = {}, std::vector<std::vector<double>> xs = {{0, 5, 10}},
                                  std::vector<std::vector<double>> ys = {{0, 10, 20}}, bool zoom = false)
{
    f.box = {0, 0, 600, 400};
    auto plot = LoadedPlot(f);
    SetCurves(*plot, xs, ys);
    plot->memorySurface = zoom ? 1 : 0;
    plot->xCursorReadoutBox = 0;
    plot->curves[0].readoutBox = 1;
    plot->curves[1].readoutBox = 2;
    RecordingDC dc;
    DrawRecorded(*plot, dc);
    return plot;
}

int CountCalls(const RecordingDC& dc, const std::string& prefix) { return static_cast<int>(dc.Calls(prefix).size()); }

Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST(PlotCursorValues, PixelsAndValuesFollowEachAxisScale)
{
    struct Case {
        const char* name;
        int xType;
        double xmin, xmax;
        int yType;
        double ymin, ymax;
        int column, row;
        double x, y;
    } cases[] = {
        {"linear x 0..10 over 100..500", 1, 0, 10, 1, 0, 100, 300, 200, 5, 50},
        {"logarithmic x 1..100", 2, 1, 100, 1, 0, 100, 300, 200, 10, 50},
        // Type 0 (no axis) maps linearly, as the curves are drawn.
        {"y axis of type 0 reads linear", 1, 0, 10, 0, 0, 100, 100, 50, 0, 100},
        {"logarithmic y 1..100", 1, 0, 10, 2, 1, 100, 500, 200, 10, 10},
    };
    for (const Case& c : cases) {
        CxPlot plot;
        plot.dataRect = {100, 50, 500, 350};
        plot.xAxis.type = c.xType;
        plot.xAxis.min = plot.visibleXMin = c.xmin;
        plot.xAxis.max = plot.visibleXMax = c.xmax;
        plot.y1Axis.type = c.yType;
        plot.y1Axis.min = c.ymin;
        plot.y1Axis.max = c.ymax;
        plot.cursorColumn = c.column;
        plot.cursorRow = c.row;
        EXPECT_NEAR(plot.CursorX(nullptr), c.x, 1e-9) << c.name;
        EXPECT_NEAR(plot.CursorY(), c.y, 1e-9) << c.name;
        int column = 0;
        plot.ValueToPixelX(c.x, column);
        EXPECT_EQ(column, c.column) << c.name;
    }
}

TEST(PlotCursorValues, BracketValue)
{
    const double rising[] = {1, 2, 3, 4}, falling[] = {4, 3, 2, 1};
    struct Case {
        const char* name;
        const double* values;
        double value;
        bool found;
        int low, high;
    } cases[] = {
        {"between", rising, 2.5, true, 1, 2},
        {"above the data", rising, 5, false, 0, 3},
        {"first value", rising, 1, true, 0, 1},
        {"last value", rising, 4, true, 2, 3},
        {"falling data", falling, 2.5, true, 1, 2},
        {"not a number", rising, NaN, false, 0, 3},
        {"no values", nullptr, 2, false, -1, -1},
    };
    for (const Case& c : cases) {
        int low = 0, high = 3;
        EXPECT_EQ(CxPlot::BracketValue(c.value, c.values, low, high), c.found) << c.name;
        EXPECT_EQ(low, c.low) << c.name;
        EXPECT_EQ(high, c.high) << c.name;
    }
}

TEST(PlotCursorValues, CurveValuesAtX)
{
    auto plot = LoadedPlot();
    SetCurves(*plot, {{0, 1, 2, 3}, {5}, {0, 1, 2}}, {{0, 10, 20, 10}, {1}, {1, Inf, 3}});
    struct Case {
        const char* name;
        int curve;
        double x;
        bool found;
        double y;
    } cases[] = {
        {"interpolated", 0, 1.25, true, 12.5},
        {"at a point", 0, 3, true, 10},
        {"beyond the data", 0, 3.5, false, 0},
        {"one point has no value", 1, 5, false, 0},
        {"missing point", 2, 0.5, false, 0},
        {"curve beyond the count", 5, 1, false, 0},
    };
    for (const Case& c : cases) {
        double y = 0;
        EXPECT_EQ(plot->CurveYAt(c.x, y, c.curve), c.found) << c.name;
        if (c.found) {
            EXPECT_DOUBLE_EQ(y, c.y) << c.name;
        }
    }
    double x = 0;
    ASSERT_TRUE(plot->CurveXAt(5, x, 0));
    EXPECT_DOUBLE_EQ(x, 0.5);
}

TEST(PlotCursorValues, BarModeSnapsToTheSamplesOfTheFirstCurve)
{
    auto plot = LoadedPlot();
    SetCurves(*plot, {{1, 2, 4}}, {{5, 6, 7}});
    plot->barMode = 1;
    plot->dataRect = {0, 0, 100, 100};
    plot->visibleXMin = 0;
    plot->visibleXMax = 5;
    // Column c reads x = c / 20 before the snap.
    struct Case {
        const char* name;
        int column;
        double x;
        int index;
    } cases[] = {
        {"below the first value", 0, 1, 0},
        {"nearer the lower neighbour", 50, 2, 1},
        {"halfway: the upper one", 60, 4, 2},
        {"beyond the last value", 100, 4, 2},
    };
    // The snapped x is one of the bars' own values, to the bit.
    auto expectSnaps = [&](const Case& c) {
        plot->cursorColumn = c.column;
        int index = -1;
        EXPECT_EQ(plot->CursorX(&index), c.x) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    };
    for (const Case& c : cases)
        expectSnaps(c);
    // Two bars farther apart than the largest double: column c reads
    // x = -1.7e308 + c * 3.4e306 before the snap, the nearer bar after it.
    SetCurves(*plot, {{-1.7e308, 1.7e308}}, {{5, 6}});
    plot->visibleXMin = -1.7e308;
    plot->visibleXMax = 1.7e308;
    const Case wide[] = {
        {"a fifth of the way: the lower bar", 20, -1.7e308, 0},
        {"halfway: the upper one", 50, 1.7e308, 1},
        {"four fifths of the way: the upper bar", 80, 1.7e308, 1},
    };
    for (const Case& c : wide)
        expectSnaps(c);
}

TEST(PlotCursorValues, GridValueUnderTheCrosshair)
{
    double rows[3][4];
    const double* grid[3] = {rows[0], rows[1], rows[2]};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            rows[i][j] = 10 * i + j;
    CxPlot plot;
    plot.contourGrid = grid;
    plot.contourNx = 3;
    plot.contourNy = 4;
    plot.dataRect = {0, 0, 200, 300};
    struct Case {
        int column, row;
        double z;
    } cases[] = {
        {0, 300, 0},     // bottom left corner
        {100, 300, 10},  // middle column on the bottom row
        {50, 200, 6},    // halfway in x (5), a third up (1)
        {200, 0, 23},    // top right corner: the last cell, at its far side
    };
    for (const Case& c : cases) {
        plot.cursorColumn = c.column;
        plot.cursorRow = c.row;
        EXPECT_NEAR(plot.GridValueAt(), c.z, 1e-9) << c.column << "," << c.row;
    }
    plot.contourNx = 1;
    EXPECT_TRUE(std::isnan(plot.GridValueAt())) << "a grid of one column has no cell";
}

// A grid swept unevenly in y with z = y, on a Y1 axis from 0 to 10 over the
// rows 100 (bottom) .. 0: the crosshair reads the grid where the samples lie.
TEST(PlotCursorValues, GridValueBetweenSamplesThatAreNotEvenlySpaced)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double ys[3];
        int row;
        double z;
    } const cases[] = {
        {"on a sample", {1, 2, 10}, 80, 2},
        {"between samples", {1, 2, 10}, 40, 6},
        {"below the first sample", {1, 2, 5}, 95, 1},
        {"above the last sample", {1, 2, 5}, 20, 5},
        {"falling samples", {10, 2, 1}, 40, 6},
        {"a sample without a place: evenly", {NaN, 2, 10}, 25, 6},
    };
    for (const Case& c : cases) {
        const double* grid[2] = {c.ys, c.ys};
        CxPlot plot;
        plot.contourGrid = grid;
        plot.contourNx = 2;
        plot.contourNy = 3;
        plot.contourYValues = c.ys;
        plot.y1Axis.min = 0;
        plot.y1Axis.max = 10;
        plot.dataRect = {0, 0, 100, 100};
        plot.cursorColumn = 50;
        plot.cursorRow = c.row;
        EXPECT_NEAR(plot.GridValueAt(), c.z, 1e-12) << c.name;
    }
}

TEST(PlotCursorValues, NearestPointWithinTenPixels)
{
    const double xs[] = {0, 1}, ys[] = {0, 1};
    const Rect r{0, 0, 100, 100};
    const PlotRanges ranges{0, 1, 0, 1};
    int best = -1, distance = 10;
    FindNearestPoint(11, 100, r, xs, ys, 2, ranges, false, false, best, distance);
    EXPECT_EQ(best, -1) << "11 pixels away";
    FindNearestPoint(95, 3, r, xs, ys, 2, ranges, false, false, best, distance);
    EXPECT_EQ(best, 1);
    EXPECT_EQ(distance, 8);
}

int pickedIndex = -2;
void Picked(CxDialog*, void*, int index) { pickedIndex = index; }

TEST(PlotCursor, APressNearAPointPicksIt)
{
    auto plot = DrawnPlot({}, {{0, 5, 10}}, {{0, 10, 20}});
    plot->pickHook = Picked;
    const Rect& I = plot->dataRect;
    const PlotRanges r{plot->visibleXMin, plot->visibleXMax, plot->y1Axis.min, plot->y1Axis.max};
    const int x = MapXToPixel(I, r, false, 5), y = MapYToPixel(I, r, false, 10);
    plot->OnLButtonDown(nullptr, MK_LBUTTON, x + 4, y - 5);
    EXPECT_EQ(pickedIndex, 1);
    plot->OnLButtonDown(nullptr, MK_LBUTTON, x + 6, y - 5);
    EXPECT_EQ(pickedIndex, -1) << "11 pixels away";
}

TEST(PlotCursor, DragShowsReadoutsAndKeepsToTheDataRectangle)
{
    auto plot = DrawnPlot();
    const Rect I = plot->dataRect;
    Readouts boxes(3);
    RecordingDC dc;

    Point outside{I.left - 5, I.top + 10};
    plot->TrackCursor(&dc, &outside, boxes.list);
    EXPECT_EQ(plot->cursorColumn, -1) << "a press outside the data rectangle shows no cursor";
    EXPECT_EQ(CountCalls(dc, "LineTo"), 0);

    Point p = Centre(I);
    plot->TrackCursor(&dc, &p, boxes.list);
    ASSERT_EQ(plot->cursorColumn, p.x);
    const double x = plot->CursorX(nullptr);
    EXPECT_EQ(boxes.Text(0), FormatReadoutNumber(x));
    EXPECT_EQ(boxes.Text(1), FormatReadoutNumber(2 * x));
    EXPECT_EQ(dc.Calls("SetROP2"), (std::vector<std::string>{"SetROP2 NotXorPen", "SetROP2 CopyPen"}));
    EXPECT_EQ(dc.Calls("PushClip"), (std::vector<std::string>{"PushClip " + RecordingDC::Describe(
                                                                  {I.left, I.top, I.right + 1, I.bottom + 1})}));

    Point beyond{I.right + 40, I.top - 20};
    plot->TrackCursor(&dc, &beyond, boxes.list);
    EXPECT_EQ(plot->cursorColumn, I.right) << "dragged beyond the right edge";
    EXPECT_EQ(beyond.x, I.right) << "the caller's point is clamped too";
    EXPECT_EQ(boxes.Text(0), FormatReadoutNumber(plot->visibleXMax));

    dc.Clear();
    plot->TrackCursor(&dc, nullptr, boxes.list);
    EXPECT_EQ(plot->cursorColumn, -1);
    EXPECT_EQ(dc.Calls("LineTo"), (std::vector<std::string>{"LineTo " + std::to_string(I.right) + "," +
                                                            std::to_string(I.bottom)}))
        << "the release erases the line where it is";
}

TEST(PlotCursor, CurvesWithoutAValueEmptyTheirReadout)
{
    auto plot = DrawnPlot({}, {{0, 5, 10}, {0, 2}}, {{0, 10, 20}, {1, 1}});
    Readouts boxes(3);
    boxes.owned[2]->text = "old";
    RecordingDC dc;
    Point p{plot->dataRect.right - 2, plot->dataRect.top + 5};
    plot->TrackCursor(&dc, &p, boxes.list);
    EXPECT_FALSE(boxes.Text(1).empty());
    EXPECT_EQ(boxes.Text(2), "") << "curve 1 ends at x = 2";
}

TEST(PlotCursor, ReleaseWithoutACursorDrawsNothing)
{
    auto plot = DrawnPlot();
    Readouts boxes(3);
    RecordingDC dc;
    // A press outside the data, then its release; the second release of a
    // double click.
    Point outside{1, 1};
    plot->TrackCursor(&dc, &outside, boxes.list);
    plot->TrackCursor(&dc, nullptr, boxes.list);
    plot->TrackCursor(&dc, nullptr, boxes.list);
    EXPECT_EQ(CountCalls(dc, "LineTo"), 0);
    EXPECT_EQ(CountCalls(dc, "SetROP2"), 0);
}

TEST(PlotCursor, MarksOnTwoAxesAreErasedWithTheLine)
{
    PlotRecordFields f;
    f.y2Type = 1;
    auto plot = DrawnPlot(f, {{0, 10}, {0, 10}}, {{0, 10}, {5, 1}});
    Readouts boxes(3);
    RecordingDC dc;
    Point p = Centre(plot->dataRect);
    plot->TrackCursor(&dc, &p, boxes.list);
    EXPECT_EQ(CountCalls(dc, "Ellipse"), 2);
    EXPECT_EQ(CountCalls(dc, "Polygon"), 2);
    EXPECT_GE(plot->curves[0].markRow, plot->dataRect.top);
    const auto drawn = dc.log;
    dc.Clear();
    plot->TrackCursor(&dc, nullptr, boxes.list);
    EXPECT_EQ(CountCalls(dc, "Ellipse"), 2) << "erased by drawing them again";
    EXPECT_EQ(plot->curves[0].markRow, -1);
    dc.Clear();
    plot->TrackCursor(&dc, nullptr, boxes.list);
    EXPECT_TRUE(dc.Calls("Ellipse").empty()) << "nothing left to erase";
}

TEST(PlotCursor, CursorByValueStaysInsideTheDataAndFollowsTheScale)
{
    struct Case {
        const char* name;
        int xType;
        std::vector<double> xs;
        double value;
        double fraction;  // of the data rectangle's width; below 0: no cursor
    } cases[] = {
        {"inside a linear axis", 1, {0, 10}, 5, 0.5},
        {"beyond the visible range", 1, {0, 10}, 50, -1},
        {"before it", 1, {0, 10}, -1, -1},
        {"logarithmic axis", 2, {1, 100}, 10, 0.5},
        {"zero on a logarithmic axis", 2, {1, 100}, 0, -1},
    };
    for (const Case& c : cases) {
        PlotRecordFields f;
        f.xType = c.xType;
        auto plot = DrawnPlot(f, {c.xs}, {{1, 2}});
        Readouts boxes(3);
        RecordingDC dc;
        plot->SetCursorValue(&dc, c.value, boxes.list);
        const Rect& I = plot->dataRect;
        if (c.fraction < 0) {
            EXPECT_EQ(plot->cursorColumn, -1) << c.name;
            EXPECT_EQ(CountCalls(dc, "LineTo"), 0) << c.name;
        } else {
            EXPECT_NEAR(plot->cursorColumn, I.left + c.fraction * I.Width(), 1) << c.name;
            EXPECT_EQ(CountCalls(dc, "LineTo"), 1) << c.name;
        }
        EXPECT_EQ(boxes.Text(0), FormatReadoutNumber(c.value)) << c.name;
        // A second key press moves the one line: the old one is erased.
        dc.Clear();
        plot->SetCursorValue(&dc, c.xs[0] + (c.xs[1] - c.xs[0]) / 4, boxes.list);
        EXPECT_EQ(CountCalls(dc, "LineTo"), c.fraction < 0 ? 1 : 2) << c.name;
    }
}

// A cursor set by value (F5, F6) shows each curve's value at that x; a curve
// without one there gets an empty box, not a value of another x beside it.
TEST(PlotCursor, CursorByValueShowsOnlyValuesAtThatX)
{
    struct Case {
        const char* name;
        std::vector<double> xs, ys;
        const char* text;  // empty: no value at x = 5
    } const cases[] = {
        {"a value at x", {0, 10}, {0, 20}, "10.000"},
        {"data ending before x", {0, 2}, {1, 1}, ""},
        {"data starting after x", {6, 10}, {1, 1}, ""},
    };
    for (const Case& c : cases) {
        auto plot = DrawnPlot({}, {{0, 10}, c.xs}, {{0, 1}, c.ys});
        Readouts boxes(3);
        boxes.owned[2]->text = "-0.95892";  // the value at an x the cursor left
        RecordingDC dc;
        plot->SetCursorValue(&dc, 5, boxes.list);
        EXPECT_EQ(boxes.Text(0), "5.0000") << c.name;
        EXPECT_EQ(boxes.Text(2), c.text) << c.name;
    }
}

// Over a contour map a cursor set by value moves the crosshair's x: the
// value box shows the map at that x and the y the y box shows, read as the
// crosshair reads the map, whether the crosshair is still held or has gone.
TEST(PlotCursor, CursorByValueReadsTheMapAtThatXAndTheCrosshairsY)
{
    // z = x + y over x, y from 0 to 100 in 21 samples each.
    double rows[21][21];
    const double* grid[21];
    for (int i = 0; i < 21; ++i) {
        grid[i] = rows[i];
        for (int j = 0; j < 21; ++j)
            rows[i][j] = 5.0 * i + 5.0 * j;
    }
    struct Case {
        const char* name;
        bool release, emptied;
        double x;
        bool value;  // false: an empty value box
    } const cases[] = {
        {"crosshair held", false, false, 60, true},
        {"crosshair released", true, false, 60, true},
        {"x off the map", true, false, 150, false},
        {"no crosshair since the readouts were emptied", true, true, 60, false},
    };
    for (const Case& c : cases) {
        auto plot = DrawnPlot();
        plot->contourGrid = grid;
        plot->contourNx = plot->contourNy = 21;
        plot->xAxis.min = plot->visibleXMin = plot->y1Axis.min = 0;
        plot->xAxis.max = plot->visibleXMax = plot->y1Axis.max = 100;
        Readouts boxes(3);
        RecordingDC dc;
        Point p = Centre(plot->dataRect);
        plot->TrackCursor(&dc, &p, boxes.list);
        const double y = plot->CursorY();
        ASSERT_EQ(boxes.Text(2), FormatReadoutNumber(plot->GridValueAt())) << c.name;
        if (c.release)
            plot->TrackCursor(&dc, nullptr, boxes.list);
        if (c.emptied)
            plot->EmptyReadouts(boxes.list);
        const std::string yText = boxes.Text(1);
        plot->SetCursorValue(&dc, c.x, boxes.list);
        EXPECT_EQ(boxes.Text(0), FormatReadoutNumber(c.x)) << c.name;
        EXPECT_EQ(boxes.Text(1), yText) << c.name << ": the y stays";
        if (c.value)
            EXPECT_NEAR(std::stod(boxes.Text(2)), c.x + y, 5e-4) << c.name << ": " << boxes.Text(2);
        else
            EXPECT_EQ(boxes.Text(2), "") << c.name;
    }
}

TEST(PlotCursor, CrosshairShowsXYAndTheInterpolatedZ)
{
    double rows[2][2] = {{0, 10}, {20, 30}};
    const double* grid[2] = {rows[0], rows[1]};
    auto plot = DrawnPlot();
    plot->contourGrid = grid;
    plot->contourNx = plot->contourNy = 2;
    plot->y1Axis.min = 0;
    plot->y1Axis.max = 1;
    Readouts boxes(3);
    RecordingDC dc;
    Point p = Centre(plot->dataRect);
    plot->TrackCursor(&dc, &p, boxes.list);
    EXPECT_EQ(CountCalls(dc, "LineTo"), 2) << "a horizontal and a vertical line";
    EXPECT_EQ(boxes.Text(0), FormatReadoutNumber(plot->CursorX(nullptr)));
    EXPECT_EQ(boxes.Text(1), FormatReadoutNumber(plot->CursorY()));
    EXPECT_EQ(boxes.Text(2), FormatReadoutNumber(plot->GridValueAt()));
    EXPECT_NEAR(plot->GridValueAt(), 15, 1.0);
    dc.Clear();
    plot->TrackCursor(&dc, nullptr, boxes.list);
    EXPECT_EQ(CountCalls(dc, "LineTo"), 2);
    EXPECT_EQ(plot->cursorColumn, -1);
    EXPECT_EQ(plot->cursorRow, -1);
}

TEST(PlotZoomPan, WheelZoomsWithinOneTo256)
{
    struct Case {
        const char* name;
        std::vector<int> deltas;
        double zoom;
    } cases[] = {
        {"one notch", {120}, 1.06},
        {"two notches", {120, 120}, 1.1236},
        {"down from 1", {-120, -120}, 1},
        {"a signed 16-bit delta", {65536 - 120}, 1},
        {"never past 256", std::vector<int>(200, 1200), 256},
    };
    for (const Case& c : cases) {
        auto plot = DrawnPlot({}, {{0, 10}}, {{0, 1}}, true);
        ASSERT_EQ(plot->zoomActive, 1);
        const Point p = Centre(plot->dataRect);
        for (int d : c.deltas)
            plot->OnMouseWheel(nullptr, 0, d, p.x, p.y);
        EXPECT_NEAR(plot->zoomFactor, c.zoom, 1e-12) << c.name;
    }
    auto plot = DrawnPlot({}, {{0, 10}}, {{0, 1}}, true);
    plot->OnMouseWheel(nullptr, 0, 120, plot->dataRect.left - 1, plot->dataRect.top + 1);
    EXPECT_EQ(plot->zoomFactor, 1.0) << "outside the data rectangle";
}

TEST(PlotZoomPan, RightDragPansByTheSpanOverTheZoomedWidth)
{
    auto plot = DrawnPlot({}, {{0, 100}}, {{0, 1}}, true);
    plot->dataRect = {100, 50, 500, 350};
    plot->zoomFactor = 2;
    plot->panOffset = 50;
    plot->OnRButtonDown(nullptr, MK_RBUTTON, 200, 100);
    plot->OnMouseMove(nullptr, MK_RBUTTON, 300, 100);
    EXPECT_DOUBLE_EQ(plot->panOffset, 37.5) << "100 pixels to the right: the window moves toward smaller x";
    plot->OnRButtonUp(nullptr, 0, 300, 100);
    plot->OnMouseMove(nullptr, 0, 400, 100);
    EXPECT_DOUBLE_EQ(plot->panOffset, 37.5) << "the drag has ended";
}

TEST(PlotZoomPan, NonFinitePanFallsBackToTheCentre)
{
    auto plot = DrawnPlot({}, {{0, 100}}, {{0, 1}}, true);
    plot->zoomFactor = 4;
    plot->panOffset = NaN;
    RecordingDC dc;
    DrawRecorded(*plot, dc);
    EXPECT_DOUBLE_EQ(plot->panOffset, 50);
    EXPECT_DOUBLE_EQ(plot->visibleXMin, 37.5);
    EXPECT_DOUBLE_EQ(plot->visibleXMax, 62.5);
}

// X ranges a plot draws, from ordinary ones to ones wider than the largest
// double. The references are worked out in long double, whose exponent
// reaches 1e4932 and whose 64-bit mantissa holds these widths and the
// places within them far below the tolerances used.
using Wide = long double;

const struct ZoomRange {
    const char* name;
    double low, high;
} ZoomRanges[] = {
    {"0 .. 100", 0, 100},
    {"0 .. 1e307", 0, 1e307},
    {"-8e307 .. 8e307", -8e307, 8e307},
    {"1.6e308 .. 1.7e308", 1.6e308, 1.7e308},
    {"-1.7e308 .. 1.7e308, wider than the largest double", -1.7e308, 1.7e308},
    {"-DBL_MAX .. DBL_MAX", -DBL_MAX, DBL_MAX},
    {"0 .. DBL_MAX", 0, DBL_MAX},
};

// The line y = x over the range, its x range unrounded (the data's own),
// drawn with the zoom active; one wheel notch in or out at the centre of
// the data rectangle.
std::unique_ptr<CxPlot> ZoomablePlot(const ZoomRange& r)
{
    auto plot = DrawnPlot({}, {{r.low, r.high}}, {{r.low, r.high}}, true);
    plot->xRounding = 0;
    RecordingDC dc;
    DrawRecorded(*plot, dc);
    EXPECT_EQ(plot->zoomActive, 1) << r.name;
    EXPECT_EQ(plot->xAxis.min, r.low) << r.name;
    EXPECT_EQ(plot->xAxis.max, r.high) << r.name;
    return plot;
}

void Notch(CxPlot& plot, int delta)
{
    const Point c = Centre(plot.dataRect);
    plot.OnMouseWheel(nullptr, 0, delta, c.x, c.y);
    RecordingDC dc;
    DrawRecorded(plot, dc);
}

Wide Width(const CxPlot& plot) { return static_cast<Wide>(plot.visibleXMax) - plot.visibleXMin; }

// A couple of rounding steps at the range's ends: the view's ends are
// sums of the range's minimum and distances within it.
Wide Rounding(const ZoomRange& r) { return 2 * DBL_EPSILON * std::max(std::fabs(r.low), std::fabs(r.high)); }

// The view is finite and lies within the range, to rounding.
void ExpectViewInside(const CxPlot& plot, const ZoomRange& r, const std::string& what)
{
    EXPECT_TRUE(std::isfinite(plot.visibleXMin) && std::isfinite(plot.visibleXMax)) << what;
    EXPECT_LE(r.low - Rounding(r), plot.visibleXMin) << what;
    EXPECT_LT(plot.visibleXMin, plot.visibleXMax) << what;
    EXPECT_LE(plot.visibleXMax, r.high + Rounding(r)) << what;
}

// The ends of the whole range, to rounding.
void ExpectWholeRange(const CxPlot& plot, const ZoomRange& r, const std::string& what)
{
    EXPECT_LE(std::fabs(plot.visibleXMin - static_cast<Wide>(r.low)), Rounding(r)) << what << ": " << plot.visibleXMin;
    EXPECT_LE(std::fabs(plot.visibleXMax - static_cast<Wide>(r.high)), Rounding(r)) << what << ": " << plot.visibleXMax;
}

// A readout's text read back; a value beyond the largest double that the
// five digits rounded to (1.7977e+308) is read as it stands.
Wide ReadBack(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// Every notch in narrows the view to the range's width over the zoom
// factor, which grows by 6 % a notch; notches out widen it back to the
// whole range. Before, the wheel did nothing over a range wider than the
// largest double.
TEST(PlotZoomPan, TheWheelZoomsOverEveryRangeAPlotDraws)
{
    for (const ZoomRange& r : ZoomRanges) {
        auto plot = ZoomablePlot(r);
        const Wide span = static_cast<Wide>(r.high) - r.low;
        for (int notch = 1; notch <= 20; ++notch) {
            Notch(*plot, 120);
            const std::string what = std::string(r.name) + ", notch " + std::to_string(notch);
            ExpectViewInside(*plot, r, what);
            EXPECT_NEAR(plot->zoomFactor, std::pow(1.06, notch), 1e-12) << what;
            EXPECT_NEAR(static_cast<double>(Width(*plot) / (span / plot->zoomFactor)), 1, 1e-12) << what;
        }
        for (int notch = 0; notch < 200; ++notch)
            Notch(*plot, -120);
        EXPECT_EQ(plot->zoomFactor, 1.0) << r.name;
        ExpectWholeRange(*plot, r, std::string(r.name) + ", zoomed out");
    }
}

// A right-drag of p pixels moves the view by p of its pixel widths (the
// view's width over the data rectangle's) toward smaller x, and a drag that
// would carry it past an end stops it at that end. Before, where the
// range's width times the pixels passed the largest double, the view
// jumped back to the centre of the range.
TEST(PlotZoomPan, ARightDragMovesTheViewByItsPixelsOverEveryRangeAPlotDraws)
{
    for (const ZoomRange& r : ZoomRanges)
        for (int pixels : {150, -150, 10, -1}) {
            const std::string what = std::string(r.name) + ", " + std::to_string(pixels) + " pixels";
            auto plot = ZoomablePlot(r);
            for (int notch = 0; notch < 20; ++notch)
                Notch(*plot, 120);
            const Wide before = plot->visibleXMin, pixel = Width(*plot) / plot->dataRect.Width();
            const Point c = Centre(plot->dataRect);
            plot->OnRButtonDown(nullptr, MK_RBUTTON, c.x, c.y);
            plot->OnMouseMove(nullptr, MK_RBUTTON, c.x + pixels, c.y);
            plot->OnRButtonUp(nullptr, 0, c.x + pixels, c.y);
            RecordingDC dc;
            DrawRecorded(*plot, dc);
            ExpectViewInside(*plot, r, what);
            const Wide moved = plot->visibleXMin - before;
            EXPECT_NEAR(static_cast<double>(moved / (-pixels * pixel)), 1, 1e-9) << what;
        }
    for (const ZoomRange& r : ZoomRanges)
        for (int side : {1, -1}) {
            const std::string what = std::string(r.name) + (side > 0 ? ", dragged right" : ", dragged left");
            auto plot = ZoomablePlot(r);
            for (int notch = 0; notch < 20; ++notch)
                Notch(*plot, 120);
            const Rect P = plot->lastPixelBox;
            const int from = side > 0 ? P.left : P.right, to = side > 0 ? P.right : P.left;
            plot->OnRButtonDown(nullptr, MK_RBUTTON, from, 100);
            plot->OnMouseMove(nullptr, MK_RBUTTON, to, 100);
            RecordingDC dc;
            DrawRecorded(*plot, dc);
            ExpectViewInside(*plot, r, what);
            const Wide span = static_cast<Wide>(r.high) - r.low;
            const Wide gap = side > 0 ? plot->visibleXMin - static_cast<Wide>(r.low)
                                      : r.high - static_cast<Wide>(plot->visibleXMax);
            EXPECT_LE(std::fabs(gap), Rounding(r)) << what << ": the view stops at the end";
            EXPECT_NEAR(static_cast<double>(Width(*plot) / (span / plot->zoomFactor)), 1, 1e-12) << what;
        }
}

// The cursor over a zoomed and panned view: at every column the x readout
// is the x of that column within the view, the curve y = x reads the same
// value, and the column of that x is the column clicked. The horizontal
// cursor reads y over the whole y range (as wide as x) and the curve's x
// there. Before, a view wider than the largest double showed nothing.
TEST(PlotCursorValues, ReadoutsLieWithinTheViewOverEveryRangeAPlotDraws)
{
    for (const ZoomRange& r : ZoomRanges) {
        auto plot = ZoomablePlot(r);
        for (int notch = 0; notch < 5; ++notch)
            Notch(*plot, 120);
        const Rect I = plot->dataRect;
        Readouts boxes(3);
        RecordingDC dc;
        for (int column : {I.left, I.left + I.Width() / 4, (I.left + I.right) / 2, I.right}) {
            const std::string what = std::string(r.name) + ", column " + std::to_string(column - I.left);
            Point p{column, Centre(I).y};
            plot->TrackCursor(&dc, &p, boxes.list);
            const Wide t = static_cast<Wide>(column - I.left) / (I.right - I.left);
            const double x = static_cast<double>(plot->visibleXMin + t * Width(*plot));
            ASSERT_EQ(boxes.Text(0), FormatReadoutNumber(x)) << what;
            const double read = plot->CursorX(nullptr);
            EXPECT_TRUE(read >= plot->visibleXMin && read <= plot->visibleXMax) << what << ": " << read;
            EXPECT_NEAR(static_cast<double>((read - static_cast<Wide>(x)) / Width(*plot)), 0, 1e-12) << what;
            ASSERT_FALSE(boxes.Text(1).empty()) << what;
            const Wide slack = 1e-4L * std::fabs(x) + 1e-12L * (static_cast<Wide>(r.high) - r.low);
            EXPECT_LE(std::fabs(ReadBack(boxes.Text(1)) - x), slack) << what << ": " << boxes.Text(1);
            int back = -1;
            plot->ValueToPixelX(read, back);
            EXPECT_NEAR(back, column, 1) << what;
            plot->TrackCursor(&dc, nullptr, boxes.list);
        }
        plot->cursorMode = 1;
        for (int row : {I.bottom, (I.top + I.bottom) / 2, I.top}) {
            const std::string what = std::string(r.name) + ", row " + std::to_string(I.bottom - row);
            Point p{Centre(I).x, row};
            plot->TrackCursor(&dc, &p, boxes.list);
            const PlotAxis& y = plot->y1Axis;
            const Wide t = static_cast<Wide>(row - I.bottom) / (I.top - I.bottom);
            const double value = static_cast<double>(y.min + t * (static_cast<Wide>(y.max) - y.min));
            ASSERT_EQ(boxes.Text(0), FormatReadoutNumber(value)) << what;
            if (value >= r.low && value <= r.high) {
                ASSERT_FALSE(boxes.Text(1).empty()) << what;
                const Wide slack = 1e-4L * std::fabs(value) + 1e-12L * (static_cast<Wide>(r.high) - r.low);
                EXPECT_LE(std::fabs(ReadBack(boxes.Text(1)) - value), slack) << what << ": " << boxes.Text(1);
            }
            plot->TrackCursor(&dc, nullptr, boxes.list);
        }
    }
}

TEST(PlotZoomPan, NothingHappensWithoutADataRectangle)
{
    struct Case {
        const char* name;
        std::function<void(CxPlot&)> spoil;
    } cases[] = {
        {"drawn too small after a large draw",
         [](CxPlot& p) {
             p.x2 = 49;
             RecordingDC dc;
             DrawRecorded(p, dc);
         }},
        // Margins larger than the plot turn the data rectangle inside out.
        {"too small for its margins", [](CxPlot& p) { p.dataRect = {300, 200, 250, 100}; }},
        {"a message instead of data",
         [](CxPlot& p) {
             p.curveCount = 0;
             RecordingDC dc;
             DrawRecorded(p, dc);
         }},
        {"an empty range", [](CxPlot& p) { p.visibleXMax = p.visibleXMin; }},
        {"a range that is not a number", [](CxPlot& p) { p.visibleXMax = NaN; }},
    };
    for (const Case& c : cases) {
        auto plot = DrawnPlot({}, {{0, 10}}, {{0, 1}}, true);
        const Rect P = plot->lastPixelBox;
        c.spoil(*plot);
        if (std::string(c.name).find("drawn") == 0) {
            EXPECT_TRUE(plot->dataRect.IsEmpty()) << c.name;
        }
        const double pan = plot->panOffset;
        Readouts boxes(3);
        RecordingDC dc;
        for (int x = P.left; x <= 600; x += 37) {
            Point p{x, 30};
            plot->TrackCursor(&dc, &p, boxes.list);
            plot->OnMouseWheel(&dc, 0, 120, x, 30);
            plot->OnRButtonDown(&dc, MK_RBUTTON, x, 30);
            plot->OnMouseMove(&dc, MK_RBUTTON, x + 10, 30);
            plot->OnRButtonUp(&dc, 0, x + 10, 30);
        }
        plot->SetCursorValue(&dc, 5, boxes.list);
        plot->TrackCursor(&dc, nullptr, boxes.list);
        EXPECT_EQ(CountCalls(dc, "LineTo"), 0) << c.name;
        EXPECT_EQ(plot->cursorColumn, -1) << c.name;
        EXPECT_EQ(plot->zoomFactor, 1.0) << c.name;
        EXPECT_TRUE(plot->panOffset == pan || (std::isnan(pan) && std::isnan(plot->panOffset))) << c.name;
        EXPECT_EQ(boxes.Text(0), "") << c.name;
    }
}

} // namespace
