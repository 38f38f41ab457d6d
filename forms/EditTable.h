// The edit table: a grid of text cells with a fixed number of columns
// whose widths follow weights, a band of row numbers on the left, an
// optional vertical scroll bar on the right, a current cell edited in place
// by a one-line edit control laid over it, and an optional rectangular range
// selection made by dragging.
//
// The cell editor's text goes into the cell at every keystroke (the form
// window routes the editor's changes to CommitEdit), and the host hears
// every change through the cell-changed callback. When the current cell
// changes (a click, a navigation key, SetCurrentCell) the editor takes the
// new cell's index and text at once, before the next key reaches it, so
// keys typed faster than the window repaints land in the cell that was
// current when they were typed; the next draw only moves it over the cell.
// The editor takes the focus, with its text selected, only when the current
// cell changes by a click or a navigation key (a hidden editor when the
// draw shows it); other repaints leave the focus alone. The index of the
// cell under the editor is cleared whenever the editor is hidden or the
// grid resized, so the editor never writes into another cell.
#pragma once

#include <string>
#include <vector>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "forms/TableLayout.h"
#include "platform/ControlHandle.h"

class CxEditTable : public CxObject, public EditTableRole, public MouseRole, public ScrollRole {
public:
    static constexpr int MaxColumns = 16;

    bool Load(const FormWord* record) override;
    bool CreateControl() override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;
    void FillSampleContent() override;
    std::function<void()> KeepScreenState() override;

    // Shape and content. Columns are clamped to 1 .. 16, rows to 0 or more.
    void SetRowCount(int n);
    void SetSize(int rowCount, int columnCount);
    std::string GetCell(int row, int column) const;
    void SetCell(int row, int column, const std::string& text);
    void Clear();

    // Current cell and selection.
    void ResetSelection();
    void SetCurrentCell(int row, int column);
    void SelectRow(int row);
    int GetSelectedRow() const;
    bool IsCellSelected(int visibleRowOffset, int column) const;
    int ColumnFromX(int x) const;
    int RowFromY(int y) const;
    bool UpdateScrollRange();

    // EditTableRole.
    void CommitEdit() override;
    bool IsCellEditor(const Control* control) const override { return editor.Is(control); }
    bool HasFocus() const override;
    bool MoveNext() override;
    bool MoveDown() override;
    bool MoveUp() override;
    bool DeleteSelection() override;

    // MouseRole.
    void OnLButtonDown(DeviceContext*, unsigned flags, int x, int y) override;
    void OnMouseMove(DeviceContext*, unsigned flags, int x, int y) override;
    bool OnLButtonDblClk(DeviceContext*, unsigned flags, int x, int y) override;
    void OnRButtonDown(DeviceContext*, unsigned flags, int x, int y) override;
    void OnRButtonDblClk(DeviceContext*, unsigned flags, int x, int y) override;
    void OnMouseWheel(DeviceContext*, unsigned flags, int delta, int x, int y) override;
    // ScrollRole.
    void OnVScroll(int code, int position, const Control* bar) override;

    // The child controls while they exist (user-interface thread only).
    Control* CellEditor() const { return editor.Get(); }
    Control* ScrollBar() const { return scrollBar.Get(); }

    int cellCount = 0;
    std::vector<int> columnEdges;
    std::vector<COLORREF> rowColours;
    int currentRow = -1, currentColumn = -1;
    int highlightRow = -1, highlightColumn = -1;
    int editedCell = -1;
    int editing = 0;
    int redrawWholeWindow = 1;
    int modified = 0;
    int scrollRows = 0, scrollVisibleRows = 0;
    int firstVisibleRow = 0;
    int selStartRow = -1, selEndRow = -1, selStartColumn = -1, selEndColumn = -1;
    double rowPixels = 0;
    double gridTop = 0;
    COLORREF cellTextColour = 0, numberTextColour = 0, backgroundColour = 0xFFFFFF, numberBandColour = 0xC0C0C0;
    int cellFaceIndex = 0, cellWeightIndex = 0, cellItalic = 0, cellAlignment = 0;
    int numberFaceIndex = 0, numberWeightIndex = 0, numberItalic = 0, numberAlignment = 0;
    int showRowNumbers = 0, showScrollBar = 0, frameStyle = 0;
    int rows = 1, columns = 1, visibleRows = 1;
    int rowNumberWeight = 0, scrollBarWeight = 0;
    int columnWeights[MaxColumns] = {100, 100, 100, 100, 100, 100, 100, 100,
                                     100, 100, 100, 100, 100, 100, 100, 100};
    int rangeSelection = 0;
    std::vector<std::string> cells;
    FormCallback cellChanged = nullptr;
    FormCellCallback firstDoubleClick = nullptr;
    FormCellCallback secondDoubleClick = nullptr;
    FormCallback selectionChanged = nullptr;

private:
    bool Inside(int x, int y) const { return lastPixelBox.Contains({x, y}); }
    bool ValidCell(int cell) const { return cell >= 0 && cell < cellCount && cell < static_cast<int>(cells.size()); }
    // Tells the host of a new current cell; false (and a message) when a
    // callback is installed but the table has no host window.
    bool NotifySelection();
    void InvalidateAfterMove();
    void InvalidateBox() { InvalidateHostArea(&lastPixelBox); }
    void HideEditor();
    // Gives the editor the current cell's index and text while editing.
    void EditorToCurrentCell(bool takeFocus);
    // Sets the editor's text without committing it to a cell.
    void FillEditor(Control& c, const std::string& text);
    void PlaceEditor(int cell, const Rect& area, const FontSpec& font);
    void ScrollBarTo(int position);
    int ScrollBarPosition() const;
    void AfterNavigation();
    void DrawGrid(DeviceContext& dc, const EditTableGeometry& g, const Rect& box);
    void DrawRowNumbers(DeviceContext& dc, const EditTableGeometry& g, const Rect& box);
    void DrawCells(DeviceContext& dc, const EditTableGeometry& g, const Rect& box, bool printing);

    ControlHandle editor;
    ControlHandle scrollBar;
    // Set by a click or a navigation key while the editor is hidden: the
    // next draw that places the editor gives it the focus and selects its
    // text.
    bool focusEditor = false;
    // Set while the table writes into its own editor, whose change
    // notification must not commit anything.
    bool fillingEditor = false;
};
