/*
 * A read-only grid of text cells, with optional row labels and column headers. Load reads its
 * colours, fonts and options from a form record. CreateControl then makes the optional scroll
 * bars, and UpdateScrollBars, which does nothing until both have run, sets their ranges. Cells
 * live in one row-major vector indexed row * columns + column and sized by SetSize. Clicks and
 * drags set a selection rectangle shaped by selectionMode, wheel and bars move the first visible
 * row and column, and a right click copies the table as tab-separated text.
 */
#include "forms/ReadOnlyTable.h"

#include <algorithm>

#include "forms/ChildControl.h"
#include "forms/CxDialog.h"
#include "forms/TableLayout.h"
#include "platform/ControlOptions.h"
#include "platform/PlatformWindow.h"
#include "platform/Services.h"

// Starts as a one by one table, so hasCells is already set.
CxPinax::CxPinax()
{
    SetSize(1, 1);
}

// Fields come in the record's fixed order after the box head. Only rowHeight is scaled by the form
// scale factor, and the last column starts with the cells' alignment.
bool CxPinax::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::Pinax))
        return false;
    headerTextColour = static_cast<COLORREF>(ReadRecordInt(reader));
    bandColour = static_cast<COLORREF>(ReadRecordInt(reader));
    cellTextColour = static_cast<COLORREF>(ReadRecordInt(reader));
    backgroundColour = static_cast<COLORREF>(ReadRecordInt(reader));
    borderStyle = reader.ReadWord();
    headerFaceIndex = reader.ReadWord();
    headerWeightIndex = reader.ReadWord();
    headerItalic = reader.ReadWord();
    headerAlignment = reader.ReadWord();
    cellFaceIndex = reader.ReadWord();
    cellWeightIndex = reader.ReadWord();
    cellItalic = reader.ReadWord();
    cellAlignment = reader.ReadWord();
    lastColumnAlignment = cellAlignment;
    showRowLabels = reader.ReadWord();
    showColumnHeaders = reader.ReadWord();
    hasHorizontalBar = reader.ReadWord();
    hasVerticalBar = reader.ReadWord();
    rowHeight = static_cast<int>(reader.ReadWord() * CxDialog::FormScaleFactor);
    fixedColumnWidth = reader.ReadWord();
    columnWidthMode = reader.ReadWord();
    selectionMode = reader.ReadWord();
    InvalidateColumnWidths();
    return FinishLoad(reader);
}

// Needs a loaded table with cells. A scroll bar that fails to be created returns false before
// controlsCreated is set, which leaves UpdateScrollBars inert. Both bars get the id 1024 plus the
// object's index, e.g. 1027 for index 3.
bool CxPinax::CreateControl()
{
    if (!loaded || !hasCells)
        return false;
    PlatformWindow* window = ChildControlParent(*this);
    if (hasHorizontalBar && !hBar.Create(window, ControlKind::HorizontalScrollBar, 1024 + index, ""))
        return false;
    if (hasVerticalBar && !vBar.Create(window, ControlKind::VerticalScrollBar, 1024 + index, ""))
        return false;
    controlsCreated = 1;
    UpdateScrollBars();
    return true;
}

// ---- shape and content ----------------------------------------------------------

void CxPinax::SetSize(int rowCount, int columnCount)
{
    // Negative counts become 0 and new row colours start at 0. The cell count is multiplied in
    // size_t, so a large product cannot overflow int.
    rows = std::max(rowCount, 0);
    columns = std::max(columnCount, 0);
    rowLabels.resize(rows);
    columnHeaders.resize(columns);
    rowColours.resize(rows, 0);
    cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
    hasCells = 1;
    InvalidateColumnWidths();
}

void CxPinax::Clear()
{
    // Unlike SetSize(0, 0), clearing drops hasCells, so CreateControl and UpdateScrollBars refuse
    // until SetSize runs again.
    rows = columns = 0;
    rowLabels.clear();
    columnHeaders.clear();
    rowColours.clear();
    cells.clear();
    columnEdges.clear();
    columnWidths.clear();
    hasCells = 0;
    InvalidateColumnWidths();
}

std::string CxPinax::GetCell(int row, int column) const
{
    // Out-of-range indices read as an empty string; SetCell and SetColumnHeader ignore them.
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return {};
    return cells[static_cast<size_t>(row) * columns + column];
}

void CxPinax::SetCell(int row, int column, const std::string& text)
{
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return;
    cells[static_cast<size_t>(row) * columns + column] = text;
    InvalidateColumnWidths();
}

void CxPinax::SetColumnHeader(int column, const std::string& text)
{
    if (column < 0 || column >= columns)
        return;
    columnHeaders[column] = text;
    InvalidateColumnWidths();
}

// Builds a 50 by 3 table with rows labelled 1 to 50 and only the first four rows filled, so a copy
// of it ends after the fourth row.
void CxPinax::FillSampleContent()
{
    SetSize(50, 3);
    for (int i = 0; i < 50; ++i)
        rowLabels[i] = std::to_string(i + 1);
    for (int c = 0; const char* header : {"Event Type", "Date/Time", "Event Description"})
        SetColumnHeader(c++, header);
    const char* const sample[4][3] = {
        {"Voltage Violation", "12/8/2017 12:32:03", "BUS: B6098, V = 1.07 PU"},
        {"Device Overload", "12/8/2017 12:32:03", "Transmisison Line Current Limit"},
        {"Frequency Transient", "12/26/2017 03:12:23", "F = 60.02234 HZ dFdT = 0.2376 Hz/s"},
        {"Intrusion", "12/30/2017 06:44:09", "Malicious Command"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            SetCell(r, c, sample[r][c]);
}

// ---- selection --------------------------------------------------------------------

bool CxPinax::GetSelectedCell(int& row, int& column) const
{
    // Both outputs are -1 unless exactly one row is selected. A one-row selection over several
    // columns, as mode 2 makes, still sets row before returning false.
    row = column = -1;
    if (selectionMode <= 0 || selStartRow != selEndRow || selStartRow < 0)
        return false;
    row = selStartRow;
    if (selStartColumn != selEndColumn)
        return false;
    column = selStartColumn;
    return true;
}

int CxPinax::GetSelection() const
{
    // Modes 1 and 2 report a single selected row, mode 3 a single selected column, and anything
    // else gives -1.
    if ((selectionMode == 1 || selectionMode == 2) && selStartRow == selEndRow && selStartRow >= 0)
        return selStartRow;
    if (selectionMode == 3 && selStartColumn == selEndColumn && selStartColumn >= 0)
        return selStartColumn;
    return -1;
}

void CxPinax::SelectRow(int row)
{
    selStartRow = selEndRow = row;
    selStartColumn = 0;
    selEndColumn = columns;
}

int CxPinax::ColumnFromX(int x) const
{
    return ColumnAtX(columnEdges, firstVisibleColumn, labelOffset, x);
}

bool CxPinax::InSelection(int row, int column) const
{
    return selStartRow <= row && row <= selEndRow && selStartColumn <= column && column <= selEndColumn;
}

void CxPinax::InvalidateBox()
{
    InvalidateHostArea(&lastPixelBox);
}

void CxPinax::InvalidateAfterSelection()
{
    // With a hook, the hook is told (with the host's context when there is a host) and the box is
    // not invalidated here. redrawWholeWindow then invalidates the host with no area given.
    if (selectionHook) {
        selectionHook(host, host ? host->context : context);
        if (redrawWholeWindow)
            InvalidateHostArea(nullptr);
    } else {
        InvalidateBox();
    }
}

// ---- mouse ----------------------------------------------------------------------------

void CxPinax::OnLButtonDown(DeviceContext*, unsigned, int x, int y)
{
    if (!Inside(x, y) || selectionMode == 0)
        return;
    // Counts whole row heights below dataTop from the first visible row. dataTop 20, rowPixels 18,
    // y 60 and first row 5 give 40 / 18, which is 2 rows down, so row 7.
    const int row = static_cast<int>((y - dataTop) / rowPixels) + firstVisibleRow;
    const int column = ColumnFromX(x);
    // A click inside the current selection keeps it and calls no hook.
    if (InSelection(row, column))
        return;
    switch (selectionMode) {
    case 1:
        selStartRow = selEndRow = row;
        selStartColumn = selEndColumn = column;
        break;
    case 2:
        SelectRow(row);
        break;
    case 3:
        // Mode 3 takes every row of the clicked column.
        selStartRow = 0;
        selEndRow = rows;
        selStartColumn = selEndColumn = column;
        break;
    default: break;
    }
    InvalidateAfterSelection();
}

void CxPinax::OnMouseMove(DeviceContext*, unsigned flags, int x, int y)
{
    // Only mode 1 with the left button held drags. The start corner stays where the click set it,
    // and the end corner follows the mouse over cells within the table.
    if (!Inside(x, y) || selectionMode != 1 || !(flags & MK_LBUTTON))
        return;
    const int row = static_cast<int>((y - dataTop) / rowPixels) + firstVisibleRow;
    const int column = ColumnFromX(x);
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return;
    if (row == selEndRow && column == selEndColumn)
        return;
    selEndRow = row;
    selEndColumn = column;
    InvalidateBox();
}

bool CxPinax::OnLButtonDblClk(DeviceContext*, unsigned, int x, int y)
{
    if (!Inside(x, y))
        return false;
    // Both hooks see the cell the preceding button press selected, not the cell under the double
    // click.
    if (cellDoubleClickHook)
        cellDoubleClickHook(host, context, selStartRow, selStartColumn);
    if (doubleClickHook)
        doubleClickHook(host, context);
    return false;
}

void CxPinax::OnRButtonDblClk(DeviceContext*, unsigned, int x, int y)
{
    if (Inside(x, y) && cellRightDoubleClickHook)
        cellRightDoubleClickHook(host, context, selStartRow, selStartColumn);
}

void CxPinax::OnRButtonUp(DeviceContext*, unsigned, int x, int y)
{
    if (!Inside(x, y))
        return;
    // A right-button release anywhere in the table copies it and shows a message.
    CopyToClipboard();
    ShowMessageBox("Table Copied to Clipboard");
}

// ---- scrolling ------------------------------------------------------------------------

int CxPinax::BarPosition(const ControlHandle& bar) const
{
    // Reads 0 when the bar has no control; MoveBar likewise gives 0, or else what SetScrollPos
    // returns.
    return bar.Query<int>([](Control& c) { return GetScrollPos(c); }, 0);
}

int CxPinax::MoveBar(const ControlHandle& bar, int position)
{
    return bar.Query<int>([&](Control& c) { return SetScrollPos(c, position); }, 0);
}

void CxPinax::OnMouseWheel(DeviceContext*, unsigned flags, int delta, int x, int y)
{
    if (!Inside(x, y) || !hasVerticalBar || !vBar.Exists() || delta == 0)
        return;
    // Ctrl scrolls one row; otherwise it scrolls a page less one row, so one row in view stays in
    // view.
    const int step = (flags & MK_CONTROL) ? 1 : visibleRows - 1;
    const int position = BarPosition(vBar);
    const int requested = WheelPosition(delta, position, step, rows);
    // The bar keeps the position within its range; the table follows the
    // bar, never past its last row.
    const int moved = MoveBar(vBar, requested);
    if (moved == position)
        return;
    // The bar counts in units of scrollUnit rows: position 4 with a unit of 10 puts row 40 first.
    firstVisibleRow = moved * scrollUnit;
    InvalidateBox();
}

void CxPinax::OnVScroll(int code, int position, const Control* bar)
{
    if (!vBar.Is(bar))
        return;
    const int moved = MoveBar(vBar, ScrolledPosition(code, BarPosition(vBar), position, scrollMaximum));
    firstVisibleRow = moved * scrollUnit;
    InvalidateBox();
}

void CxPinax::OnHScroll(int code, int position, const Control* bar)
{
    if (!hBar.Is(bar))
        return;
    firstVisibleColumn = MoveBar(hBar, ScrolledPosition(code, BarPosition(hBar), position, scrollColumns));
    InvalidateBox();
}

bool CxPinax::UpdateScrollBars()
{
    if (!loaded || !hasCells || !controlsCreated)
        return false;
    const RowScrollRange range = ComputeRowScrollRange(rows, visibleRows);
    scrollUnit = range.unit;
    // The unit is refreshed on every call, but the bars are reset only when the column count, the
    // maximum or the page changed. Repeated calls therefore leave a scrolled table where it is.
    if (columns == scrollColumns && range.maximum == scrollMaximum && range.page - 1 == scrollPage)
        return true;
    scrollColumns = columns;
    scrollMaximum = range.maximum;
    scrollPage = range.page - 1;
    firstVisibleColumn = std::clamp(firstVisibleColumn, 0, columns);
    const int lastFirstRow = std::max(rows - visibleRows + 2, 0);
    // A selection past the second row is brought into view with one row above it: selStartRow 10
    // makes row 9 first, unless that passes lastFirstRow.
    if (selStartRow > 1)
        firstVisibleRow = std::min(selStartRow - 1, lastFirstRow);
    else
        firstVisibleRow = std::clamp(firstVisibleRow, 0, lastFirstRow);
    hBar.Run([&](Control& c) { SetScrollInfo(c, 0, columns, 0, firstVisibleColumn); });
    vBar.Run([&](Control& c) { SetScrollInfo(c, 0, scrollMaximum, scrollPage, firstVisibleRow / scrollUnit); });
    return true;
}

// ---- clipboard ------------------------------------------------------------------------

std::string CxPinax::ClipboardText() const
{
    // The label column appears only when labels are shown and at least one is non-empty. The
    // header line then starts with a tab, so the headers sit above their columns.
    const bool labels =
        showRowLabels && std::any_of(rowLabels.begin(), rowLabels.end(), [](const std::string& l) { return !l.empty(); });
    std::string text;
    if (showColumnHeaders) {
        if (labels)
            text += '\t';
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += '\t';
            text += columnHeaders[c];
        }
        text += '\n';
    }
    // Trailing rows without text are left out. A table whose last non-empty cell is in row 3
    // copies four data lines, and one with no text copies at most its header line.
    int lastRow = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (!cells[static_cast<size_t>(r) * columns + c].empty())
                lastRow = r;
    for (int r = 0; r <= lastRow; ++r) {
        if (labels)
            text += rowLabels[r] + '\t';
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += '\t';
            text += cells[static_cast<size_t>(r) * columns + c];
        }
        text += '\n';
    }
    return text;
}

void CxPinax::CopyToClipboard()
{
    // Without a clipboard service the copy does nothing.
    if (Services().setClipboardText)
        Services().setClipboardText(ClipboardText());
}
