/*
 * Implements the recording device context: each call that changes state or draws appends one line
 * to log, built from the helpers below (Hex, Ints, Points, Describe), and then updates the few
 * fields that later queries read. Setters hand back the previous value through std::exchange. The
 * clip stack and origin feed GetClipBox, the selected font feeds the text measures, and the pixel
 * map feeds GetPixel. Every other drawing call only logs, and blits record rectangles but never
 * the image.
 */
#include "platform/RecordingDC.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "script/Utf8Character.h"

namespace {

std::string Hex(COLORREF c)
{
    char buf[16];
    // Keeps the low 24 bits as six zero-padded uppercase hex digits, e.g. 0x12FF gives "0012FF";
    // colours that differ only above bit 23 log alike.
    std::snprintf(buf, sizeof buf, "%06X", c & 0xFFFFFFu);
    return buf;
}

// Joins with commas and no spaces, e.g. {7,7,14,14} gives "7,7,14,14"; an empty list gives "".
std::string Ints(std::initializer_list<int> v)
{
    std::string s;
    for (int n : v) {
        if (!s.empty())
            s += ",";
        s += std::to_string(n);
    }
    return s;
}

std::string Points(const std::vector<Point>& pts)
{
    // The count, a colon, then " x,y" per point: {(1,2),(3,4)} gives "2: 1,2 3,4".
    std::string s = std::to_string(pts.size()) + ":";
    for (const Point& p : pts)
        s += " " + Ints({p.x, p.y});
    return s;
}

const char* PenStyleName(PenStyle s)
{
    switch (s) {
    case PenStyle::Solid: return "Solid";
    case PenStyle::Dash: return "Dash";
    case PenStyle::Dot: return "Dot";
    case PenStyle::DashDot: return "DashDot";
    case PenStyle::DashDotDot: return "DashDotDot";
    case PenStyle::Null: return "Null";
    }
    // Reached only for a value outside the named enumerators.
    return "?";
}

} // namespace

std::string RecordingDC::Describe(const Pen& p)
{
    return std::string(PenStyleName(p.style)) + "," + std::to_string(p.width) + "," + Hex(p.colour);
}

std::string RecordingDC::Describe(const Brush& b)
{
    switch (b.style) {
    case BrushStyle::Null: return "Null";
    case BrushStyle::HatchBDiagonal: return "Hatch," + Hex(b.colour);
    case BrushStyle::Solid: break;
    }
    return "Solid," + Hex(b.colour);
}

std::string RecordingDC::Describe(const FontSpec& f)
{
    return f.face + "," + std::to_string(f.height) + "," + std::to_string(f.weight) + "," + (f.italic ? "i" : "n") +
           "," + std::to_string(f.escapement);
}

std::string RecordingDC::Describe(const Rect& r)
{
    return Ints({r.left, r.top, r.right, r.bottom});
}

RecordingDC::RecordingDC(Size s, bool isPrinter) : surface(s), printing(isPrinter) {}

// A plain prefix match, so "Poly" returns both Polygon and Polyline lines, and an empty prefix
// returns the whole log in order.
std::vector<std::string> RecordingDC::Calls(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& l : log)
        if (l.compare(0, prefix.size(), prefix) == 0)
            out.push_back(l);
    return out;
}

Pen RecordingDC::SelectPen(const Pen& p)
{
    Add("SelectPen " + Describe(p));
    // Returning the old pen lets a caller restore it by selecting it again, which is logged as a
    // second SelectPen.
    return std::exchange(pen, p);
}

Brush RecordingDC::SelectBrush(const Brush& b)
{
    Add("SelectBrush " + Describe(b));
    return std::exchange(brush, b);
}

FontSpec RecordingDC::SelectFont(const FontSpec& f)
{
    Add("SelectFont " + Describe(f));
    return std::exchange(font, f);
}

COLORREF RecordingDC::SetTextColor(COLORREF c)
{
    Add("SetTextColor " + Hex(c));
    return std::exchange(textColour, c);
}

COLORREF RecordingDC::SetBkColor(COLORREF c)
{
    Add("SetBkColor " + Hex(c));
    return std::exchange(bkColour, c);
}

BackgroundMode RecordingDC::SetBkMode(BackgroundMode m)
{
    Add(std::string("SetBkMode ") + (m == BackgroundMode::Opaque ? "Opaque" : "Transparent"));
    return std::exchange(bkMode, m);
}

unsigned RecordingDC::SetTextAlign(unsigned f)
{
    Add("SetTextAlign " + std::to_string(f));
    return std::exchange(textAlign, f);
}

RasterOp RecordingDC::SetROP2(RasterOp op)
{
    Add(std::string("SetROP2 ") +
        (op == RasterOp::CopyPen ? "CopyPen" : op == RasterOp::NotXorPen ? "NotXorPen" : "XorPen"));
    return std::exchange(rop, op);
}

StretchMode RecordingDC::SetStretchBltMode(StretchMode mode)
{
    // Indexed by the enumerator's value, so the names must follow StretchMode's order with values
    // 0 to 3.
    static const char* const names[] = {"ColorOnColor", "Halftone", "BlackOnWhite", "WhiteOnBlack"};
    Add(std::string("SetStretchBltMode ") + names[static_cast<int>(mode)]);
    return std::exchange(stretchMode, mode);
}

void RecordingDC::PushClip(const Rect& r)
{
    Add("PushClip " + Describe(r));
    // Each pushed rectangle is intersected with the one below it, so the top is the combined clip
    // and a pop restores the previous one.
    clips.push_back(clips.empty() ? r : r.Intersect(clips.back()));
}

void RecordingDC::PopClip()
{
    Add("PopClip");
    // A pop on an empty stack is still logged but changes nothing.
    if (!clips.empty())
        clips.pop_back();
}

Rect RecordingDC::GetClipBox() const
{
    // The surface in logical coordinates, shifted by the window origin: origin (10,20) and size
    // 1000×1000 give 10,20,1010,1020.
    Rect whole{origin.x, origin.y, origin.x + surface.cx, origin.y + surface.cy};
    return clips.empty() ? whole : clips.back().Intersect(whole);
}

Point RecordingDC::SetWindowOrigin(Point o)
{
    Add("SetWindowOrigin " + Ints({o.x, o.y}));
    // The origin affects only GetClipBox; later drawing calls log their coordinates as passed.
    return std::exchange(origin, o);
}

Point RecordingDC::MoveTo(int x, int y)
{
    Add("MoveTo " + Ints({x, y}));
    return std::exchange(current, Point{x, y});
}

void RecordingDC::LineTo(int x, int y)
{
    Add("LineTo " + Ints({x, y}));
    current = {x, y};
}

void RecordingDC::Rectangle(int l, int t, int r, int b) { Add("Rectangle " + Ints({l, t, r, b})); }
void RecordingDC::Ellipse(int l, int t, int r, int b) { Add("Ellipse " + Ints({l, t, r, b})); }

void RecordingDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    Add("Chord " + Ints({l, t, r, b, x1, y1, x2, y2}));
}

void RecordingDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    Add("Arc " + Ints({l, t, r, b, x1, y1, x2, y2}));
}

void RecordingDC::Polygon(const std::vector<Point>& pts) { Add("Polygon " + Points(pts)); }
void RecordingDC::Polyline(const std::vector<Point>& pts) { Add("Polyline " + Points(pts)); }

void RecordingDC::FillRect(const Rect& r, const Brush& b)
{
    Add("FillRect " + Describe(r) + " " + Describe(b));
}

void RecordingDC::FillSolidRect(const Rect& r, COLORREF c)
{
    Add("FillSolidRect " + Describe(r) + " " + Hex(c));
}

void RecordingDC::DrawEdge(const Rect& r, EdgeKind kind, unsigned sides)
{
    // Indexed like the stretch-mode names, so the order must match EdgeKind.
    const char* names[] = {"Bump", "Etched", "Raised", "Sunken"};
    Add("DrawEdge " + Describe(r) + " " + names[static_cast<int>(kind)] + " " + std::to_string(sides));
}

void RecordingDC::TextOut(int x, int y, const std::string& text)
{
    Add("TextOut " + Ints({x, y}) + " " + text);
}

void RecordingDC::ExtTextOut(int x, int y, unsigned options, const Rect& r, const std::string& text)
{
    Add("ExtTextOut " + Ints({x, y}) + " " + std::to_string(options) + " " + Describe(r) + " " + text);
}

void RecordingDC::DrawText(const std::string& text, const Rect& r, unsigned format)
{
    Add("DrawText " + Describe(r) + " " + std::to_string(format) + " " + text);
}

Size RecordingDC::GetTextExtent(const std::string& text)
{
    // Characters, not bytes: height -16 gives h 16, and "héllo" (5 characters, 6 bytes) measures
    // 5×8 = 40 by 16; an odd height such as 15 gives 7 per character.
    const int h = std::abs(font.height);
    return {static_cast<int>(CountUtf8Characters(text)) * (h / 2), h};
}

TextMetrics RecordingDC::GetTextMetrics()
{
    const int h = std::abs(font.height);
    // With h 16: 64/5 = 12 ascent, 4 descent, 16 height and 8 as the last field.
    const int ascent = h * 4 / 5;
    return {ascent, h - ascent, h, h / 2};
}

void RecordingDC::SetPixel(int x, int y, COLORREF c)
{
    Add("SetPixel " + Ints({x, y}) + " " + Hex(c));
    // Only SetPixel fills the map; FillRect and the other drawing calls leave it untouched.
    pixels[{x, y}] = c;
}

COLORREF RecordingDC::GetPixel(int x, int y)
{
    auto it = pixels.find({x, y});
    // A pixel never set reads as white.
    return it == pixels.end() ? 0xFFFFFF : it->second;
}

void RecordingDC::BitBlt(int x, int y, int w, int h, const Image&, int sx, int sy)
{
    // The source image is ignored; only the coordinates are logged.
    Add("BitBlt " + Ints({x, y, w, h, sx, sy}));
}

void RecordingDC::StretchBlt(const Rect& dst, const Image&, const Rect& s)
{
    Add("StretchBlt " + Describe(dst) + " " + Describe(s));
}

void RecordingDC::TransparentBlt(const Rect& dst, const Image&, const Rect& s, COLORREF key)
{
    Add("TransparentBlt " + Describe(dst) + " " + Describe(s) + " " + Hex(key));
}

void RecordingDC::AlphaBlend(const Rect& dst, const Image&, const Rect& s)
{
    Add("AlphaBlend " + Describe(dst) + " " + Describe(s));
}
