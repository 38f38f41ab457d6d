/*
 * Exercises the plot form object end to end: a record from PlotTestSupport is loaded, curves are
 * given with SetCurves, and DrawRecorded draws into a RecordingDC that logs each drawing call as a
 * text line, which the tests then match together with the plot's computed dataRect and axis
 * ranges. LoadedPlot clears memorySurface, so zoom cases set it back to 1 before drawing. DrawPlot
 * returns false when a message is drawn in place of the curves. The last tests call helpers
 * directly: unit prefixes, curve allocation and index bracketing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "forms/PlotIndex.h"
#include "PlotTestSupport.h"

namespace {

// Bad values the draw must reject; +Inf is also accepted as a missing y and still rejected.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Evenly spaced values start, start + step, ...; Ramp(3) is {0, 1, 2} and Ramp(0) is empty.
std::vector<double> Ramp(int n, double start = 0, double step = 1)
{
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = start + i * step;
    return v;
}

// Corners {300, 200, 10, 20} are put in order, so x1 is 10 and y2 is 200; the y1 span of 1e-12 is
// raised to 1e-8, and the grid colour comes from the record's fourth colour.
TEST(PlotLoad, ReadsItsRecord)
{
    PlotRecordFields f;
    f.box = {300, 200, 10, 20};  // corners in any order
    f.xType = 2;
    f.y2Type = 1;
    f.legend = 4;
    f.titles[0] = "t";
    f.titles[3] = "Plot";
    f.spans[1] = 1e-12;
    f.columnHitTest = true;
    auto plot = LoadedPlot(f);
    ASSERT_EQ(plot->loaded, 1);
    EXPECT_EQ(plot->x1, 10);
    EXPECT_EQ(plot->y2, 200);
    EXPECT_EQ(plot->xAxis.type, 2);
    EXPECT_EQ(plot->y2Axis.type, 1);
    EXPECT_EQ(plot->legendPosition, 4);
    EXPECT_EQ(plot->xAxis.title, "t");
    EXPECT_EQ(plot->plotTitle, "Plot");
    EXPECT_EQ(plot->gridColour, 0xC0C0C0u);
    EXPECT_DOUBLE_EQ(plot->y1Axis.minSpan, 1e-8);  // floor of the minimum span
    EXPECT_EQ(plot->columnHitTest, 1);
    EXPECT_EQ(plot->curves[0].name, "Curve#1");
    EXPECT_EQ(plot->curves[0].colour, 0x0000FFu);
}

// Word 1 carries the type code and word 0 the record's length in words; either a wrong type or a
// length that stops short makes Load fail and leaves loaded at 0.
TEST(PlotLoad, RejectsOtherTypesAndCutRecords)
{
    std::vector<FormWord> record = PlotRecord({});
    CxPlot plot;
    record[1] = static_cast<FormWord>(TypeCode(FormObjectType::Button));
    EXPECT_FALSE(plot.Load(record.data()));
    record = PlotRecord({});
    record[0] = 30;  // ends inside the titles
    EXPECT_FALSE(plot.Load(record.data()));
    EXPECT_EQ(plot.loaded, 0);
}

// A box 49 wide is below the drawable width, so the draw succeeds with the frame's rectangle
// alone; the 50-wide case below passes this check.
TEST(PlotDraw, TinyPlotDrawsOnlyItsOutline)
{
    PlotRecordFields f;
    f.box = {0, 0, 49, 300};
    auto plot = LoadedPlot(f);
    SetCurves(*plot, {Ramp(10)}, {Ramp(10)});
    RecordingDC dc;
    EXPECT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_EQ(dc.Calls("Rectangle"), std::vector<std::string>{"Rectangle 0,0,49,300"});
    EXPECT_TRUE(dc.Calls("Polyline").empty());
}

// Boxes wide and high enough to be drawn whose margins leave no data
// rectangle: nothing is mapped to pixels, only the outline is drawn.
TEST(PlotDraw, BoxWithoutRoomForDataDrawsOnlyItsOutline)
{
    // Each box passes the size check, but its margins, the right axis or the title leave no data
    // rectangle, so dataRect stays empty and no curve is drawn.
    const struct {
        const char* name;
        Rect box;
        int y2Type;
        const char* title;
    } cases[] = {
        {"50 wide", {0, 0, 50, 300}, 0, ""},
        {"85 wide with a right axis", {0, 0, 85, 300}, 1, ""},
        {"120 wide with a right axis", {0, 0, 120, 300}, 1, ""},
        {"50 high with a title", {0, 0, 400, 50}, 0, "Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlotRecordFields f;
        f.box = c.box;
        f.y2Type = c.y2Type;
        f.titles[3] = c.title;
        auto plot = LoadedPlot(f);
        // Dense enough for the thinning of curves.
        SetCurves(*plot, {Ramp(2000), Ramp(2000)}, {Ramp(2000), Ramp(2000)});
        RecordingDC dc;
        EXPECT_TRUE(DrawRecorded(*plot, dc));
        EXPECT_TRUE(dc.Calls("Polyline").empty());
        EXPECT_TRUE(dc.Calls("LineTo").empty());
        EXPECT_TRUE(plot->dataRect.IsEmpty());
    }
}

// With the default 400 by 300 box, left 82 + gap 3 = 85, top 15 + 3 = 18, right 400 - 22 - 3 = 375
// and bottom 300 - 37 - 3 = 260; the sunken edge sits one gap outside the data rectangle.
TEST(PlotDraw, LayoutOfFrameAndDataRectangle)
{
    auto plot = LoadedPlot();
    SetCurves(*plot, {Ramp(10)}, {Ramp(10)});
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    // u = 15: margins bottom 37, left 82, right 22, top 15; gaps 3 (the
    // first row of the layout's table, PlotLayoutTest).
    EXPECT_EQ(plot->dataRect, (Rect{85, 18, 375, 260}));
    EXPECT_FALSE(dc.Calls("DrawEdge 82,15,378,263 Sunken").empty());
}

// Whichever way a draw ends, the caller's pen and brush are selected again.
TEST(PlotDraw, DrawingLeavesThePenAndBrushItFound)
{
    // One case for each way a draw ends: curves drawn, a message instead of curves, and the
    // outline alone.
    const struct {
        const char* name;
        Rect box;
        std::vector<std::vector<double>> xs, ys;
    } cases[] = {
        {"curves", {0, 0, 400, 300}, {Ramp(10)}, {Ramp(10)}},
        {"a message", {0, 0, 400, 300}, {}, {}},
        {"an outline", {0, 0, 49, 300}, {Ramp(10)}, {Ramp(10)}},
    };
    const Pen pen = SolidPen(3, 0x123456);
    const Brush brush = SolidBrush(0x654321);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlotRecordFields f;
        f.box = c.box;
        auto plot = LoadedPlot(f);
        SetCurves(*plot, c.xs, c.ys);
        RecordingDC dc;
        dc.SelectPen(pen);
        dc.SelectBrush(brush);
        DrawRecorded(*plot, dc);
        EXPECT_EQ(dc.CurrentPen(), pen);
        EXPECT_EQ(dc.CurrentBrush(), brush);
    }
}

// y2Type 1 spreads the curves over both y axes, which brings in the Left and Right forms of the
// messages.
struct MessageCase {
    const char* name;
    int y2Type;
    int xType;
    std::vector<std::vector<double>> xs, ys;
    const char* message;
};

TEST(PlotDraw, InvalidDataShowsAMessageInsteadOfCurves)
{
    const MessageCase cases[] = {
        {"no curves", 0, 1, {}, {}, "No plot data defined..."},
        {"empty curves", 0, 1, {{}, {}}, {{}, {}}, "No plot data..."},
        {"NaN x", 0, 1, {{0, NaN, 2}}, {{1, 2, 3}}, "Invalid X-Coordinate Data"},
        {"infinite y", 0, 1, {{0, 1, 2}}, {{1, -Inf, 3}}, "Invalid Y-Coordinate Data"},
        {"missing y", 0, 1, {{0, 1, 2}}, {{1, Inf, 3}}, "Invalid Y-Coordinate Data"},
        {"zero on log x", 0, 2, {{0, 1, 2}}, {{1, 2, 3}}, "error in AdjustLScale (X)"},
        {"left x", 1, 1, {{NaN, 1}, {0, 1}}, {{1, 2}, {1, 2}}, "Invalid X-Coordinate Data (Left)"},
        {"left y", 1, 1, {{0, 1}, {0, 1}}, {{NaN, 2}, {1, 2}}, "Invalid Left Y-Axis Data"},
        {"right y", 1, 1, {{0, 1}, {0, 1}}, {{1, 2}, {1, Inf}}, "Invalid Right Y-Axis Data"},
        // The second curve has no points: checked, not read past its end.
        {"right empty", 1, 1, {{0, 1}, {}}, {{1, 2}, {}}, "Invalid X-Coordinate Data (Right)"},
    };
    for (const MessageCase& c : cases) {
        PlotRecordFields f;
        f.y2Type = c.y2Type;
        f.xType = c.xType;
        auto plot = LoadedPlot(f);
        SetCurves(*plot, c.xs, c.ys);
        RecordingDC dc;
        EXPECT_FALSE(DrawRecorded(*plot, dc)) << c.name;
        const Rect& I = plot->dataRect;
        // The message is drawn 8 pixels in from the data rectangle's top left corner; for the
        // default layout that is TextOut 93,26.
        const std::string expected =
            "TextOut " + std::to_string(I.left + 8) + "," + std::to_string(I.top + 8) + " " + c.message;
        EXPECT_EQ(dc.Calls("TextOut"), std::vector<std::string>{expected}) << c.name;
        EXPECT_TRUE(dc.Calls("Polyline").empty()) << c.name;
    }
}

// x over 0 .. 7.3 rounds out to [0, 7.5]; the y range starts from a constant 3.
TEST(PlotDraw, RangesAreRoundedWidenedAndHeld)
{
    auto plot = LoadedPlot();
    SetCurves(*plot, {{0, 7.3}, {0, 1, 2, 3}}, {{3, 3}, {3, 3, 3, 3}});
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_NEAR(plot->xAxis.min, 0, 1e-12);
    EXPECT_NEAR(plot->xAxis.max, 7.5, 1e-12);
    // The constant curve widens to [2.697, 3.297] and rounds to [2.6, 3.4].
    EXPECT_NEAR(plot->y1Axis.min, 2.6, 1e-12);
    EXPECT_NEAR(plot->y1Axis.max, 3.4, 1e-12);

    // Held ranges only grow from draw to draw.
    plot->holdRanges = 1;
    SetCurves(*plot, {{0, 20}}, {{0, 10}});
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    SetCurves(*plot, {{2, 3}}, {{4, 5}});
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_NEAR(plot->xAxis.min, 0, 1e-12);
    EXPECT_NEAR(plot->xAxis.max, 20, 1e-12);
    EXPECT_NEAR(plot->y1Axis.max, 10, 1e-12);

    // The first draw after holding still includes the held ranges, then they
    // are dropped. Without rounding a single value opens to m -/+ max(1, |m|).
    plot->holdRanges = 0;
    // Rounding is switched off so that the opened ranges show exactly: x = 5 gives 5 -/+ max(1, 5)
    // = [0, 10], and y = -0.5 gives -0.5 -/+ 1 = [-1.5, 0.5].
    plot->xRounding = plot->yRounding = 0;
    SetCurves(*plot, {{5, 5}}, {{-0.5, -0.5}});
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_NEAR(plot->xAxis.max, 20, 1e-12);
    // Only this second draw is free of the held ranges.
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_DOUBLE_EQ(plot->xAxis.min, 0);
    EXPECT_DOUBLE_EQ(plot->xAxis.max, 10);
    EXPECT_DOUBLE_EQ(plot->y1Axis.min, -1.5);
    EXPECT_DOUBLE_EQ(plot->y1Axis.max, 0.5);
}

TEST(PlotDraw, CurveWithoutPointsIsSkipped)
{
    auto plot = LoadedPlot();
    SetCurves(*plot, {Ramp(10), {}}, {Ramp(10), {}});
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    const auto lines = dc.Calls("Polyline");
    ASSERT_EQ(lines.size(), 1u);
    // The count after "Polyline" is the number of points, so only the 10-point curve is drawn.
    EXPECT_EQ(lines[0].rfind("Polyline 10:", 0), 0u);
}

// A y axis that no curve uses must not hide the curves of the other one: it
// keeps a range of its own, [0, 1] when linear and one decade per division
// from 1 when logarithmic, and leaves the shared division count alone.
TEST(PlotDraw, AxisWithoutDataKeepsADefaultRangeAndTheOtherCurvesAreDrawn)
{
    const struct {
        const char* name;
        int y1Type, y2Type, curveAxis;
        std::vector<double> ys;
        double emptyMin, emptyMax;
        // yDivisions is the expected shared count; on a logarithmic empty axis it fixes the top, 4
        // divisions giving 1 .. 1e4.
        int yDivisions;
    } cases[] = {
        {"linear right axis", 1, 1, 0, {0, 3, 6, 9}, 0, 1, 4},
        {"logarithmic right axis", 1, 2, 0, {0, 3, 6, 9}, 1, 1e4, 4},
        {"both logarithmic", 2, 2, 0, {1, 10, 100, 1000}, 1, 1e3, 3},
        {"linear left axis, curve on the right", 1, 1, 1, {0, 3, 6, 9}, 0, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlotRecordFields f;
        f.y1Type = c.y1Type;
        f.y2Type = c.y2Type;
        auto plot = LoadedPlot(f);
        SetCurves(*plot, {{1, 2, 3, 4}}, {c.ys});
        plot->curves[0].axis = c.curveAxis;
        RecordingDC dc;
        EXPECT_TRUE(DrawRecorded(*plot, dc));
        for (const std::string& text : dc.Calls("TextOut"))
            EXPECT_EQ(text.find("error"), std::string::npos) << text;
        EXPECT_EQ(dc.Calls("Polyline").size(), 1u) << "the curve is drawn";
        // The axis without data is the one the curve does not use.
        const PlotAxis& empty = c.curveAxis == 0 ? plot->y2Axis : plot->y1Axis;
        EXPECT_DOUBLE_EQ(empty.min, c.emptyMin);
        EXPECT_DOUBLE_EQ(empty.max, c.emptyMax);
        EXPECT_EQ(plot->yDivisions, c.yDivisions);
    }
}

TEST(PlotDraw, CurvesBreakAtRepeatedXAndMarkersReplaceLines)
{
    auto plot = LoadedPlot();
    // x = 2 occurs twice, so the curve splits into {0, 1, 2} and {2, 3, 4}, two polylines of 3
    // points.
    plot->curveStyle = 0;  // pieces: a repeated x starts a new one
    SetCurves(*plot, {{0, 1, 2, 2, 3, 4}}, {{1, 2, 3, 3, 2, 1}});
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    auto lines = dc.Calls("Polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Polyline 3:", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Polyline 3:", 0), 0u);

    // Style 1 joins all six points into one polyline despite the repeated x.
    plot->curveStyle = 1;
    dc.Clear();
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_EQ(dc.Calls("Polyline").size(), 1u);

    // With markers set, no line is drawn, only a square at each point.
    plot->curves[0].markerStyle = 1;
    dc.Clear();
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_TRUE(dc.Calls("Polyline").empty());
    // One square per point, besides the frame's rectangle.
    EXPECT_EQ(dc.Calls("Rectangle").size(), 1u + 6u);
}

TEST(PlotDraw, ZoomShowsAWindowOfTheRange)
{
    struct Case {
        // pan is the distance of the window's centre from the x minimum; over 0 .. 100, factor 4
        // gives a width of 25, so the centre is held between 12.5 and 87.5.
        double factor, pan, visibleMin, visibleMax;
    } const cases[] = {
        {4, 0, 0, 25},
        {4, 90, 75, 100},  // the pan offset is clamped to 87.5
        {1, 10, 0, 100},
        {1000, 50, 50 - 50.0 / 256, 50 + 50.0 / 256},  // the factor stays within 256
    };
    for (const Case& c : cases) {
        auto plot = LoadedPlot();
        // The zoom only applies with the memory surface set, which LoadedPlot clears.
        plot->memorySurface = 1;
        plot->zoomFactor = c.factor;
        plot->panOffset = c.pan;
        SetCurves(*plot, {{0, 50, 100}}, {{0, 1, 2}});
        RecordingDC dc;
        ASSERT_TRUE(DrawRecorded(*plot, dc));
        EXPECT_EQ(plot->zoomActive, 1);
        EXPECT_DOUBLE_EQ(plot->visibleXMin, c.visibleMin) << c.factor << " " << c.pan;
        EXPECT_DOUBLE_EQ(plot->visibleXMax, c.visibleMax) << c.factor << " " << c.pan;
    }
}

// x falling from 100 to 0 clears zoomAllowed, so factor 4 is ignored and the whole 0 .. 100 stays
// visible.
TEST(PlotDraw, DescendingXSwitchesZoomOff)
{
    auto plot = LoadedPlot();
    plot->memorySurface = 1;
    plot->zoomFactor = 4;
    SetCurves(*plot, {{100, 50, 0}}, {{0, 1, 2}});
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    EXPECT_EQ(plot->zoomAllowed, 0);
    EXPECT_EQ(plot->zoomActive, 0);
    EXPECT_DOUBLE_EQ(plot->visibleXMin, 0);
    EXPECT_DOUBLE_EQ(plot->visibleXMax, 100);
}

TEST(PlotDraw, LegendLinesInCurveColours)
{
    PlotRecordFields f;
    f.legend = 3;
    auto plot = LoadedPlot(f);
    SetCurves(*plot, {Ramp(3), Ramp(3), Ramp(3), Ramp(3)}, {Ramp(3), Ramp(3), Ramp(3), Ramp(3)});
    plot->curves[2].name = "third";
    RecordingDC dc;
    ASSERT_TRUE(DrawRecorded(*plot, dc));
    // One legend line is int(1.3 * 15) = 19 pixels high, 15 being the layout unit of the default
    // box.
    const int lh = static_cast<int>(1.3 * 15);
    const Rect& I = plot->dataRect;
    // DrawTextInRect clips each name to its line's rectangle.
    const std::string firstLine = RecordingDC::Describe(Rect{I.left, I.bottom - 4 * lh, I.right, I.bottom - 3 * lh});
    const auto texts = dc.Calls("ExtTextOut");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_NE(texts[0].find(firstLine + " Curve#1"), std::string::npos) << texts[0];
    EXPECT_NE(texts[2].find(" third"), std::string::npos);
    const auto colours = dc.Calls("SetTextColor");
    // At least one curve's legend text is drawn in 00C000.
    EXPECT_NE(std::find(colours.begin(), colours.end(), "SetTextColor 00C000"), colours.end());
}

TEST(PlotDraw, UnitPrefixScalesTheAxisRange)
{
    // The unit gets a prefix in brackets, and low and high are divided by the prefix's power:
    // -2e-10 A becomes -200 pA, 2e13 B becomes 20 TB.
    struct Case {
        const char* unit;
        double low, high;
        const char* label;
        double scaledLow, scaledHigh;
    } const cases[] = {
        {"V", 0, 0.006, "U (mV)", 0, 6},
        {"", 0, 0.006, "U", 0, 0.006},
        {"A", -2e-10, 1e-10, "U (pA)", -200, 100},
        {"W", 0, 5e6, "U (MW)", 0, 5},
        {"Hz", 0, 500, "U (Hz)", 0, 500},
        {"B", 0, 2e13, "U (TB)", 0, 20},
    };
    for (const Case& c : cases) {
        std::string label = "U";
        double lo = c.low, hi = c.high;
        // An empty unit leaves both the label and the values as they are, and 500 Hz needs no
        // prefix.
        CxPlot::AppendUnitPrefix(label, c.unit, lo, hi);
        EXPECT_EQ(label, c.label);
        EXPECT_NEAR(lo, c.scaledLow, 1e-9);
        EXPECT_NEAR(hi, c.scaledHigh, 1e-9);
    }
}

// Only curve 0 lies below curveCount; it gets x = 0 .. 3, y all zero and four marker flags, while
// curve 1's x is emptied although its pointCount is 3.
TEST(PlotCurves, AllocateGivesFreshArraysOnlyToCountedCurves)
{
    CxPlot plot;
    plot.curveCount = 1;
    plot.curves[0].pointCount = 4;
    plot.curves[1].pointCount = 3;
    plot.curves[1].x = {1, 2, 3};
    ASSERT_TRUE(plot.AllocateCurves());
    EXPECT_EQ(plot.curves[0].x, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(plot.curves[0].y, (std::vector<double>(4, 0.0)));
    EXPECT_EQ(plot.curves[0].markerFlags.size(), 4u);
    EXPECT_TRUE(plot.curves[0].barColours.empty());
    EXPECT_TRUE(plot.curves[1].x.empty());
    // ClearCurves resets curveCount and each curve's pointCount to 0.
    plot.ClearCurves();
    EXPECT_EQ(plot.curveCount, 0);
    EXPECT_EQ(plot.curves[0].pointCount, 0);
}

TEST(PlotIndex, BracketsOnAscendingAndDescendingData)
{
    const double up[] = {0, 10, 20, 30};
    const double down[] = {30, 20, 10, 0};
    struct Case {
        const double* v;
        double value;
        // above and below are the expected results of FindIndexAbove and FindIndexBelow; values
        // outside the data give 0 or 3 on both, and 15 lies between indices 1 and 2 on ascending
        // and descending data alike.
        int above, below;
    } const cases[] = {
        {up, -5, 0, 0},  {up, 0, 0, 0},   {up, 15, 2, 1},   {up, 20, 3, 2},
        {up, 30, 3, 3},  {up, 99, 3, 3},  {down, 15, 2, 1}, {down, 31, 0, 0},
        {down, -1, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindIndexAbove(c.value, c.v, 4), c.above) << c.value;
        EXPECT_EQ(FindIndexBelow(c.value, c.v, 4), c.below) << c.value;
    }
    // With no points the search returns 0 and reads nothing.
    EXPECT_EQ(FindIndexAbove(1, up, 0), 0);
}

} // namespace
