// The edit table's drawing: frame, scroll bar, row-number band, grid, row
// numbers and cells, with the cell editor laid over the current cell while
// editing. A print draw shows the current cell's text like any other and
// leaves the editor and the scroll bar alone.
#include <cstdio>

#include "forms/CaptionMarkup.h"
#include "forms/ChildControl.h"
#include "forms/EditTable.h"
#include "forms/FontTable.h"
#include "platform/ControlOptions.h"

std::function<void()> CxEditTable::KeepScreenState()
{
    // The hit area and the row grid the mouse handlers read; a print draw
    // leaves the column edges, the editor and the bar alone.
    return [this, box = lastPixelBox, top = gridTop, height = rowPixels] {
        lastPixelBox = box;
        gridTop = top;
        rowPixels = height;
    };
}

bool CxEditTable::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!visible) {
        HideEditor();
        SyncControlVisibility(scrollBar, false, enabled != 0);
        return true;
    }
    if (!loaded || transform == nullptr || dc == nullptr)
        return false;
    const bool printing = transform->printing != 0;
    const Rect box = PixelBox(*transform);
    lastPixelBox = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    const EditTableGeometry g = ComputeEditTableGeometry(
        box, {showRowNumbers != 0, rowNumberWeight, showScrollBar != 0, scrollBarWeight}, columnWeights, columns,
        visibleRows);
    gridTop = box.top;
    rowPixels = g.rowHeight;
    if (!printing)
        columnEdges = g.edges;

    const Pen oldPen = dc->SelectPen(NullPen());
    const Brush oldBrush = dc->SelectBrush(SolidBrush(backgroundColour));
    const FontSpec oldFont = dc->CurrentFont();
    dc->Rectangle(lastPixelBox.left, lastPixelBox.top, lastPixelBox.right, lastPixelBox.bottom);
    DrawBorderStyle(*dc, lastPixelBox, frameStyle);
    if (!printing) {
        SyncControlVisibility(scrollBar, showScrollBar != 0, enabled != 0);
        scrollBar.Run([&](Control& c) { c.SetGeometry({g.scrollLeft, box.top, box.right, box.bottom}); });
    }
    if (showRowNumbers)
        dc->FillSolidRect({box.left, box.top, g.numbersRight + 1, box.bottom + 1}, numberBandColour);
    DrawGrid(*dc, g, box);
    dc->SetBkMode(BackgroundMode::Transparent);
    if (showRowNumbers)
        DrawRowNumbers(*dc, g, box);
    DrawCells(*dc, g, box, printing);
    dc->SelectFont(oldFont);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    return true;
}

void CxEditTable::DrawGrid(DeviceContext& dc, const EditTableGeometry& g, const Rect& box)
{
    dc.SelectPen(BlackPen());
    for (int i = 1; i < visibleRows; ++i) {
        const int y = static_cast<int>(i * g.rowHeight + box.top + 0.5);
        dc.MoveTo(box.left, y);
        dc.LineTo(g.scrollLeft, y);
    }
    if (showRowNumbers) {
        dc.MoveTo(g.numbersRight, box.top);
        dc.LineTo(g.numbersRight, box.bottom);
    }
    for (size_t i = 1; i + 1 < g.edges.size(); ++i) {
        dc.MoveTo(g.edges[i], box.top);
        dc.LineTo(g.edges[i], box.bottom);
    }
}

void CxEditTable::DrawRowNumbers(DeviceContext& dc, const EditTableGeometry& g, const Rect& box)
{
    FontSpec font;
    CreateFormFont(font, g.fontHeight, numberFaceIndex, numberWeightIndex, numberItalic);
    dc.SelectFont(font);
    dc.SetTextColor(numberTextColour);
    for (int i = 0; i < visibleRows; ++i) {
        const int y0 = static_cast<int>(i * g.rowHeight + box.top + 0.5);
        const int y1 = static_cast<int>(y0 + g.rowHeight);
        if (y1 <= y0)
            continue;  // a row under a pixel high clips its number away
        char number[16];
        std::snprintf(number, sizeof number, "%d", firstVisibleRow + i + 1);
        DrawAlignedText(dc, {box.left, y0, g.numbersRight, y1}, number, numberAlignment);
    }
}

void CxEditTable::PlaceEditor(int cell, const Rect& area, const FontSpec& font)
{
    // The editor took this cell when it became current; the draw moves it
    // there, and brings the cell back after a resize or a scroll that hid it.
    editedCell = cell;
    const bool takeFocus = focusEditor;
    focusEditor = false;
    editor.Run([&](Control& c) {
        c.SetGeometry(area);
        c.SetFont(font);
        FillEditor(c, cells[cell]);
        c.SetVisible(true);
        if (takeFocus) {
            c.SetFocus();
            c.SetSelection(0, -1);
        }
    });
}

void CxEditTable::DrawCells(DeviceContext& dc, const EditTableGeometry& g, const Rect& box, bool printing)
{
    FontSpec font;
    CreateFormFont(font, g.fontHeight, cellFaceIndex, cellWeightIndex, cellItalic);
    dc.SelectFont(font);
    dc.SelectPen(NullPen());
    dc.SelectBrush(LightGrayBrush());
    bool editorPlaced = false;
    const int edgeColumns = static_cast<int>(g.edges.size()) - 1;
    for (int i = 0; i < visibleRows; ++i) {
        const int row = firstVisibleRow + i;
        const int top = static_cast<int>(i * g.rowHeight + box.top + 1.5);
        const int bottom = static_cast<int>((i + 1) * g.rowHeight + box.top + 0.5);
        // A cell under a pixel high shows neither fill nor text; a damaged
        // form can ask for tens of thousands of such rows in a small box.
        if (bottom <= top)
            continue;
        if (row >= 0 && row < static_cast<int>(rowColours.size()))
            dc.SetTextColor(rowColours[row] != 0 ? rowColours[row] : cellTextColour);
        for (int j = 0; j < edgeColumns; ++j) {
            const int left = g.edges[j] + 2, right = g.edges[j + 1];
            const int cell = columns * row + j;
            if (cell >= cellCount || cell >= static_cast<int>(cells.size()) || row >= rows) {
                dc.Rectangle(left, top, right, bottom);
                continue;
            }
            if (!printing && editing && row == currentRow && j == currentColumn) {
                PlaceEditor(cell, {left, top, right, bottom}, font);
                editorPlaced = true;
            } else {
                if (IsCellSelected(i, j))
                    dc.Rectangle(left, top, right, bottom);
                DrawAlignedText(dc, {left, top, right, bottom}, cells[cell], cellAlignment);
            }
        }
    }
    if (!printing && !editorPlaced)
        HideEditor();
}
