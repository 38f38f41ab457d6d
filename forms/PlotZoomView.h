// The x window a zoomed plot shows of its X range, and the pan a right-button
// drag leaves. Both work over every range a plot draws, also one wider than
// the largest double (-1.7e308 .. 1.7e308), and compute ordinary ranges
// exactly as the plain sums do.
//
// The pan is the distance of the window's centre from the X minimum. Over a
// range wider than the largest double that distance may pass it too: there
// the pan is held in units of WideScale (numeric/WideRange.h), as the
// scaled sums of the wide-range arithmetic are.
#pragma once

// The unit the pan is held in over [min, max]: WideScale over a range wider
// than the largest double, else 1.
double PanUnit(double min, double max);

struct ZoomView {
    double pan;  // within the range, so that the window lies inside it
    double visibleMin, visibleMax;
};

// The window zoom times narrower than [min, max] (zoom 1 .. 256), centred pan
// from min; a pan that is not a number centres it. Its ends differ whenever
// min and max do, lie within [min, max], and are min and max themselves
// where the window reaches them (at zoom 1 the window is [min, max]).
ZoomView ViewOfZoom(double min, double max, double zoom, double pan);

// The pan after the mouse moved pixels columns to the right (a negative
// count to the left) from where a drag started at panAtStart, over a data
// rectangle width pixels wide: the window moves pixels of its pixel widths
// toward smaller x, so that the data follow the mouse. Where the window
// would leave the range it stops at the range's end.
double PanAfterDrag(double min, double max, double zoom, double panAtStart, int pixels, int width);
