// The tables' layout arithmetic as rows of numbers: rows and fonts from a
// data area, scroll ranges of long tables, column widths, edges and hit
// tests of the read-only table, and the edit table's bands and edges.
#include <gtest/gtest.h>

#include "forms/TableLayout.h"

namespace {

// Checks the table layout functions against cases whose expected numbers can be traced by hand
// from the inputs. The functions are called directly with plain values and need no window or
// device context. Rows come from an area and a row height, scroll ranges from a row count, widths
// from a column count, edges and hits from a width vector, and the edit table from a rectangle,
// options and weights.
TEST(TableLayout, RowsAndFontsOfADataArea)
{
    // The visible rows are the area over the row height, rounded and at least one, and the height
    // is the area over that count. The font is nine tenths of the height, rounded. For example,
    // 200/30 = 6.67 gives 7 rows of 28.57 and a font of 26. An area of 5 gives one row of 5 and a
    // font of 4.5, rounded to 5.
    struct Case {
        const char* name;
        int area, rowHeight;
        double fontScale;
        int visible;
        double height;
        int font;
    } cases[] = {
        {"200 pixels of 20-pixel rows", 200, 20, 1.0, 10, 20.0, 18},
        {"a printer's font scale doubles the rows", 400, 20, 2.0, 10, 40.0, 36},
        {"a part row rounds", 200, 30, 1.0, 7, 200.0 / 7, 26},
        {"a row height of 0 gives one row", 200, 0, 1.0, 1, 200.0, 180},
        {"a negative row height gives one row", 200, -5, 1.0, 1, 200.0, 180},
        {"an area smaller than a row still has one", 5, 20, 1.0, 1, 5.0, 5},
    };
    for (const Case& c : cases) {
        const TableRows rows = ComputeTableRows(c.area, c.rowHeight, c.fontScale);
        EXPECT_EQ(rows.visible, c.visible) << c.name;
        EXPECT_DOUBLE_EQ(rows.height, c.height) << c.name;
        EXPECT_EQ(rows.fontHeight, c.font) << c.name;
    }
}

TEST(TableLayout, ScrollRangesKeepWithin16000Positions)
{
    // The unit is the fewest rows per position that keeps the maximum within 16000, and the row
    // count and visible rows are divided by it. For example, 40000 rows need a unit of 3, which
    // gives 13333 positions and a page of 10/3 = 3.
    struct Case {
        int rows, visible, unit, maximum, page;
    } cases[] = {
        {50, 10, 1, 50, 10},
        {16000, 10, 1, 16000, 10},
        {16001, 10, 2, 8000, 5},
        {40000, 10, 3, 13333, 3},
        {0, 10, 1, 0, 10},
    };
    for (const Case& c : cases) {
        const RowScrollRange r = ComputeRowScrollRange(c.rows, c.visible);
        EXPECT_EQ((std::vector<int>{r.unit, r.maximum, r.page}), (std::vector<int>{c.unit, c.maximum, c.page}))
            << c.rows << " rows";
    }
}

TEST(TableLayout, HeaderLinesAreCountedAsTheyAreDrawn)
{
    EXPECT_EQ(HeaderLineCount("Date"), 1);
    EXPECT_EQ(HeaderLineCount("Date\nTime"), 2);
    EXPECT_EQ(HeaderLineCount("a\nb\nc"), 3);
    EXPECT_EQ(HeaderDrawText("Date\nTime"), "Date\rTime") << "the multi-line drawing ends lines at CR";
}

TEST(TableLayout, ColumnWidthsOfTheModesThatNeedNoMeasuring)
{
    // Each width list has one more entry than there are columns, with the label column first. Each
    // column gets one pixel more than its whole share: 300/3 = 100 gives 101, and (300 - 40)/3 =
    // 86 gives 87. A width of 3 is raised to 10, so 10/2 = 5 gives 6.
    EXPECT_EQ(EqualColumnWidths(3, false, 40, 1.0, 300), (std::vector<int>{101, 101, 101, 101}));
    EXPECT_EQ(EqualColumnWidths(3, true, 40, 1.0, 300), (std::vector<int>{40, 87, 87, 87}));
    EXPECT_EQ(EqualColumnWidths(2, false, 40, 1.0, 3), (std::vector<int>{6, 6, 6})) << "at least 10 pixels to share";
    EXPECT_TRUE(EqualColumnWidths(0, false, 40, 1.0, 300).empty()) << "no columns, no division";
    EXPECT_EQ(FixedColumnWidths(2, 40, 1.5), (std::vector<int>{60, 60, 60}));
    EXPECT_TRUE(FixedColumnWidths(-1, 40, 1.0).empty());
}

TEST(TableLayout, VisibleColumnsEdgesAndHits)
{
    struct Case {
        const char* name;
        std::vector<int> widths;
        int first;
        bool labels;
        int right;
        int count;
        std::vector<int> edges;
    } cases[] = {
        {"all fit, labels", {30, 50, 50, 50}, 0, true, 300, 4, {10, 40, 90, 140, 190}},
        {"the last one is cut", {30, 50, 50, 50}, 0, true, 170, 4, {10, 40, 90, 140, 190}},
        {"one cut, one hidden", {30, 50, 50, 50}, 0, true, 100, 3, {10, 40, 90, 140}},
        {"scrolled right, no labels", {50, 60, 70, 0}, 1, false, 300, 3, {10, 70, 140, 140}},
        {"scrolled to the end reads no width past the vector", {50, 60, 70, 0}, 3, false, 300, 1, {10, 10}},
        {"scrolled past the end", {50, 60, 70, 0}, 9, false, 300, 1, {10, 10}},
    };
    // A column counts while its left edge lies left of the right bound, so at 100 the column from
    // 90 is cut and the one from 140 is hidden. Edges start at 10 and add widths from the first
    // column on. A first column at or past the end still counts as one column of zero width.
    for (const Case& c : cases) {
        const int count = CountVisibleColumns(c.widths, c.first, 10, c.right);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(ColumnEdges(c.widths, c.first, count, 10, c.labels), c.edges) << c.name;
    }
    // Each span holds its left edge but not its right. With 2 as the first column, 10..40 is the
    // label column and gives 1.
    const std::vector<int> edges{10, 40, 90, 140};
    EXPECT_EQ(ColumnAtX(edges, 2, 1, 20), 1) << "the label column gives the first column - 1";
    EXPECT_EQ(ColumnAtX(edges, 2, 1, 45), 2);
    EXPECT_EQ(ColumnAtX(edges, 2, 1, 139), 3);
    EXPECT_EQ(ColumnAtX(edges, 2, 1, 140), -1) << "beyond the last edge";
    EXPECT_EQ(ColumnAtX({10}, 0, 0, 5), -1) << "no visible column";
}

TEST(TableLayout, EditTableBandsAndEdges)
{
    const int weights[16] = {100, 100, 200, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    // The 500 pixels after the 50-pixel line numbers split by weights 100:100:200:100 into 100,
    // 100, 200 and 100. Ten rows share a height of 200 as 20 each.
    const EditTableGeometry g = ComputeEditTableGeometry({0, 0, 550, 200}, {true, 50, false, 0}, weights, 4, 10);
    EXPECT_EQ(g.numbersRight, 50);
    EXPECT_EQ(g.scrollLeft, 550);
    EXPECT_EQ(g.edges, (std::vector<int>{50, 150, 250, 450, 550}));
    EXPECT_DOUBLE_EQ(g.rowHeight, 20.0);
    EXPECT_EQ(g.fontHeight, 18);

    // Without line numbers, numbersRight stays at the left edge of 100. The 400 pixels up to
    // scrollLeft split 100:100 into two columns of 200.
    const EditTableGeometry bar = ComputeEditTableGeometry({100, 0, 700, 100}, {false, 50, true, 100}, weights, 2, 4);
    EXPECT_EQ(bar.scrollLeft, 500);
    EXPECT_EQ(bar.numbersRight, 100);
    EXPECT_EQ(bar.edges, (std::vector<int>{100, 300, 500}));

    const int zero[16] = {};
    const EditTableGeometry none = ComputeEditTableGeometry({0, 0, 550, 200}, {false, 0, false, 0}, zero, 4, 10);
    EXPECT_TRUE(none.edges.empty()) << "weights that sum to nothing give no columns";
    // Weights of -100 and 50 sum to -50, which also gives no columns.
    const int negative[16] = {-100, 50};
    EXPECT_TRUE(ComputeEditTableGeometry({0, 0, 550, 200}, {}, negative, 2, 10).edges.empty());
}

} // namespace
