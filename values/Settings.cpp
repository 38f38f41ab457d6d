/*
 * Defines the shared display and plot settings and gives each one its starting value.
 */
#include "values/Settings.h"

std::atomic<int> AngleMode{1};
std::atomic<int> NumberFormat{1};
std::atomic<int> CoordinateMode{1};
std::atomic<int> NumDecimals{4};
std::atomic<int> NumSubdivisions[2] = {6, 6};
std::atomic<int> LogAxes[2] = {0, 0};
std::string BackgroundImagePath;
std::atomic<int> DebugMode{0};
