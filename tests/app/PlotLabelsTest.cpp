// Axis labels of real PLOT runs measured by their ink, on the screen and on
// the page of a fake printer of 4800 x 6600 dots: neighbouring x labels
// stand apart, y labels are drawn whole inside the plot's box, the y title
// stays clear of the labels beside it, and the printout labels the ticks
// the screen labels.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "PlotWindowFixture.h"
#include "forms/AxisLabels.h"
#include "forms/FontTable.h"
#include "platform/Services.h"
#include "values/NumberText.h"

namespace {

constexpr Size PageDots{4800, 6600};

// A printer whose page is an image.
class PagePrintJob : public PrintJob {
public:
    explicit PagePrintJob(std::vector<Image>& pages) : pages(pages) {}
    Size PageSize() const override { return PageDots; }
    bool StartDocument(const std::string&) override { return true; }
    bool StartPage() override
    {
        pages.emplace_back(PageDots.cx, PageDots.cy);
        page = pages.back().CreateDC(true);
        return true;
    }
    DeviceContext& Dc() override { return *page; }
    bool EndPage() override
    {
        page.reset();
        return true;
    }
    bool EndDocument() override { return true; }

private:
    std::vector<Image>& pages;
    std::unique_ptr<DeviceContext> page;
};

// Where a drawing put the plot: its box, its data and its unit size (as
// the plot computes it from the box).
struct PlotPlace {
    Rect box, data;
    int u = 12;
};

PlotPlace PlaceOf(const CxPlot& plot)
{
    PlotPlace p{plot.lastPixelBox, plot.dataRect};
    const int L6 = 6 - std::min(plot.layoutTerm, 5);
    p.u = std::max(12, std::min(p.box.Width() / 4, p.box.Height() / 4) / L6);
    return p;
}

// The plot's place in the printout, seen by its background hook while the
// page is drawn.
PlotPlace printedPlace;
void NotePrintedPlace(DeviceContext*, CxDialog*, void*, CxPlot* plot) { printedPlace = PlaceOf(*plot); }

bool Ink(const Image& image, int x, int y)
{
    const COLORREF c = image.GetPixel(x, y);
    return static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) < 3 * 160;
}

// The runs of columns with ink within rows [top, bottom), split where at
// least `split` columns without ink lie between them.
std::vector<LabelSpan> InkRuns(const Image& image, int left, int right, int top, int bottom, int split)
{
    std::vector<LabelSpan> runs;
    int blank = split;
    for (int x = left; x < right; ++x) {
        bool inked = false;
        for (int y = top; y < bottom && !inked; ++y)
            inked = Ink(image, x, y);
        if (!inked) {
            ++blank;
            continue;
        }
        if (blank >= split || runs.empty())
            runs.push_back({x, x + 1});
        else
            runs.back().to = x + 1;
        blank = 0;
    }
    return runs;
}

class PlotLabelsTest : public ScriptPlotWindowTest {
protected:
    void SetUp() override
    {
        ScriptPlotWindowTest::SetUp();
        Services().choosePrinter = [this]() -> std::unique_ptr<PrintJob> {
            return std::make_unique<PagePrintJob>(pages);
        };
    }
    void Run(const char* program, int xDivisions, int yDivisions, bool log, Size client = {})
    {
        NumSubdivisions[0] = xDivisions;
        NumSubdivisions[1] = yDivisions;
        LogAxes[0] = LogAxes[1] = log;
        RunAndShow(program);
        if (client.cx > 0) {
            const Point at = Win().Position();
            Win().PlaceWindow(at.x, at.y, client.cx, client.cy);
            ProcessPendingEvents();
        }
        screen = Win().Snapshot();
        // The printout, with the plot's place noted on the way.
        const PlotBackgroundHook hook = Plot().backgroundPainter;
        Plot().backgroundPainter = NotePrintedPlace;
        pages.clear();
        window.plotForm->OnPrintForm();
        Plot().backgroundPainter = hook;
        ASSERT_EQ(pages.size(), 1u);
    }

    // A program on logarithmic axes whose plot shows the message instead of
    // data: one text, no labels, no curve.
    void ExpectOnlyTheMessage(const char* program, const std::string& message)
    {
        SCOPED_TRACE(program);
        Run(program, 6, 6, true);
        RecordingDC dc;
        FormTransform t = window.plotForm->transform;
        EXPECT_FALSE(Plot().DrawPlot(&dc, &t));
        const std::vector<std::string> texts = dc.Calls("TextOut");
        ASSERT_EQ(texts.size(), 1u) << "the message and no labels";
        EXPECT_EQ(texts[0].substr(texts[0].find(' ', 8) + 1), message);
        EXPECT_TRUE(dc.Calls("Polyline").empty());
        window.plotForm->CloseForm();
        ProcessPendingEvents();
    }

    // The x labels' ink inside the box's edge: one run per drawn label (a
    // label's characters stand closer than a fifth of the font height), each
    // a third of the font height from the next.
    void ExpectXLabelsApart(const Image& image, const PlotPlace& at, bool log, const std::string& where)
    {
        const Rect& I = at.data;
        const int g = at.u / 4;
        const double s = log ? std::min(I.Width(), I.Height()) / 750.0 : std::max(I.Width(), I.Height()) / 1000.0;
        const int tick = static_cast<int>(10 * s + 0.5) * (log ? 2 : 1), gap = static_cast<int>(2 * s + 0.5);
        const int top = I.bottom + g + tick + gap;
        const int split = at.u / 5 + 1;
        // Inside the box's 2-pixel edge: ink there is the edge's or a cut label's.
        const int edge = 2 * std::max(1, at.u / 15);
        const std::vector<LabelSpan> runs = InkRuns(image, at.box.left + edge, at.box.right - edge, top, top + at.u, split);
        const AxisLabelChoice& labels = Plot().screenLabels[0];
        EXPECT_EQ(runs.size(), labels.drawn.size()) << where << ": labels that run into each other";
        ASSERT_FALSE(runs.empty()) << where;
        for (size_t j = 1; j < runs.size(); ++j)
            EXPECT_GE(runs[j].from - runs[j - 1].to, at.u / 3) << where << ": labels too close at " << runs[j].from;
        ASSERT_GE(labels.drawn.size(), 2u) << where;
        EXPECT_EQ(labels.drawn.front(), 0) << where;
        EXPECT_EQ(labels.drawn.back(), static_cast<int>(labels.texts.size()) - 1) << where << ": the last tick";
    }

    // The y labels of a linear left axis: their text cells (as measured in
    // the plot's font) lie whole inside the box, with clear space before
    // its edge; no other ink (the title's) lies in a cell or just before it
    // on the cell's rows.
    void ExpectYLabelsWholeAndClear(const Image& image, const PlotPlace& at, const std::string& where)
    {
        const Rect& I = at.data;
        const int gs = at.u / 4;
        const double s = std::max(I.Width(), I.Height()) / 1000.0;
        const int end = I.left - gs - static_cast<int>(10 * s + 0.5) - static_cast<int>(5 * s + 0.5);
        Image scratch(8, 8);
        auto measure = scratch.CreateDC();
        FontSpec font;
        CreateFormFont(font, at.u, Plot().faceIndex, Plot().weightIndex, Plot().italic);
        measure->SelectFont(font);
        const AxisLabelChoice& labels = Plot().screenLabels[1];
        const int n = static_cast<int>(labels.texts.size()) - 1;
        ASSERT_GE(n, 1) << where;
        std::vector<Rect> cells;
        for (int i : labels.drawn) {
            const Size e = measure->GetTextExtent(labels.texts[static_cast<size_t>(i)]);
            const int y = static_cast<int>(I.bottom - static_cast<double>(i) * I.Height() / n);
            cells.push_back({end - e.cx, y - e.cy / 2, end, y - e.cy / 2 + e.cy});
        }
        const int clear = 3 * at.u / 15;  // 3 pixels on the screen
        for (const Rect& c : cells)
            EXPECT_GE(c.left, at.box.left + 2 + clear) << where << ": a label at row " << c.top;
        // Each cell holds its label's ink and nothing else: the label drawn
        // alone on the same background gives the same ink.
        for (size_t j = 0; j < cells.size(); ++j) {
            const Rect& c = cells[j];
            Image alone(c.Width(), c.Height());
            alone.Fill(image.GetPixel(c.left, c.top));
            {
                auto dc = alone.CreateDC();
                dc->SelectFont(font);
                dc->SetBkMode(BackgroundMode::Transparent);
                dc->TextOut(0, 0, labels.texts[static_cast<size_t>(labels.drawn[j])]);
            }
            int differing = 0;
            for (int y = 0; y < c.Height(); ++y)
                for (int x = 0; x < c.Width(); ++x)
                    differing += Ink(alone, x, y) != Ink(image, c.left + x, c.top + y);
            EXPECT_EQ(differing, 0) << where << ": other ink in the cell of "
                                    << labels.texts[static_cast<size_t>(labels.drawn[j])];
        }
        int titleInk = 0;
        for (int y = I.top - at.u; y < I.bottom + at.u; ++y)
            for (int x = at.box.left + 2; x < end; ++x) {
                bool inCell = false, nearCell = false;
                for (const Rect& c : cells)
                    if (y >= c.top && y < c.bottom) {
                        inCell = inCell || (x >= c.left && x < c.right);
                        nearCell = nearCell || (x >= c.left - clear && x < c.right);
                    }
                if (inCell || !Ink(image, x, y))
                    continue;
                ++titleInk;
                ASSERT_FALSE(nearCell) << where << ": title ink at " << x << "," << y << " against a label";
            }
        EXPECT_GT(titleInk, 0) << where << ": the title is drawn";
    }

    // Every drawn label reads as its tick's value to within half a tick and
    // differs from the labels beside it.
    void ExpectLabelsReadAsTheirTicks(int axis, double low, double high)
    {
        const AxisLabelChoice& labels = Plot().screenLabels[axis];
        const int n = static_cast<int>(labels.texts.size()) - 1;
        const double step = (high - low) / n;
        for (size_t j = 0; j < labels.drawn.size(); ++j) {
            const int i = labels.drawn[j];
            const std::string& text = labels.texts[static_cast<size_t>(i)];
            EXPECT_LE(std::fabs(ReadDecimal(text) - TickValue(low, high, i, n)), step / 2) << text;
            if (j > 0) {
                EXPECT_NE(text, labels.texts[static_cast<size_t>(labels.drawn[j - 1])]);
            }
        }
    }

    // Every label of an axis reads as its tick, compared in long double,
    // where neither a label past the largest double (1.798e+308) nor a
    // tick's distance from the low end overflows; no label is "nan" or "inf".
    void ExpectLabelsReadAsTheirTicksWide(int axis, double low, double high, const std::string& where)
    {
        const AxisLabelChoice& labels = Plot().screenLabels[axis];
        const int n = static_cast<int>(labels.texts.size()) - 1;
        ASSERT_GE(n, 1) << where;
        const long double step = (static_cast<long double>(high) - low) / n;
        for (int i = 0; i <= n; ++i) {
            const std::string& text = labels.texts[static_cast<size_t>(i)];
            char* end = nullptr;
            const long double read = std::strtold(text.c_str(), &end);
            EXPECT_TRUE(*end == '\0' && text.find_first_of("naif") == std::string::npos) << where << ": " << text;
            EXPECT_LE(std::fabs(read - (low + i * step)), step / 2) << where << ": " << text << " at tick " << i;
        }
    }

    std::vector<Image> pages;
    Image screen;
};

TEST_F(PlotLabelsTest, XLabelsStandApartOnTheScreenAndOnThePage)
{
    const struct {
        const char* program;
        int xDivisions;
        bool log;
        Size client;
    } cases[] = {
        {"PLOT(X, X, -123456, -100000, 11)", 6, false, {}},
        {"PLOT(X, X, -123456, -100000, 11)", 6, false, {700, 520}},
        {"PLOT(X, X, -1E300, 1E300, 11)", 6, false, {}},
        {"PLOT(X, X, -1E-300, 1E-300, 11)", 6, false, {}},
        {"PLOT(X, X, 0, 0.00001, 11)", 10, false, {}},
        {"PLOT(X, X, 0, 0.00001, 11)", 20, false, {}},
        {"PLOT(X, X, 1E290, 1E295, -11)", 6, true, {}},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.program) + " with " + std::to_string(c.xDivisions) + " divisions" +
                                 (c.client.cx ? " at 700 x 520" : "");
        Run(c.program, c.xDivisions, 6, c.log, c.client);
        ExpectXLabelsApart(screen, PlaceOf(Plot()), c.log, name + " on the screen");
        ExpectXLabelsApart(pages[0], printedPlace, c.log, name + " on the page");
        window.plotForm->CloseForm();
        ProcessPendingEvents();
    }
}

// Ranges narrow beside their values: every tick read 1.000e+06 (1.235e+08).
TEST_F(PlotLabelsTest, NarrowRangesGetTheDigitsTheirTicksNeed)
{
    const struct {
        const char* program;
        double low, high;
    } cases[] = {
        {"PLOT(X, X, 1E6, 1E6+1, 11)", 1e6, 1e6 + 1},
        {"PLOT(X, X, 123456789, 123456790, 11)", 123456789, 123456790},
    };
    for (const auto& c : cases) {
        Run(c.program, 6, 6, false);
        ExpectLabelsReadAsTheirTicks(0, c.low, c.high);
        ExpectXLabelsApart(screen, PlaceOf(Plot()), false, c.program);
        window.plotForm->CloseForm();
        ProcessPendingEvents();
    }
}

// Scientific y labels ran past the box's edge, and the title lay across
// them (X1.000e+06; the turned title over the minus signs of -1.250e+07).
TEST_F(PlotLabelsTest, YLabelsAreWholeAndTheTitleClearOfThem)
{
    for (const char* program : {"PLOT(X, X, 1E6, 1E6+1, 11)", "PLOT(X, -1.234E+07*(1+X*X), 0, 1, 11)",
                                "PLOT(X, X, -1E300, 1E300, 11)", "PLOT(X, X, -123456, -100000, 11)"}) {
        Run(program, 6, 6, false);
        ExpectYLabelsWholeAndClear(screen, PlaceOf(Plot()), std::string(program) + " on the screen");
        ExpectYLabelsWholeAndClear(pages[0], printedPlace, std::string(program) + " on the page");
        window.plotForm->CloseForm();
        ProcessPendingEvents();
    }
}

// Ranges tiny, huge, narrow beside their values, across zero and at the
// ends of the number range, with few and many divisions: on the screen and
// the page every label reads as its tick, neighbours stand apart, the page
// labels the ticks the screen labels, and the y labels are whole and clear.
TEST_F(PlotLabelsTest, LabelsReadAtManyRangesAndDivisions)
{
    const char* programs[] = {
        "PLOT(X, X, 0.1, 0.1000001, 11)",   "PLOT(X, X, 1E-10, 2E-10, 11)",    "PLOT(X, X, 12345.6, 12345.7, 11)",
        "PLOT(X, X, -5E-7, 3E-6, 11)",      "PLOT(X, X, 99999, 100001, 11)",   "PLOT(X, X, -1E20, 1E20, 11)",
        "PLOT(X, X, 1E300, 1.7E300, 11)",   "PLOT(X, X, 4.9E-324, 1E-322, 11)",
        // Thinned labels that only just stand apart on the screen: the page
        // measures them a few percent wider beside their ticks.
        "PLOT(X, X, 123456789, 123456790, 11)", "PLOT(X, X, 1E15, 1E15+10, 11)",
    };
    for (const char* program : programs)
        for (int divisions : {2, 7, 13, 25}) {
            const std::string name = std::string(program) + " with " + std::to_string(divisions) + " divisions";
            Run(program, divisions, divisions, false);
            ExpectLabelsReadAsTheirTicks(0, Plot().visibleXMin, Plot().visibleXMax);
            ExpectLabelsReadAsTheirTicks(1, Plot().y1Axis.min, Plot().y1Axis.max);
            ExpectXLabelsApart(screen, PlaceOf(Plot()), false, name + " on the screen");
            ExpectXLabelsApart(pages[0], printedPlace, false, name + " on the page");
            ExpectYLabelsWholeAndClear(screen, PlaceOf(Plot()), name + " on the screen");
            ExpectYLabelsWholeAndClear(pages[0], printedPlace, name + " on the page");
            window.plotForm->CloseForm();
            ProcessPendingEvents();
        }
}

// Plots whose data reach near the ends of the doubles (their sample
// positions are finite) are drawn: no message instead of the plot, the
// curve across the data rectangle, finite axis ranges that cover the data,
// and labels that read as their ticks and stand apart.
TEST_F(PlotLabelsTest, RangesNearTheEndsOfTheDoublesAreDrawnAndLabelledAsTheirTicks)
{
    const struct {
        const char* program;
        double low, high;
    } cases[] = {
        {"PLOT(X, X, -8E307, 8E307, 5)", -8e307, 8e307},
        {"PLOT(X, X, -1.7E308, 1.7E308, 5)", -1.7e308, 1.7e308},
        {"PLOT(X, X, 0, 1.5E308, 5)", 0, 1.5e308},
        // A range narrow beside its centre, widened to end at the largest double.
        {"PLOT(X, X, 1.6E308, 1.7E308, 5)", 1.6e308, 1.7e308},
    };
    for (const auto& c : cases)
        for (int divisions : {4, 6}) {
            const std::string name = std::string(c.program) + " with " + std::to_string(divisions) + " divisions";
            Run(c.program, divisions, divisions, false);
            ExpectLabelsReadAsTheirTicksWide(0, Plot().visibleXMin, Plot().visibleXMax, name);
            ExpectLabelsReadAsTheirTicksWide(1, Plot().y1Axis.min, Plot().y1Axis.max, name);
            ExpectXLabelsApart(screen, PlaceOf(Plot()), false, name + " on the screen");
            ExpectXLabelsApart(pages[0], printedPlace, false, name + " on the page");
            ExpectYLabelsWholeAndClear(screen, PlaceOf(Plot()), name + " on the screen");
            // Drawn again, as calls: no message, and the curve across the data.
            RecordingDC dc;
            FormTransform t = window.plotForm->transform;
            EXPECT_TRUE(Plot().DrawPlot(&dc, &t)) << name << ": a message instead of the plot";
            for (const std::string& call : dc.Calls("TextOut"))
                EXPECT_TRUE(call.find("Invalid") == std::string::npos && call.find("error") == std::string::npos)
                    << name << ": " << call;
            // x is not rounded on a linear axis: the data's own range.
            EXPECT_DOUBLE_EQ(Plot().visibleXMin, c.low) << name;
            EXPECT_DOUBLE_EQ(Plot().visibleXMax, c.high) << name;
            const PlotAxis& y = Plot().y1Axis;
            EXPECT_TRUE(std::isfinite(y.min) && std::isfinite(y.max) && y.min <= c.low && y.max >= 0.999 * c.high)
                << name << ": y " << y.min << " .. " << y.max;
            const std::vector<std::string> lines = dc.Calls("Polyline");
            ASSERT_EQ(lines.size(), 1u) << name;
            std::istringstream points(lines[0].substr(lines[0].find(':') + 1));
            std::vector<Point> curve;
            for (Point p{}; points >> p.x && points.ignore() && points >> p.y;)
                curve.push_back(p);
            ASSERT_EQ(curve.size(), 5u) << lines[0];
            EXPECT_EQ(curve.front().x, Plot().dataRect.left) << name;
            EXPECT_EQ(curve.back().x, Plot().dataRect.right) << name;
            EXPECT_GT(curve.front().y, curve.back().y) << name << ": the curve rises";
            window.plotForm->CloseForm();
            ProcessPendingEvents();
        }
}

// One x value at 1.7e308 opens to 0 .. 1.7e308 * 2, which passes the
// largest double: the x axis ends there, and its labels read as its ticks.
TEST_F(PlotLabelsTest, OneXValueNearTheLargestDoubleOpensToItsEnd)
{
    for (int divisions : {4, 6}) {
        const std::string name = "with " + std::to_string(divisions) + " divisions";
        Run("PLOT(X, X, 1.7E308, 1.7E308, 5)", divisions, divisions, false);
        EXPECT_EQ(Plot().visibleXMin, 0) << name;
        EXPECT_EQ(Plot().visibleXMax, DBL_MAX) << name;
        ExpectLabelsReadAsTheirTicksWide(0, Plot().visibleXMin, Plot().visibleXMax, name);
        ExpectLabelsReadAsTheirTicksWide(1, Plot().y1Axis.min, Plot().y1Axis.max, name);
        ExpectXLabelsApart(screen, PlaceOf(Plot()), false, name + " on the screen");
        RecordingDC dc;
        FormTransform t = window.plotForm->transform;
        EXPECT_TRUE(Plot().DrawPlot(&dc, &t)) << name << ": a message instead of the plot";
        window.plotForm->CloseForm();
        ProcessPendingEvents();
    }
}

// A logarithmic axis whose data reach 1.7e308 would end at the decade
// 1e309, past the largest double: the plot says so instead of labelling
// the top "inf" and drawing every point at one place.
TEST_F(PlotLabelsTest, ALogAxisPastTheLargestDoubleIsRefused)
{
    ExpectOnlyTheMessage("PLOT(X, X, 1E300, 1.7E308, -5)", "error in AdjustLScale (X)");
}

// Logarithmic data whose lowest decade would start below the smallest
// double (at 1e-324, which reads as 0) are refused as those past the
// largest double are: before, the axis started at 0, its labels and the
// cursor's readouts were not numbers.
TEST_F(PlotLabelsTest, ALogAxisBelowTheSmallestDoubleIsRefused)
{
    for (const char* program : {"PLOT(X, X, 1E-323, 1E-318, -5)", "PLOT(X, X, 4.9E-324, 1E-320, -5)"})
        ExpectOnlyTheMessage(program, "error in AdjustLScale (X)");
}

// The labels of ordinary ranges read well: their plots are drawn as they
// always were, with every tick labelled.
TEST_F(PlotLabelsTest, OrdinaryPlotsLabelEveryTick)
{
    for (const char* program : {"PLOT(X, SIN(X), 0, 2*PI, 200)", "PLOT(X, 1000*X, 0, 90, 100)"}) {
        Run(program, 6, 6, false);
        for (int axis : {0, 1})
            EXPECT_EQ(Plot().screenLabels[axis].drawn.size(), 7u) << program << " axis " << axis;
        ExpectXLabelsApart(screen, PlaceOf(Plot()), false, program);
        window.plotForm->CloseForm();
        ProcessPendingEvents();
    }
}

} // namespace
