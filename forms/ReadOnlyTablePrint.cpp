// The complete listing of a read-only table: after a form's page, a table
// holding more rows than it shows offers to print all of them in Courier on
// further pages, each titled with the table's name and the printout's page
// counter. The screen table is not scrolled or changed by it.
#include <algorithm>
#include <cstdio>

#include "forms/FontTable.h"
#include "forms/ReadOnlyTable.h"
#include "platform/Services.h"

namespace {

// The page layout of the listing, from the page size in printer dots.
struct ListingPage {
    int margin, bottom, right, font, gap;
    explicit ListingPage(Size page)
        : margin(page.cx / 10), bottom(page.cy - page.cx / 10), right(page.cx - page.cx / 10),
          font(std::max((page.cy - 2 * (page.cx / 10)) / 60, 1)), gap((page.cx - 2 * (page.cx / 10)) / 30)
    {
    }
    int FirstColumnX() const { return margin + 2 * font + gap; }
};

FontSpec ListingFont(int height)
{
    constexpr int FixedPitch = 1;
    return {"Courier", height, 400, false, 0, FixedPitch | FF_SWISS};
}

} // namespace

std::function<void()> CxPinax::KeepScreenState()
{
    // What a draw writes and the mouse and scroll handlers read; a print draw
    // does not touch the scroll position or the bars.
    struct State {
        Rect box;
        int visibleRows, visibleColumns, dataTop, labelOffset, headerLines;
        double rowPixels;
        std::vector<int> edges, widths;
        MeasuredWidths measured;
    } s{lastPixelBox, visibleRows, visibleColumns, dataTop, labelOffset, headerLines, rowPixels,
        columnEdges, columnWidths, measured};
    return [this, s] {
        lastPixelBox = s.box;
        visibleRows = s.visibleRows;
        visibleColumns = s.visibleColumns;
        dataTop = s.dataTop;
        labelOffset = s.labelOffset;
        headerLines = s.headerLines;
        rowPixels = s.rowPixels;
        columnEdges = s.edges;
        columnWidths = s.widths;
        measured = s.measured;
    };
}

bool CxPinax::PrintFullTable(PrintJob& job, int& pageCounter)
{
    // Only rows the screen does not show call for a listing; header lines
    // take rows of the table's height.
    if (rows <= DataRowsShown())
        return true;
    const std::string name = tableName.empty() ? "Table" : tableName;
    const std::string question = name + " contains more data than can fit within the form window.\r\n" +
                                 "\r\nWould you like a printout of the entire table ?\r\n";
    if (ShowMessageBox(question, MessageBoxKind::YesNo) != IDYES)
        return true;

    const ListingPage page(job.PageSize());
    const FontSpec font = ListingFont(page.font);
    std::vector<int> widths;
    bool pageOpen = false;
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        if (!pageOpen || y > page.bottom) {
            if (pageOpen && !job.EndPage())
                return false;
            if (!job.StartPage())
                return false;
            pageOpen = true;
            DeviceContext& dc = job.Dc();
            dc.SelectFont(font);
            dc.SetTextColor(0x000000);
            dc.SetBkMode(BackgroundMode::Transparent);
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            if (widths.empty()) {
                widths.assign(columns, 0);
                for (int c = 0; c < columns; ++c)
                    for (int row = 0; row < rows; ++row)
                        widths[c] = std::max(widths[c], dc.GetTextExtent(GetCell(row, c)).cx);
            }
            char title[300];
            std::snprintf(title, sizeof title, "Complete %s Listing - Page %d", name.c_str(), pageCounter++);
            dc.TextOut(page.margin, page.margin - 3 * page.font, title);
            const Pen oldPen = dc.SelectPen(BlackPen());
            dc.MoveTo(page.margin, page.margin - 2 * page.font);
            dc.LineTo(page.right, page.margin - 2 * page.font);
            y = page.margin;
            for (int c = 0, x = page.FirstColumnX(); c < columns; x += widths[c] + page.gap, ++c) {
                dc.TextOut(x, y, columnHeaders[c]);
                dc.MoveTo(x, y + page.font);
                dc.LineTo(x + widths[c], y + page.font);
            }
            dc.SelectPen(oldPen);
            y += static_cast<int>(1.5 * page.font);
        }
        DeviceContext& dc = job.Dc();
        dc.TextOut(page.margin, y, rowLabels[r]);
        for (int c = 0, x = page.FirstColumnX(); c < columns; x += widths[c] + page.gap, ++c)
            dc.TextOut(x, y, GetCell(r, c));
        y += page.font;
    }
    return job.EndPage();
}
