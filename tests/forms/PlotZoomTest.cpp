// What a zoomed plot shows, measured on the pixels of its picture: the
// segments that leave the window are drawn to its edges, and data with a
// single x value (a vertical line) are drawn zoomed or not.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "PlotTestSupport.h"
#include "forms/DrawMapping.h"
#include "forms/PlotZoomView.h"
#include "forms/PlotZoomWindow.h"
#include "platform/Application.h"
#include "platform/Image.h"

namespace {

constexpr double Missing = std::numeric_limits<double>::infinity();
constexpr COLORREF CurveColour = 0x0000FF;  // curve 0's
constexpr double NoPan = std::numeric_limits<double>::quiet_NaN();  // the window at the centre

// The plot's picture on an off-screen surface, zoomed by factor about the
// centre of the window given by pan (the distance from the X minimum).
Image ZoomedPicture(CxPlot& plot, double factor, double pan)
{
    EnsurePlatformApplication();
    plot.memorySurface = 1;  // the zoom works only with it
    plot.zoomFactor = factor;
    plot.panOffset = pan;
    Image image(plot.x2 + 10, plot.y2 + 10);
    auto dc = image.CreateDC();
    FormTransform t;
    plot.lastPixelBox = t.MapBox(plot.x1, plot.y1, plot.x2, plot.y2);
    EXPECT_TRUE(plot.DrawPlot(dc.get(), &t));
    dc.reset();
    return image;
}

// The rows of the curve's pixels in one column.
std::vector<int> CurveRows(const Image& image, int column)
{
    std::vector<int> rows;
    for (int y = 0; y < image.Height(); ++y)
        if (image.GetPixel(column, y) == CurveColour)
            rows.push_back(y);
    return rows;
}

// y = x over 0 .. 10 in 11 points, zoomed: the line crosses the whole
// window, in every column of the data rectangle at its own row, whether
// or not samples lie inside the window; nothing is drawn beyond the edges.
TEST(PlotZoom, ALineCoveringTheWindowIsDrawnFromEdgeToEdge)
{
    const struct {
        const char* name;
        double factor, pan;
    } cases[] = {
        {"3 times at the centre (samples 4 to 6 inside)", 3, 5},
        {"11.6 times at the centre (sample 5 alone inside)", 11.6, 5},
        {"40 times between samples 2 and 3", 40, 2.3},
        {"5 times panned against the right end", 5, 9.5},
        {"2 times panned to the left", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plot = LoadedPlot();
        std::vector<double> x(11);
        for (int i = 0; i < 11; ++i)
            x[i] = i;
        SetCurves(*plot, {x}, {x});
        const Image picture = ZoomedPicture(*plot, c.factor, c.pan);
        ASSERT_EQ(plot->zoomActive, 1);
        const Rect I = plot->dataRect;
        const PlotRanges r{plot->visibleXMin, plot->visibleXMax, plot->y1Axis.min, plot->y1Axis.max};
        for (int column = I.left + 1; column < I.right; ++column) {
            const double xAt = r.xmin + (column - I.left) * (r.xmax - r.xmin) / (I.right - I.left);
            const int row = MapYToPixel(I, r, false, xAt);
            const std::vector<int> rows = CurveRows(picture, column);
            if (rows.empty()) {
                ADD_FAILURE() << "nothing drawn in column " << column << " (x " << xAt << ")";
                break;
            }
            EXPECT_LE(std::abs(rows.front() - row), 2) << "column " << column;
        }
        for (int column : {I.left - 3, I.right + 3})
            EXPECT_TRUE(CurveRows(picture, column).empty()) << "column " << column;
    }
}

// PLOT(T, 1, T, 0, 1, 11): every x is 1. Unzoomed (a factor of 1 is no
// zoom) and zoomed about x = 1 the line stands in the column of 1 from
// the row of 0 to the row of 1.
TEST(PlotZoom, DataWithASingleXValueDrawAVerticalLine)
{
    for (double factor : {1.0, 2.0}) {
        SCOPED_TRACE(factor);
        auto plot = LoadedPlot();
        std::vector<double> t(11);
        for (int i = 0; i < 11; ++i)
            t[i] = i * 0.1;
        SetCurves(*plot, {std::vector<double>(11, 1.0)}, {t});
        const Image picture = ZoomedPicture(*plot, factor, NoPan);
        const Rect I = plot->dataRect;
        const PlotRanges r{plot->visibleXMin, plot->visibleXMax, plot->y1Axis.min, plot->y1Axis.max};
        const std::vector<int> rows = CurveRows(picture, MapXToPixel(I, r, false, 1.0));
        ASSERT_FALSE(rows.empty());
        EXPECT_LE(rows.front(), MapYToPixel(I, r, false, 1.0) + 1);
        EXPECT_GE(rows.back(), MapYToPixel(I, r, false, 0.0) - 1);
    }
}

// The points the window draws over x = 0, 1, ..., 5 (y = 10^(x / 5) where
// given), as index range and cut ends.
TEST(PlotZoom, WindowCutsOnlySegmentsOfALineBetweenPresentPoints)
{
    const struct {
        const char* name;
        double low, high;
        bool logY, line, missingAt1;
        int first, count;
        double cutLow, cutHigh;  // the y at the edges, or NaN without a cut
    } cases[] = {
        {"samples inside, both segments cut", 1.5, 3.5, false, true, false, 1, 4, 1.5, 3.5},
        {"no sample inside: one segment cut twice", 2.25, 2.75, false, true, false, 2, 2, 2.25, 2.75},
        {"a straight line on a logarithmic scale", 1.5, 3.5, true, true, false, 1, 4, 1.5, 3.5},
        {"markers: no cuts", 1.5, 3.5, false, false, false, 2, 2, NAN, NAN},
        {"a missing neighbour breaks the line", 1.5, 3.5, false, true, true, 2, 3, NAN, 3.5},
        {"the window at the data's end", 3.5, 5, false, true, false, 3, 3, 3.5, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x(6), y(6);
        for (int i = 0; i < 6; ++i) {
            x[i] = i;
            y[i] = c.logY ? std::pow(10.0, i / 5.0) : i;
        }
        if (c.missingAt1)
            y[1] = Missing;
        const CurveWindow w = ZoomedCurveWindow(x.data(), y.data(), 6, c.low, c.high, c.logY, c.line);
        EXPECT_EQ(w.first, c.first);
        ASSERT_EQ(w.count, c.count);
        const bool cut = !std::isnan(c.cutLow) || !std::isnan(c.cutHigh);
        ASSERT_EQ(w.x.size(), cut ? static_cast<size_t>(c.count) : 0u);
        auto expected = [&](double edge) { return c.logY ? std::pow(10.0, edge / 5.0) : edge; };
        if (!std::isnan(c.cutLow)) {
            EXPECT_EQ(w.x.front(), c.low);
            EXPECT_NEAR(w.y.front(), expected(c.cutLow), 1e-12);
        }
        if (!std::isnan(c.cutHigh)) {
            EXPECT_EQ(w.x.back(), c.high);
            EXPECT_NEAR(w.y.back(), expected(c.cutHigh), 1e-12);
        }
    }
}

// Windows of a view wider than the largest double, over points of y =
// x / 1e308 (so the y at an edge is the edge over 1e308): the spare around
// the window is a thousandth of its width, not all the data, and the
// segments that cross an edge are cut there, also a segment whose ends lie
// farther apart than the largest double.
TEST(PlotZoom, WindowOverARangeWiderThanTheLargestDouble)
{
    const std::vector<double> five{-1.7e308, -1e308, 0, 1e308, 1.7e308}, two{-1.7e308, 1.7e308};
    const struct {
        const char* name;
        const std::vector<double>& x;
        double low, high;
        int first, count;
        double cutLow, cutHigh;  // the y at the edges, or NaN without a cut
    } cases[] = {
        {"the last segment cut at the window's top", five, -1.7e308, 1.5e308, 0, 5, NAN, 1.5},
        {"the first segment cut at the window's bottom", five, -1.5e308, 1.7e308, 0, 5, -1.5, NAN},
        {"one segment wider than the largest double cut twice", two, -1.2e308, 1e308, 0, 2, -1.2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> y;
        for (double x : c.x)
            y.push_back(x / 1e308);
        const CurveWindow w =
            ZoomedCurveWindow(c.x.data(), y.data(), static_cast<int>(c.x.size()), c.low, c.high, false, true);
        EXPECT_EQ(w.first, c.first);
        ASSERT_EQ(w.count, c.count);
        ASSERT_EQ(w.x.size(), static_cast<size_t>(c.count));
        if (!std::isnan(c.cutLow)) {
            EXPECT_EQ(w.x.front(), c.low);
            EXPECT_NEAR(w.y.front(), c.cutLow, 1e-12);
        }
        if (!std::isnan(c.cutHigh)) {
            EXPECT_EQ(w.x.back(), c.high);
            EXPECT_NEAR(w.y.back(), c.cutHigh, 1e-12);
        }
    }
}

// A segment whose y values lie farther apart than the largest double (a
// curve swinging between -1.7e308 and 1.7e308) is cut at the window's edges
// at the y of the line between its ends, as any other segment: the cut
// point stays finite and in place, so that the segment is drawn to the edge
// (+infinity would mark a missing point). References: exact fractions,
// ya + (edge - xa) / (xb - xa) * (yb - ya), rounded once.
TEST(PlotZoom, EdgesCutSegmentsWhoseYValuesLieFartherApartThanTheLargestDouble)
{
    const struct {
        const char* name;
        std::vector<double> x, y;
        double low, high;
        double cutLow, cutHigh;
    } cases[] = {
        {"a rising segment cut twice", {0, 1}, {-1.7e308, 1.7e308}, 0.25, 0.75, -8.5e307, 8.5e307},
        {"alternating ends cut on either side", {3, 4, 5, 6, 7}, {-1.7e308, 1.7e308, -1.7e308, 1.7e308, -1.7e308},
         3.4375, 6.5625, -2.125e307, -2.125e307},
        {"a falling segment wider than the largest double both ways", {-1.7e308, 1.7e308}, {1.7e308, -1.7e308},
         -1.2e308, 1e308, 1.2e308, -1e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.x.size());
        const CurveWindow w = ZoomedCurveWindow(c.x.data(), c.y.data(), n, c.low, c.high, false, true);
        ASSERT_EQ(w.y.size(), static_cast<size_t>(w.count));
        ASSERT_GE(w.count, 2);
        EXPECT_EQ(w.x.front(), c.low);
        EXPECT_EQ(w.x.back(), c.high);
        EXPECT_NEAR(w.y.front() / c.cutLow, 1, 4 * DBL_EPSILON) << w.y.front();
        EXPECT_NEAR(w.y.back() / c.cutHigh, 1, 4 * DBL_EPSILON) << w.y.back();
    }
}

// The window's ends are the range's own wherever it reaches them: the whole
// range at zoom 1, and the end a pan stops at. The columns at the data
// rectangle's edges read those ends, on linear and logarithmic axes, and no
// column reads a value outside. Before, the sums minimum + pan -+ half-width,
// low + (high - low) and low * exp(log(high / low)) rounded an ulp outside
// (0.9000000000000001 for 0.3 .. 0.9, 0.9999999999999999 for
// 1 .. 1.000000000000001, 100.00000000000003 for 0.01 .. 100), where a curve
// drawn to the end had no value under the cursor.
TEST(PlotZoom, TheWindowAndTheEdgeColumnsEndAtTheRangesEnds)
{
    const struct {
        double low, high;
        bool log;
    } ranges[] = {
        {0.3, 0.9, false},   {-10, 3.3, false},  {-2, 6.28, false},       {0.7, 2.1, false},
        {1, 1.000000000000001, false},           {0.1, 0.7, false},       {-3.3, -1.1, false},
        {0.01, 0.02, false}, {-7.1, -0.3, false}, {-1.7e308, 1.7e308, false},
        {0.01, 100, true},   {0.1, 10, true},    {1, 100, true},          {100, 1000, true},
        {1e-6, 1e-3, true},  {0.001, 1000, true},
    };
    constexpr double Far = DBL_MAX;  // a pan past the end in any unit
    for (const auto& r : ranges) {
        SCOPED_TRACE(::testing::Message() << r.low << " .. " << r.high << (r.log ? ", logarithmic" : ""));
        if (!r.log) {
            const ZoomView whole = ViewOfZoom(r.low, r.high, 1, NoPan);
            EXPECT_EQ(whole.visibleMin, r.low);
            EXPECT_EQ(whole.visibleMax, r.high);
            for (double zoom : {1.06, 3.0, 256.0}) {
                EXPECT_EQ(ViewOfZoom(r.low, r.high, zoom, -Far).visibleMin, r.low) << "zoom " << zoom;
                EXPECT_EQ(ViewOfZoom(r.low, r.high, zoom, Far).visibleMax, r.high) << "zoom " << zoom;
            }
        }
        for (int width : {100, 465, 1000}) {
            EXPECT_EQ(AxisValue(0, width, r.low, r.high, r.log, 0), r.low) << width;
            EXPECT_EQ(AxisValue(0, width, r.low, r.high, r.log, width), r.high) << width;
            for (int column = 0; column <= width; ++column) {
                const double v = AxisValue(0, width, r.low, r.high, r.log, column);
                ASSERT_TRUE(v >= r.low && v <= r.high) << "column " << column << " of " << width << ": " << v;
            }
        }
    }
}

} // namespace
