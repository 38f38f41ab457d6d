// The grid and the axes of a plot: tick marks, numeric labels and a
// marked-up title. Ranges arrive rounded and already scaled by the unit
// prefix. Side flag: for x axes 0 draws along the bottom edge of the
// rectangle and non-zero along the top; for y axes 0 draws along the left
// edge and non-zero along the right. Labels use a font of height u from the
// font table. Each routine selects its own pen and font and puts the
// previous ones back before it returns; the background is left transparent.
// A division or decade count below 1 is taken as 1.
#pragma once

#include <limits>
#include <string>

#include "forms/AxisLabels.h"
#include "platform/DeviceContext.h"

struct AxisStyle {
    COLORREF colour = 0;
    int u = 12;          // label font height in pixels
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
    // Titles drawn as typed, markers as characters: for titles taken from a
    // program, where '^' is an operator and not caption markup.
    bool plainTitles = false;
    // The columns the labels must keep within: the plot's box, beyond
    // which nothing it draws is shown. A label centred under its tick on a
    // horizontal axis that would cross one is moved along until it ends
    // there, so that it is read whole (the last label of a long scientific
    // form, 1.000e+05, would otherwise lose its last figures); a vertical
    // axis is given the room its labels need to end LabelGap inside them
    // (YAxisExtraRoom).
    int labelsFrom = std::numeric_limits<int>::min();
    int labelsTo = std::numeric_limits<int>::max();
    // Where the axis reports the labels it drew (null: nowhere). With
    // keepLabels set it first reuses the choice found there when it is for
    // the same texts and its labels stay clear in this drawing: a printout
    // draws the screen's labels.
    AxisLabelChoice* labels = nullptr;
    bool keepLabels = false;
};

// Grid lines inside the rectangle; logarithmic axes add eight minor lines
// per decade. In bar mode the outer vertical lines are drawn as well.
void DrawGrid(DeviceContext& dc, const Rect& rect, int nx, int ny, COLORREF colour, bool logX, bool logY,
              bool barMode);

void DrawLinearXAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                     int side, const AxisStyle& style, bool integerLabels);
// One label per decade, from low upwards (high is not needed).
void DrawLogXAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                  int side, const AxisStyle& style);
void DrawLinearYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                     int side, const AxisStyle& style);
void DrawLogYAxis(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                  int side, const AxisStyle& style);

// The room a y axis needs beyond its usual margin, in pixels (0 for the
// labels of ordinary ranges); the plot widens its margin by as much, so
// that labels and title are drawn whole inside its box:
// - every label ends LabelGap inside the columns labels keep within;
// - the title stands in a column of its own, u wide, beside the labels,
//   centred on the axis's height. When a label beside it (its rows within
//   LabelGap of the title's) reaches into that column (the scientific
//   forms, -1.200e+300, are twice as wide as the column leaves them), the
//   title moves out until it stands LabelGap clear of the widest such
//   label; labels that stay out of its column leave it where it always was.
int YAxisExtraRoom(DeviceContext& dc, const Rect& rect, const std::string& title, double low, double high, int n,
                   int side, bool log, const AxisStyle& style);
