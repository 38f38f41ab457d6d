#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlotTestSupport.h"
#include "forms/AxisDraw.h"
#include "forms/AxisLabels.h"
#include "platform/RecordingDC.h"

namespace {

// The x of every vertical line (MoveTo x,a then LineTo x,b) and the y of
// every horizontal one, in drawing order.
struct Lines {
    std::vector<int> vertical, horizontal;
    std::vector<std::pair<Point, Point>> all;
};

Lines LinesOf(const RecordingDC& dc)
{
    Lines lines;
    Point from{};
    for (const std::string& call : dc.log) {
        int x = 0, y = 0;
        if (std::sscanf(call.c_str(), "MoveTo %d,%d", &x, &y) == 2) {
            from = {x, y};
        } else if (std::sscanf(call.c_str(), "LineTo %d,%d", &x, &y) == 2) {
            lines.all.push_back({from, {x, y}});
            if (x == from.x)
                lines.vertical.push_back(x);
            else if (y == from.y)
                lines.horizontal.push_back(y);
            from = {x, y};
        }
    }
    return lines;
}

// The texts of TextOut calls, in order.
std::vector<std::string> Labels(const RecordingDC& dc)
{
    std::vector<std::string> texts;
    for (const std::string& call : dc.Calls("TextOut ")) {
        const auto space = call.find(' ', 8);
        texts.push_back(call.substr(space + 1));
    }
    return texts;
}

Point TextPosition(const std::string& call)
{
    Point p;
    std::sscanf(call.c_str(), "TextOut %d,%d", &p.x, &p.y);
    return p;
}

TEST(DrawGrid, DivisionLinesAndBarModeEdges)
{
    struct Case {
        bool barMode;
        std::vector<int> columns;
    } const cases[] = {
        {false, {200, 300, 400, 500}},
        {true, {100, 200, 300, 400, 500, 600}},
    };
    for (const Case& c : cases) {
        RecordingDC dc;
        DrawGrid(dc, {100, 50, 600, 450}, 5, 4, 0xC0C0C0, false, false, c.barMode);
        const Lines lines = LinesOf(dc);
        EXPECT_EQ(lines.vertical, c.columns);
        EXPECT_EQ(lines.horizontal, (std::vector<int>{150, 250, 350}));
        EXPECT_EQ(dc.log.front(), "SelectPen Solid,1,C0C0C0");
        EXPECT_EQ(dc.log.back(), "SelectPen Solid,0,000000");  // the caller's pen again
    }
}

TEST(DrawGrid, LogAxesGetWidePenAndEightMinorLinesPerDecade)
{
    RecordingDC dc;
    DrawGrid(dc, {0, 0, 300, 200}, 3, 2, 0x808080, true, false, false);
    const Lines lines = LinesOf(dc);
    ASSERT_EQ(lines.vertical.size(), 2u + 3 * 8);
    EXPECT_EQ(dc.log.front(), "SelectPen Solid,2,808080");
    // Decade 1 starts at 100; log10(2) * 100 = 30.1.
    EXPECT_NE(std::find(lines.vertical.begin(), lines.vertical.end(), 130), lines.vertical.end());
    EXPECT_EQ(lines.horizontal, std::vector<int>{100});
}

TEST(DrawLogXAxis, OneLabelPerDecadeAndMinorTicks)
{
    RecordingDC dc;
    AxisStyle style{0, 12, 0, 0, 0};
    DrawLogXAxis(dc, {0, 0, 750, 750}, "f", 1, 1000, 3, 0, style);
    EXPECT_EQ(Labels(dc), (std::vector<std::string>{"1", "10", "100", "1k", "f"}));
    const Lines lines = LinesOf(dc);
    // s = 1: major ticks 20 long, minor ticks 10 long, down from the bottom.
    const auto majors = std::count_if(lines.all.begin(), lines.all.end(),
                                      [](const auto& l) { return l.first.y == 750 && l.second.y == 770; });
    const auto minors = std::count_if(lines.all.begin(), lines.all.end(),
                                      [](const auto& l) { return l.first.y == 750 && l.second.y == 760; });
    EXPECT_EQ(majors, 4);
    EXPECT_EQ(minors, 24);
}

TEST(DrawLinearXAxis, LabelsCentredUnderTicksAndIntegerFlag)
{
    struct Case {
        bool integerLabels;
        std::vector<std::string> labels;
    } const cases[] = {
        {false, {"0.00", "2.500", "5.000", "7.500", "10.00"}},
        {true, {"0", "2", "5", "8", "10"}},  // "%.0f" rounds 2.5 and 7.5 to even
    };
    for (const Case& c : cases) {
        RecordingDC dc;
        DrawLinearXAxis(dc, {100, 0, 500, 200}, "t", 0, 10, 4, 0, AxisStyle{0, 10, 0, 0, 0}, c.integerLabels);
        std::vector<std::string> labels = Labels(dc);
        labels.pop_back();  // the (empty) title
        EXPECT_EQ(labels, c.labels);
        // Recording font: characters half the height wide; s = 0.4: tick 4, gap 1.
        const Point first = TextPosition(dc.Calls("TextOut ")[0]);
        const int w = static_cast<int>(c.labels[0].size()) * 5;
        EXPECT_EQ(first.x, 100 - w / 2);
        EXPECT_EQ(first.y, 200 + 4 + 1);
    }
}

// low + i * step leaves rounding noise at the tick of zero (1.4e-17 for
// -0.1 + 2 * 0.05), which read "1.388e-17".
TEST(DrawLinearXAxis, TickAtZeroReadsZero)
{
    const struct {
        double low, high;
        int n;
        std::vector<std::string> labels;
    } cases[] = {
        {-0.1, 0.2, 6, {"-0.1000", "-0.05000", "0.00", "0.05000", "0.1000", "0.1500", "0.2000"}},
        {-0.1, 0.2, 3, {"-0.1000", "0.00", "0.1000", "0.2000"}},
        {-1e-20, 2e-20, 3, {"-1.000e-20", "0.00", "1.000e-20", "2.000e-20"}},  // tiny ranges keep their ticks
    };
    for (const auto& c : cases) {
        RecordingDC dc;
        DrawLinearXAxis(dc, {100, 0, 500, 200}, "t", c.low, c.high, c.n, 0, AxisStyle{0, 10, 0, 0, 0}, false);
        std::vector<std::string> labels = Labels(dc);
        labels.pop_back();  // the title
        EXPECT_EQ(labels, c.labels) << c.low << " .. " << c.high;
    }
}

TEST(DrawLinearYAxis, LeftLabelsEndAtTheTickRightLabelsStartAfterIt)
{
    // W = 1000: s = 1, gap 5, tick 10. Labels are 10 high, 5 per character.
    const Rect rect{100, 0, 1100, 400};
    for (int side : {0, 1}) {
        RecordingDC dc;
        DrawLinearYAxis(dc, rect, "V", 0, 4, 4, side, AxisStyle{0, 10, 0, 0, 0});
        const auto calls = dc.Calls("TextOut ");
        ASSERT_GE(calls.size(), 5u);
        const Point p = TextPosition(calls[1]);  // "1.00" at row 300
        EXPECT_EQ(p.y, 300 - 5);
        if (side == 0)
            EXPECT_EQ(p.x + 4 * 5, 100 - 10 - 5);
        else
            EXPECT_EQ(p.x, 1100 + 10 + 5);
        // The title is drawn in a font turned to read upwards.
        EXPECT_NE(std::find(dc.log.begin(), dc.log.end(), "SelectFont Arial,10,400,n,900"), dc.log.end());
    }
}

// A y axis's title stands in its own column, u wide, beside the labels.
// A label beside it (its rows near the title's) that reaches into that
// column moves the title out until it stands clear of the label by half the
// font height; wide labels above or below it, and ordinary labels, leave it
// where it always was.
TEST(DrawLinearYAxis, TitleStandsClearOfTheLabelsBesideIt)
{
    // u = 20: labels 10 per character, 20 high; W = 1000: tick 10, gap 5.
    // The title "V" reads upwards over rows 195 .. 205, beside the label of
    // row 200. Usual columns: 200 - 80 (left), 1200 + 60 (right).
    const Rect rect{200, 0, 1200, 400};
    const struct {
        double low, high;
        int n, side;
        const char* middleLabel;
        int titleColumn;
    } cases[] = {
        {0, 4, 4, 0, "2.00", 200 - 80},
        {0, 4, 4, 1, "2.00", 1200 + 60},
        // 5.000e+05 covers columns 95 .. 185: the title ends 10 before it.
        {0, 1e6, 4, 0, "5.000e+05", 95 - 10 - 20},
        {0, 1e6, 4, 1, "5.000e+05", 1305 + 10},
        // -2.000e+05 and 2.000e+05 are far above and below the title.
        {-2e5, 2e5, 2, 0, "0.00", 200 - 80},
    };
    for (const auto& c : cases) {
        RecordingDC dc;
        DrawLinearYAxis(dc, rect, "V", c.low, c.high, c.n, c.side, AxisStyle{0, 20, 0, 0, 0, true});
        const std::vector<std::string> labels = Labels(dc);
        ASSERT_EQ(labels.size(), static_cast<size_t>(c.n + 2));
        EXPECT_EQ(labels[static_cast<size_t>(c.n / 2)], c.middleLabel);
        EXPECT_EQ(TextPosition(dc.Calls("TextOut ").back()).x, c.titleColumn) << c.high << " side " << c.side;
    }
}

TEST(DrawLogYAxis, EngineeringLabelsOnTheLeft)
{
    RecordingDC dc;
    DrawLogYAxis(dc, {100, 0, 600, 1000}, "", 0.001, 1, 3, 0, AxisStyle{0, 12, 0, 0, 0});
    const auto calls = dc.Calls("TextOut ");
    std::vector<std::string> labels = Labels(dc);
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 4),
              (std::vector<std::string>{"1m", "10m", "100m", "1"}));
    // tick 10, major tick 20 to the left, offset -(12/6) = -2, label ends there.
    const Point p = TextPosition(calls[0]);
    EXPECT_EQ(p.x + 2 * 6, 100 - 20 - 2);
    EXPECT_EQ(p.y, 1000 - 6);
    EXPECT_EQ(LinesOf(dc).horizontal.size(), 4u + 3 * 8);
}

// A plot draws within its box (and, on screen, copies only the box from its
// off-screen surface): every x label lies whole inside the box, clear of its
// 2-pixel edge. A label centred under its tick that would cross the edge
// moves just inside it; the others stay centred.
TEST(PlotXLabels, EveryLabelLiesWholeInsideThePlotsBox)
{
    struct Case {
        const char* name;
        Rect box;
        int y1Type;
        double low, high;
        int moved;  // how many labels cannot stay centred
    } const cases[] = {
        {"ordinary labels", {0, 0, 600, 400}, 1, 0, 10, 0},
        {"scientific last label", {0, 0, 600, 400}, 1, 0, 100000, 1},
        {"scientific labels of a small range", {0, 0, 600, 400}, 1, 0, 1e-5, 1},
        {"box away from the corner", {150, 70, 750, 470}, 1, 0, 100000, 1},
        // Without a left axis the left margin is narrow as well.
        {"scientific first label, no y axis", {0, 0, 600, 400}, 0, -100000, 0, 1},
    };
    for (const Case& c : cases) {
        PlotRecordFields f;
        f.box = c.box;
        f.y1Type = c.y1Type;
        f.spans[0] = 1e-8;  // the small range is not widened
        auto plot = LoadedPlot(f);
        SetCurves(*plot, {{c.low, c.high}}, {{0, 1}});
        RecordingDC dc;
        ASSERT_TRUE(DrawRecorded(*plot, dc)) << c.name;
        const Rect P = plot->lastPixelBox, I = plot->dataRect;
        // The x labels: the first row of text below the data, before the
        // title's row further down.
        std::vector<std::pair<Point, std::string>> labels;
        for (const std::string& call : dc.Calls("TextOut ")) {
            const Point at = TextPosition(call);
            if (at.y > I.bottom && (labels.empty() || at.y == labels[0].first.y))
                labels.push_back({at, call.substr(call.find(' ', 8) + 1)});
        }
        // Each label belongs to the tick whose text it shows; the ends'
        // ticks are labelled.
        const int n = plot->xDivisions;
        const std::vector<std::string> texts = AxisLabelTexts(plot->visibleXMin, plot->visibleXMax, n, AxisLabelForm::Axis);
        ASSERT_GE(labels.size(), 2u) << c.name;
        EXPECT_EQ(labels.front().second, texts.front()) << c.name;
        EXPECT_EQ(labels.back().second, texts.back()) << c.name;
        int moved = 0;
        for (const auto& [at, text] : labels) {
            const auto tick = std::find(texts.begin(), texts.end(), text) - texts.begin();
            ASSERT_LE(tick, n) << c.name << ": " << text;
            // Boxes of 600 x 400: u = 20, characters 10 wide in the
            // recording font.
            const int w = static_cast<int>(text.size()) * 10;
            const int column = static_cast<int>(I.left + static_cast<double>(tick) * I.Width() / n);
            EXPECT_GE(at.x, P.left + 2) << c.name << ": " << text;
            EXPECT_LE(at.x + w, P.right - 2) << c.name << ": " << text;
            if (at.x != column - w / 2) {
                ++moved;
                EXPECT_TRUE(at.x == P.left + 2 || at.x + w == P.right - 2) << c.name << ": " << text << " moved too far";
            }
        }
        EXPECT_EQ(moved, c.moved) << c.name;
    }
}

// A plot with both y axes shown, drawn whole: the labels of each axis stand
// on its own side of the data, all of them, whole inside the box; each
// side's margin grows by the room its own labels need (and only those);
// and both axes keep the same distance from the data to their labels (each
// is drawn along its own side's rectangle, the data rectangle moved out by
// the gaps).
TEST(PlotYLabels, EachYAxisDrawsItsOwnLabelsOnItsOwnSide)
{
    struct Range {
        double low, high;
    };
    // With titles the room the labels need is the title's column beside
    // them; without, it is what the labels pass the usual margin by.
    const struct {
        const char* name;
        bool titled;
        Range y1, y2;
        bool wideLeft, wideRight;
    } rows[] = {
        {"ordinary labels on both sides", true, {0, 4}, {5, 9}, false, false},
        {"wide labels on both sides", true, {0, 1e6}, {2e6, 3e6}, true, true},
        {"wide labels on the right only", true, {0, 4}, {2e6, 3e6}, false, true},
        {"wide labels on the left only", true, {0, 1e6}, {5, 9}, true, false},
        {"untitled, ordinary labels", false, {0, 4}, {5, 9}, false, false},
        {"untitled, negative wide labels on both sides", false, {-1e6, 1e6}, {-3e6, 3e6}, true, true},
        {"untitled, negative wide labels on the right only", false, {0, 4}, {-3e6, 3e6}, false, true},
    };
    auto draw = [](bool titled, const Range& y1, const Range& y2, RecordingDC& dc) {
        PlotRecordFields f;
        f.box = {0, 0, 600, 400};
        f.y2Type = 1;
        f.titles[1] = titled ? "V" : "";
        f.titles[2] = titled ? "W" : "";
        auto plot = LoadedPlot(f);
        SetCurves(*plot, {{0, 1}, {0, 1}}, {{y1.low, y1.high}, {y2.low, y2.high}});
        EXPECT_TRUE(DrawRecorded(*plot, dc));
        return plot;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDC ordinaryDc;
        const Rect ordinary = draw(row.titled, rows[0].y1, rows[0].y2, ordinaryDc)->dataRect;
        RecordingDC dc;
        const auto plot = draw(row.titled, row.y1, row.y2, dc);
        const Rect P = plot->lastPixelBox, I = plot->dataRect;
        const int n = plot->yDivisions;
        // The y labels: text beside the data rectangle's rows (the x labels
        // stand below it), not the titles. Boxes of 600 x 400: u = 20,
        // characters 10 wide in the recording font.
        std::vector<std::string> left, right;
        int leftGap = -1, rightGap = -1;
        for (const std::string& call : dc.Calls("TextOut ")) {
            const Point at = TextPosition(call);
            const std::string text = call.substr(call.find(' ', 8) + 1);
            if (at.y >= I.bottom || text == "V" || text == "W")
                continue;
            const int w = static_cast<int>(text.size()) * 10;
            if (at.x + w <= I.left) {
                left.push_back(text);
                EXPECT_GE(at.x, P.left + 2) << text << ": whole inside the box";
                leftGap = leftGap < 0 ? I.left - (at.x + w) : std::min(leftGap, I.left - (at.x + w));
            } else if (at.x >= I.right) {
                right.push_back(text);
                EXPECT_LE(at.x + w, P.right - 2) << text << ": whole inside the box";
                rightGap = rightGap < 0 ? at.x - I.right : std::min(rightGap, at.x - I.right);
            } else {
                ADD_FAILURE() << text << " at " << at.x << " over the data";
            }
        }
        std::vector<std::string> y1Texts = AxisLabelTexts(plot->y1Axis.min, plot->y1Axis.max, n, AxisLabelForm::Fixed);
        std::vector<std::string> y2Texts = AxisLabelTexts(plot->y2Axis.min, plot->y2Axis.max, n, AxisLabelForm::Fixed);
        std::sort(left.begin(), left.end());
        std::sort(right.begin(), right.end());
        std::sort(y1Texts.begin(), y1Texts.end());
        std::sort(y2Texts.begin(), y2Texts.end());
        EXPECT_EQ(left, y1Texts) << "every Y1 label, on the left";
        EXPECT_EQ(right, y2Texts) << "every Y2 label, on the right";
        EXPECT_EQ(leftGap, rightGap) << "the same distance from the data to the labels on both sides";
        if (row.wideLeft)
            EXPECT_GT(I.left, ordinary.left) << "the left margin grows for its labels";
        else
            EXPECT_EQ(I.left, ordinary.left) << "the left margin as for ordinary labels";
        if (row.wideRight)
            EXPECT_LT(I.right, ordinary.right) << "the right margin grows for its labels";
        else
            EXPECT_EQ(I.right, ordinary.right) << "the right margin as for ordinary labels";
    }
}

TEST(AxisTitle, MarkedUpTitleIsDrawnInRuns)
{
    RecordingDC plain, marked;
    DrawLinearXAxis(plain, {0, 0, 400, 100}, "Volts", 0, 1, 1, 0, AxisStyle{}, false);
    DrawLinearXAxis(marked, {0, 0, 400, 100}, "x^2", 0, 1, 1, 0, AxisStyle{}, false);
    EXPECT_EQ(Labels(plain).back(), "Volts");
    const std::vector<std::string> runs = Labels(marked);
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "x^2"), 0);
    EXPECT_EQ(runs.back(), "2");
}

TEST(AxisTitle, PlainTitlesAreDrawnAsTyped)
{
    const std::string title = "(X-3)^2 + Y^2";
    AxisStyle plain;
    plain.plainTitles = true;
    RecordingDC x, y;
    DrawLinearXAxis(x, {0, 0, 400, 100}, title, 0, 1, 1, 0, plain, false);
    DrawLinearYAxis(y, {0, 0, 400, 100}, title, 0, 1, 1, 0, plain);
    EXPECT_EQ(Labels(x).back(), title);
    EXPECT_EQ(Labels(y).back(), title);
}

TEST(AxisTitle, XTitlesAreCentredOnTheirWidthWithMarkers)
{
    // u = 12: characters 6 wide; "x^2" measures 18 with its marker, so it
    // starts at (400 - 18) / 2. Linear: s = 0.4, gap 1, tick 4, row
    // 100 + 1 + 4 + 12. Logarithmic: s = 100 / 750, gap 0, tick 1, row
    // 100 + 0 + 1 + 12.
    struct Case {
        bool log;
        const char* first;
    } const cases[] = {{false, "TextOut 191,117 x"}, {true, "TextOut 191,113 x"}};
    for (const Case& c : cases) {
        RecordingDC dc;
        if (c.log)
            DrawLogXAxis(dc, {0, 0, 400, 100}, "x^2", 1, 10, 1, 0, AxisStyle{});
        else
            DrawLinearXAxis(dc, {0, 0, 400, 100}, "x^2", 0, 1, 1, 0, AxisStyle{}, false);
        EXPECT_NE(std::find(dc.log.begin(), dc.log.end(), c.first), dc.log.end()) << c.first;
    }
}

TEST(AxisDraw, ZeroCountsDoNotDivideByZero)
{
    RecordingDC dc;
    DrawGrid(dc, {0, 0, 100, 100}, 0, 0, 0, true, true, true);
    DrawLinearXAxis(dc, {0, 0, 100, 100}, "", 0, 1, 0, 0, AxisStyle{}, false);
    DrawLogYAxis(dc, {0, 0, 100, 100}, "", 1, 10, 0, 1, AxisStyle{});
    EXPECT_FALSE(dc.log.empty());
}

} // namespace
