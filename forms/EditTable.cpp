/*
 * A grid of text cells edited through one shared edit control that moves onto the current cell,
 * with an optional vertical scroll bar. Cells are kept row-major in cells, cellCount being rows
 * times columns, and the view shows visibleRows rows from firstVisibleRow. The selection is a
 * rectangle from selStart to selEnd plus a current and a highlighted cell; navigation and mouse
 * handlers change them, move firstVisibleRow and the bar together, tell the host through
 * selectionChanged and then call EditorToCurrentCell. Editor text reaches a cell only through
 * CommitEdit, which writes to editedCell.
 */
#include "forms/EditTable.h"

#include <algorithm>

#include "forms/ChildControl.h"
#include "forms/CxDialog.h"
#include "platform/ControlOptions.h"
#include "platform/PlatformWindow.h"
#include "platform/Services.h"

bool CxEditTable::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    // Words are read in record order and must match the record layout word for word.
    if (!LoadBoxHead(reader, FormObjectType::EditTable))
        return false;
    numberTextColour = static_cast<COLORREF>(ReadRecordInt(reader));
    numberBandColour = static_cast<COLORREF>(ReadRecordInt(reader));
    cellTextColour = static_cast<COLORREF>(ReadRecordInt(reader));
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    numberFaceIndex = reader.ReadWord();
    numberWeightIndex = reader.ReadWord();
    numberItalic = reader.ReadWord();
    numberAlignment = reader.ReadWord();
    cellFaceIndex = reader.ReadWord();
    cellWeightIndex = reader.ReadWord();
    cellItalic = reader.ReadWord();
    cellAlignment = reader.ReadWord();
    frameStyle = reader.ReadWord();
    showRowNumbers = reader.ReadWord();
    showScrollBar = reader.ReadWord();
    rangeSelection = reader.ReadWord();
    // At least one visible row, so the scrolling arithmetic always has a page.
    visibleRows = std::max(reader.ReadWord(), 1);
    // Columns are held between 1 and MaxColumns whatever the record says.
    columns = std::clamp(reader.ReadWord(), 1, MaxColumns);
    rowNumberWeight = reader.ReadWord();
    scrollBarWeight = reader.ReadWord();
    // Four column weights are read even when fewer columns are used.
    for (int i = 0; i < 4; ++i)
        columnWeights[i] = reader.ReadWord();
    return FinishLoad(reader);
}

bool CxEditTable::CreateControl()
{
    if (!loaded)
        return false;
    PlatformWindow* window = ChildControlParent(*this);
    if (!editor.Create(window, ControlKind::Edit, 1024 + index, ""))
        return false;
    // The single editor starts hidden and empty; it is shown over a cell only while editing.
    editor.Run([&](Control& c) {
        SetEditAlignment(c, cellAlignment);
        c.SetGeometry({});
        c.SetVisible(false);
    });
    // The bar exists only when the record asks for it; the scroll-bar calls below fall back to the
    // stored row when it is absent.
    if (showScrollBar)
        scrollBar.Create(window, ControlKind::VerticalScrollBar, 1024 + index, "");
    UpdateScrollRange();
    return true;
}

// ---- shape and content ----------------------------------------------------------

void CxEditTable::SetSize(int rowCount, int columnCount)
{
    // Negative row counts become zero rows, which leaves cellCount 0, and UpdateScrollRange then
    // does nothing.
    rows = std::max(rowCount, 0);
    columns = std::clamp(columnCount, 1, MaxColumns);
    cellCount = rows * columns;
    // resize keeps strings by flat index, not by row and column: going from 3x2 to 3x3 moves the
    // old cell at row 1, column 0 (index 2) to row 0, column 2.
    cells.resize(cellCount);
    // Every row colour is reset to 0.
    rowColours.assign(rows, 0);
    // The cells moved: the editor's cell is no longer the one it showed.
    HideEditor();
    UpdateScrollRange();
}

void CxEditTable::SetRowCount(int n)
{
    SetSize(n, columns);
}

std::string CxEditTable::GetCell(int row, int column) const
{
    // Out-of-range coordinates give an empty text instead of reaching into another row.
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return {};
    const int cell = row * columns + column;
    return ValidCell(cell) ? cells[cell] : std::string();
}

void CxEditTable::SetCell(int row, int column, const std::string& text)
{
    // Out-of-range writes are ignored.
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return;
    const int cell = row * columns + column;
    if (ValidCell(cell))
        cells[cell] = text;
}

void CxEditTable::Clear()
{
    // Keeps the shape; only the texts are emptied, and the box is repainted.
    std::fill(cells.begin(), cells.end(), std::string());
    InvalidateBox();
}

void CxEditTable::FillSampleContent()
{
    SetRowCount(50);
    static const char* const sample[] = {"13.8 kV", "1.294",  "105.7", "405.4", "20.2",
                                         "115 kV",  "1.302",  "235.1", "372.4", "31.7",
                                         "230 kV",  "0.983",  "135.1", "772.4", "39.1"};
    // The samples fill the first 15 cells row by row, so they form three rows only with five
    // columns; a grid of fewer than 15 cells stays empty.
    if (cellCount < 15)
        return;
    for (int i = 0; i < 15; ++i)
        cells[i] = sample[i];
}

// ---- current cell and selection ----------------------------------------------------

void CxEditTable::ResetSelection()
{
    // Returns to the top with no selection, no current cell and editing off.
    firstVisibleRow = 0;
    selStartRow = selEndRow = selStartColumn = selEndColumn = -1;
    currentRow = currentColumn = -1;
    editing = 0;
    HideEditor();
}

void CxEditTable::SetCurrentCell(int row, int column)
{
    // One cell becomes current, highlighted and the whole selection; -1 clears them all.
    highlightRow = currentRow = selStartRow = selEndRow = row;
    highlightColumn = currentColumn = selStartColumn = selEndColumn = column;
    // false leaves the focus alone unless a focus request is already pending.
    EditorToCurrentCell(false);
    if (row < 0)
        return;
    // A row above the view becomes the second visible row (or the first at the top); a row below
    // becomes the second last. With visibleRows 10, firstVisibleRow 0 and row 15, the top becomes
    // 15 - 10 + 2 = 7, showing 7 to 16.
    if (row < firstVisibleRow)
        firstVisibleRow = std::max(row - 1, 0);
    else if (row >= firstVisibleRow + visibleRows)
        firstVisibleRow = row - visibleRows + 2;
    else
        return;
    // The bar moves only when the view moved.
    ScrollBarTo(firstVisibleRow);
}

void CxEditTable::SelectRow(int row)
{
    // The whole row from column 0 to the last; current cell and editor are unchanged.
    selStartRow = selEndRow = row;
    selStartColumn = 0;
    selEndColumn = columns - 1;
    // Passes the host's context when there is a host, else the table's own.
    if (selectionChanged)
        selectionChanged(host, host ? host->context : context);
}

int CxEditTable::GetSelectedRow() const
{
    // Only a selection of exactly one row counts; a range over several rows gives -1.
    return selStartRow == selEndRow && selStartRow >= 0 ? selStartRow : -1;
}

bool CxEditTable::IsCellSelected(int visibleRowOffset, int column) const
{
    // visibleRowOffset counts from the top of the view, so the row is made absolute first.
    const int row = firstVisibleRow + visibleRowOffset;
    if (row == highlightRow && column == highlightColumn)
        return true;
    // A range shows only with rangeSelection on and more than one cell selected; the bounds work
    // whichever way the drag went.
    if (!rangeSelection || (selStartRow == selEndRow && selStartColumn == selEndColumn))
        return false;
    return column >= std::min(selStartColumn, selEndColumn) && column <= std::max(selStartColumn, selEndColumn) &&
           row >= std::min(selStartRow, selEndRow) && row <= std::max(selStartRow, selEndRow);
}

int CxEditTable::ColumnFromX(int x) const
{
    // columnEdges holds the left edge of each column and the right edge of the last; x left of the
    // first edge gives -1.
    if (columnEdges.empty() || x < columnEdges[0])
        return -1;
    // The first edge right of x closes its column: with edges {10, 50, 90}, x 60 gives column 1
    // and x 95 gives -1.
    for (size_t c = 1; c < columnEdges.size(); ++c)
        if (columnEdges[c] > x)
            return static_cast<int>(c) - 1;
    return -1;
}

int CxEditTable::RowFromY(int y) const
{
    if (rowPixels <= 0)
        return -1;
    // The pixel offset from gridTop becomes a visible row, then an absolute one: gridTop 20, 18
    // pixels a row, y 60 and firstVisibleRow 5 give 40 / 18 = 2, so row 7. Rows past the end give
    // -1.
    const int row = static_cast<int>((y - gridTop) / rowPixels) + firstVisibleRow;
    return row >= rows || row < 0 ? -1 : row;
}

bool CxEditTable::UpdateScrollRange()
{
    if (!loaded || cellCount < 1)
        return false;
    // The range OnVScroll works with is kept here, so this must run again after every shape
    // change.
    scrollRows = rows;
    scrollVisibleRows = visibleRows;
    firstVisibleRow = 0;
    // A selection below row 1 is brought to one row below the top, but not past the last page:
    // with 50 rows, 10 visible and selStartRow 45, the top is min(44, 41) = 41.
    if (selStartRow > 1)
        firstVisibleRow = std::min(selStartRow - 1, std::max(rows - visibleRows + 1, 0));
    scrollBar.Run([&](Control& c) { SetScrollInfo(c, 0, rows, visibleRows, firstVisibleRow); });
    return true;
}

// ---- editing --------------------------------------------------------------------------

void CxEditTable::CommitEdit()
{
    // fillingEditor is set while FillEditor writes the cell's own text into the editor, so that
    // change is not written back.
    if (fillingEditor || !ValidCell(editedCell))
        return;
    std::string text;
    // Without an editor there is nothing to commit.
    if (!editor.Run([&](Control& c) { text = c.Text(); }))
        return;
    // Unchanged text sets no modified flag and calls no callback.
    if (text == cells[editedCell])
        return;
    cells[editedCell] = text;
    // The callback needs both a host and a context; modified is set either way.
    if (cellChanged && host && context)
        cellChanged(host, context);
    modified = 1;
}

bool CxEditTable::HasFocus() const
{
    return editor.Query<bool>([](Control& c) { return c.HasFocus(); }, false);
}

void CxEditTable::HideEditor()
{
    editedCell = -1;
    editor.Run([](Control& c) { c.SetVisible(false); });
}

void CxEditTable::FillEditor(Control& c, const std::string& text)
{
    // Equal text is left alone, so no change notification arises.
    if (c.Text() == text)
        return;
    fillingEditor = true;
    c.SetText(text);
    fillingEditor = false;
}

void CxEditTable::EditorToCurrentCell(bool takeFocus)
{
    // Only while editing; otherwise the editor and editedCell stay as they are.
    if (!editing)
        return;
    const bool onGrid = currentRow >= 0 && currentRow < rows && currentColumn >= 0 && currentColumn < columns;
    // Off the grid the index is -1 and the editor is not refilled.
    const int cell = onGrid ? currentRow * columns + currentColumn : -1;
    // The index first: the editor's change notification for the new text
    // must find its own cell. Off the grid the editor writes nowhere until
    // the next draw hides it.
    editedCell = ValidCell(cell) ? cell : -1;
    if (editedCell < 0)
        return;
    // A focus request stays pending until the editor is visible, so a later call with takeFocus
    // false does not cancel an earlier true.
    focusEditor = focusEditor || takeFocus;
    editor.Run([&](Control& c) {
        FillEditor(c, cells[cell]);
        // A hidden editor takes the focus when the draw shows it.
        if (!focusEditor || !c.IsVisible())
            return;
        focusEditor = false;
        c.SetFocus();
        // The whole text is selected, so typing replaces the cell.
        c.SetSelection(0, -1);
    });
}

bool CxEditTable::DeleteSelection()
{
    // A single cell is not a range: this clears only when more than one cell is selected with
    // rangeSelection on.
    if (!rangeSelection || (selStartRow == selEndRow && selStartColumn == selEndColumn))
        return false;
    if (selStartRow < 0 || selEndRow < 0 || selStartColumn < 0 || selEndColumn < 0)
        return false;
    // A range kept from a larger grid may reach past it: only cells inside
    // are cleared.
    const int lastRow = std::min(std::max(selStartRow, selEndRow), rows - 1);
    const int lastColumn = std::min(std::max(selStartColumn, selEndColumn), columns - 1);
    for (int r = std::min(selStartRow, selEndRow); r <= lastRow; ++r)
        for (int c = std::min(selStartColumn, selEndColumn); c <= lastColumn; ++c)
            SetCell(r, c, "");
    // Selection and current cell are dropped and the editor hidden, since its cell may have been
    // cleared.
    selStartRow = selEndRow = selStartColumn = selEndColumn = -1;
    currentRow = currentColumn = -1;
    HideEditor();
    InvalidateBox();
    return true;
}

// ---- navigation -----------------------------------------------------------------------

bool CxEditTable::NotifySelection()
{
    // No callback counts as success, so the caller still repaints.
    if (!selectionChanged)
        return true;
    // A callback without a host cannot be given a context; a message is shown and the move is not
    // repainted.
    if (host == nullptr) {
        ShowMessageBox("Internal Error 42");
        return false;
    }
    selectionChanged(host, host->context);
    return true;
}

void CxEditTable::InvalidateAfterMove()
{
    // A null area repaints the whole window, which happens only with a selection callback and
    // redrawWholeWindow set; otherwise only the table's last box.
    InvalidateHostArea(selectionChanged && redrawWholeWindow ? nullptr : &lastPixelBox);
}

void CxEditTable::AfterNavigation()
{
    if (NotifySelection())
        InvalidateAfterMove();
    // The editor follows with focus after the host has been told.
    EditorToCurrentCell(true);
}

bool CxEditTable::MoveDown()
{
    // Without a current cell there is nothing to move, so false; at the last row the result is
    // true but nothing changes.
    if (currentRow < 0 || currentColumn < 0)
        return false;
    if (currentRow >= rows - 1)
        return true;
    ++currentRow;
    // Leaving the bottom scrolls by one row: with visibleRows 10, firstVisibleRow 0 and currentRow
    // going to 10, 10 - 0 > 9, so the top becomes 1.
    if (currentRow - firstVisibleRow > visibleRows - 1) {
        ++firstVisibleRow;
        ScrollBarTo(firstVisibleRow);
    }
    AfterNavigation();
    return true;
}

bool CxEditTable::MoveNext()
{
    if (currentRow < 0 || currentColumn < 0)
        return false;
    if (currentColumn < columns - 1) {
        ++currentColumn;
        AfterNavigation();
        return true;
    }
    // The last cell of the last row stays current.
    if (currentRow >= rows - 1)
        return true;
    // Wraps to the first column of the next row; MoveDown scrolls and notifies.
    currentColumn = 0;
    return MoveDown();
}

bool CxEditTable::MoveUp()
{
    if (currentRow < 0 || currentColumn < 0)
        return false;
    if (currentRow == 0)
        return true;
    --currentRow;
    // Moving above the top scrolls up by one row.
    if (currentRow < firstVisibleRow) {
        --firstVisibleRow;
        ScrollBarTo(firstVisibleRow);
    }
    AfterNavigation();
    return true;
}

// ---- mouse and scrolling --------------------------------------------------------------

void CxEditTable::OnLButtonDown(DeviceContext*, unsigned, int x, int y)
{
    // Cleared first, so a click outside leaves no current cell.
    currentRow = currentColumn = -1;
    if (!Inside(x, y)) {
        // The editor leaves with the current cell, and with it the index of
        // the cell it wrote to.
        if (editedCell >= 0) {
            HideEditor();
            InvalidateBox();
        }
        return;
    }
    // A point inside the box but off the cells gives -1 here, and EditorToCurrentCell then writes
    // nowhere.
    currentRow = RowFromY(y);
    currentColumn = ColumnFromX(x);
    // A click starts a new single-cell selection, the anchor a drag extends.
    selStartRow = selEndRow = currentRow;
    selStartColumn = selEndColumn = currentColumn;
    // Editing starts with the first click.
    editing = 1;
    AfterNavigation();
}

void CxEditTable::OnMouseMove(DeviceContext*, unsigned flags, int x, int y)
{
    // Dragging extends the range only with the left button held and range selection on.
    if (!Inside(x, y) || !(flags & MK_LBUTTON) || !rangeSelection)
        return;
    const int row = RowFromY(y), column = ColumnFromX(x);
    // Off-cell positions and an unchanged end cell change nothing and repaint nothing.
    if (row < 0 || column < 0 || (row == selEndRow && column == selEndColumn))
        return;
    selEndRow = row;
    selEndColumn = column;
    InvalidateBox();
}

bool CxEditTable::OnLButtonDblClk(DeviceContext*, unsigned, int x, int y)
{
    if (!Inside(x, y))
        return false;
    // The row passed is selStartRow as the first click of the pair set it.
    if (firstDoubleClick)
        firstDoubleClick(host, context, selStartRow, 0);
    editing = 1;
    // The result is false whether or not the click was inside.
    return false;
}

void CxEditTable::OnRButtonDown(DeviceContext*, unsigned, int x, int y)
{
    // A right click turns editing on but leaves the current cell and selection as they are.
    if (Inside(x, y))
        editing = 1;
}

void CxEditTable::OnRButtonDblClk(DeviceContext*, unsigned, int x, int y)
{
    if (!Inside(x, y))
        return;
    if (secondDoubleClick)
        secondDoubleClick(host, context, selStartRow, 0);
    editing = 1;
}

int CxEditTable::ScrollBarPosition() const
{
    // Without a bar, firstVisibleRow is reported.
    return scrollBar.Query<int>([](Control& c) { return GetScrollPos(c); }, firstVisibleRow);
}

void CxEditTable::ScrollBarTo(int position)
{
    scrollBar.Run([&](Control& c) { SetScrollPos(c, position); });
}

void CxEditTable::OnMouseWheel(DeviceContext*, unsigned flags, int delta, int x, int y)
{
    if (!Inside(x, y) || !showScrollBar || !scrollBar.Exists() || delta == 0)
        return;
    // The wheel with Control held scrolls one row, otherwise a page of visibleRows.
    const int step = (flags & MK_CONTROL) ? 1 : visibleRows;
    const int position = ScrollBarPosition();
    const int requested = WheelPosition(delta, position, step, rows);
    // The bar keeps within its range, and the table follows the bar.
    const int moved = scrollBar.Query<int>([&](Control& c) { return SetScrollPos(c, requested); }, position);
    // A bar already at its end moves nothing, so nothing is repainted.
    if (moved == position)
        return;
    firstVisibleRow = moved;
    InvalidateBox();
}

void CxEditTable::OnVScroll(int code, int position, const Control* bar)
{
    // Messages from other scroll bars are ignored.
    if (!scrollBar.Is(bar))
        return;
    const int current = ScrollBarPosition();
    // scrollRows is the row count UpdateScrollRange last set.
    const int requested = ScrolledPosition(code, current, position, scrollRows);
    // The table takes the position the bar accepted; without a bar the current one stays.
    firstVisibleRow = scrollBar.Query<int>([&](Control& c) { return SetScrollPos(c, requested); }, current);
    InvalidateBox();
}
