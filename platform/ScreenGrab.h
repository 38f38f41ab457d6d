// A picture of the whole screen of the display the program runs on, saved
// as PNG (test artifacts of the end-to-end test).
#pragma once

#include <string>

bool SaveScreenPng(const std::string& pngPath);
