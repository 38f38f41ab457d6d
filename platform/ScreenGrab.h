// A picture of the whole screen of the display the program runs on, saved
// as PNG (test artifacts of the end-to-end test).
#pragma once

#include <string>

#include "platform/DeviceContext.h"

// With an area, only that rectangle of the screen.
bool SaveScreenPng(const std::string& pngPath, const Rect* area = nullptr);
