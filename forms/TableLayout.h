// The arithmetic of the two table objects' layout, as pure functions of
// pixel boxes, weights and widths, so that it can be checked by rows of
// numbers: the read-only table's rows, scroll ranges and columns, and the
// edit table's bands and column edges. The objects only draw what these
// give. Pixels are truncated as everywhere in the forms: floating point,
// then + 0.5 and toward zero where a rule says so.
#pragma once

#include <string>
#include <vector>

#include "platform/DeviceContext.h"

// ---- read-only table ----------------------------------------------------------

// Rows of a data area: how many whole rows of the nominal height fit (at
// least 1), the height each then gets, and the font height of 0.9 of it.
struct TableRows {
    int visible = 1;
    double height = 1.0;
    int fontHeight = 1;
};
// areaHeight: the data area from its inner top; rowHeight: pixels at font
// scale 1. A row height that is not positive gives one row.
TableRows ComputeTableRows(int areaHeight, int rowHeight, double fontScale);

// The vertical scroll bar of a table: positions count units of rows, so
// that a bar's range stays within 16000 positions.
struct RowScrollRange {
    int unit = 1;     // rows per position
    int maximum = 0;  // range 0 .. maximum
    int page = 0;
};
RowScrollRange ComputeRowScrollRange(int rows, int visibleRows);

// The bar position a scroll action asks for (see ScrollCode): arrows and
// pages move by one position, the thumb goes where it was dragged, top to
// 0 and bottom to the given end. The bar then keeps it within its range.
int ScrolledPosition(int code, int current, int thumb, int bottom);
// The bar position a wheel turn asks for: toward the user (a negative
// delta) step positions on, at most to rows; away, step back to at least 0;
// no turn, where it is.
int WheelPosition(int delta, int current, int step, int rows);

// Lines of a column header: lines end at line feeds, and what is counted is
// what is drawn.
int HeaderLineCount(const std::string& header);
// The header as the multi-line text drawing takes it (lines ended by CR).
std::string HeaderDrawText(const std::string& header);

// Column width modes.
enum class ColumnWidthMode { Fixed = 0, FitToContent = 1, EqualShares = 2 };
// The widths vector (columns + 1 entries) of the modes that need no
// measuring: fixed, or equal shares of the available width. With row labels
// entry 0 is the label column's fixed width and column c goes to entry
// c + 1; without, to entry c. A table without columns gets no entries.
std::vector<int> FixedColumnWidths(int columns, int fixedWidth, double fontScale);
std::vector<int> EqualColumnWidths(int columns, bool rowLabels, int fixedWidth, double fontScale, int available);

// How many columns are drawn from the first visible column on: 1, plus one
// for each width whose running sum from x0 stays at or below right, and
// never more than the widths that exist from there (the edges read one
// width per column).
int CountVisibleColumns(const std::vector<int>& widths, int firstColumn, int x0, int right);
// The visibleCount + 1 column edges from x0.
std::vector<int> ColumnEdges(const std::vector<int>& widths, int firstColumn, int visibleCount, int x0,
                             bool rowLabels);
// The column under x: -1 before the first edge or beyond the last; the label
// column gives firstColumn - 1.
int ColumnAtX(const std::vector<int>& edges, int firstColumn, int labelOffset, int x);

// ---- edit table ------------------------------------------------------------------

// The pixel layout of an edit table inside its box (l, t, r, b): the scroll
// bar's left edge, the row-number band's right edge, row and font heights
// and the column edges. A total weight that is not positive gives no
// columns (no edges).
struct EditTableGeometry {
    int scrollLeft = 0;
    int numbersRight = 0;
    double rowHeight = 0;
    int fontHeight = 0;
    std::vector<int> edges;
};
struct EditTableBands {
    bool rowNumbers = false;
    int rowNumberWeight = 0;
    bool scrollBar = false;
    int scrollWeight = 0;
};
EditTableGeometry ComputeEditTableGeometry(const Rect& box, const EditTableBands& bands, const int* weights,
                                           int columns, int visibleRows);
