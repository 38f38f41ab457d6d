// The read-only table: text cells with optional column headers (several
// lines each, split at line feeds), optional row labels, optional
// horizontal and vertical scroll bars, three column-width modes and three
// selection modes. It scrolls by rows and columns, copies itself to the
// clipboard as text on a right click and, when a form is printed and it
// holds more rows than it shows, offers to print all of them on further
// pages.
//
// Hosts fill it through SetSize and the cell, header and label members.
// Column widths fitted to the content are measured once and kept until a
// cell, a header, a label, the font or the size changes through the
// table's own functions; a host that writes the members directly calls
// InvalidateColumnWidths.
//
// A form printed with a table that holds more rows than it shows asks
// whether to print the entire table and lists all rows on further pages
// ("Complete %s Listing - Page %d").
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "platform/ControlHandle.h"

class CxPinax : public CxObject, public MouseRole, public ScrollRole, public TablePrintRole {
public:
    CxPinax();

    bool Load(const FormWord* record) override;
    bool CreateControl() override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;
    void FillSampleContent() override;
    std::function<void()> KeepScreenState() override;

    // Shape and content. Sizes below 0 count as 0.
    void SetSize(int rowCount, int columnCount);
    void Clear();
    std::string GetCell(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);
    void SetColumnHeader(int column, const std::string& text);
    // Drops the measured column widths; the next draw measures again.
    void InvalidateColumnWidths() { measured.valid = false; }

    // Selection.
    bool GetSelectedCell(int& row, int& column) const;
    int GetSelection() const;
    void SelectRow(int row);
    int ColumnFromX(int x) const;

    // The widest line of a text split at '\n', characters below the blank
    // and '^' left out, in the selected font.
    static int MeasureMultilineText(DeviceContext& dc, const std::string& text);
    bool ComputeColumnWidths(DeviceContext& dc, int available, double fontScale);
    bool UpdateScrollBars();

    // The table as text: tabs between fields and a line feed after each
    // line; then onto the clipboard.
    std::string ClipboardText() const;
    void CopyToClipboard();

    // TablePrintRole: the complete listing after a printed form's page.
    bool PrintFullTable(PrintJob& job, int& pageCounter) override;

    // MouseRole.
    void OnLButtonDown(DeviceContext*, unsigned flags, int x, int y) override;
    void OnMouseMove(DeviceContext*, unsigned flags, int x, int y) override;
    bool OnLButtonDblClk(DeviceContext*, unsigned flags, int x, int y) override;
    void OnRButtonUp(DeviceContext*, unsigned flags, int x, int y) override;
    void OnRButtonDblClk(DeviceContext*, unsigned flags, int x, int y) override;
    void OnMouseWheel(DeviceContext*, unsigned flags, int delta, int x, int y) override;
    // ScrollRole.
    void OnHScroll(int code, int position, const Control* bar) override;
    void OnVScroll(int code, int position, const Control* bar) override;

    // The scroll bars while they exist (user-interface thread only).
    Control* HorizontalBar() const { return hBar.Get(); }
    Control* VerticalBar() const { return vBar.Get(); }

    int hasCells = 0;
    int controlsCreated = 0;
    int memoryDC = 0;
    COLORREF cellTextColour = 0;
    COLORREF headerTextColour = 0;
    COLORREF backgroundColour = 0xFFFFFF;
    COLORREF bandColour = 0xC0C0C0;
    int cellWeightIndex = 0, cellFaceIndex = 0, cellItalic = 0, cellAlignment = 0;
    int headerWeightIndex = 0, headerFaceIndex = 0, headerItalic = 0, headerAlignment = 0;
    int lastColumnAlignment = 0;
    int showRowLabels = 0;
    int showColumnHeaders = 0;
    int hasHorizontalBar = 0;
    int hasVerticalBar = 0;
    int redrawWholeWindow = 1;
    int columnWidthMode = 0;  // ColumnWidthMode
    int selectionMode = 1;    // 0 none, 1 cell range, 2 whole row, 3 whole column
    int borderStyle = 0;
    int rowHeight = 20;       // pixels at font scale 1
    int fixedColumnWidth = 80;
    int scrollColumns = -1, scrollMaximum = -1, scrollPage = -1;  // as last given to the bars
    int firstVisibleColumn = 0, firstVisibleRow = 0;
    int columns = 0, rows = 0;
    int visibleColumns = 0, visibleRows = 0;
    int scrollBarThickness = 20;
    int dataTop = 0;
    int labelOffset = 0;
    int headerLines = 0;      // lines of the header band at the last draw
    double rowPixels = 1.0;
    int selStartRow = -1, selEndRow = -1, selStartColumn = -1, selEndColumn = -1;
    int scrollUnit = 1;
    std::vector<int> columnEdges;
    std::vector<int> columnWidths;
    std::vector<COLORREF> rowColours;
    std::string tableName;
    std::vector<std::string> columnHeaders;
    std::vector<std::string> rowLabels;
    std::vector<std::string> cells;
    FormCallback selectionHook = nullptr;
    FormCallback doubleClickHook = nullptr;
    FormCellCallback cellDoubleClickHook = nullptr;
    FormCellCallback cellRightDoubleClickHook = nullptr;

    // Data rows shown at the last draw: the visible rows less the header
    // lines.
    int DataRowsShown() const { return std::max(visibleRows - headerLines, 0); }

private:
    // Fit-to-content widths as last measured, and what they were measured
    // with.
    struct MeasuredWidths {
        bool valid = false;
        FontSpec font;
        double fontScale = 0;
        int rowHeight = 0, fixedWidth = 0, columns = 0, labels = 0;
        std::vector<int> widths;
    };

    bool Inside(int x, int y) const { return lastPixelBox.Contains({x, y}); }
    bool InSelection(int row, int column) const;
    void InvalidateAfterSelection();
    void InvalidateBox();
    int BarPosition(const ControlHandle& bar) const;
    int MoveBar(const ControlHandle& bar, int position);
    void ScrollRowsTo(int position);
    void MeasureFitWidths(DeviceContext& dc, double fontScale, std::vector<int>& widths);
    void DrawHeaders(DeviceContext& dc, const FontSpec& font, int H);
    void DrawRowLabels(DeviceContext& dc, int dataRows);
    void DrawCells(DeviceContext& dc, int dataRows, double fontScale, int right);

    MeasuredWidths measured;
    ControlHandle hBar;
    ControlHandle vBar;
};
