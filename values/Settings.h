// The user's display and plot choices. The main window writes them from its
// controls and from script and configuration files; the compiler, the value
// formatting, the interpreter and the plot window read them. The numeric
// settings are atomic because a script file may be opened while a run is
// formatting output on the worker thread.
#pragma once

#include <atomic>
#include <string>

// Non-zero: angles in degrees; 0: radians.
extern std::atomic<int> AngleMode;
// Non-zero: scientific notation; 0: fixed notation.
extern std::atomic<int> NumberFormat;
// Non-zero: complex values as magnitude and angle; 0: real and imaginary part.
extern std::atomic<int> CoordinateMode;
// Digits after the decimal point (any value when read from a script file;
// the formatting clamps it where the format is built).
extern std::atomic<int> NumDecimals;
// Axis divisions of the plot window, x and y.
extern std::atomic<int> NumSubdivisions[2];
// Non-zero: that axis of the plot window is logarithmic, x and y.
extern std::atomic<int> LogAxes[2];
// The picture drawn behind the plot window's plot; user interface thread only.
extern std::string BackgroundImagePath;
// Non-zero: every successful expression compilation prints its token lists.
extern std::atomic<int> DebugMode;
