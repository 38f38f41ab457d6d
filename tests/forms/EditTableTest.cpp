// The edit table: its record and shape limits and drawing through the
// recording device context, then on a form window (tests/forms/data/
// Tables.form, off-screen) the cell editor, typing, keys, range selection
// and Delete, the wheel, and the faults of a stale edited cell, of keys
// typed faster than a repaint and of a repaint that stole the focus; and
// the ids it shares with edit box 0.
#include <gtest/gtest.h>

#include <algorithm>

#include "FormControlTestSupport.h"
#include "forms/CxDialog.h"
#include "forms/EditBox.h"
#include "forms/EditTable.h"
#include "platform/ControlOptions.h"
#include "platform/Services.h"
#include "platform/UiTestDriver.h"

namespace {

// Builds an edit-table record: four colours (the first is used for the row numbers), eight words,
// and then the table's words. These give the row-number, scroll-bar and range options, the visible
// rows and the columns, followed by the column weights.
std::vector<FormWord> EditTableRecord(Rect box, int visibleRows, int columns, std::initializer_list<int> weights,
                                      int rowNumbers = 1, int scrollBar = 0, int range = 1)
{
    RecordBuilder r(FormObjectType::EditTable, 0, box);
    r.Colour(0x000080).Colour(0xE0E0E0).Colour(0x000000).Colour(0xFFFFFF);
    r.Words({0, 0, 0, 1, 0, 0, 0, 0});
    r.Words({4, rowNumbers, scrollBar, range, visibleRows, columns, 50, 20});
    r.Words(weights);
    return r.Finish();
}

// Produces the log line that a SetTextColor call with c records, so tests can compare against the
// recorder's own format.
std::string ColourCall(COLORREF c)
{
    RecordingDC dc;
    dc.SetTextColor(c);
    return dc.log.front();
}

TEST(EditTableShape, ColumnsRowsAndWeightsWithinTheirLimits)
{
    CxEditTable t;
    ASSERT_TRUE(t.Load(EditTableRecord({0, 0, 550, 200}, 10, 20, {100, 100, 200, 100}).data()));
    // Twenty columns are asked for but only 16 are kept. columnWeights[4], which the record does
    // not give, reads 100.
    EXPECT_EQ(t.columns, 16) << "more than 16 columns would read past the weights";
    EXPECT_EQ(t.columnWeights[2], 200);
    EXPECT_EQ(t.columnWeights[4], 100);
    // SetSize also holds columns to 16, so 2 rows make 2 × 16 = 32 cells.
    t.SetSize(2, 40);
    EXPECT_EQ(t.columns, 16);
    EXPECT_EQ(t.cellCount, 32);
    // Negative rows become 0 and zero columns become 1.
    t.SetSize(-4, 0);
    EXPECT_EQ(t.rows, 0);
    EXPECT_EQ(t.columns, 1);

    CxEditTable zero;
    ASSERT_TRUE(zero.Load(EditTableRecord({0, 0, 550, 200}, 0, 4, {0, 0, 0, 0}, 0, 0).data()));
    // A record asking for 0 visible rows gets 1.
    EXPECT_EQ(zero.visibleRows, 1);
    zero.SetSize(3, 4);
    RecordingDC dc;
    FormTransform transform;
    EXPECT_TRUE(zero.Draw(&dc, &transform)) << "weights that sum to nothing give no columns, not a division by zero";
    EXPECT_TRUE(zero.columnEdges.empty());
    EXPECT_TRUE(dc.Calls("ExtTextOut").empty());
    // With no column edges, every x is outside the columns.
    EXPECT_EQ(zero.ColumnFromX(100), -1);
}

TEST(EditTableShape, DrawsGeometryNumbersAndRowColours)
{
    CxEditTable t;
    ASSERT_TRUE(t.Load(EditTableRecord({0, 0, 550, 200}, 10, 4, {100, 100, 200, 100}).data()));
    // Row numbers of weight 50 plus weights 100 + 100 + 200 + 100 sum to 550, the box width, so
    // one weight unit is one pixel.
    t.rowNumberWeight = 50;
    t.SetSize(12, 4);
    t.SetCell(0, 0, "a");
    t.SetCell(1, 0, "b");
    t.SetCell(2, 0, "c");
    t.rowColours[1] = 0x0000FF;
    t.cellTextColour = 0x00FF00;
    RecordingDC dc;
    FormTransform transform;
    ASSERT_TRUE(t.Draw(&dc, &transform));
    EXPECT_EQ(t.columnEdges, (std::vector<int>{50, 150, 250, 450, 550}));
    // 200 pixels shared by 10 visible rows gives 20 per row.
    EXPECT_DOUBLE_EQ(t.rowPixels, 20.0);
    EXPECT_EQ(t.lastPixelBox, (Rect{-1, -1, 551, 201}));
    // An edge belongs to the column on its right, and x 20 falls in the row numbers, which are no
    // column.
    EXPECT_EQ(t.ColumnFromX(149), 0);
    EXPECT_EQ(t.ColumnFromX(150), 1);
    EXPECT_EQ(t.ColumnFromX(20), -1);
    // 45 / 20 truncates to row 2.
    EXPECT_EQ(t.RowFromY(45), 2);
    std::vector<std::string> colours = dc.Calls("SetTextColor");
    // Row numbers first, then one colour per row: the cell colour where the
    // row's colour is 0.
    ASSERT_GE(colours.size(), 4u);
    EXPECT_EQ(colours[0], ColourCall(0x000080));
    EXPECT_EQ(colours[1], ColourCall(0x00FF00));
    EXPECT_EQ(colours[2], ColourCall(0x0000FF));
    EXPECT_EQ(colours[3], ColourCall(0x00FF00));
    const auto texts = dc.Calls("ExtTextOut");
    // Numbers run only to 10, the visible row count, though 12 rows exist.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& s) { return s.ends_with(" 10"); }))
        << "row numbers 1 to 10";
}

TEST(EditTableShape, RowsUnderAPixelHighDrawOnlyTheirGridLines)
{
    // A damaged form may ask for 32767 visible rows in a 200-pixel box: no
    // cell or number of such a row can show, and drawing half a million of
    // them made every paint take seconds.
    CxEditTable t;
    // 32767 rows in 200 pixels is about 0.006 pixel per row.
    ASSERT_TRUE(t.Load(EditTableRecord({0, 0, 550, 200}, 32767, 4, {10, 10, 10, 10}).data()));
    t.SetSize(40000, 4);
    t.SetCell(3, 2, "x");
    t.SelectRow(3);
    RecordingDC dc;
    FormTransform transform;
    ASSERT_TRUE(t.Draw(&dc, &transform));
    EXPECT_TRUE(dc.Calls("ExtTextOut").empty());
    EXPECT_EQ(dc.Calls("Rectangle").size(), 1u) << "the frame only";
    // Fewer than 70000 calls shows that no per-row text or cell drawing happened for the 40000
    // rows.
    EXPECT_LT(dc.log.size(), 70000u) << "two calls per grid line and a fixed few more";

    // Rows of one to two pixels: a row is drawn exactly when it has a pixel.
    CxEditTable thin;
    // One column and no row numbers: 150 rows in 200 pixels gives 1.333 pixels per row.
    ASSERT_TRUE(thin.Load(EditTableRecord({0, 0, 550, 200}, 150, 1, {100, 0, 0, 0}, 0).data()));
    thin.SetSize(150, 1);
    for (int row = 0; row < 150; ++row)
        thin.SetCell(row, 0, "r");
    dc.Clear();
    ASSERT_TRUE(thin.Draw(&dc, &transform));
    int rowsWithAPixel = 0;
    // Row i counts when its rounded bottom lies below its top grid line plus a pixel. Row 0: 1.83
    // truncates to 1, which is not above 1, so it is not counted. Row 1: 3 is above 2, so it is.
    for (int i = 0; i < 150; ++i)
        rowsWithAPixel +=
            static_cast<int>((i + 1) * thin.rowPixels + 0.5) > static_cast<int>(i * thin.rowPixels + 1.5);
    EXPECT_EQ(static_cast<int>(dc.Calls("ExtTextOut").size()), rowsWithAPixel);
    EXPECT_GT(rowsWithAPixel, 0);
    EXPECT_LT(rowsWithAPixel, 150) << "some rows have no pixel of their own";
}

TEST(EditTableShape, SelectionCallbackWithoutAHostWindowIsAnInternalError)
{
    std::vector<std::string> boxes;
    // Replaces the message box service with one that records its text, so the error can be checked
    // without a dialog.
    Services().messageBox = [&](const std::string& text, const std::string&, MessageBoxKind) {
        boxes.push_back(text);
        return IDOK;
    };
    CxEditTable t;
    ASSERT_TRUE(t.Load(EditTableRecord({0, 0, 550, 200}, 10, 4, {100, 100, 100, 100}).data()));
    t.SetSize(5, 4);
    // The callback must not run at all, because the table has no host window to pass it.
    t.selectionChanged = [](CxDialog*, void*) { FAIL() << "no host window to call it with"; };
    t.SetCurrentCell(1, 1);
    EXPECT_TRUE(t.MoveDown());
    // The move still happens: the table reports "Internal Error 42" and goes on to row 2.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Internal Error 42"}));
    EXPECT_EQ(t.currentRow, 2);
    // Puts the services back, so the recording message box does not reach later tests.
    ResetServices();
}

// The edit table of Tables.form (30 rows of 5 columns, 8 rows visible, a
// scroll bar, range selection) on an off-screen form window, with edit box 0
// beside it.
class EditTableOnForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform application must exist before any form window is created.
        EnsurePlatformApplication();
        form = new CxDialog;
        form->formPath = std::string(QUOR_BINARY_DIR) + "/testforms/Tables.DFE";
        // The context is the pointer handed to the callbacks, so cellChanged counts into changes.
        form->context = &changes;
        ASSERT_TRUE(form->LoadForm());
        ASSERT_TRUE(form->CreateModeless());
        table = static_cast<CxEditTable*>(form->Objects(FormListKind::EditTables).at(0));
        box = static_cast<CxEditBox*>(form->Objects(FormListKind::EditBoxes).at(0));
        // Counts every cell change the table reports.
        table->cellChanged = [](CxDialog*, void* c) { ++*static_cast<int*>(c); };
        table->SetRowCount(30);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 5; ++c)
                table->SetCell(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
        // The first paint computes columnEdges, gridTop and rowPixels, which CellPoint needs.
        Repaint();
    }
    void TearDown() override { delete form; }

    // Drains the events, then invalidates and paints at once, then drains again. The table places
    // its cell editor while drawing, so tests call this after every action.
    void Repaint()
    {
        ProcessPendingEvents();
        form->Window()->Invalidate(nullptr, true);
        form->Window()->UpdateNow();
        ProcessPendingEvents();
    }
    // Returns the middle of a cell in window pixels. For row 3 with firstVisibleRow 2 and 20-pixel
    // rows, y is gridTop + 1.5 × 20 = gridTop + 30.
    Point CellPoint(int row, int column) const
    {
        const auto& e = table->columnEdges;
        return {(e[column] + e[column + 1]) / 2,
                static_cast<int>(table->gridTop + (row - table->firstVisibleRow + 0.5) * table->rowPixels)};
    }
    void Click(int row, int column)
    {
        const Point p = CellPoint(row, column);
        // Calls the table's handler directly, with no device context.
        table->OnLButtonDown(nullptr, MK_LBUTTON, p.x, p.y);
        Repaint();
    }
    void Key(int vk)
    {
        SimulateKey(*form->Window(), vk, table->CellEditor());
        Repaint();
    }
    static std::string CellText(int row, int column, const std::string& text)
    {
        return std::to_string(row) + "," + std::to_string(column) + ": " + text;
    }
    // The cells whose text is no longer the one SetUp gave them, in order.
    std::vector<std::string> ChangedCells() const
    {
        // Scans row by row, so changed cells come out in grid order whatever order they were typed
        // in.
        std::vector<std::string> changed;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 5; ++c)
                if (table->GetCell(r, c) != "r" + std::to_string(r) + "c" + std::to_string(c))
                    changed.push_back(CellText(r, c, table->GetCell(r, c)));
        return changed;
    }
    std::vector<int> Current() const { return {table->currentRow, table->currentColumn, table->firstVisibleRow}; }

    CxDialog* form = nullptr;
    CxEditTable* table = nullptr;
    CxEditBox* box = nullptr;
    int changes = 0;
};

TEST_F(EditTableOnForm, TheEditorSitsOnTheClickedCellAndCommitsEveryKeystroke)
{
    Click(2, 1);
    Control* editor = table->CellEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsVisible());
    EXPECT_TRUE(editor->HasFocus());
    EXPECT_EQ(editor->Text(), "r2c1");
    // The edited cell is numbered row × 5 + column, here 2 × 5 + 1 = 11.
    EXPECT_EQ(table->editedCell, 2 * 5 + 1);
    int start = 0, end = 0;
    editor->GetSelection(start, end);
    // The whole text, 0 to 4, is selected so that typing replaces it.
    EXPECT_EQ(std::vector<int>({start, end}), std::vector<int>({0, 4})) << "the text is selected for overtyping";
    TypeText(*editor, "42");
    EXPECT_EQ(table->GetCell(2, 1), "42");
    // Each of the two keystrokes is committed to the cell and reported.
    EXPECT_EQ(changes, 2) << "the host hears every keystroke";
    EXPECT_EQ(table->modified, 1);
    // Setting the editor to the text the cell already holds reports nothing.
    editor->SetText("42");
    ProcessPendingEvents();
    EXPECT_EQ(changes, 2) << "the cell's own text is no change";
}

TEST_F(EditTableOnForm, KeysMoveTheEditorAndScroll)
{
    // With 8 visible rows and firstVisibleRow 0, row 7 is the last one shown.
    Click(7, 0);  // the last visible row
    Key(VK_DOWN);
    EXPECT_EQ(Current(), (std::vector<int>{8, 0, 1})) << "Down on the last visible row scrolls by one";
    EXPECT_EQ(GetScrollPos(*table->ScrollBar()), 1);
    // Return moves down like Down, scrolling again: row 9, with first visible row 2.
    Key(VK_RETURN);
    EXPECT_EQ(Current(), (std::vector<int>{9, 0, 2}));
    Click(9, 4);
    Key(VK_TAB);
    EXPECT_EQ(Current(), (std::vector<int>{10, 0, 3})) << "Tab from the last column goes to the next row";
    Key(VK_TAB);
    EXPECT_EQ(Current(), (std::vector<int>{10, 1, 3}));
    // Row 3 is now the first visible row, since firstVisibleRow is 3.
    Click(3, 2);  // the first visible row
    Key(VK_UP);
    EXPECT_EQ(Current(), (std::vector<int>{2, 2, 2})) << "Up on the first visible row scrolls back by one";
    EXPECT_TRUE(table->CellEditor()->HasFocus());
    EXPECT_EQ(table->CellEditor()->Text(), "r2c2");
    // The last row goes no further.
    table->SetCurrentCell(29, 4);
    // At 29, 4 both moves still return true, but the row stays at 29.
    EXPECT_TRUE(table->MoveDown());
    EXPECT_TRUE(table->MoveNext());
    EXPECT_EQ(table->currentRow, 29);
    table->SetCurrentCell(-1, -1);
    EXPECT_FALSE(table->MoveUp()) << "no current cell";
}

// Keys typed faster than the window repaints: each key reaches the cell
// editor before the repaint that the move before it posted. Every digit
// must land in the cell that was current when it was typed, and the editor
// still moves only when the table draws.
TEST_F(EditTableOnForm, KeysTypedFasterThanARepaintLandInTheirOwnCells)
{
    struct Cell {
        int row, column;
        const char* text;
    };
    struct Case {
        const char* name;
        Cell start;
        std::vector<int> keys;
        std::vector<Cell> typed;
        int firstVisibleRow;
    };
    const Case cases[] = {
        {"Tab along a row", {2, 0, ""}, {'1', VK_TAB, '2', VK_TAB, '3', VK_TAB, '4', VK_TAB, '5'},
         {{2, 0, "1"}, {2, 1, "2"}, {2, 2, "3"}, {2, 3, "4"}, {2, 4, "5"}}, 0},
        {"Tab past the last column", {2, 3, ""}, {'1', VK_TAB, '2', VK_TAB, '3'},
         {{2, 3, "1"}, {2, 4, "2"}, {3, 0, "3"}}, 0},
        {"Return", {2, 1, ""}, {'1', VK_RETURN, '2', VK_RETURN, '3'}, {{2, 1, "1"}, {3, 1, "2"}, {4, 1, "3"}}, 0},
        {"Down past the last visible row", {6, 2, ""}, {'1', VK_DOWN, '2', VK_DOWN, '3'},
         {{6, 2, "1"}, {7, 2, "2"}, {8, 2, "3"}}, 1},
        {"Up", {5, 3, ""}, {'1', VK_UP, '2', VK_UP, '3'}, {{5, 3, "1"}, {4, 3, "2"}, {3, 3, "3"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case after the first gets a fresh form, because earlier cases leave typed cells
        // and moved views behind.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        changes = 0;
        Click(c.start.row, c.start.column);
        Control* editor = table->CellEditor();
        const Rect placed = editor->Geometry();
        // The keys are sent one after another without the repaint in between, so each key finds
        // the editor where the last draw left it.
        WithoutSettling([&] {
            for (int key : c.keys)
                SimulateKey(*form->Window(), key, editor);
        });
        EXPECT_EQ(editor->Geometry(), placed) << "the editor moves only when the table draws";
        // ChangedCells lists cells in grid order, so the expected cells are sorted by row × 5 +
        // column. The Up case typed its cells in reverse order.
        std::vector<Cell> inGridOrder = c.typed;
        std::sort(inGridOrder.begin(), inGridOrder.end(),
                  [](const Cell& a, const Cell& b) { return a.row * 5 + a.column < b.row * 5 + b.column; });
        std::vector<std::string> expected;
        for (const Cell& t : inGridOrder)
            expected.push_back(CellText(t.row, t.column, t.text));
        EXPECT_EQ(ChangedCells(), expected);
        EXPECT_EQ(changes, static_cast<int>(c.typed.size())) << "one change per digit";
        const Cell& last = c.typed.back();
        Repaint();
        // In the Down case the third cell is row 8, past the visible rows 0 to 7, so the view
        // starts at row 1.
        EXPECT_EQ(Current(), (std::vector<int>{last.row, last.column, c.firstVisibleRow}));
        EXPECT_TRUE(editor->Geometry().Contains(CellPoint(last.row, last.column))) << "the draw places it";
        EXPECT_EQ(editor->Text(), last.text);
        EXPECT_EQ(table->editedCell, last.row * 5 + last.column);
    }
}

TEST_F(EditTableOnForm, AClickOrTheHostMovingTheCellBeforeARepaintTakesTheKeysThatFollow)
{
    Click(2, 0);
    Control* editor = table->CellEditor();
    WithoutSettling([&] {
        TypeText(*editor, "1");
        const Point p = CellPoint(4, 3);
        ClickClientArea(*form->Window(), p.x, p.y);
        EXPECT_TRUE(editor->HasFocus()) << "the keys after the click go to the editor, not the window";
        TypeText(*editor, "2");
        const Point q = CellPoint(2, 1);
        ClickClientArea(*form->Window(), q.x, q.y);
        TypeText(*editor, "3");
    });
    // In grid order: "1" in 2,0, "3" in 2,1 after the second click, and "2" in 4,3 after the
    // first.
    EXPECT_EQ(ChangedCells(), (std::vector<std::string>{"2,0: 1", "2,1: 3", "4,3: 2"}));
    EXPECT_EQ(changes, 3);
    Repaint();
    EXPECT_TRUE(editor->Geometry().Contains(CellPoint(2, 1)));
    EXPECT_EQ(editor->Text(), "3");
    int start = 0, end = 0;
    editor->GetSelection(start, end);
    // The caret stays after the typed "3" at 1,1, and is not reselected as a fresh click would do.
    EXPECT_EQ(std::vector<int>({start, end}), std::vector<int>({1, 1})) << "the draw keeps what was typed";

    // A host that moves the current cell moves the editor's cell as well;
    // the focus and the selection stay as they are.
    WithoutSettling([&] {
        table->SetCurrentCell(6, 4);
        TypeText(*editor, "4");
    });
    // The typed "4" lands in 6,4 after that cell's own text "r6c4", giving "r6c44".
    EXPECT_EQ(ChangedCells(), (std::vector<std::string>{"2,0: 1", "2,1: 3", "4,3: 2", "6,4: r6c44"}));
}

TEST_F(EditTableOnForm, ADragSelectsARangeThatDeleteClears)
{
    Click(2, 1);
    const Point to = CellPoint(4, 3);
    // Moving with the button held from 2,1 to 4,3 spans rows 2 to 4 and columns 1 to 3.
    table->OnMouseMove(nullptr, MK_LBUTTON, to.x, to.y);
    Repaint();
    EXPECT_EQ((std::vector<int>{table->selStartRow, table->selEndRow, table->selStartColumn, table->selEndColumn}),
              (std::vector<int>{2, 4, 1, 3}));
    RecordingDC dc;
    ASSERT_TRUE(table->Draw(&dc, &form->transform));
    // The frame, then the shaded cells: the block of 9 less the edited one.
    EXPECT_EQ(dc.Calls("Rectangle").size(), 1u + 8u);
    // Delete clears all nine cells, leaves their neighbours, and ends the current and edited cell.
    Key(VK_DELETE);
    for (int r = 2; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(table->GetCell(r, c), "") << r << "," << c;
    EXPECT_EQ(table->GetCell(2, 0), "r2c0");
    EXPECT_EQ(table->GetCell(5, 1), "r5c1");
    EXPECT_EQ(table->currentRow, -1);
    EXPECT_EQ(table->editedCell, -1);

    Click(6, 1);
    RecordingDC single;
    ASSERT_TRUE(table->Draw(&single, &form->transform));
    EXPECT_EQ(single.Calls("Rectangle").size(), 1u) << "a single-cell selection is not shaded";
    // A one-cell selection is nothing to delete: DeleteSelection returns false and the cells keep
    // their text.
    EXPECT_FALSE(table->DeleteSelection());
    EXPECT_EQ(table->GetCell(6, 2), "r6c2");
}

TEST_F(EditTableOnForm, TheWheelScrollsByAPageOrARowWithinTheBar)
{
    const Point p = CellPoint(1, 1);
    // 30 rows, 8 visible: the bar's last position is 23.
    for (int expected : {8, 16, 23, 23}) {
        // Without Control, each wheel notch down scrolls a page of 8 rows, stopping at 23.
        table->OnMouseWheel(nullptr, 0, -120, p.x, p.y);
        EXPECT_EQ(table->firstVisibleRow, expected);
    }
    // With Control, a notch up scrolls one row back.
    table->OnMouseWheel(nullptr, MK_CONTROL, 120, p.x, p.y);
    EXPECT_EQ(table->firstVisibleRow, 22);
    table->OnVScroll(SB_BOTTOM, 0, table->ScrollBar());
    EXPECT_EQ(table->firstVisibleRow, 23);
    table->OnVScroll(SB_LINEUP, 0, table->ScrollBar());
    EXPECT_EQ(table->firstVisibleRow, 22);
    ScrollBarAction(*table->ScrollBar(), SB_TOP);
    EXPECT_EQ(table->firstVisibleRow, 0) << "the platform's bar reaches the table through the form window";
    ScrollBarAction(*table->ScrollBar(), SB_PAGEDOWN);
    // A page down through the platform's bar moves one row, unlike the wheel's page.
    EXPECT_EQ(table->firstVisibleRow, 1);
    EXPECT_EQ(GetScrollPos(*table->ScrollBar()), 1);
}

TEST_F(EditTableOnForm, AResizeOrAClickOutsideForgetsTheEditedCell)
{
    Click(1, 0);
    ASSERT_EQ(table->editedCell, 5);
    // Old cell 5 was 1,0 with 5 columns. With 3 columns, 5 means 1,2, which is why that cell is
    // checked below.
    table->SetSize(30, 3);
    EXPECT_EQ(table->editedCell, -1);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 3; ++c)
            table->SetCell(r, c, "new");
    // Collecting copies the editor's text into the edited cell, so a stale edited cell would
    // overwrite 1,2.
    form->CollectControlValues();  // as at the next button press
    EXPECT_EQ(table->GetCell(1, 2), "new") << "the old cell's text must not land in another cell";

    table->SetSize(30, 5);
    Repaint();
    Click(1, 1);
    ASSERT_GE(table->editedCell, 0);
    // A click far outside the table ends editing and hides the editor. A text the host sets
    // afterwards then survives collection.
    table->OnLButtonDown(nullptr, MK_LBUTTON, 5000, 5000);
    EXPECT_EQ(table->editedCell, -1);
    EXPECT_FALSE(table->CellEditor()->IsVisible());
    table->SetCell(1, 1, "host");
    form->CollectControlValues();
    EXPECT_EQ(table->GetCell(1, 1), "host");
}

TEST_F(EditTableOnForm, RepaintsLeaveTheFocusWhereItIs)
{
    Click(0, 0);
    ASSERT_TRUE(table->CellEditor()->HasFocus());
    // Moving the focus to the edit box, then repainting twice, must not pull it back into the cell
    // editor.
    box->SetFocus();
    ProcessPendingEvents();
    Repaint();
    Repaint();
    EXPECT_TRUE(box->GetControl()->HasFocus()) << "typing in another control must not jump into the table";
    EXPECT_TRUE(table->CellEditor()->IsVisible()) << "the editor stays on its cell";
    TypeText(*box->GetControl(), "x");
    EXPECT_EQ(box->GetText(), "x");
    EXPECT_EQ(table->GetCell(0, 0), "r0c0");
}

TEST_F(EditTableOnForm, SharedIdsReachTheirOwnObject)
{
    // A notification's id alone cannot tell the two controls apart, so the checks below show that
    // each change reaches its own object.
    ASSERT_EQ(box->GetControl()->Id(), table->CellEditor()->Id()) << "edit box 0 and edit table 0 share id 1024";
    int boxChanges = 0;
    // Switches the context and clears the table's callback, so only the edit box's changes are
    // counted.
    form->context = &boxChanges;
    box->changeCallback = [](CxDialog*, void* c) { ++*static_cast<int*>(c); };
    table->cellChanged = nullptr;
    Click(0, 0);
    TypeText(*table->CellEditor(), "7");
    EXPECT_EQ(table->GetCell(0, 0), "7");
    EXPECT_EQ(boxChanges, 0) << "typing in the table's cell is not the edit box's change";
    EXPECT_EQ(box->GetText(), "");
    TypeText(*box->GetControl(), "8");
    EXPECT_EQ(boxChanges, 1);
    EXPECT_EQ(table->GetCell(0, 0), "7");
    SimulateKey(*form->Window(), VK_TAB, box->GetControl());
    // Tab pressed in the edit box leaves the table's current cell at 0,0.
    EXPECT_EQ(table->currentRow, 0);
    EXPECT_EQ(table->currentColumn, 0) << "Tab in the edit box does not move the table";
}

} // namespace
