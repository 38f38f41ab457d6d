// The plot's layout as rows. The expected numbers follow from the unit size
// u = max(12, min(width / 4, height / 4) / (6 - layout term)) and the
// margins in units of it (bottom 2.5 u for a linear x axis, 3 u for a
// logarithmic one, 1.5 u for none; 5.5 u beside a y axis, else 1.5 u; top
// u, 2 u with a title), the gaps g = u / 4 around the data, all truncated;
// they were worked out by hand and checked with a short script of those
// formulas.
#include <gtest/gtest.h>

#include "forms/PlotLayout.h"

namespace {

constexpr Rect Box{0, 0, 400, 300};  // u = 15, g = 3

struct LayoutRow {
    const char* name;
    PlotLayoutInput in;
    bool fits;
    int u, gs;
    PlotMargins margins;  // left, top, right, bottom
    Rect inner;
};

TEST(PlotLayout, FrameAndDataRectangleByAxisKindsAndBox)
{
    const LayoutRow rows[] = {
        {"linear x and Y1", {.box = Box}, true, 15, 3, {82, 15, 22, 37}, {85, 18, 375, 260}},
        {"a plot title doubles the top margin", {.box = Box, .titled = true}, true, 15, 3, {82, 30, 22, 37},
         {85, 33, 375, 260}},
        {"logarithmic x: taller ticks below", {.box = Box, .xType = 2}, true, 15, 3, {82, 15, 22, 45},
         {85, 18, 375, 252}},
        {"no x axis", {.box = Box, .xType = 0}, true, 15, 3, {82, 15, 22, 22}, {85, 18, 375, 275}},
        {"linear Y2", {.box = Box, .y2Type = 1}, true, 15, 3, {82, 15, 82, 37}, {85, 18, 315, 260}},
        {"logarithmic Y2", {.box = Box, .y2Type = 2}, true, 15, 3, {82, 15, 82, 37}, {85, 18, 315, 260}},
        {"no Y1", {.box = Box, .y1Type = 0}, true, 15, 3, {22, 15, 22, 37}, {25, 18, 375, 260}},
        {"kind 3 is no axis", {.box = Box, .xType = 3, .y1Type = 3, .y2Type = 3}, true, 15, 3, {22, 15, 22, 22},
         {25, 18, 375, 275}},
        {"a box away from the origin", {.box = {10, 20, 410, 320}}, true, 15, 3, {82, 15, 22, 37},
         {95, 38, 385, 280}},
        {"small box: u is at least 12", {.box = {0, 0, 100, 100}}, true, 12, 3, {66, 12, 18, 30},
         {69, 15, 79, 67}},
        {"layout term 0", {.box = Box, .layoutTerm = 0}, true, 12, 3, {66, 12, 18, 30}, {69, 15, 379, 267}},
        {"layout term 3", {.box = {0, 0, 800, 600}, .layoutTerm = 3}, true, 50, 12, {275, 50, 75, 125},
         {287, 62, 713, 463}},
        {"a printed page's box", {.box = {0, 0, 1000, 750}, .fontScale = 2.5}, true, 37, 9, {203, 37, 55, 92},
         {212, 46, 936, 649}},
        {"bar mode: 10 pixels per curve at the sides", {.box = Box, .barCurves = 3}, true, 15, 33,
         {82, 15, 22, 37}, {115, 18, 345, 260}},
        {"bar mode: the side gap scales like the fonts", {.box = Box, .fontScale = 1.5, .barCurves = 3}, true, 15,
         48, {82, 15, 22, 37}, {130, 18, 330, 260}},
        // Wide y labels: each side gives at most a quarter of the data's
        // width before any room (290 / 4 and, with Y2, 230 / 4).
        {"room for the Y1 labels", {.box = Box, .yLabelRoom = {20, 0}}, true, 15, 3, {102, 15, 22, 37},
         {105, 18, 375, 260}},
        {"room for Y1 labels up to a quarter of the data", {.box = Box, .yLabelRoom = {500, 0}}, true, 15, 3,
         {154, 15, 22, 37}, {157, 18, 375, 260}},
        {"room on both sides, each up to a quarter", {.box = Box, .y2Type = 1, .yLabelRoom = {500, 500}}, true, 15, 3,
         {139, 15, 139, 37}, {142, 18, 258, 260}},
        {"no room beside a side without an axis", {.box = Box, .yLabelRoom = {0, 40}}, true, 15, 3,
         {82, 15, 22, 37}, {85, 18, 375, 260}},
        // Only the outline: the numbers of these rows are not looked at.
        {"49 pixels wide", {.box = {0, 0, 49, 300}}, false, 0, 0, {}, {}},
        {"49 pixels high", {.box = {0, 0, 300, 49}}, false, 0, 0, {}, {}},
        {"margins wider than the box", {.box = {0, 0, 90, 300}}, false, 0, 0, {}, {}},
        {"layout term 5: margins beyond the box", {.box = {0, 0, 800, 600}, .layoutTerm = 5}, false, 0, 0, {}, {}},
        {"a layout term above 5 counts as 5", {.box = {0, 0, 800, 600}, .layoutTerm = 9}, false, 0, 0, {}, {}},
    };
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.name);
        const PlotLayout L = LayOutPlot(row.in);
        EXPECT_EQ(L.fits, row.fits);
        if (!row.fits)
            continue;
        EXPECT_EQ(L.u, row.u);
        EXPECT_EQ(L.g, row.u / 4);
        EXPECT_EQ(L.gs, row.gs);
        EXPECT_EQ(L.margins, row.margins);
        const Rect& P = row.in.box;
        EXPECT_EQ(L.frame, (Rect{P.left + row.margins.left, P.top + row.margins.top, P.right - row.margins.right,
                                 P.bottom - row.margins.bottom}));
        EXPECT_EQ(L.inner, row.inner);
    }
}

// The axes draw along the frame's edges (the data rectangle moved out by
// the gaps), the title sits in the top 1.6 u of the box, and labels keep
// inside the box's outer edge.
TEST(PlotLayout, PlacesOfTheAxesTitleAndLabels)
{
    const struct {
        const char* name;
        PlotLayoutInput in;
        Rect title, xAxis, y1Axis, y2Axis;
        int labelsFrom, labelsTo;
    } rows[] = {
        {"screen", {.box = Box, .y2Type = 1, .edgeWidth = 2}, {0, 0, 400, 24}, {85, 21, 315, 263},
         {82, 18, 312, 260}, {88, 18, 318, 260}, 2, 398},
        {"bar mode", {.box = {10, 20, 410, 320}, .barCurves = 3}, {10, 20, 410, 44}, {125, 41, 355, 283},
         {92, 38, 322, 280}, {158, 38, 388, 280}, 10, 410},
        {"room for wide labels", {.box = Box, .titled = true, .yLabelRoom = {20, 0}}, {0, 0, 400, 24},
         {105, 36, 375, 263}, {102, 33, 372, 260}, {108, 33, 378, 260}, 0, 400},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PlotLayout L = LayOutPlot(row.in);
        ASSERT_TRUE(L.fits);
        EXPECT_EQ(L.title, row.title);
        EXPECT_EQ(L.xAxis, row.xAxis);
        EXPECT_EQ(L.yAxis[0], row.y1Axis);
        EXPECT_EQ(L.yAxis[1], row.y2Axis);
        EXPECT_EQ(L.xAxis.bottom, L.frame.bottom);
        EXPECT_EQ(L.yAxis[0].left, L.frame.left);
        EXPECT_EQ(L.yAxis[1].right, L.frame.right);
        EXPECT_EQ(L.labelsFrom, row.labelsFrom);
        EXPECT_EQ(L.labelsTo, row.labelsTo);
    }
}

} // namespace
