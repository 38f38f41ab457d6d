/*
 * Pure layout arithmetic for the read-only and edit tables, with no shared state. The read-only
 * table fits rows with ComputeTableRows, sets its scroll bar with ComputeRowScrollRange, and gets
 * new bar positions from ScrolledPosition or WheelPosition. Columns go in a chain: a widths vector
 * from FixedColumnWidths or EqualColumnWidths, then CountVisibleColumns, then ColumnEdges, and
 * ColumnAtX hit-tests against those edges. The edit table spreads weights over its box in
 * ComputeEditTableGeometry.
 */
#include "forms/TableLayout.h"

#include <algorithm>

#include "platform/Control.h"

namespace {

// Bars of the platform hold at most this many positions; longer tables
// scroll by several rows per position.
constexpr int MaxScrollPositions = 16000;

} // namespace

TableRows ComputeTableRows(int areaHeight, int rowHeight, double fontScale)
{
    TableRows rows;
    // Example: areaHeight 200, rowHeight 20, fontScale 1.2 give nominal 24, so 200 / 24 + 0.5 =
    // 8.83 and 8 rows. Each row is then 25 pixels high, and the font is 25 * 0.9 + 0.5 = 23. A
    // nominal height of zero or less keeps the struct's default of 1 row.
    const double nominal = rowHeight * fontScale;
    if (nominal > 0)
        rows.visible = std::max(1, static_cast<int>(areaHeight / nominal + 0.5));
    rows.height = static_cast<double>(areaHeight) / rows.visible;
    rows.fontHeight = static_cast<int>(rows.height * 0.9 + 0.5);
    return rows;
}

RowScrollRange ComputeRowScrollRange(int rows, int visibleRows)
{
    RowScrollRange range;
    // Example: 40000 rows give unit 40000 / 16000 + 1 = 3 and maximum 13333. Up to 16000 rows,
    // unit stays 1 and the maximum equals rows.
    if (rows > MaxScrollPositions)
        range.unit = rows / MaxScrollPositions + 1;
    range.maximum = rows / range.unit;
    // Fewer visible rows than unit rows give a page of 0.
    range.page = visibleRows / range.unit;
    return range;
}

int ScrolledPosition(int code, int current, int thumb, int bottom)
{
    // Pages step by one position, like arrows. Codes not listed leave the position as it is.
    // Nothing here clamps the result.
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP: return current - 1;
    case SB_LINEDOWN:
    case SB_PAGEDOWN: return current + 1;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return bottom;
    default: return current;
    }
}

int WheelPosition(int delta, int current, int step, int rows)
{
    // The clamp is rows, not rows - 1.
    if (delta < 0)
        return std::min(current + step, rows);
    if (delta > 0)
        return std::max(current - step, 0);
    return current;
}

int HeaderLineCount(const std::string& header)
{
    // A trailing line feed counts as another line: "a\n" gives 2.
    return 1 + static_cast<int>(std::count(header.begin(), header.end(), '\n'));
}

std::string HeaderDrawText(const std::string& header)
{
    std::string text = header;
    // One-for-one replacement, so the text keeps its length.
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

std::vector<int> FixedColumnWidths(int columns, int fixedWidth, double fontScale)
{
    if (columns <= 0)
        return {};
    // All columns + 1 entries get the same truncated width: fixedWidth 60 at scale 1.25 gives 75.
    return std::vector<int>(columns + 1, static_cast<int>(fixedWidth * fontScale));
}

std::vector<int> EqualColumnWidths(int columns, bool rowLabels, int fixedWidth, double fontScale, int available)
{
    if (columns <= 0)
        return {};
    // Example: available 400, 3 columns, row labels, fixedWidth 60 at scale 1. Entry 0 is 60 and
    // the rest are (400 - 60) / 3 + 1 = 114 each. Without labels, all 4 entries are 400 / 3 + 1 =
    // 134. Availability below 10 counts as 10.
    const int w = std::max(available, 10);
    std::vector<int> widths(columns + 1);
    if (rowLabels) {
        widths[0] = static_cast<int>(fixedWidth * fontScale);
        std::fill(widths.begin() + 1, widths.end(), (w - widths[0]) / columns + 1);
    } else {
        std::fill(widths.begin(), widths.end(), w / columns + 1);
    }
    return widths;
}

int CountVisibleColumns(const std::vector<int>& widths, int firstColumn, int x0, int right)
{
    const int available = static_cast<int>(widths.size()) - firstColumn;
    if (available <= 0)
        return 1;
    // The column that crosses right is counted too. Example: widths {50, 50, 50}, x0 10, right
    // 100. The sum 60 gives 2, the sum 110 breaks, so the result is 2.
    int count = 1;
    long long sum = x0;
    for (int i = firstColumn; i < static_cast<int>(widths.size()); ++i) {
        sum += widths[i];
        if (sum > right)
            break;
        ++count;
    }
    return std::min(count, available);
}

std::vector<int> ColumnEdges(const std::vector<int>& widths, int firstColumn, int visibleCount, int x0,
                             bool rowLabels)
{
    std::vector<int> edges(visibleCount + 1, x0);
    // An index outside widths reads as width 0, so edges beyond the vector repeat the last edge.
    auto width = [&](int i) { return i >= 0 && i < static_cast<int>(widths.size()) ? widths[i] : 0; };
    int j = 0;
    // The label column takes slot 0 with widths[0]. After it, slot j takes widths[firstColumn +
    // j].
    if (rowLabels && visibleCount > 0) {
        edges[1] = x0 + width(0);
        j = 1;
    }
    for (; j < visibleCount; ++j)
        edges[j + 1] = edges[j] + width(firstColumn + j);
    return edges;
}

int ColumnAtX(const std::vector<int>& edges, int firstColumn, int labelOffset, int x)
{
    const int count = static_cast<int>(edges.size()) - 1;
    if (count < 1)
        return -1;
    // Example: edges {0, 40, 90, 140}, firstColumn 3, labelOffset 1. x = 50 gives 3 + 2 - 1 - 1 =
    // 3. x = 20 gives 2, the label column. x at or past 140 gives -1.
    for (int i = 1; i <= count; ++i)
        if (x < edges[i])
            return firstColumn + i - labelOffset - 1;
    return -1;
}

EditTableGeometry ComputeEditTableGeometry(const Rect& box, const EditTableBands& bands, const int* weights,
                                           int columns, int visibleRows)
{
    EditTableGeometry g;
    const int l = box.left, t = box.top, r = box.right, b = box.bottom;
    // Example: box from l 0 to r 500, row-number weight 1, scroll weight 1, column weights 4 and
    // 4. The total is 10 and k is 0.1. scrollLeft is 450, numbersRight is 50, and the edges are
    // 50, 250 and 450.
    double total = 0;
    if (bands.rowNumbers)
        total += bands.rowNumberWeight;
    if (bands.scrollBar)
        total += bands.scrollWeight;
    for (int i = 0; i < columns; ++i)
        total += weights[i];
    const double k = total > 0 ? 1.0 / total : 0.0;
    const double width = r - l;
    // Band edges are truncated, while column edges below are rounded with + 0.5.
    g.scrollLeft = bands.scrollBar ? static_cast<int>(r - bands.scrollWeight * k * width) : r;
    g.numbersRight = bands.rowNumbers ? static_cast<int>(l + bands.rowNumberWeight * k * width) : l;
    g.rowHeight = static_cast<double>(b - t) / std::max(visibleRows, 1);
    g.fontHeight = static_cast<int>(g.rowHeight * 0.9 + 0.5);
    if (total <= 0 || columns <= 0)
        return g;
    g.edges.resize(columns + 1);
    g.edges[0] = g.numbersRight;
    // Column edges are accumulated in double and rounded one by one, so rounding errors don't add
    // up across columns.
    double running = g.numbersRight;
    for (int i = 0; i < columns; ++i) {
        running += weights[i] * k * width;
        g.edges[i + 1] = static_cast<int>(running + 0.5);
    }
    return g;
}
