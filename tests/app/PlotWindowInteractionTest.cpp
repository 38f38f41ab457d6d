// The plot window answering the mouse and the keys, and the form window's
// copy and print, on the off-screen platform with a fake clipboard and a
// fake printer of 4800 x 6600 dots.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "CopyAgainstScreen.h"
#include "PlotWindowFixture.h"
#include "forms/AxisNumberFormat.h"
#include "platform/PlatformWindow.h"
#include "platform/RecordingDC.h"
#include "platform/SystemColours.h"
#include "platform/UiTestDriver.h"
#include "values/Output.h"

namespace {

constexpr Size PageDots{4800, 6600};

// What the fake printer printed: a page image each (or a recording, for
// text pages), and the call that is to fail.
struct PrinterLog {
    bool record = false;
    std::string failAt;  // "StartDocument", "StartPage", "EndPage" or "EndDocument"
    std::string document;
    std::vector<Image> pages;
    std::vector<std::unique_ptr<RecordingDC>> records;
    bool ended = false;
    std::function<void()> betweenPages;  // what happens on screen meanwhile
};

class FakePrintJob : public PrintJob {
public:
    explicit FakePrintJob(PrinterLog& log) : log(log) {}
    Size PageSize() const override { return PageDots; }
    bool StartDocument(const std::string& name) override
    {
        log.document = name;
        return log.failAt != "StartDocument";
    }
    bool StartPage() override
    {
        if (log.failAt == "StartPage")
            return false;
        if (log.record) {
            log.records.push_back(std::make_unique<RecordingDC>(PageDots, true));
        } else {
            log.pages.emplace_back(PageDots.cx, PageDots.cy);
            page = log.pages.back().CreateDC(true);
        }
        return true;
    }
    DeviceContext& Dc() override { return log.record ? *log.records.back() : *page; }
    bool EndPage() override
    {
        page.reset();
        if (log.betweenPages)
            log.betweenPages();
        return log.failAt != "EndPage";
    }
    bool EndDocument() override
    {
        log.ended = log.failAt != "EndDocument";
        return log.ended;
    }

private:
    PrinterLog& log;
    std::unique_ptr<DeviceContext> page;
};

struct SpeechLog : SpeechSink {
    bool Speak(const std::string& text, bool purge) override
    {
        said.push_back(text + (purge ? " (purge)" : ""));
        return true;
    }
    std::vector<std::string> said;
};

bool SameImages(const Image& a, const Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

class PlotInteractionTest : public PlotWindowTest {
protected:
    void SetUp() override
    {
        PlotWindowTest::SetUp();
        Services().choosePrinter = [this]() -> std::unique_ptr<PrintJob> {
            if (cancelPrint)
                return nullptr;
            return std::make_unique<FakePrintJob>(printer);
        };
        Services().setClipboardImage = [this](const Image& image) { clipboard = image; };
        AttachSpeechSink(&speech);
    }
    void TearDown() override
    {
        AttachSpeechSink(nullptr);
        PlotWindowTest::TearDown();
    }
    // A straight line y = 2x over x 0 .. 100, painted.
    void ShowLine()
    {
        ShowCurves({Series("T", "Y", {0, 50, 100}, {0, 100, 200})});
        ProcessPendingEvents();
    }
    Point DataPoint(double fx, double fy)
    {
        const Rect& I = Plot().dataRect;
        return {I.left + static_cast<int>(fx * I.Width()), I.top + static_cast<int>(fy * I.Height())};
    }
    // The x a column shows on screen, from the screen's data rectangle.
    double XAt(int column, const Rect& I)
    {
        return Plot().visibleXMin +
               static_cast<double>(column - I.left) / I.Width() * (Plot().visibleXMax - Plot().visibleXMin);
    }

    PrinterLog printer;
    bool cancelPrint = false;
    Image clipboard;
    SpeechLog speech;
};

TEST_F(PlotInteractionTest, ADragShowsTheValuesAndTheReleaseLeavesThePlotAsItWas)
{
    ShowLine();
    const Image before = Win().Snapshot();
    const Point p = DataPoint(0.25, 0.5);
    PressMouse(Win(), p.x, p.y);
    const double x = XAt(p.x, Plot().dataRect);
    EXPECT_EQ(TextBox(1), FormatReadoutNumber(x)) << "the x read-out";
    EXPECT_EQ(TextBox(3), FormatReadoutNumber(2 * x)) << "curve 1's read-out";
    EXPECT_NE(Win().Snapshot().GetPixel(p.x, p.y), before.GetPixel(p.x, p.y)) << "the cursor line";
    const Point q = DataPoint(0.75, 0.5);
    MoveMouse(Win(), q.x, q.y);
    EXPECT_EQ(TextBox(1), FormatReadoutNumber(XAt(q.x, Plot().dataRect)));
    ReleaseMouse(Win(), q.x, q.y);
    EXPECT_EQ(Plot().cursorColumn, -1);
    // Only the read-outs changed: the plot itself is as before.
    const Image after = Win().Snapshot();
    const Rect P = Plot().lastPixelBox;
    for (int y = P.top; y < P.bottom; y += 2)
        for (int xx = P.left; xx < P.right; ++xx)
            ASSERT_EQ(after.GetPixel(xx, y), before.GetPixel(xx, y)) << xx << "," << y;
}

// The read-outs show values of the data under the cursor; a new result
// empties them (on screen too) until the cursor moves over the new data, so
// none shows a value of the last run or of a curve that is gone. The zoom
// and pan stay.
TEST_F(PlotInteractionTest, ANewResultEmptiesTheReadoutsOfTheLastOne)
{
    ShowCurves({Series("T", "Y", {0, 50, 100}, {0, 100, 200}), Series("T", "Z", {0, 100}, {5, 5})});
    ProcessPendingEvents();
    const Image empty = Win().Snapshot();
    const Point c = DataPoint(0.5, 0.5);
    TurnWheel(Win(), c.x, c.y, 120);
    const double zoom = Plot().zoomFactor, pan = Plot().panOffset;
    const Point p = DataPoint(0.25, 0.5);
    PressMouse(Win(), p.x, p.y);
    ReleaseMouse(Win(), p.x, p.y);
    const size_t readouts[] = {1, 3, 5};  // x, curve 1, curve 2
    for (size_t box : readouts)
        ASSERT_FALSE(TextBox(box).empty()) << box;

    ShowCurves({Series("T", "W", {0, 100}, {1000, 3000})});
    ProcessPendingEvents();
    const Image shown = Win().Snapshot();
    const auto& boxes = window.plotForm->Objects(FormListKind::TextBoxes);
    for (size_t box : readouts) {
        EXPECT_EQ(TextBox(box), "") << box;
        const Rect r = boxes[box]->lastPixelBox;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(shown.GetPixel(x, y), empty.GetPixel(x, y)) << "box " << box << " at " << x << "," << y;
    }
    EXPECT_EQ(Plot().zoomFactor, zoom);
    EXPECT_EQ(Plot().panOffset, pan);

    // The cursor reads the new data; the gone curve's box stays empty.
    const Point q = DataPoint(0.5, 0.5);
    PressMouse(Win(), q.x, q.y);
    const double x = XAt(q.x, Plot().dataRect);
    EXPECT_EQ(TextBox(1), FormatReadoutNumber(x));
    EXPECT_EQ(TextBox(3), FormatReadoutNumber(1000 + 20 * x));
    EXPECT_EQ(TextBox(5), "");
    ReleaseMouse(Win(), q.x, q.y);

    // A contour map after curves: no curve's value is left either.
    ShowContour();
    for (size_t box : readouts)
        EXPECT_EQ(TextBox(box), "") << box;
}

TEST_F(PlotInteractionTest, WheelZoomsAndARightDragPans)
{
    ShowLine();
    const Point c = DataPoint(0.5, 0.5);
    const Image before = Win().Snapshot();
    TurnWheel(Win(), c.x, c.y, 120);
    TurnWheel(Win(), c.x, c.y, 120);
    EXPECT_NEAR(Plot().zoomFactor, 1.1236, 1e-12);
    EXPECT_NEAR(Plot().visibleXMax - Plot().visibleXMin, 100 / 1.1236, 1e-9) << "redrawn at once";
    EXPECT_FALSE(SameImages(before, Win().Snapshot())) << "the redraw inside the wheel handler reached the canvas";
    Plot().panOffset = 50;
    const double pan = Plot().panOffset;
    PressMouse(Win(), c.x, c.y, MouseButtonKind::Right);
    MoveMouse(Win(), c.x + 10, c.y);
    ReleaseMouse(Win(), c.x + 10, c.y, MouseButtonKind::Right);
    EXPECT_NEAR(Plot().panOffset, pan - 100.0 * 10 / (Plot().dataRect.Width() * Plot().zoomFactor), 1e-9);
    EXPECT_EQ(Plot().dragStartColumn, -1);
}

TEST_F(PlotInteractionTest, EachCurveResultStartsWithTheZoomAllowed)
{
    ShowContour();
    EXPECT_EQ(Plot().zoomAllowed, 0);
    ShowCurves({Series("T", "Y", {3, 2, 1}, {1, 2, 3})});
    EXPECT_EQ(Plot().zoomActive, 0) << "falling x values forbid it for this result";
    ShowLine();
    EXPECT_EQ(Plot().zoomAllowed, 1);
    EXPECT_EQ(Plot().zoomActive, 1);
}

TEST_F(PlotInteractionTest, PrintedFormIsFittedIntoThePageMarginsAndCentred)
{
    ShowLine();
    const Image before = Win().Snapshot();
    const FormTransform screen = window.plotForm->transform;
    ChooseMenuCommand(Win(), ID_PRINT_FORM);
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_EQ(printer.document, "DFE:Printing...");
    EXPECT_TRUE(printer.ended);
    const Image& page = printer.pages[0];
    // The middle row and column: ink from margin to margin, centred.
    auto span = [&](bool row) {
        int first = -1, last = -1;
        const int n = row ? page.Width() : page.Height();
        for (int i = 0; i < n; ++i) {
            const COLORREF c = row ? page.GetPixel(i, 3300) : page.GetPixel(2400, i);
            if (c != 0xFFFFFF) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        return std::pair{first, last};
    };
    const auto [left, right] = span(true);
    EXPECT_LE(std::abs(left + right - 4800), 2) << left << ".." << right;
    EXPECT_LE(left, 480 + 8) << "the form's width fills the 3840 dots between the margins";
    const auto [top, bottom] = span(false);
    EXPECT_LE(std::abs(top + bottom - 6600), 2) << top << ".." << bottom;
    EXPECT_GT(top, 480);
    EXPECT_EQ(window.plotForm->transform.scaleX, screen.scaleX) << "the window kept its own transform";
    EXPECT_EQ(window.plotForm->transform.printing, 0);
    ProcessPendingEvents();
    EXPECT_TRUE(SameImages(before, Win().Snapshot())) << "the window is drawn again exactly as before";
    EXPECT_TRUE(speech.said.empty());
}

TEST_F(PlotInteractionTest, AfterPrintingADragReadsTheValueUnderTheMouse)
{
    ShowLine();
    const Rect screenData = Plot().dataRect;
    // The press comes before the repaint that follows the printout.
    window.plotForm->OnPrintForm();
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_EQ(Plot().dataRect, screenData);
    const Point p = DataPoint(0.3, 0.5);
    PressMouse(Win(), p.x, p.y);
    EXPECT_EQ(TextBox(1), FormatReadoutNumber(XAt(p.x, screenData)));
    ReleaseMouse(Win(), p.x, p.y);
}

TEST_F(PlotInteractionTest, ARedrawDuringPrintingDrawsTheScreen)
{
    ShowLine();
    const Rect screenBox = Plot().lastPixelBox;
    Rect redrawn{};
    printer.betweenPages = [&] {
        Plot().Redraw(false);
        redrawn = Plot().lastPixelBox;
    };
    window.plotForm->OnPrintForm();
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_EQ(redrawn, screenBox);
}

TEST_F(PlotInteractionTest, PrinterFailuresSpeakAndRestoreTheWindow)
{
    struct Case {
        const char* failAt;
        bool cancel;
        std::vector<std::string> said;
    } cases[] = {
        {"", false, {}},
        {"", true, {}},
        {"StartDocument", false, {"Print Error... (purge)"}},
        {"StartPage", false, {"Print Error... (purge)"}},
        {"EndPage", false, {"Print Error... (purge)"}},
        // A document that could not be finished is not reported as printed.
        {"EndDocument", false, {"Print Error... (purge)"}},
    };
    ShowLine();
    const FormTransform screen = window.plotForm->transform;
    for (const Case& c : cases) {
        printer = PrinterLog{};
        printer.failAt = c.failAt;
        cancelPrint = c.cancel;
        speech.said.clear();
        window.plotForm->OnPrintForm();
        EXPECT_EQ(speech.said, c.said) << c.failAt;
        EXPECT_EQ(window.plotForm->transform.offsetX, screen.offsetX) << c.failAt;
        EXPECT_EQ(window.plotForm->transform.fontScale, 1.0) << c.failAt;
    }
}

TEST_F(PlotInteractionTest, CopyPutsTheFramedClientAreaOnTheClipboard)
{
    ShowLine();
    // A window wider than the form: bands beside it.
    const Rect shown = window.plotForm->clientRect;
    Win().PlaceWindow(0, 0, shown.Width() + 300, shown.Height());
    ProcessPendingEvents();
    ChooseMenuCommand(Win(), ID_COPY_FORM);
    ASSERT_FALSE(clipboard.IsNull());
    const Rect client = window.plotForm->clientRect;
    ASSERT_EQ(clipboard.Width(), client.Width());
    ASSERT_EQ(clipboard.Height(), client.Height());
    const int w = clipboard.Width(), h = clipboard.Height();
    for (Point p : {Point{0, 0}, Point{1, h / 2}, Point{w - 1, h - 1}, Point{w / 2, 0}})
        EXPECT_EQ(clipboard.GetPixel(p.x, p.y), 0xC0C0C0u) << p.x << "," << p.y;
    // In the bands, where the window shows its background, the copy does too.
    EXPECT_EQ(clipboard.GetPixel(10, h / 2), GetSysColor(SysColour::ButtonFace));
    EXPECT_EQ(clipboard.GetPixel(w - 10, h / 2), GetSysColor(SysColour::ButtonFace));
    const Point d = DataPoint(0.5, 0.1);
    EXPECT_EQ(clipboard.GetPixel(d.x, d.y), Win().Snapshot().GetPixel(d.x, d.y)) << "the plot as on screen";
}

// The axis kinds' radio buttons: whole labels on the form's background, in
// the window's first size and in the size it has on a large screen.
TEST_F(PlotInteractionTest, CopyShowsTheButtonLabelsAsTheScreenDoes)
{
    ShowLine();
    const Rect first = window.plotForm->clientRect;
    for (Size size : {Size{first.Width(), first.Height()}, Size{1000, 727}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        Win().PlaceWindow(0, 0, size.cx, size.cy);
        ProcessEventsFor(100);
        ChooseMenuCommand(Win(), ID_COPY_FORM);
        ExpectMarkButtonsAsOnScreen(*window.plotForm, clipboard, GrabClientArea(Win()));
    }
}

TEST_F(PlotInteractionTest, CopyKeepsAKeyCursorThatIsOnScreen)
{
    ShowLine();
    SimulateKey(Win(), VK_F5);
    const int column = Plot().cursorColumn;
    ASSERT_GE(column, Plot().dataRect.left);
    EXPECT_EQ(TextBox(1), FormatReadoutNumber(50.0));
    const Image withCursor = Win().Snapshot();
    ChooseMenuCommand(Win(), ID_COPY_FORM);
    EXPECT_EQ(Plot().cursorColumn, column);
    SimulateKey(Win(), VK_F5);  // erases the line and draws it again in place
    EXPECT_TRUE(SameImages(withCursor, Win().Snapshot())) << "one cursor line, not two";
}

class KeyCursorTest : public ScriptPlotWindowTest {};

// F5 and F6 put the cursor at x = 50 and x = 60 after a drag has left the
// read-outs at another x: beside the new x each box shows a value at that x
// (over a map, at the y the crosshair left), or nothing.
TEST_F(KeyCursorTest, TheReadoutsShowValuesAtTheKeysX)
{
    const struct {
        const char* program;
        double dragX;  // where the drag leaves the cursor; not a number: the centre
        int key;
        const char* xText;
        size_t valueBox;
        const char* valueText;  // null: the map's value at x and the crosshair's y
    } cases[] = {
        {"PLOT(X, SIN(X), 0, 10, 11)", 5, VK_F5, "50.000", 3, ""},
        {"PLOT(X, X*X/100, 0, 100, 101)", 5, VK_F6, "60.000", 3, "36.000"},
        {"CPLOT(X, 0, 100, 21, Y, 0, 100, 21, X + Y, 0, 200, 5)", NAN, VK_F6, "60.000", 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunAndShow(c.program);
        const CxPlot& plot = Plot();
        const Rect& I = plot.dataRect;
        Point p{(I.left + I.right) / 2, (I.top + I.bottom) / 2};
        if (!std::isnan(c.dragX))
            p.x = static_cast<int>(I.left + (c.dragX - plot.visibleXMin) / (plot.visibleXMax - plot.visibleXMin) *
                                                I.Width() + 0.5);
        PressMouse(Win(), p.x, p.y);
        ReleaseMouse(Win(), p.x, p.y);
        const std::string before = TextBox(c.valueBox);
        ASSERT_FALSE(before.empty()) << "the drag's read-out";
        SimulateKey(Win(), c.key);
        EXPECT_EQ(TextBox(1), c.xText);
        if (c.valueText) {
            EXPECT_EQ(TextBox(c.valueBox), c.valueText);
        } else {
            const double y = std::stod(TextBox(3));
            EXPECT_NEAR(std::stod(TextBox(c.valueBox)), 60 + y, 2e-3) << "y read " << TextBox(3);
        }
    }
}

// PLOT runs whose x ranges reach near and beyond the largest double, zoomed
// with the wheel, panned with a right-drag and read with a click in the
// plot window. The references are worked out in long double, whose
// exponent reaches 1e4932 and whose 64-bit mantissa holds these widths.
class WideZoomTest : public ScriptPlotWindowTest {
protected:
    using Wide = long double;
    Point Centre() const
    {
        const Rect& I = window.Plot()->dataRect;
        return {(I.left + I.right) / 2, (I.top + I.bottom) / 2};
    }
    void Notches(int count, int delta)
    {
        const Point c = Centre();
        for (int i = 0; i < count; ++i)
            TurnWheel(Win(), c.x, c.y, delta);
    }
    Wide Width() { return static_cast<Wide>(Plot().visibleXMax) - Plot().visibleXMin; }
    // A couple of rounding steps at the range's ends.
    static Wide Rounding(double low, double high)
    {
        return 2 * DBL_EPSILON * std::max(std::fabs(low), std::fabs(high));
    }
    void ExpectWholeRange(double low, double high)
    {
        EXPECT_LE(std::fabs(Plot().visibleXMin - static_cast<Wide>(low)), Rounding(low, high)) << Plot().visibleXMin;
        EXPECT_LE(std::fabs(Plot().visibleXMax - static_cast<Wide>(high)), Rounding(low, high)) << Plot().visibleXMax;
    }
};

// 20 notches in narrow the view to the range over 1.06^20; a right-drag of
// 150 pixels moves it by 150 of its pixel widths toward smaller x; a click
// reads the x of its column within the view and the curve's value there;
// 200 notches out show the whole range again. Before, the drag sent the
// view back to the centre near the largest double, and over -1.7e308 ..
// 1.7e308 the wheel did nothing and a click showed no readouts.
TEST_F(WideZoomTest, WheelDragAndClickWorkOverEveryRangeAPlotDraws)
{
    const struct {
        const char* program;
        double low, high;
    } cases[] = {
        {"PLOT(X, X, 0, 100, 11)", 0, 100},
        {"PLOT(X, X, 0, 1E307, 11)", 0, 1e307},
        {"PLOT(X, X, -8E307, 8E307, 11)", -8e307, 8e307},
        {"PLOT(X, X, 1.6E308, 1.7E308, 11)", 1.6e308, 1.7e308},
        {"PLOT(X, X, -1.7E308, 1.7E308, 11)", -1.7e308, 1.7e308},
        // The right column reads the largest double, not a sum rounded past it.
        {"PLOT(X, X, -5E307, 1.7976931348623157E308, 11)", -5e307, DBL_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunAndShow(c.program);
        ASSERT_EQ(Plot().zoomActive, 1);
        ExpectWholeRange(c.low, c.high);
        const Wide span = static_cast<Wide>(c.high) - c.low;
        Notches(20, 120);
        EXPECT_NEAR(Plot().zoomFactor, std::pow(1.06, 20), 1e-12);
        EXPECT_NEAR(static_cast<double>(Width() / (span / Plot().zoomFactor)), 1, 1e-12);

        const Point from = Centre();
        const Wide before = Plot().visibleXMin, pixel = Width() / Plot().dataRect.Width();
        PressMouse(Win(), from.x, from.y, MouseButtonKind::Right);
        MoveMouse(Win(), from.x + 150, from.y);
        ReleaseMouse(Win(), from.x + 150, from.y, MouseButtonKind::Right);
        EXPECT_NEAR(static_cast<double>((Plot().visibleXMin - before) / (-150 * pixel)), 1, 1e-9)
            << Plot().visibleXMin << " .. " << Plot().visibleXMax;

        const Rect I = Plot().dataRect;
        for (int column : {I.left, I.left + I.Width() / 3, I.right}) {
            PressMouse(Win(), column, from.y);
            const Wide t = static_cast<Wide>(column - I.left) / (I.right - I.left);
            const double x = static_cast<double>(Plot().visibleXMin + t * Width());
            EXPECT_EQ(TextBox(1), FormatReadoutNumber(x)) << "column " << column - I.left;
            const Wide y = std::strtold(TextBox(3).c_str(), nullptr);
            EXPECT_LE(std::fabs(y - x), 1e-4L * std::fabs(x) + 1e-12L * span)
                << "column " << column - I.left << ": " << TextBox(3);
            ReleaseMouse(Win(), column, from.y);
        }

        Notches(200, -120);
        EXPECT_EQ(Plot().zoomFactor, 1.0);
        ExpectWholeRange(c.low, c.high);
    }
}

// The cursor at the data rectangle's first and last columns, with the whole
// range shown, reads the range's ends and the curve y = x there, also where
// an end is the largest double: a sum rounded past it showed "inf" and no
// curve value.
TEST_F(WideZoomTest, TheCursorAtTheEdgesReadsTheEndsOfTheRange)
{
    const struct {
        const char* program;
        double low, high;
    } cases[] = {
        {"PLOT(X, X, 0, 100, 11)", 0, 100},
        {"PLOT(X, X, -5E307, 1.7976931348623157E308, 11)", -5e307, DBL_MAX},
        {"PLOT(X, X, 7.2128362567736930E307, 1.7976931348623157E308, 11)", 7.212836256773693e307, DBL_MAX},
        {"PLOT(X, X, -1.7976931348623157E308, 1.7976931348623157E308, 11)", -DBL_MAX, DBL_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunAndShow(c.program);
        const Rect I = Plot().dataRect;
        const int row = Centre().y;
        for (const auto& [column, end] : {std::pair{I.left, c.low}, std::pair{I.right, c.high}}) {
            PressMouse(Win(), column, row);
            EXPECT_EQ(TextBox(1), FormatReadoutNumber(end)) << "column " << column - I.left;
            EXPECT_EQ(TextBox(3), FormatReadoutNumber(end)) << "column " << column - I.left;
            ReleaseMouse(Win(), column, row);
        }
    }
}

// The crosshair of a map whose x and y ranges end at the largest double
// reads that end on both axes at the map's top right corner, and the map's
// value there: X/1E308 + Y/1E308 = 2 * 1.7976931348623157 (Python
// fractions: 3.5953862697246315). A sum rounded past the end gave inf on
// both axes.
TEST_F(WideZoomTest, TheCrosshairAtAMapsCornerReadsTheLargestDouble)
{
    RunAndShow("CPLOT(X, -5E307, 1.7976931348623157E308, 5, Y, -5E307, 1.7976931348623157E308, 5, "
               "X/1E308+Y/1E308, -1, 3, 5)");
    const Rect I = Plot().dataRect;
    PressMouse(Win(), I.right, I.top);
    EXPECT_EQ(TextBox(1), FormatReadoutNumber(DBL_MAX));
    EXPECT_EQ(TextBox(3), FormatReadoutNumber(DBL_MAX));
    EXPECT_EQ(TextBox(5), FormatReadoutNumber(3.5953862697246315));
    ReleaseMouse(Win(), I.right, I.top);
}

// Ranges of a few of the smallest doubles around 0, zoomed in as far as the
// wheel goes: the window keeps two different ends within the range (the
// neighbouring doubles where its width is below their spacing), so the
// curve, the cursor and the wheel have a window to work on, and the wheel
// zooms out to the whole range again. Before, the window closed to 0 .. 0,
// the cursor showed nothing and the wheel did nothing more: the zoom stuck.
TEST_F(WideZoomTest, AZoomNarrowerThanTheSpacingOfTheDoublesKeepsAWindow)
{
    const struct {
        const char* program;
        double low, high;
    } cases[] = {
        {"PLOT(X, X, -4.9E-324, 4.9E-324, 3)", -4.9e-324, 4.9e-324},
        {"PLOT(X, X, -1E-322, 1E-322, 11)", -1e-322, 1e-322},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunAndShow(c.program);
        ExpectWholeRange(c.low, c.high);
        for (int notch = 0; notch < 100; ++notch) {
            Notches(1, 120);
            ASSERT_LT(Plot().visibleXMin, Plot().visibleXMax) << "after " << notch + 1 << " notches";
            ASSERT_GE(Plot().visibleXMin, c.low);
            ASSERT_LE(Plot().visibleXMax, c.high);
        }
        EXPECT_EQ(Plot().zoomFactor, 256.0);
        const Point centre = Centre();
        PressMouse(Win(), Plot().dataRect.right, centre.y);
        EXPECT_EQ(TextBox(1), FormatReadoutNumber(Plot().visibleXMax));
        ReleaseMouse(Win(), Plot().dataRect.right, centre.y);
        Notches(200, -120);
        EXPECT_EQ(Plot().zoomFactor, 1.0);
        ExpectWholeRange(c.low, c.high);
    }
}

// A zoom and pan carried over from an ordinary plot to one wider than the
// largest double: the wheel zooms it out to the whole range. Before, the
// view stuck at -1.7e308 .. 1.03e307 with half the data hidden.
TEST_F(WideZoomTest, AZoomCarriedOverToAWideRangeZoomsOut)
{
    RunAndShow("PLOT(X, X, 0, 100, 11)");
    Notches(20, 120);
    const Point c = Centre();
    PressMouse(Win(), c.x, c.y, MouseButtonKind::Right);
    MoveMouse(Win(), Plot().lastPixelBox.right, c.y);
    ReleaseMouse(Win(), Plot().lastPixelBox.right, c.y, MouseButtonKind::Right);
    ASSERT_GT(Plot().zoomFactor, 3);

    RunAndShow("PLOT(X, X, -1.7E308, 1.7E308, 11)");
    EXPECT_GE(Plot().visibleXMin, -1.7e308);
    EXPECT_LE(Plot().visibleXMax, 1.7e308);
    Notches(200, -120);
    EXPECT_EQ(Plot().zoomFactor, 1.0);
    ExpectWholeRange(-1.7e308, 1.7e308);
}

// A pan carried over from one plot to the next keeps its meaning, the
// distance of the window's centre from the X minimum, also where one range
// is wider than the largest double and the other is not: the next window
// is centred that far from its minimum, within its range. Before, a pan
// from a range wider than the largest double was taken as 256 times
// shorter, and one into it as 256 times longer.
TEST_F(WideZoomTest, APanCarriedOverKeepsItsDistanceFromTheMinimum)
{
    const struct {
        const char* name;
        const char* first;
        double firstLow;
        int drag;  // pixels, from the centre
        const char* second;
        double low, high;
    } cases[] = {
        {"from a wide range to an ordinary one", "PLOT(X, X, -1.7E308, 1.7E308, 11)", -1.7e308, -150,
         "PLOT(X, X, 0, 1.7E308, 11)", 0, 1.7e308},
        {"from an ordinary range to a wide one", "PLOT(X, X, 0, 1E308, 11)", 0, -100,
         "PLOT(X, X, -1.7E308, 1.7E308, 11)", -1.7e308, 1.7e308},
        {"between ordinary ranges", "PLOT(X, X, 0, 100, 11)", 0, -100, "PLOT(X, X, 0, 200, 11)", 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunAndShow(c.first);
        Notches(200, -120);
        Notches(20, 120);
        const Point from = Centre();
        PressMouse(Win(), from.x, from.y, MouseButtonKind::Right);
        MoveMouse(Win(), from.x + c.drag, from.y);
        ReleaseMouse(Win(), from.x + c.drag, from.y, MouseButtonKind::Right);
        const Wide distance = (static_cast<Wide>(Plot().visibleXMin) + Plot().visibleXMax) / 2 - c.firstLow;

        RunAndShow(c.second);
        const Wide H = (static_cast<Wide>(c.high) - c.low) / 2, h = H / Plot().zoomFactor;
        const Wide centre = c.low + std::clamp(distance, h, 2 * H - h);
        const Wide tolerance = 1e-9L * H;
        EXPECT_LE(std::fabs(Plot().visibleXMin - (centre - h)), tolerance) << Plot().visibleXMin;
        EXPECT_LE(std::fabs(Plot().visibleXMax - (centre + h)), tolerance) << Plot().visibleXMax;
    }
}

TEST_F(PlotInteractionTest, TextPrinterFillsSixtyOneLinesAPage)
{
    ShowLine();
    CxDialog& form = *window.plotForm;
    printer.record = true;
    ASSERT_TRUE(form.StartTextPrint("Results"));
    form.SetPrintHeaderLines({"Name  Value"});
    for (int i = 1; i <= 62; ++i)
        ASSERT_TRUE(form.PrintTextLine("line " + std::to_string(i)));
    form.EndTextPrint();
    EXPECT_EQ(printer.document, "HZN Printing...");
    EXPECT_TRUE(printer.ended);
    ASSERT_EQ(printer.records.size(), 2u);
    // Margins of 480 dots, lines of (6600 - 960) / 60 = 94.
    const auto first = printer.records[0]->Calls("TextOut");
    ASSERT_EQ(first.size(), 2u + 61u) << "title, page number and 61 lines";
    EXPECT_EQ(first[0], "TextOut 480,198 Results");
    EXPECT_EQ(first[1], "TextOut 4320,198 page 1");
    EXPECT_EQ(first[2], "TextOut 480,480 line 1");
    EXPECT_EQ(first.back(), "TextOut 480,6120 line 61");
    EXPECT_EQ(printer.records[0]->Calls("LineTo"), std::vector<std::string>{"LineTo 4320,292"});
    const auto second = printer.records[1]->Calls("TextOut");
    EXPECT_EQ(second, (std::vector<std::string>{"TextOut 480,198 Results", "TextOut 4320,198 page 2",
                                                "TextOut 480,480 Name  Value", "TextOut 480,574 line 62"}));
    EXPECT_EQ(printer.records[1]->Calls("SelectFont").front().find("Courier") != std::string::npos, true);

    // A page that cannot be started ends the printout with the spoken error.
    printer = PrinterLog{};
    printer.record = true;
    ASSERT_TRUE(form.StartTextPrint("Again"));
    printer.failAt = "EndPage";
    for (int i = 0; i < 61; ++i)
        ASSERT_TRUE(form.PrintTextLine("x"));
    EXPECT_FALSE(form.PrintTextLine("x"));
    EXPECT_EQ(speech.said, std::vector<std::string>{"Print Error... (purge)"});
    EXPECT_FALSE(form.PrintTextLine("x")) << "no printer any more";
}

} // namespace
