// Where the parts of a plot go inside its pixel box: the frame, the data
// rectangle within it, the margins that hold the axes' labels and titles,
// and the places of the titles. A pure function of the box, the font scale,
// the axis kinds and the room the y labels were measured to need, so that
// the screen, a printout and a copy lay out by the same arithmetic, and
// tests can run it as rows.
//
// Everything scales with the unit size u (the label font's height): the
// margins are multiples of it, and the frame keeps a gap of at least u / 4
// around the data.
#pragma once

#include "platform/DeviceContext.h"

struct PlotLayoutInput {
    Rect box;  // the pixel box
    double fontScale = 1.0;
    int layoutTerm = 1;  // u divides by 6 - layoutTerm (a term above 5 counts as 5)
    // Axis kinds: 0 none, 1 linear, 2 logarithmic (any other value: none).
    int xType = 1, y1Type = 1, y2Type = 0;
    bool titled = false;  // the plot has a title: the top margin doubles
    // The curves standing side by side in bar mode (0 outside it): each
    // widens the gap at the sides by 10 pixels, scaled like the fonts, so
    // that the outer bars stay inside the frame.
    int barCurves = 0;
    int edgeWidth = 0;  // the width of the box's outer edge
    // The room the labels of the Y1 (left) and the Y2 (right) axis need
    // beyond their usual margin, as measured beside this layout's y axis
    // rectangles (YAxisExtraRoom). Each side gives at most a quarter of the
    // data's width; a side without an axis gives none.
    int yLabelRoom[2] = {0, 0};
};

struct PlotMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PlotMargins&) const = default;
};

struct PlotLayout {
    // False for a box under 50 pixels either way, or one whose margins leave
    // no room for data: it shows only its outline.
    bool fits = false;
    int u = 12;   // the unit size
    int g = 3;    // the gap between frame and data at the top and bottom
    int gs = 3;   // the same at the sides
    PlotMargins margins;  // between the box and the frame
    Rect frame;
    Rect inner;  // the data rectangle
    Rect title;  // the plot title, centred in it
    // The rectangles the axes draw along: the x axis along the bottom edge
    // of xAxis, the Y1 axis along the left edge of yAxis[0], the Y2 axis
    // along the right edge of yAxis[1] (the data rectangle moved out by the
    // gaps, so that ticks start at the frame).
    Rect xAxis;
    Rect yAxis[2];
    // The columns axis labels keep within: the box inside its outer edge.
    int labelsFrom = 0, labelsTo = 0;
};

PlotLayout LayOutPlot(const PlotLayoutInput& in);
