// The read-only table's drawing: frame and bars, rows and fonts from the
// box, column widths (measured to content once and kept), headers, row
// labels and cells. A print draw uses the same steps but leaves the
// scroll bars and the scroll state to the screen.
#include <algorithm>
#include <memory>

#include "forms/CaptionMarkup.h"
#include "forms/ChildControl.h"
#include "forms/FontTable.h"
#include "forms/MemoDC.h"
#include "forms/ReadOnlyTable.h"
#include "forms/TableLayout.h"
#include "platform/ControlOptions.h"

namespace {

// Colour of the grid lines between rows and columns.
constexpr COLORREF GridColour = 0xC0C0C0;
// Text colour of the header and row label of a column or row inside a cell-range selection.
constexpr COLORREF SelectedHeaderColour = 0x0000FF;
// Text colour of a selected cell, drawn over the grey box that marks it.
constexpr COLORREF SelectedTextColour = 0xFFFFFF;

} // namespace

int CxPinax::MeasureMultilineText(DeviceContext& dc, const std::string& text)
{
    int widest = 0;
    std::string line;
    // Takes the extent of the line gathered so far and starts a new one. It runs at each line feed
    // and once after the loop so that the last line counts too. For "ab\ncde" the result is the
    // wider of "ab" and "cde".
    auto measure = [&] {
        widest = std::max(widest, dc.GetTextExtent(line).cx);
        line.clear();
    };
    for (char c : text) {
        if (c == '\n')
            measure();
        else if (static_cast<unsigned char>(c) >= ' ' && c != '^')
            line += c;
    }
    measure();
    return widest;
}

// Reuses the kept widths when the font, font scale, row height, fixed width, column count and
// label flag all equal those of the last measurement. Any other change of cell or header text
// needs InvalidateColumnWidths.
void CxPinax::MeasureFitWidths(DeviceContext& dc, double fontScale, std::vector<int>& widths)
{
    const FontSpec font = dc.CurrentFont();
    const MeasuredWidths& m = measured;
    const bool same = m.valid && m.font == font && m.fontScale == fontScale && m.rowHeight == rowHeight &&
                      m.fixedWidth == fixedColumnWidth && m.columns == columns && m.labels == showRowLabels;
    if (same) {
        widths = m.widths;
        return;
    }
    // One slot more than the columns. Slot 0 is the label column when labels are shown; otherwise
    // the columns start at slot 0 and the last slot stays 0.
    widths.assign(columns + 1, 0);
    const int first = showRowLabels ? 1 : 0;
    if (showRowLabels)
        widths[0] = static_cast<int>(fixedColumnWidth * fontScale);
    // Each column gets one scaled row height of padding. With row height 20 at scale 1.5, a column
    // whose widest header line is 50 and widest cell is 70 gets 70 + 30 = 100.
    const int padding = static_cast<int>(rowHeight * fontScale);
    for (int c = 0; c < columns; ++c) {
        int widest = MeasureMultilineText(dc, columnHeaders[c]);
        for (int r = 0; r < rows; ++r)
            widest = std::max(widest, dc.GetTextExtent(cells[static_cast<size_t>(r) * columns + c]).cx);
        widths[c + first] = widest + padding;
    }
    // Stores the widths together with the values they were measured with, for the check above.
    measured = {true, font, fontScale, rowHeight, fixedColumnWidth, columns, showRowLabels, widths};
}

bool CxPinax::ComputeColumnWidths(DeviceContext& dc, int available, double fontScale)
{
    // Leaves columnWidths as it was when nothing can be shown.
    if (!loaded || !hasCells)
        return false;
    switch (static_cast<ColumnWidthMode>(columnWidthMode)) {
    case ColumnWidthMode::FitToContent: MeasureFitWidths(dc, fontScale, columnWidths); break;
    case ColumnWidthMode::EqualShares:
        columnWidths = EqualColumnWidths(columns, showRowLabels != 0, fixedColumnWidth, fontScale, available);
        break;
    // Any mode value other than the two named gives fixed widths.
    default: columnWidths = FixedColumnWidths(columns, fixedColumnWidth, fontScale); break;
    }
    return true;
}

bool CxPinax::Draw(DeviceContext* target, const FormTransform* transform)
{
    // A hidden table only hides its bars and counts as drawn.
    if (!visible) {
        for (const ControlHandle* bar : {&hBar, &vBar})
            SyncControlVisibility(*bar, false, enabled != 0);
        return true;
    }
    if (!loaded || !hasCells || transform == nullptr || target == nullptr)
        return false;
    const bool printing = transform->printing != 0;
    if (!printing)
        for (const ControlHandle* bar : {&hBar, &vBar})
            SyncControlVisibility(*bar, true, enabled != 0);
    const Rect box = PixelBox(*transform);
    // The bars take their thickness from the bottom and right of the box, clamped so the remaining
    // area never turns inside out.
    const int bottom = hasHorizontalBar ? std::max(box.bottom - scrollBarThickness, box.top) : box.bottom;
    const int right = hasVerticalBar ? std::max(box.right - scrollBarThickness, box.left) : box.right;
    // Later code clips and hit-tests against this area without the bars, so the mouse handlers use
    // the box of the last draw.
    lastPixelBox = {box.left, box.top, right, bottom};
    // A table without columns has nothing to show.
    if (columns <= 0)
        return true;

    std::unique_ptr<CMemoDC> memo;
    // When memoryDC is set, drawing goes through a CMemoDC over the table area instead of straight
    // to the target.
    if (memoryDC)
        memo = std::make_unique<CMemoDC>(*target, &lastPixelBox, backgroundColour);
    DeviceContext& dc = memo ? static_cast<DeviceContext&>(*memo) : *target;
    dc.FillSolidRect(lastPixelBox, backgroundColour);
    DrawBorderStyle(dc, lastPixelBox, borderStyle);

    // Content starts 2 pixels inside the box's top left corner.
    const int x0 = box.left + 2, y0 = box.top + 2;
    if (!printing) {
        // The bars sit just outside the drawn area, along its bottom and right edges. They are
        // placed only for the screen.
        hBar.Run([&](Control& c) { c.SetGeometry({x0, bottom, right, bottom + scrollBarThickness}); });
        vBar.Run([&](Control& c) { c.SetGeometry({right, y0, right + scrollBarThickness, bottom}); });
    }

    // The available height, the row height and the font scale give the number of visible rows, the
    // row height in pixels and the font height.
    const TableRows layout = ComputeTableRows(bottom - y0, rowHeight, transform->fontScale);
    FontSpec headerFont, cellFont;
    CreateFormFont(headerFont, layout.fontHeight, headerFaceIndex, headerWeightIndex, headerItalic);
    CreateFormFont(cellFont, layout.fontHeight, cellFaceIndex, cellWeightIndex, cellItalic);
    const FontSpec oldFont = dc.SelectFont(cellFont);
    const Pen oldPen = dc.CurrentPen();
    const Brush oldBrush = dc.CurrentBrush();
    visibleRows = layout.visible;
    rowPixels = layout.height;

    // The widths come first: the visible column count, the scroll bars and the column edges all
    // depend on them.
    ComputeColumnWidths(dc, right - x0, transform->fontScale);
    visibleColumns = CountVisibleColumns(columnWidths, firstVisibleColumn, x0, right);
    // The scroll bars and their bookkeeping belong to the screen.
    if (!printing)
        UpdateScrollBars();
    columnEdges = ColumnEdges(columnWidths, firstVisibleColumn, visibleColumns, x0, showRowLabels != 0);

    // Reset on each draw, so hidden headers leave 0 lines and the data starts at y0.
    headerLines = 0;
    if (showColumnHeaders)
        for (const std::string& h : columnHeaders)
            headerLines = std::max(headerLines, HeaderLineCount(h));
    // For example, 2 header lines at 18.5 pixels per row give a band 37 pixels high.
    const int H = static_cast<int>(headerLines * rowPixels);
    if (showColumnHeaders)
        dc.FillSolidRect({x0, y0, right, y0 + H + 2}, bandColour);
    dataTop = y0 + H;
    const int dataRows = DataRowsShown();
    labelOffset = showRowLabels ? 1 : 0;
    if (showRowLabels)
        dc.FillSolidRect({x0, y0, columnEdges[1], bottom}, bandColour);

    dc.SelectPen(SolidPen(0, GridColour));
    // Row lines start below the header band. Each is rounded to the nearest pixel: row 3 at 18.5
    // pixels with y0 = 12 lies at 67.5 + 12 = 79.5, drawn at 80.
    for (int j = headerLines; j < visibleRows; ++j) {
        const int y = static_cast<int>(j * rowPixels + y0 + 0.5);
        dc.MoveTo(x0, y);
        dc.LineTo(right, y);
    }
    // Column lines stop at the first edge beyond the drawn area.
    for (int i = 1; i < visibleColumns; ++i) {
        if (columnEdges[i] > right)
            break;
        dc.MoveTo(columnEdges[i], y0);
        dc.LineTo(columnEdges[i], bottom);
    }

    dc.SetBkMode(BackgroundMode::Transparent);
    if (showColumnHeaders)
        DrawHeaders(dc, headerFont, H);
    if (showRowLabels)
        DrawRowLabels(dc, dataRows);
    // DrawHeaders leaves the header font selected, so the cell font is selected again.
    dc.SelectFont(cellFont);
    DrawCells(dc, dataRows, transform->fontScale, right);

    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SelectFont(oldFont);
    return true;
}

void CxPinax::DrawHeaders(DeviceContext& dc, const FontSpec& font, int H)
{
    dc.SelectFont(font);
    const int right = lastPixelBox.right, y0 = lastPixelBox.top + 2;
    // The label column takes one edge slot, so the data columns are offset by labelOffset into
    // columnEdges.
    const int dataColumns = visibleColumns - labelOffset;
    for (int i = 0; i < dataColumns && firstVisibleColumn + i < columns; ++i) {
        const int column = firstVisibleColumn + i;
        // Headers and labels are highlighted only in cell-range selection mode.
        const bool selected = selectionMode == 1 && selStartColumn <= column && column <= selEndColumn;
        dc.SetTextColor(selected ? SelectedHeaderColour : headerTextColour);
        // The last header is clipped at the table's right edge.
        const Rect r{columnEdges[i + labelOffset], y0, std::min(columnEdges[i + labelOffset + 1], right), y0 + H};
        DrawMultiLineText(dc, r, HeaderDrawText(columnHeaders[column]), headerAlignment, headerLines);
    }
}

void CxPinax::DrawRowLabels(DeviceContext& dc, int dataRows)
{
    const int x0 = lastPixelBox.left + 2;
    for (int k = 0; k < dataRows && firstVisibleRow + k < rows; ++k) {
        const int row = firstVisibleRow + k;
        // Rows before the first are skipped if the first visible row is negative.
        if (row < 0)
            continue;
        const int top = static_cast<int>(k * rowPixels + dataTop + 0.5);
        const bool selected = selectionMode == 1 && selStartRow <= row && row <= selEndRow;
        dc.SetTextColor(selected ? SelectedHeaderColour : headerTextColour);
        DrawAlignedText(dc, {x0, top, columnEdges[1], top + static_cast<int>(rowPixels + 0.5)}, rowLabels[row],
                        headerAlignment);
    }
}

void CxPinax::DrawCells(DeviceContext& dc, int dataRows, double fontScale, int right)
{
    dc.SelectPen(WhitePen());
    dc.SelectBrush(GrayBrush());
    const int dataColumns = visibleColumns - labelOffset;
    // Text is indented by half a scaled row height: 20 × 0.5 × 1.5 = 15 pixels.
    const int indent = static_cast<int>(rowHeight * 0.5 * fontScale);
    for (int k = 0; k < dataRows && firstVisibleRow + k < rows; ++k) {
        const int row = firstVisibleRow + k;
        if (row < 0)
            continue;
        const int top = static_cast<int>(k * rowPixels + dataTop + 0.5);
        const int cellBottom = top + static_cast<int>(rowPixels + 0.5);
        // A row colour of 0 means the row uses the common cell text colour.
        const COLORREF rowColour = rowColours[row] != 0 ? rowColours[row] : cellTextColour;
        for (int i = 0; i < dataColumns && firstVisibleColumn + i < columns; ++i) {
            const int column = firstVisibleColumn + i;
            const int left = columnEdges[i + labelOffset];
            const int cellRight = std::min(columnEdges[i + labelOffset + 1], right);
            if (InSelection(row, column)) {
                dc.SetTextColor(SelectedTextColour);
                // A selected cell gets a grey box with a white outline that reaches 2 pixels past
                // its right and bottom edges, over the grid line.
                dc.Rectangle(left, top, cellRight + 2, static_cast<int>((k + 1) * rowPixels + dataTop + 2.5));
            } else {
                dc.SetTextColor(rowColour);
            }
            // The last visible column slot uses its own alignment.
            const int alignment = i == dataColumns - 1 ? lastColumnAlignment : cellAlignment;
            DrawAlignedText(dc, {left + indent, top, cellRight, cellBottom},
                            cells[static_cast<size_t>(row) * columns + column], alignment);
        }
    }
}
