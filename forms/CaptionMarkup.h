// Marked-up captions: '^' and '~' cut a text into runs that alternate plain
// and script, beginning with a plain run. A script run is raised when the
// marker that ends it is '^' and lowered when it is '~'; a last script run
// that no marker ends keeps the marker that began it (x^2 raises the 2).
// Markers are never drawn in marked-up text; the plain one-line routines
// (DrawAlignedText, DrawTextInRect) draw them as characters.
//
// All routines draw with the device context's text colour, background mode
// and alignment as the caller set them. Alignment arguments: 0 left,
// 1 centred, any other value right.
#pragma once

#include <string>

#include "platform/DeviceContext.h"

// Draws a marked-up text whose first run has its top left corner at (x, y).
void DrawRichText(DeviceContext& dc, int x, int y, const std::string& text);
// The same, each run clipped to the rectangle.
void DrawRichTextClipped(DeviceContext& dc, int x, int y, const Rect& clip, const std::string& text);
// The same for text reading upwards; the caller has selected a font turned
// by 90 degrees.
void DrawRichTextVertical(DeviceContext& dc, int x, int y, const std::string& text);
// Lines separated by carriage returns, each a marked-up text, aligned in the
// rectangle. A line count below 1 counts as 1.
void DrawMultiLineText(DeviceContext& dc, const Rect& rect, const std::string& text, int alignment, int lineCount);
// Width of the text without its markers, in the selected font.
int GetRichTextExtent(DeviceContext& dc, const std::string& text);
int GetPlainTextWidth(DeviceContext& dc, const std::string& text);
// One line in the selected font, clipped to the rectangle.
void DrawAlignedText(DeviceContext& dc, const Rect& rect, const std::string& text, int alignment);
// One line in a font of 0.8 of the rectangle's height from the font table.
void DrawTextInRect(DeviceContext& dc, const Rect& rect, const std::string& text, int faceIndex, int weightIndex,
                    int italic, int alignment);
