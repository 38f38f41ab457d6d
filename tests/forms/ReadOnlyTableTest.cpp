// The read-only table: its record, drawing through the recording device
// context (rows, header lines, sizes that leave nothing to draw), selection
// by mode, the clipboard text byte for byte, the measured column widths and
// when they are measured again, and scrolling with real scroll bars on an
// off-screen window.
#include <gtest/gtest.h>

#include <algorithm>

#include "FormControlTestSupport.h"
#include "forms/CxDialog.h"
#include "forms/ReadOnlyTable.h"
#include "platform/ControlOptions.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"

namespace {

// Fields in the order PinaxRecord writes them. The defaults give rows of 20 pixels, fixed columns
// of 40 and selection mode 1, with labels, headers and bars off.
struct PinaxOptions {
    int labels = 0, headers = 0, hBar = 0, vBar = 0;
    int rowHeight = 20, fixedWidth = 40, widthMode = 0, selectionMode = 1;
};

// Writes four colours, then nine fixed words, then the options in field order. RecordFields shows
// the table reads the first colour as headerTextColour, the second as bandColour, and the options
// as the show, bar, size and mode fields.
std::vector<FormWord> PinaxRecord(Rect box, const PinaxOptions& o)
{
    RecordBuilder r(FormObjectType::Pinax, 0, box);
    r.Colour(0x000080).Colour(0xE0E0E0).Colour(0x000000).Colour(0xFFFFFF);
    r.Words({3, 0, 1, 0, 1, 0, 0, 0, 0});
    r.Words({o.labels, o.headers, o.hBar, o.vBar, o.rowHeight, o.fixedWidth, o.widthMode, o.selectionMode});
    return r.Finish();
}

// The texts drawn, in order.
std::vector<std::string> DrawnTexts(const RecordingDC& dc)
{
    std::vector<std::string> texts;
    // Each ExtTextOut call holds its name and three fields before the text. The loop below stops
    // at the fourth space, and a call with fewer spaces gives an empty text.
    for (const std::string& line : dc.Calls("ExtTextOut")) {
        size_t at = 0;
        for (int field = 0; field < 4 && at != std::string::npos; ++field)
            at = line.find(' ', at + 1);
        texts.push_back(at == std::string::npos ? "" : line.substr(at + 1));
    }
    return texts;
}

// Matches whole drawn texts only, so "1" does not match "10".
bool Drew(const RecordingDC& dc, const std::string& text)
{
    const auto texts = DrawnTexts(dc);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A table with no scroll bars in a box whose data area is 200 pixels high
// (the box's top two pixels are its inner margin).
class TableOnRecorder : public ::testing::Test {
protected:
    // The default box leaves a 200-pixel data area below the 2-pixel margin, which is 10 rows of
    // 20.
    void Load(const PinaxOptions& options, Rect box = {0, 0, 400, 202})
    {
        ASSERT_TRUE(table.Load(PinaxRecord(box, options).data()));
        table.AttachHost(nullptr, &host);
    }
    // Row labels are 1-based ("1" for row 0) while cell texts use 0-based indices, so a drawn
    // label n means n data rows are shown.
    void Fill(int rows, int columns)
    {
        table.SetSize(rows, columns);
        for (int r = 0; r < rows; ++r) {
            table.rowLabels[r] = std::to_string(r + 1);
            for (int c = 0; c < columns; ++c)
                table.SetCell(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
        }
    }
    // The recorder is cleared first so each check sees only this draw's calls.
    bool Draw()
    {
        host.dc.Clear();
        return table.Draw(&host.dc, &host.transform);
    }

    RecordingHost host;
    CxPinax table;
};

TEST_F(TableOnRecorder, RecordFields)
{
    const double oldScale = CxDialog::FormScaleFactor;
    // The factor is restored right after Load, yet rowHeight stays 30 (20 × 1.5). The scaling is
    // applied when the record is read, and the fixed width of 60 is not scaled.
    CxDialog::FormScaleFactor = 1.5;
    Load({1, 1, 1, 0, 20, 60, 2, 3});
    CxDialog::FormScaleFactor = oldScale;
    EXPECT_EQ(table.headerTextColour, 0x000080u);
    EXPECT_EQ(table.bandColour, 0xE0E0E0u);
    EXPECT_EQ(table.borderStyle, 3);
    EXPECT_EQ(table.headerWeightIndex, 1);
    EXPECT_EQ(table.headerAlignment, 1);
    EXPECT_EQ((std::vector<int>{table.showRowLabels, table.showColumnHeaders, table.hasHorizontalBar,
                                table.hasVerticalBar}),
              (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(table.rowHeight, 30) << "the row height is scaled by the form scale factor";
    EXPECT_EQ(table.fixedColumnWidth, 60);
    EXPECT_EQ(table.columnWidthMode, 2);
    EXPECT_EQ(table.selectionMode, 3);
    auto wrong = PinaxRecord({0, 0, 9, 9}, {});
    // Word 1 carries the type code, and a record of another type is refused.
    wrong[1] = TypeCode(FormObjectType::EditTable);
    CxPinax other;
    EXPECT_FALSE(other.Load(wrong.data()));
    auto shortRecord = PinaxRecord({0, 0, 9, 9}, {});
    // Truncated to 20 words with its length word 0 made to agree, the record is still refused as
    // too short.
    shortRecord.resize(20);
    shortRecord[0] = 20;
    EXPECT_FALSE(other.Load(shortRecord.data()));
}

// Ten rows fit the data area. Each header line takes one of them, so a one-line header leaves 9
// data rows and "Date\nTime" leaves 8.
TEST_F(TableOnRecorder, RowsAndHeaderLines)
{
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        int shown;  // data rows
    } cases[] = {
        {"one-line headers", {"Date", "Value"}, 9},
        {"a two-line header", {"Date\nTime", "Value"}, 8},
        {"no headers shown", {}, 10},
    };
    for (const Case& c : cases) {
        // Row labels are on in every case, since the last label drawn is what tells how many rows
        // were shown.
        Load({1, c.headers.empty() ? 0 : 1, 0, 0});
        Fill(30, 2);
        for (size_t i = 0; i < c.headers.size(); ++i)
            table.SetColumnHeader(static_cast<int>(i), c.headers[i]);
        ASSERT_TRUE(Draw()) << c.name;
        EXPECT_EQ(table.visibleRows, 10) << c.name;
        EXPECT_DOUBLE_EQ(table.rowPixels, 20.0) << c.name;
        EXPECT_EQ(table.DataRowsShown(), c.shown) << c.name;
        // With 1-based labels, label c.shown is the last data row on screen and c.shown + 1 must
        // not be drawn.
        EXPECT_TRUE(Drew(host.dc, std::to_string(c.shown))) << c.name << ": the last row label shown";
        EXPECT_FALSE(Drew(host.dc, std::to_string(c.shown + 1))) << c.name;
    }
    // What is counted is what is drawn: both lines of the header appear.
    Load({0, 1, 0, 0});
    Fill(3, 1);
    table.SetColumnHeader(0, "Date\nTime");
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(Drew(host.dc, "Date"));
    EXPECT_TRUE(Drew(host.dc, "Time"));
}

TEST_F(TableOnRecorder, SizesThatLeaveNothingToDraw)
{
    struct Case {
        const char* name;
        int rows, columns;
    } cases[] = {
        {"no rows, no columns", 0, 0},
        {"negative sizes", -3, -2},
        {"rows without columns", 5, 0},
        {"columns without rows", 0, 3},
    };
    for (const Case& c : cases)
        for (int mode : {0, 1, 2}) {
            // Each width mode is tried, since a fitted or fixed width must also cope with zero
            // columns.
            Load({1, 1, 0, 0, 20, 40, mode});
            table.SetSize(c.rows, c.columns);
            // Negative sizes are clamped to zero rather than kept.
            EXPECT_GE(table.rows, 0);
            EXPECT_GE(table.columns, 0);
            EXPECT_TRUE(Draw()) << c.name << ", width mode " << mode;
            EXPECT_TRUE(table.cells.empty()) << c.name;
            // With no rows every label is empty, so no label column is written. Three columns give
            // three empty headers joined by two tabs, and no columns leave only the newline.
            EXPECT_EQ(table.ClipboardText(), c.columns > 0 ? "\t\t\n" : "\n") << c.name;
        }
    table.Clear();
    // Unlike an empty size, a cleared table makes Draw return false.
    EXPECT_FALSE(Draw()) << "a cleared table has no cells";
}

// GetSelection gives the row in cell-range and whole-row modes, the column in whole-column mode,
// and -1 when selection is off. A whole-column pick spans rows 0 to the row count, and a whole-row
// pick spans columns 0 to the column count.
TEST_F(TableOnRecorder, SelectionByMode)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<int> range;  // start row, end row, start column, end column
        int selection;
    } cases[] = {
        {"cell range", 1, {2, 2, 1, 1}, 2},
        {"whole row", 2, {2, 2, 0, 3}, 2},
        {"whole column", 3, {0, 20, 1, 1}, 1},
        {"none", 0, {-1, -1, -1, -1}, -1},
    };
    for (const Case& c : cases) {
        Load({0, 1, 0, 0, 20, 100, 0, c.mode});
        // Starting from the no-selection state, only the click below can set the range.
        table.selStartRow = table.selEndRow = table.selStartColumn = table.selEndColumn = -1;
        Fill(20, 3);
        ASSERT_TRUE(Draw());
        // Row 2 is the third data row below one header line; column 1 the second.
        const int y = table.dataTop + 2 * 20 + 10, x = table.columnEdges[1] + 5;
        table.OnLButtonDown(nullptr, MK_LBUTTON, x, y);
        EXPECT_EQ((std::vector<int>{table.selStartRow, table.selEndRow, table.selStartColumn, table.selEndColumn}),
                  c.range)
            << c.name;
        EXPECT_EQ(table.GetSelection(), c.selection) << c.name;
        host.dc.Clear();
        // The same point again falls inside the selection just made, so no repaint is requested.
        table.OnLButtonDown(nullptr, MK_LBUTTON, x, y);
        EXPECT_TRUE(host.dc.Calls("Invalidate").empty()) << c.name << ": a click inside the selection does nothing";
    }
    // A drag in cell-range mode moves the range's end; a range dragged up
    // highlights nothing.
    Load({0, 0, 0, 0, 20, 100, 0, 1});
    Fill(20, 3);
    ASSERT_TRUE(Draw());
    table.OnLButtonDown(nullptr, MK_LBUTTON, 105, 2 + 4 * 20 + 5);
    table.OnMouseMove(nullptr, MK_LBUTTON, 205, 2 + 6 * 20 + 5);
    EXPECT_EQ((std::vector<int>{table.selStartRow, table.selEndRow, table.selStartColumn, table.selEndColumn}),
              (std::vector<int>{4, 6, 1, 2}));
    int row = 0, column = 0;
    // A range of more than one cell has no single selected cell, and the outputs are set to -1.
    EXPECT_FALSE(table.GetSelectedCell(row, column));
    EXPECT_EQ(row, -1);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(host.dc.Calls("Rectangle").size(), 6u) << "3 rows by 2 columns shaded";
    // Dragging to row 1, column 0 puts the end above and left of the start, and nothing is shaded.
    table.OnMouseMove(nullptr, MK_LBUTTON, 5, 2 + 1 * 20 + 5);
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(host.dc.Calls("Rectangle").empty());
}

TEST_F(TableOnRecorder, ClipboardTextByteForByte)
{
    std::string clipboard;
    Services().setClipboardText = [&](const std::string& text) { clipboard = text; };
    std::vector<std::string> boxes;
    // The stub notes whether the clipboard was already set when the message box shows, which
    // checks the order of copy and message.
    Services().messageBox = [&](const std::string& text, const std::string&, MessageBoxKind) {
        boxes.push_back(text + (clipboard.empty() ? " before the copy" : " after the copy"));
        return IDOK;
    };
    // Trailing empty rows are dropped but an empty row before a filled one is kept. The label
    // column appears only if some label has text, and the header line only when headers are shown.
    // With nothing filled and no headers, the text is empty.
    struct Case {
        const char* name;
        int labels, headers;
        std::vector<std::string> labelTexts;
        std::vector<std::string> cells;  // 3 rows by 2 columns
        std::string text;
    } cases[] = {
        {"headers, no labels, only the first row filled", 0, 1, {"", "", ""}, {"a", "b", "", "", "", ""},
         "H1\tH2\na\tb\n"},
        {"labels that are all empty do not count", 1, 1, {"", "", ""}, {"a", "b", "c", "", "", ""},
         "H1\tH2\na\tb\nc\t\n"},
        {"labels and a gap before the last row", 1, 1, {"x", "y", "z"}, {"a", "", "", "", "", "f"},
         "\tH1\tH2\nx\ta\t\ny\t\t\nz\t\tf\n"},
        {"no headers, nothing filled", 0, 0, {"", "", ""}, {"", "", "", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        Load({c.labels, c.headers, 0, 0});
        table.SetSize(3, 2);
        table.SetColumnHeader(0, "H1");
        table.SetColumnHeader(1, "H2");
        for (int r = 0; r < 3; ++r) {
            table.rowLabels[r] = c.labelTexts[r];
            for (int col = 0; col < 2; ++col)
                table.SetCell(r, col, c.cells[r * 2 + col]);
        }
        EXPECT_EQ(table.ClipboardText(), c.text) << c.name;
    }
    ASSERT_TRUE(Draw());
    clipboard.clear();
    // (500, 500) lies outside the 400-pixel-wide box, so neither copy nor message happens.
    table.OnRButtonUp(nullptr, 0, 500, 500);
    EXPECT_TRUE(boxes.empty()) << "outside the table";
    table.SetCell(0, 0, "q");
    table.OnRButtonUp(nullptr, 0, 50, 50);
    // The last case loaded has no labels and no headers, so only the single filled cell is copied,
    // followed by the empty second column.
    EXPECT_EQ(clipboard, "q\t\n");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Table Copied to Clipboard after the copy"}));
    // The stubs capture locals of this test, so the default services are put back before it
    // returns.
    ResetServices();
}

TEST_F(TableOnRecorder, FittedWidthsAreMeasuredAgainOnlyAfterAChange)
{
    // Width mode 1 fits each column to its widest text. Column 0 holds "abcd" against the header
    // "H", giving 4 × 9 + 20 = 56, and column 1 holds "ab", giving 38.
    Load({0, 1, 0, 0, 20, 40, 1});
    table.SetSize(3, 2);
    table.SetColumnHeader(0, "H");
    table.SetCell(0, 0, "abcd");
    table.SetCell(1, 1, "ab");
    ASSERT_TRUE(Draw());
    // The recording context measures half the font height (18) per character;
    // the padding is the row height.
    EXPECT_EQ(table.columnWidths, (std::vector<int>{4 * 9 + 20, 2 * 9 + 20, 0}));
    // A host writing a cell directly is not seen until it invalidates.
    table.cells[1] = "abcdefgh";
    ASSERT_TRUE(Draw());
    EXPECT_EQ(table.columnWidths[1], 2 * 9 + 20);
    table.InvalidateColumnWidths();
    ASSERT_TRUE(Draw());
    // After invalidation the eight characters of "abcdefgh" give 8 × 9 + 20 = 92.
    EXPECT_EQ(table.columnWidths[1], 8 * 9 + 20);
    // The table's own functions drop the widths: a cell, a header, the size.
    table.SetCell(2, 0, "abcdefghij");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(table.columnWidths[0], 10 * 9 + 20);
    table.SetColumnHeader(1, "a header of 20 chars");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(table.columnWidths[1], 20 * 9 + 20);
    // A new font (a printer's font scale) measures again.
    host.transform.scaleY = 2.0;
    host.transform.fontScale = 2.0;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(table.columnWidths[0], 10 * 18 + 40);
    // Multi-line headers are as wide as their widest line; markers and
    // control characters take no room.
    EXPECT_EQ(CxPinax::MeasureMultilineText(host.dc, "ab\nabcd^\n\tx"), 4 * 8);
}

// A table with both scroll bars on an off-screen window.
class TableWithBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        PinaxOptions o;
        o.labels = 1;
        o.headers = 1;
        o.hBar = 1;
        o.vBar = 1;
        // A data area of 200 pixels below the bar's 20.
        ASSERT_TRUE(table.Load(PinaxRecord({0, 0, 420, 222}, o).data()));
        table.AttachHost(nullptr, &host);
        // The parent window must be set before CreateControl in Start makes the real scroll bars.
        table.parent = win.window.get();
    }
    // CreateControl makes the bars, and the draw that follows sets visibleRows and the scroll
    // range.
    void Start(int rows)
    {
        table.SetSize(rows, 3);
        ASSERT_TRUE(table.CreateControl());
        ASSERT_TRUE(table.Draw(&host.dc, &host.transform));
    }
    // Reads the platform bar's own position rather than the table's field, so both can be
    // compared.
    int BarPosition() { return GetScrollPos(*table.VerticalBar()); }

    NotifyingWindow win;
    RecordingHost host;
    CxPinax table;
};

TEST_F(TableWithBars, TheWheelStopsWhereTheBarStops)
{
    Start(50);
    ASSERT_NE(table.VerticalBar(), nullptr);
    EXPECT_EQ(table.visibleRows, 10);
    // Range 0 .. 50 with a page of 9: the last position is 42.
    for (int i = 0; i < 20; ++i)
        table.OnMouseWheel(nullptr, 0, -120, 50, 50);
    EXPECT_EQ(BarPosition(), 42);
    EXPECT_EQ(table.firstVisibleRow, 42) << "never past the bar's range into blank rows";
    table.OnMouseWheel(nullptr, MK_CONTROL, 120, 50, 50);
    EXPECT_EQ(table.firstVisibleRow, 41) << "Ctrl scrolls by one row";
    table.OnMouseWheel(nullptr, 0, 120, 50, 50);
    // From 41, one notch without Ctrl moves a page of 9 rows up to 32.
    EXPECT_EQ(table.firstVisibleRow, 32) << "a page is the visible rows less one";
    // (500, 500) is outside the table, so the wheel there changes nothing.
    table.OnMouseWheel(nullptr, 0, 120, 500, 500);
    EXPECT_EQ(table.firstVisibleRow, 32) << "outside the table";
}

TEST_F(TableWithBars, ScrollCodesMoveBarAndRows)
{
    Start(40000);
    // 40000 rows are scrolled in units of 3 rows, so the bar's range ends at 40000 / 3 = 13333.
    EXPECT_EQ(table.scrollUnit, 3);
    EXPECT_EQ(table.scrollMaximum, 13333);
    Control* bar = table.VerticalBar();
    struct Step {
        // Bar positions turn into rows by the unit: thumb position 100 gives row 300 and 7 gives
        // 21. A line moves one unit, and line up at the top stays at 0.
        int code, position, first;
    } steps[] = {
        {SB_LINEDOWN, 0, 3},     {SB_PAGEDOWN, 0, 6},   {SB_THUMBTRACK, 100, 300}, {SB_LINEUP, 0, 297},
        {SB_TOP, 0, 0},          {SB_LINEUP, 0, 0},     {SB_THUMBPOSITION, 7, 21},
    };
    for (const Step& s : steps) {
        table.OnVScroll(s.code, s.position, bar);
        EXPECT_EQ(table.firstVisibleRow, s.first) << "code " << s.code;
    }
    // The horizontal bar's code must not move the rows.
    table.OnVScroll(SB_LINEDOWN, 0, table.HorizontalBar());
    EXPECT_EQ(table.firstVisibleRow, 21) << "another bar's action is not this bar's";
    table.OnHScroll(SB_LINEDOWN, 0, table.HorizontalBar());
    EXPECT_EQ(table.firstVisibleColumn, 1);
    table.OnHScroll(SB_BOTTOM, 0, table.HorizontalBar());
    // With 3 columns, SB_BOTTOM sets the first visible column to 3.
    EXPECT_EQ(table.firstVisibleColumn, 3);
    // The platform's own bar does the same through the window.
    table.firstVisibleColumn = 0;
    table.OnHScroll(SB_TOP, 0, table.HorizontalBar());
    ASSERT_TRUE(table.Draw(&host.dc, &host.transform));
    EXPECT_EQ(table.ColumnFromX(5), -1) << "the label column: first visible column - 1";
    // With row labels on, columnEdges[1] is the left edge of data column 0, since the label column
    // comes first.
    EXPECT_EQ(table.ColumnFromX(table.columnEdges[1] + 1), 0);
}

TEST_F(TableWithBars, AHiddenTableHidesItsBars)
{
    Start(50);
    EXPECT_TRUE(table.VerticalBar()->IsVisible());
    // Drawing a hidden table still returns true, and that draw hides both bars.
    table.visible = 0;
    EXPECT_TRUE(table.Draw(&host.dc, &host.transform));
    EXPECT_FALSE(table.VerticalBar()->IsVisible());
    EXPECT_FALSE(table.HorizontalBar()->IsVisible());
}


// A printer of 4800 x 6600 dots whose pages are recording contexts.
class RecordingPrintJob : public PrintJob {
public:
    Size PageSize() const override { return {4800, 6600}; }
    bool StartDocument(const std::string&) override { return true; }
    bool StartPage() override
    {
        // Each page gets its own recording context at the printer's size, so the pages can be
        // checked separately after the job.
        pages.push_back(std::make_unique<RecordingDC>(PageSize(), true));
        return true;
    }
    DeviceContext& Dc() override { return *pages.back(); }
    // ended counts EndPage calls from 1, so the default failingEnd of -1 never fails.
    bool EndPage() override { return ++ended != failingEnd; }
    bool EndDocument() override { return true; }
    // The texts of the page that start with prefix.
    std::vector<std::string> Texts(size_t page, const std::string& prefix = "TextOut") const
    {
        return pages.at(page)->Calls(prefix);
    }

    std::vector<std::unique_ptr<RecordingDC>> pages;
    int ended = 0;
    int failingEnd = -1;  // the EndPage call (1, 2, ...) that fails
};

class TableListing : public TableOnRecorder {
protected:
    void SetUp() override
    {
        // Every question must be a Yes/No box. Its text is kept, and answer decides whether the
        // listing is printed.
        Services().messageBox = [this](const std::string& text, const std::string&, MessageBoxKind kind) {
            questions.push_back(text);
            EXPECT_EQ(kind, MessageBoxKind::YesNo);
            return answer;
        };
    }
    void TearDown() override { ResetServices(); }

    std::vector<std::string> questions;
    int answer = IDYES;
};

// The question and the page come only when some row is not shown. Ten rows fit with no header, but
// a header line leaves room for 9.
TEST_F(TableListing, OnlyATableWithRowsItDoesNotShowAsks)
{
    struct Case {
        const char* name;
        int headers, rows;
        bool asks;
    } cases[] = {
        {"all rows shown", 0, 10, false},
        {"one more than shown", 0, 11, true},
        {"rows hidden under a header line", 1, 10, true},
        {"all data rows shown below the header", 1, 9, false},
    };
    for (const Case& c : cases) {
        Load({1, c.headers, 0, 0});
        Fill(c.rows, 2);
        ASSERT_TRUE(Draw());
        const size_t before = questions.size();
        RecordingPrintJob job;
        int counter = 1;
        // PrintFullTable returns true whether or not it asks or prints.
        EXPECT_TRUE(table.PrintFullTable(job, counter)) << c.name;
        EXPECT_EQ(questions.size() - before, c.asks ? 1u : 0u) << c.name;
        EXPECT_EQ(job.pages.size(), c.asks ? 1u : 0u) << c.name;
    }
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions.back(), "Table contains more data than can fit within the form window.\r\n"
                                "\r\nWould you like a printout of the entire table ?\r\n");
    answer = IDNO;
    Fill(20, 2);
    // The table's name replaces "Table" at the start of the question.
    table.tableName = "Events";
    RecordingPrintJob job;
    int counter = 1;
    EXPECT_TRUE(table.PrintFullTable(job, counter));
    EXPECT_TRUE(questions.back().starts_with("Events contains more data"));
    EXPECT_TRUE(job.pages.empty()) << "No prints nothing";
    // Answering No prints no page and leaves the page counter as it was.
    EXPECT_EQ(counter, 1);
}

TEST_F(TableListing, PagesOfAllRowsNumberedByTheCaller)
{
    Load({1, 1, 0, 0});
    // 130 rows at 59 per page make pages of 59, 59 and 12 rows.
    Fill(130, 2);
    table.SetColumnHeader(0, "Name");
    table.SetColumnHeader(1, "Value");
    table.SetCell(7, 1, "a long value");
    ASSERT_TRUE(Draw());
    const int firstRow = table.firstVisibleRow;
    RecordingPrintJob job;
    // The counter gives the first page's number and is advanced once per page, so pages 5 to 7 are
    // printed and it ends at 8.
    int counter = 5;
    ASSERT_TRUE(table.PrintFullTable(job, counter));
    // Margin 480, Courier of (6600 - 960) / 60 = 94 dots, gap 128: the rows
    // start at 480 + 141 and a page takes rows while they start at or above
    // 6600 - 480, which is 59 rows.
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(job.ended, 3);
    for (size_t p = 0; p < 3; ++p) {
        const auto texts = job.Texts(p);
        EXPECT_EQ(texts.at(0), "TextOut 480,198 Complete Table Listing - Page " + std::to_string(5 + p));
        EXPECT_EQ(texts.at(1), "TextOut 796,480 Name");
        // Column 0 is as wide as "r129c0" (6 characters of 47 dots) and a gap.
        EXPECT_EQ(texts.at(2), "TextOut " + std::to_string(796 + 6 * 47 + 128) + ",480 Value");
        // Each page starts with the row whose 1-based label is 59p + 1: 1, 60 and 119.
        EXPECT_EQ(texts.at(3), "TextOut 480,621 " + std::to_string(59 * p + 1));
    }
    // The title, the two headers, and then a label and two cells for each of the 12 rows.
    EXPECT_EQ(job.Texts(2).size(), 3u + 12u * 3u) << "the last page holds the last 12 rows";
    EXPECT_EQ(job.Texts(2).back(), "TextOut " + std::to_string(796 + 6 * 47 + 128) + "," +
                                       std::to_string(621 + 11 * 94) + " r129c1");
    const auto rules = job.pages[0]->Calls("LineTo");
    // The rule under the title runs to 4800 - 480, the right margin.
    EXPECT_EQ(rules.at(0), "LineTo 4320,292") << "the rule under the title";
    EXPECT_EQ(rules.at(1), "LineTo " + std::to_string(796 + 6 * 47) + ",574") << "Name underlined over its width";
    EXPECT_EQ(table.firstVisibleRow, firstRow) << "printing does not scroll the screen table";

    RecordingPrintJob failing;
    // The second EndPage fails, so the listing stops with two pages started and returns false.
    failing.failingEnd = 2;
    counter = 1;
    EXPECT_FALSE(table.PrintFullTable(failing, counter)) << "a page that cannot be ended ends the listing";
    EXPECT_EQ(failing.pages.size(), 2u);
}

// The whole path: the form's Print menu with the read-only tables of
// Tables.form full of sample rows.
TEST(TableListingOfAForm, PrintedAfterTheFormWithOneCounterAndTheScreenKept)
{
    EnsurePlatformApplication();
    int questions = 0;
    // Counts questions and always answers Yes, so each table with hidden rows prints its listing.
    Services().messageBox = [&](const std::string&, const std::string&, MessageBoxKind) {
        ++questions;
        return IDYES;
    };
    auto* form = new CxDialog;
    form->formPath = std::string(QUOR_BINARY_DIR) + "/testforms/Tables.DFE";
    ASSERT_TRUE(form->LoadForm());
    for (const auto& object : form->AllObjects())
        object->FillSampleContent();
    ASSERT_TRUE(form->CreateModeless());
    ProcessPendingEvents();
    form->Window()->UpdateNow();
    auto* table = static_cast<CxPinax*>(form->Objects(FormListKind::Pinaxes).at(0));
    // Two line-downs scroll the first table to row 2, so printing can be shown to leave that
    // screen state alone.
    table->OnVScroll(SB_LINEDOWN, 0, table->VerticalBar());
    table->OnVScroll(SB_LINEDOWN, 0, table->VerticalBar());
    const Rect box = table->lastPixelBox;
    const std::vector<int> edges = table->columnEdges;
    // A printer that stays alive for the checks after the job ends.
    std::vector<std::unique_ptr<RecordingDC>> pages;
    // The print path creates and destroys its own job. Keeper moves its pages into the local
    // vector when destroyed, so they can still be read after the print command.
    Services().choosePrinter = [&]() -> std::unique_ptr<PrintJob> {
        struct Keeper : RecordingPrintJob {
            std::vector<std::unique_ptr<RecordingDC>>* out = nullptr;
            ~Keeper() override { *out = std::move(pages); }
        };
        auto made = std::make_unique<Keeper>();
        made->out = &pages;
        return made;
    };
    ChooseMenuCommand(*form->Window(), ID_PRINT_FORM);
    EXPECT_EQ(questions, 2) << "each read-only table with hidden rows asks";
    ASSERT_EQ(pages.size(), 3u) << "the form, then one listing page per table";
    // One counter runs across the tables: the two listing pages are numbered 1 and 2.
    EXPECT_EQ(pages[1]->Calls("TextOut").at(0), "TextOut 480,198 Complete Table Listing - Page 1");
    EXPECT_EQ(pages[2]->Calls("TextOut").at(0), "TextOut 480,198 Complete Table Listing - Page 2");
    EXPECT_EQ(table->firstVisibleRow, 2) << "printing does not scroll the screen table";
    EXPECT_EQ(GetScrollPos(*table->VerticalBar()), 2);
    // The pixel box and column edges found on screen are unchanged by printing.
    EXPECT_EQ(table->lastPixelBox, box);
    EXPECT_EQ(table->columnEdges, edges);
    delete form;
    ResetServices();
}

} // namespace
