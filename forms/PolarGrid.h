// A phasor diagram drawn into a rectangle of a device context: a polar grid
// (circle, angle ticks with labels, radial lines) and complex values as
// labelled arrows from its centre, scaled so that the largest reaches the
// circle. Angles count counter-clockwise from the positive x direction.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

// Grid of radius 0.75 times the half of the rectangle's smaller side. With
// scale 1 or less: ticks every 5 degrees, labels every 30, radial lines at
// 0 and +-120 degrees (the three phase directions). With scale above 1:
// ticks every 6 degrees, labels every 30 degrees divided by the scale,
// radial lines at 0 and 180 degrees.
void DrawPolarGrid(DeviceContext& dc, const Rect& rect, double scale, COLORREF colour);

// Draws min(|count|, values, labels) entries. Values that are not finite
// are left out, also from the largest magnitude; nothing is drawn when that
// magnitude is not above 0.
void DrawPhasors(DeviceContext& dc, const Rect& rect, COLORREF colour, const std::vector<std::complex<double>>& values,
                 const std::vector<std::string>& labels, int count);
