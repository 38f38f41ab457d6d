// The numbers along a plot's axes: the text of each tick's label, and which
// ticks get theirs drawn. Pure functions of the range, the tick count and
// the labels' measured extents, so that the screen, a printout and a copy
// make the same choices, and tests can run them as rows.
#pragma once

#include <string>
#include <vector>

enum class AxisLabelForm {
    Axis,         // linear x axes (FormatAxisNumber)
    Fixed,        // linear y axes (FormatFixedNumber)
    Integer,      // linear x axes asked for whole numbers ("%.0f", as asked)
    Engineering,  // logarithmic axes, one label per decade (FormatEngineering)
};

// The value of tick i of n from low to high. low + i * step leaves rounding
// noise where the ticks pass zero (1.4e-17 for -0.1 + 2 * 0.05): a tick
// within a few units in the last place of the ends' size from zero is 0.
// Ticks of ranges wider than the largest double are finite too.
double TickValue(double low, double high, int i, int n);

// The labels of the n + 1 ticks of an axis from low to high (a logarithmic
// axis: low, 10 low, 100 low, ...; high is not needed). Each form's own
// texts are kept wherever they read well: every label within half a tick
// of its tick's value, and no two neighbours alike. Where they do not (a
// range narrow beside its values: 1000000 .. 1000001 reads 1.000e+06 at
// every tick), all labels get the digits the tick spacing needs, in the
// fixed or the scientific form, whichever is shorter. A logarithmic axis
// whose engineering labels would run to more than MaxEngineeringDigits
// digits before the prefix letter, or would not read as their values
// (1e290 as hundreds of digits and a G; 1e-16 as 0.000p), labels every
// decade in the scientific form (1e+290).
std::vector<std::string> AxisLabelTexts(double low, double high, int n, AxisLabelForm form);
inline constexpr int MaxEngineeringDigits = 4;  // 1000G still; 10000G no longer

// The columns (on an x axis) or rows (on a y axis) a label covers,
// [from, to).
struct LabelSpan {
    int from = 0, to = 0;
};

// The ticks whose labels are drawn, in order, so that every two drawn
// neighbours stand at least minGap pixels apart. Every label when they
// all do; otherwise every k-th from the first, k the smallest of 2, 5,
// 10, 20, ... and the divisors of the tick count that works, with the
// last tick's label in place of the k-th before it when the two would
// meet. A plot with fewer labels is better than one with none readable.
// When even the two end labels meet, only the first is drawn.
std::vector<int> ChooseDrawnLabels(const std::vector<LabelSpan>& spans, int minGap);
// Whether the drawn labels stand at least minGap apart.
bool LabelsStayClear(const std::vector<LabelSpan>& spans, const std::vector<int>& drawn, int minGap);

// The clear space between two labels side by side, and between the labels
// of a y axis and its title: half the font height, about the width of one
// digit, so that neighbours read as two numbers and not as one run of ink
// (the characters inside one label are 2 to 3 pixels apart). Labels one
// above the other need only keep their text cells apart: the cells'
// leading and descent leave a third of the font height between the ink.
inline int LabelGap(int u) { return u / 2; }

// What an axis drew: its labels and the ticks that carry them. The plot
// keeps the choice of its screen picture, so that a printout or a copy,
// drawn with other measured widths, shows the same labels.
struct AxisLabelChoice {
    std::vector<std::string> texts;
    std::vector<int> drawn;
};
