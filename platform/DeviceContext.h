// A drawing surface with the shape of the classic Windows device context:
// one selected pen, brush and font, text and background colours, background
// mode, text alignment, a raster operation (copy or exclusive-or), a stack of
// clip rectangles and integer coordinates. Form objects draw only through this
// class, so their code reads like drawing code of that kind and can be tested
// with a recording implementation that needs no window system.
//
// Pixel rules every implementation follows:
// - LineTo does not draw the end pixel.
// - Rectangle, Ellipse, Chord and Arc (l, t, r, b) cover (r - l) x (b - t)
//   pixels: columns l .. r-1 and rows t .. b-1. The pen draws inside that box.
// - Chord and Arc run counter-clockwise from the radial point of the start
//   point to the radial point of the end point.
// - Text is placed with the top of its cell at y (baseline = y + ascent) for
//   the default top alignment; a font height is the cell height.
// - Polygons fill odd-even.
// - Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using COLORREF = std::uint32_t;

constexpr COLORREF Rgb(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect Deflated(int d) const { return {left + d, top + d, right - d, bottom - d}; }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

inline Rect Rect::Intersect(const Rect& o) const
{
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
           right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    if (r.IsEmpty())
        return {};
    return r;
}

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };

// A pen as a value: width 0 and 1 both draw one pixel wide. Dashed styles
// are drawn one pixel wide whatever the width, as on the original platform.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0;
    COLORREF colour = 0;
    bool operator==(const Pen&) const = default;
};

enum class BrushStyle { Solid, Null, HatchBDiagonal };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    COLORREF colour = 0xFFFFFF;
    bool operator==(const Brush&) const = default;
};

// A font request. Height is the cell height in pixels (ascent + descent);
// escapement is in tenths of a degree counter-clockwise (900 reads upwards).
// The face name is mapped to an installed family by the platform's table.
struct FontSpec {
    std::string face;
    int height = 16;
    int weight = 400;
    bool italic = false;
    int escapement = 0;
    int pitchAndFamily = 0;
    bool operator==(const FontSpec&) const = default;
};

// The stock objects of the original platform.
inline Pen NullPen() { return {PenStyle::Null, 0, 0}; }
inline Pen BlackPen() { return {PenStyle::Solid, 0, 0x000000}; }
inline Pen WhitePen() { return {PenStyle::Solid, 0, 0xFFFFFF}; }
inline Brush NullBrush() { return {BrushStyle::Null, 0}; }
inline Brush SolidBrush(COLORREF c) { return {BrushStyle::Solid, c}; }
inline Brush WhiteBrush() { return SolidBrush(0xFFFFFF); }
inline Brush BlackBrush() { return SolidBrush(0x000000); }
inline Brush GrayBrush() { return SolidBrush(0x808080); }
inline Brush LightGrayBrush() { return SolidBrush(0xC0C0C0); }
inline Pen SolidPen(int width, COLORREF c) { return {PenStyle::Solid, width, c}; }

enum class BackgroundMode { Transparent, Opaque };

// Raster operations for pens and brushes. NotXorPen with a black pen inverts
// what lies below, and drawing the same shape twice restores it.
enum class RasterOp { CopyPen, NotXorPen, XorPen };

// Text alignment flags (SetTextAlign); horizontal and vertical parts combine.
enum TextAlignFlags : unsigned {
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

// Options of ExtTextOut.
enum TextOutFlags : unsigned {
    ETO_NONE = 0,
    ETO_OPAQUE = 2,
    ETO_CLIPPED = 4,
};

// Formats of DrawText.
enum DrawTextFlags : unsigned {
    DT_LEFT = 0,
    DT_CENTER = 1,
    DT_RIGHT = 2,
    DT_VCENTER = 4,
    DT_BOTTOM = 8,
    DT_SINGLELINE = 32,
    DT_NOCLIP = 256,
};

// Edge kinds and sides of DrawEdge.
enum class EdgeKind { Bump, Etched, Raised, Sunken };
enum EdgeSides : unsigned {
    BF_LEFT = 1,
    BF_TOP = 2,
    BF_RIGHT = 4,
    BF_BOTTOM = 8,
    BF_RECT = 15,
};

// Stretch modes of StretchBlt, TransparentBlt and AlphaBlend (SetStretchBltMode).
// Halftone smooths a scaled picture; the others pick the nearest source pixel.
enum class StretchMode { ColorOnColor, Halftone, BlackOnWhite, WhiteOnBlack };

struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent
    int averageCharWidth = 0;
};

class Image;

class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // Selection: each returns what was selected before, so callers restore it.
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual FontSpec SelectFont(const FontSpec& font) = 0;
    virtual Pen CurrentPen() const = 0;
    virtual Brush CurrentBrush() const = 0;
    virtual FontSpec CurrentFont() const = 0;

    // Attributes: each returns the previous value.
    virtual COLORREF SetTextColor(COLORREF c) = 0;
    virtual COLORREF SetBkColor(COLORREF c) = 0;
    virtual BackgroundMode SetBkMode(BackgroundMode mode) = 0;
    virtual unsigned SetTextAlign(unsigned flags) = 0;
    virtual RasterOp SetROP2(RasterOp op) = 0;
    virtual StretchMode SetStretchBltMode(StretchMode mode) = 0;

    // Clipping: PushClip intersects the current clip with r; PopClip undoes
    // the last push. GetClipBox is the current clip in logical coordinates
    // (the whole surface while nothing is pushed).
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
    virtual Rect GetClipBox() const = 0;

    // Logical (x, y) is drawn at device (x - origin.x, y - origin.y).
    virtual Point SetWindowOrigin(Point origin) = 0;

    // Lines and shapes with the selected pen and brush.
    virtual Point MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int l, int t, int r, int b) = 0;
    virtual void Ellipse(int l, int t, int r, int b) = 0;
    virtual void Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) = 0;
    virtual void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) = 0;
    virtual void Polygon(const std::vector<Point>& points) = 0;
    virtual void Polyline(const std::vector<Point>& points) = 0;

    // Fills without pen.
    virtual void FillRect(const Rect& r, const Brush& brush) = 0;
    virtual void FillSolidRect(const Rect& r, COLORREF c) = 0;
    virtual void DrawEdge(const Rect& r, EdgeKind kind, unsigned sides) = 0;

    // Text with the selected font, text colour, background mode and colour
    // and text alignment. Text is UTF-8, as everywhere in the program.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual void ExtTextOut(int x, int y, unsigned options, const Rect& r, const std::string& text) = 0;
    virtual void DrawText(const std::string& text, const Rect& r, unsigned format) = 0;
    virtual Size GetTextExtent(const std::string& text) = 0;
    virtual TextMetrics GetTextMetrics() = 0;

    // Pixels.
    virtual void SetPixel(int x, int y, COLORREF c) = 0;
    virtual COLORREF GetPixel(int x, int y) = 0;

    // Copies from an off-screen image. Stretching scales the source
    // rectangle into the destination rectangle; TransparentBlt leaves pixels
    // of the key colour out; AlphaBlend mixes by the image's alpha channel.
    virtual void BitBlt(int x, int y, int w, int h, const Image& src, int sx, int sy) = 0;
    virtual void StretchBlt(const Rect& dst, const Image& src, const Rect& srcRect) = 0;
    virtual void TransparentBlt(const Rect& dst, const Image& src, const Rect& srcRect, COLORREF key) = 0;
    virtual void AlphaBlend(const Rect& dst, const Image& src, const Rect& srcRect) = 0;

    // The surface: its size in device pixels and whether it is a printer.
    virtual Size GetDeviceSize() const = 0;
    virtual bool IsPrinting() const = 0;
};
