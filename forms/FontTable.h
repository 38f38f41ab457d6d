// Fonts of form objects are chosen by small numbers in form records: a face
// index and a weight index. The table turns them into font requests with
// the attributes every form font shares.
#pragma once

#include <string>

#include "platform/DeviceContext.h"

// Pitch-and-family values of the classic font mapper.
constexpr int FF_DONTCARE = 0;
constexpr int FF_ROMAN = 16;
constexpr int FF_SWISS = 32;
constexpr int FF_MODERN = 48;
constexpr int FF_SCRIPT = 64;

// Face 0 "Arial", 1 "Times", 2 "Courier", 3 "Symbol", 4 "Script MT Bold",
// any other an empty name with FF_SCRIPT. Weight 0 400, 1 600, 2 700, any
// other 900.
void GetFontSpec(int faceIndex, int weightIndex, int& pitchAndFamily, int& weight, std::string& faceName);

// A form font of the given cell height in pixels. Always succeeds on this
// platform; the result is the font to select.
bool CreateFormFont(FontSpec& font, int height, int faceIndex, int weightIndex, int italic);
