// Results of logarithmic sweeps in the plot window, from real PLOT and CPLOT
// runs: contour rows and columns stand where their samples lie, the
// crosshair reads the grid there, and a curve's axis ends on the sweep's
// limit.
#include <cstdio>

#include "PlotWindowFixture.h"
#include "forms/AxisNumberFormat.h"
#include "forms/DrawMapping.h"
#include "numeric/EarthPotential.h"
#include "platform/RecordingDC.h"
#include "platform/UiTestDriver.h"

namespace {

class LogSampledPlotTest : public ScriptPlotWindowTest {
protected:
    int RowOf(double y)
    {
        const CxPlot& p = Plot();
        return MapYToPixel(p.dataRect, {p.xAxis.min, p.xAxis.max, p.y1Axis.min, p.y1Axis.max}, false, y);
    }
    int ColumnOf(double x)
    {
        const CxPlot& p = Plot();
        return MapXToPixel(p.dataRect, {p.xAxis.min, p.xAxis.max, p.y1Axis.min, p.y1Axis.max}, false, x);
    }
};

// z = y has horizontal contour lines at the level values, z = x vertical
// ones. The direction is swept logarithmically over two decades, so its
// samples crowd towards the small values.
TEST_F(LogSampledPlotTest, ContourLinesOfALogSweepStandAtTheirLevels)
{
    struct Case {
        const char* cplot;
        bool alongY;  // the lines are rows (z = y), else columns (z = x)
        double firstLevel;
    } const cases[] = {
        {"CPLOT(X, 0, 1, 3, Y, 0.01, 1, -25, Y, 0.1, 0.9, 9)", true, 0.1},
        {"CPLOT(X, 0, 1, 3, Y, 1, 0.01, -25, Y, 0.1, 0.9, 9)", true, 0.1},  // falling limits
        {"CPLOT(X, 0, 1, 3, Y, -0.01, -1, -25, Y, -0.9, -0.1, 9)", true, -0.9},  // negative limits
        {"CPLOT(X, 0.01, 1, -25, Y, 0, 1, 3, X, 0.1, 0.9, 9)", false, 0.1},
        {"CPLOT(X, 1, 0.01, -25, Y, 0, 1, 3, X, 0.1, 0.9, 9)", false, 0.1},
    };
    for (const Case& c : cases) {
        RunAndShow(c.cplot);
        EXPECT_EQ(Plot().xAxis.type, 1) << "a contour map keeps linear axes";
        EXPECT_EQ(Plot().y1Axis.type, 1);
        const std::vector<std::vector<Point>> levels = ContourPoints();
        ASSERT_EQ(levels.size(), 9u) << c.cplot;
        for (size_t k = 0; k < levels.size(); ++k) {
            const double level = c.firstLevel + 0.1 * static_cast<double>(k);
            ASSERT_FALSE(levels[k].empty()) << c.cplot << " level " << level;
            for (const Point& p : levels[k]) {
                if (c.alongY)
                    EXPECT_NEAR(p.y, RowOf(level), 1) << c.cplot << " level " << level;
                else
                    EXPECT_NEAR(p.x, ColumnOf(level), 1) << c.cplot << " level " << level;
            }
        }
    }
}

// With z = y (z = x) the grid is exactly bilinear, so the crosshair must
// read the y (x) it shows, wherever it stands between the samples.
TEST_F(LogSampledPlotTest, CrosshairReadsTheGridWhereTheSamplesLie)
{
    RunAndShow("CPLOT(X, 0, 1, 3, Y, 0.01, 1, -25, Y, 0.1, 0.9, 9)");
    const Rect I = Plot().dataRect;
    for (double y : {0.02, 0.1, 0.5, 0.95}) {
        const Point p{(I.left + I.right) / 2, RowOf(y)};
        PressMouse(Win(), p.x, p.y);
        EXPECT_NEAR(Plot().GridValueAt(), Plot().CursorY(), 1e-12) << y;
        EXPECT_EQ(TextBox(3), FormatReadoutNumber(Plot().CursorY())) << y;
        EXPECT_EQ(TextBox(5), FormatReadoutNumber(Plot().GridValueAt())) << y;
        ReleaseMouse(Win(), p.x, p.y);
    }
    RunAndShow("CPLOT(X, 0.01, 1, -25, Y, 0, 1, 3, X, 0.1, 0.9, 9)");
    for (double x : {0.02, 0.1, 0.5, 0.95}) {
        const Point p{ColumnOf(x), (I.top + I.bottom) / 2};
        PressMouse(Win(), p.x, p.y);
        EXPECT_NEAR(Plot().GridValueAt(), Plot().CursorX(nullptr), 1e-12) << x;
        EXPECT_EQ(TextBox(5), FormatReadoutNumber(Plot().GridValueAt())) << x;
        ReleaseMouse(Win(), p.x, p.y);
    }
}

// The fall-of-potential map that showed the fault: 25 x 25 samples, HD
// swept logarithmically over two decades.
TEST_F(LogSampledPlotTest, FallOfPotentialMapReadsTheFunctionUnderTheCrosshair)
{
    RunAndShow("CPLOT(K, -0.9, 0.9, 25, HD, 0.01, 1, -25, FOPDIST(K, HD), 0.55, 0.75, 10)");
    const Point p{ColumnOf(0.30159), RowOf(0.50623)};
    PressMouse(Win(), p.x, p.y);
    const double k = Plot().CursorX(nullptr), hd = Plot().CursorY();
    ASSERT_NEAR(k, 0.30159, 0.01);
    ASSERT_NEAR(hd, 0.50623, 0.01);
    // Bilinear within a cell 0.075 wide in K and 0.1 high in HD: off by
    // about 1e-4 here; the rows placed evenly read 0.027 too low.
    EXPECT_NEAR(Plot().GridValueAt(), FopProbeDistance(k, hd), 1e-3);
    ReleaseMouse(Win(), p.x, p.y);
}

// A logarithmic x axis rounds its range out to whole decades: a sweep whose
// last sample passed its limit by a rounding error gained a decade.
TEST_F(LogSampledPlotTest, LogAxisOfALogSweepEndsAtItsLimit)
{
    struct Case {
        const char* plot;
        double min, max;
        int decades;
    } const cases[] = {
        {"PLOT(X, X, 0.01, 1, -50)", 0.01, 1, 2},
        {"PLOT(X, X, 1, 1000, -7)", 1, 1000, 3},
        {"PLOT(X, X, 0.001, 10, -41)", 0.001, 10, 4},
    };
    for (const Case& c : cases) {
        LogAxes[0] = 1;
        RunAndShow(c.plot);
        EXPECT_EQ(Plot().xAxis.type, 2) << c.plot;
        EXPECT_EQ(Plot().xAxis.min, c.min) << c.plot;
        EXPECT_EQ(Plot().xAxis.max, c.max) << c.plot;
        EXPECT_EQ(Plot().xDivisions, c.decades) << c.plot;
    }
}

} // namespace
