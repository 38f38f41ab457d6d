// Plot drawing routines and the off-screen surface, through the recording
// device context (and one image for the surface's copy back).
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "forms/DrawPrimitives.h"
#include "forms/MemoDC.h"
#include "platform/Image.h"
#include "platform/RecordingDC.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
// A 100 by 100 plot rectangle; rows count down from the top, so the bottom of a y range is row
// 100.
const Rect Plot{0, 0, 100, 100};

// Linear 0..10: 2.5 maps to column 25 and row 75, and values outside the range map outside the
// rectangle (−2 gives −19 and 120). Log 1..100: 10 lies one decade of two up, so it lands at 50.
TEST(ValueToPixel, LinearAndLogarithmicAxes)
{
    const PlotRanges lin{0, 10, 0, 10}, lg{1, 100, 1, 100};
    struct Case {
        bool log;
        double v;
        int x, y;
    } cases[] = {
        {false, 0, 0, 100}, {false, 10, 100, 0}, {false, 2.5, 25, 75}, {false, -2, -19, 120},
        {true, 1, 0, 100},  {true, 10, 50, 50},  {true, 100, 100, 0},
    };
    for (const Case& c : cases) {
        const PlotRanges& r = c.log ? lg : lin;
        EXPECT_EQ(MapXToPixel(Plot, r, c.log, c.v), c.x) << c.v;
        EXPECT_EQ(MapYToPixel(Plot, r, c.log, c.v), c.y) << c.v;
    }
    // An infinite y yields −1 to mark a missing point. A huge finite value is clamped to INT_MAX
    // instead of overflowing the int conversion.
    EXPECT_EQ(MapYToPixel(Plot, lin, false, Inf), -1) << "missing point";
    EXPECT_EQ(MapYToPixel(Plot, lin, false, -1e300), std::numeric_limits<int>::max()) << "clamped, no overflow";
    // Null arrays give no points.
    EXPECT_TRUE(MapPointsToPixels(Plot, nullptr, nullptr, 1, lin, false, false).empty());
}

// Ranges wider than the largest double map as any other: the middle of
// -1.7e308 .. 1.7e308 is the middle of the rectangle, not its edge.
TEST(ValueToPixel, RangesWiderThanTheLargestDouble)
{
    // In the last row the middle of −1.2e308..8e307 is −2e307, which lands on 50 although the span
    // itself exceeds DBL_MAX.
    const struct {
        double low, high, v;
        int x, y;
    } rows[] = {
        {-1.7e308, 1.7e308, -1.7e308, 0, 100}, {-1.7e308, 1.7e308, 0, 50, 50},
        {-1.7e308, 1.7e308, 8.5e307, 75, 25},  {-1.7e308, 1.7e308, 1.7e308, 100, 0},
        {-DBL_MAX, DBL_MAX, -DBL_MAX, 0, 100},  {-DBL_MAX, DBL_MAX, DBL_MAX, 100, 0},
        {-1.2e308, 8e307, -2e307, 50, 50},
    };
    for (const auto& r : rows) {
        const PlotRanges ranges{r.low, r.high, r.low, r.high};
        EXPECT_EQ(MapXToPixel(Plot, ranges, false, r.v), r.x) << r.low << " .. " << r.high << ": " << r.v;
        EXPECT_EQ(MapYToPixel(Plot, ranges, false, r.v), r.y) << r.low << " .. " << r.high << ": " << r.v;
    }
}

// The line breaks where y is infinite or maps to a negative row. The pieces are 0..1, 3 alone and
// 5 alone, and a one-point piece draws no polyline. The pen is selected before drawing, and a
// solid black pen is selected after.
TEST(DrawCurve, MissingAndNegativeRowsBreakTheLine)
{
    const PlotRanges r{0, 10, 0, 10};
    const double x[] = {0, 1, 2, 3, 4, 5};
    const double y[] = {1, 2, Inf, 3, 20, 4};  // 20 maps above the top: row -100
    RecordingDC dc;
    DrawCurve(dc, Plot, x, y, 6, r, 0x0000FF, false, false, -2, 0, nullptr, -1);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"SelectPen Dash,0,0000FF", "Polyline 2: 0,90 10,80",
                                                "SelectPen Solid,0,000000"}));
    dc.Clear();
    DrawCurve(dc, Plot, x, y, 1, r, 0, false, false, 1, 1, nullptr, 0);
    EXPECT_TRUE(dc.log.empty()) << "one point draws nothing, not even a marker";
}

TEST(DrawCurve, MarkersSkipMissingPointsAndHighlight)
{
    const PlotRanges r{0, 10, 0, 10};
    const double x[] = {1, 2, 3};
    const double y[] = {1, Inf, 3};
    const int flags[] = {0, 0, 1};
    RecordingDC dc;
    // Width 256: marker size 2; highlight doubles it; flag 1 turns style 1 into 2 at size 4.
    DrawCurve(dc, {0, 0, 256, 100}, x, y, 3, r, 0, false, false, 1, 1, flags, 0);
    // The missing middle point gets no marker. The first point gets a doubled rectangle followed
    // by a normal one.
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 22,86,31,95", "Rectangle 24,88,29,93"}));
    EXPECT_EQ(dc.Calls("Ellipse"), (std::vector<std::string>{"Ellipse 73,66,82,75"}));
}

// An infinite x is skipped, and an x equal to the previous one starts a new piece: (1,1)-(2,2),
// then (2,3)-(3,4), then (3,5) alone, which draws no polyline.
TEST(DrawSegmentedCurve, RepeatedXStartsANewPiece)
{
    const PlotRanges r{0, 10, 0, 10};
    const double x[] = {Inf, 1, 2, 2, 3, 3};
    const double y[] = {0, 1, 2, 3, 4, 5};
    RecordingDC dc;
    DrawSegmentedCurve(dc, Plot, x, y, 6, r, 0, false, false, 1, 0, nullptr, -1);
    EXPECT_EQ(dc.Calls("Polyline"), (std::vector<std::string>{"Polyline 2: 10,90 20,80", "Polyline 2: 20,70 30,60"}));
    dc.Clear();
    const double x1[] = {1, 1, 2};
    const double y1[] = {1, 2, 3};
    DrawSegmentedCurve(dc, Plot, x1, y1, 3, r, 0, false, false, 1, 3, nullptr, -1);
    // With marker style 3, each of the three points is marked with two MoveTo calls, including the
    // point at x = 1 that forms a piece by itself.
    EXPECT_EQ(dc.Calls("MoveTo").size(), 6u) << "a one-point piece still gets its marker";
}

// 600 points go out as polylines of at most 256. Each chunk starts on the last point of the one
// before (0..255, 255..510, 510..599), so the line has no gaps. A single point draws nothing.
TEST(DrawLongPolyline, ChunksOf256SharingTheirEnds)
{
    std::vector<Point> pts;
    for (int i = 0; i < 600; ++i)
        pts.push_back({i, 0});
    RecordingDC dc;
    DrawLongPolyline(dc, pts.data(), 600);
    const auto calls = dc.Calls("Polyline");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].substr(0, 18), "Polyline 256: 0,0 ");
    EXPECT_EQ(calls[1].substr(0, 20), "Polyline 256: 255,0 ");
    EXPECT_EQ(calls[2].substr(0, 19), "Polyline 90: 510,0 ");
    dc.Clear();
    DrawLongPolyline(dc, pts.data(), 1);
    EXPECT_TRUE(dc.log.empty());
}

// Bars are 7 wide around their column (20 gives 18..25) and run from the value's row to the row of
// zero, 50 here. DrawEdge gets the same rectangle ordered top to bottom, while Rectangle keeps the
// value's row first. The null pen comes first, so only the brush fills.
TEST(DrawBars, StandOnZeroOrOnTheBottom)
{
    const double x[] = {2, 8};
    const double y[] = {5, -5};
    RecordingDC dc;
    DrawBars(dc, Plot, x, y, 2, {0, 10, -10, 10}, 0x00FF00, false, false, 3, 1);
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 18,25,25,50", "Rectangle 78,75,85,50"}));
    EXPECT_EQ(dc.Calls("DrawEdge"),
              (std::vector<std::string>{"DrawEdge 18,25,25,50 Raised 15", "DrawEdge 78,50,85,75 Raised 15"}));
    EXPECT_EQ(dc.log.front(), "SelectPen Null,0,000000");
    dc.Clear();
    const double ly[] = {10, 0.5};  // below y minimum on a log scale: no bar
    const COLORREF colours[] = {0x111111, 0x222222};
    // A log scale has no zero, so the bar at 10 (row 50) stands on the bottom row 100. Width 0
    // still gives one column.
    DrawColoredBars(dc, Plot, x, ly, colours, 2, {0, 10, 1, 100}, false, true, 0, 0);
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 20,50,21,100"}));
    // The second brush selection carries the first bar's own colour.
    EXPECT_EQ(dc.Calls("SelectBrush")[1], "SelectBrush Solid,111111");
    // Zero stays in the middle of a y range wider than the largest double.
    dc.Clear();
    const double wy[] = {8.5e307, -8.5e307};
    DrawBars(dc, Plot, x, wy, 2, {0, 10, -1.7e308, 1.7e308}, 0x00FF00, false, false, 3, 1);
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 18,25,25,50", "Rectangle 78,75,85,50"}));
}

// Style 1 at size 3 is a square from 7 to 14 around 10. The arrow head has its tip at the end
// point and a base 3 either side of the start. The labelled arrow draws the shaft, a head 4 long
// and 1 wide each side, and the label centred on the middle at 50 − 8 = 42.
TEST(DrawShapes, MarkersArrowsAndFills)
{
    RecordingDC dc;
    DrawMarker(dc, {10, 10}, 1, 3);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"Rectangle 7,7,14,14"}));
    dc.Clear();
    DrawMarker(dc, {10, 10}, 9, 2);  // T: bar across the top, stem down the middle
    EXPECT_EQ(dc.log, (std::vector<std::string>{"MoveTo 8,8", "LineTo 12,8", "MoveTo 10,8", "LineTo 10,12"}));
    dc.Clear();
    DrawArrowHead(dc, 0, 0, 9, 0);
    EXPECT_EQ(dc.log, (std::vector<std::string>{"Polygon 3: 9,0 0,-3 0,3"}));
    dc.Clear();
    DrawLabelledArrow(dc, 0, 0, 0, 0, 10, "x");
    EXPECT_TRUE(dc.log.empty()) << "zero length draws nothing";
    DrawLabelledArrow(dc, 0, 0, 100, 0, 30, "ab");  // head 4 long; label 16 x 16 centred
    EXPECT_EQ(dc.log, (std::vector<std::string>{"MoveTo 0,0", "LineTo 100,0", "Polygon 3: 100,0 96,-1 96,1",
                                                "TextOut 42,-8 ab"}));
    dc.Clear();
    const Point tri[] = {{0, 0}, {10, 0}, {5, 5}};
    DrawFilledPolygon(dc, tri, 3, 0x400080, 2, true);
    // The edge pen uses a lighter form of the fill colour, while the brush is hatched in the fill
    // colour itself.
    EXPECT_EQ(dc.log[0], "SelectPen Solid,2,C080FF") << "lightened edge";
    EXPECT_EQ(dc.log[1], "SelectBrush Hatch,400080");
}

TEST(DrawComboBoxImage, FieldButtonArrowAndText)
{
    RecordingDC dc;
    DrawComboBoxImage(dc, {0, 0, 100, 20}, "abc", 0, 0, 0, 0x0000FF, 0xFFFFFF, 0xF0F0F0, 0);
    // The button sits 2 inside the right end of the 100 by 20 field, at 80..98 by 2..18. Its arrow
    // points down from 85..93 at row 8 to 89,13.
    EXPECT_EQ(dc.Calls("Rectangle"), (std::vector<std::string>{"Rectangle 0,0,100,20", "Rectangle 80,2,98,18"}));
    EXPECT_EQ(dc.Calls("DrawEdge"),
              (std::vector<std::string>{"DrawEdge 0,0,100,20 Sunken 15", "DrawEdge 80,2,98,18 Raised 15"}));
    EXPECT_EQ(dc.Calls("Polygon"), (std::vector<std::string>{"Polygon 3: 85,8 93,8 89,13"}));
    // Text rectangle 3,3 to 79,17: height 14, font 11, margin 1.
    EXPECT_EQ(dc.Calls("ExtTextOut"), (std::vector<std::string>{"ExtTextOut 4,4 4 3,3,79,17 abc"}));
}

// The surface starts filled with 0x00FF00 over 10..30. Drawing stays on it until it goes out of
// scope, and then the whole area is copied back once. Right and bottom edges are exclusive, so
// 30,30 keeps the image's original 0xFFFFFF.
TEST(CMemoDC, DrawsOffScreenAndCopiesBackOnce)
{
    Image screen(50, 50);
    auto target = screen.CreateDC();
    {
        const Rect area{10, 10, 30, 30};
        CMemoDC memo(*target, &area, 0x00FF00);
        EXPECT_TRUE(memo.IsOffScreen());
        memo.FillSolidRect({12, 12, 14, 14}, 0x0000FF);
        EXPECT_EQ(screen.GetPixel(12, 12), 0xFFFFFFu) << "nothing reaches the target before the end";
    }
    // The target context is released before the pixels are read.
    target.reset();
    EXPECT_EQ(screen.GetPixel(12, 12), 0x0000FFu);
    EXPECT_EQ(screen.GetPixel(20, 20), 0x00FF00u);
    EXPECT_EQ(screen.GetPixel(9, 9), 0xFFFFFFu);
    EXPECT_EQ(screen.GetPixel(30, 30), 0xFFFFFFu);
}

// An area reaching past the target is cut to the 100 by 80 the target shows, and the copy back is
// a single BitBlt of that area.
TEST(CMemoDC, OffScreenImageIsCutToWhatTheTargetShows)
{
    RecordingDC screen({100, 80});
    {
        const Rect area{-20, -20, 32767, 32767};
        CMemoDC memo(screen, &area, 0xFFFFFF);
        EXPECT_EQ(memo.Area(), (Rect{0, 0, 100, 80}));
    }
    EXPECT_EQ(screen.Calls("BitBlt"), std::vector<std::string>{"BitBlt 0,0,100,80,0,0"});
}

// On a printing context no off-screen image is made: the background fill and each drawing call go
// straight to the printer, in order.
TEST(CMemoDC, OnAPrinterDrawsStraightThrough)
{
    RecordingDC printer({4800, 6600}, true);
    {
        const Rect area{0, 0, 100, 100};
        CMemoDC memo(printer, &area, 0xFFFFFF);
        EXPECT_FALSE(memo.IsOffScreen());
        memo.Rectangle(1, 2, 3, 4);
    }
    EXPECT_EQ(printer.log, (std::vector<std::string>{"FillSolidRect 0,0,100,100 FFFFFF", "Rectangle 1,2,3,4"}));
}

} // namespace
