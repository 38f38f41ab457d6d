// A device context that draws nothing and writes down every call that
// changes state or draws, one line of text per call, for tests of drawing
// code that need no window system. Text is measured by a fixed model: every
// character (not every byte of its UTF-8 form) is half the font height wide
// (integer division), and the cell height is the font height, ascent being
// four fifths of it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

class RecordingDC : public DeviceContext {
public:
    explicit RecordingDC(Size surface = {1000, 1000}, bool printing = false);

    // Every call in order, e.g. "Rectangle 7,7,14,14" or "TextOut 3,4 abc".
    std::vector<std::string> log;
    // The calls whose text starts with the prefix (e.g. "TextOut").
    std::vector<std::string> Calls(const std::string& prefix) const;
    void Clear() { log.clear(); }

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    FontSpec SelectFont(const FontSpec& font) override;
    Pen CurrentPen() const override { return pen; }
    Brush CurrentBrush() const override { return brush; }
    FontSpec CurrentFont() const override { return font; }
    COLORREF SetTextColor(COLORREF c) override;
    COLORREF SetBkColor(COLORREF c) override;
    BackgroundMode SetBkMode(BackgroundMode mode) override;
    unsigned SetTextAlign(unsigned flags) override;
    RasterOp SetROP2(RasterOp op) override;
    StretchMode SetStretchBltMode(StretchMode mode) override;
    void PushClip(const Rect& r) override;
    void PopClip() override;
    Rect GetClipBox() const override;
    Point SetWindowOrigin(Point origin) override;
    Point MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int l, int t, int r, int b) override;
    void Ellipse(int l, int t, int r, int b) override;
    void Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override;
    void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<Point>& points) override;
    void Polyline(const std::vector<Point>& points) override;
    void FillRect(const Rect& r, const Brush& brush) override;
    void FillSolidRect(const Rect& r, COLORREF c) override;
    void DrawEdge(const Rect& r, EdgeKind kind, unsigned sides) override;
    void TextOut(int x, int y, const std::string& text) override;
    void ExtTextOut(int x, int y, unsigned options, const Rect& r, const std::string& text) override;
    void DrawText(const std::string& text, const Rect& r, unsigned format) override;
    Size GetTextExtent(const std::string& text) override;
    TextMetrics GetTextMetrics() override;
    void SetPixel(int x, int y, COLORREF c) override;
    COLORREF GetPixel(int x, int y) override;
    void BitBlt(int x, int y, int w, int h, const Image& src, int sx, int sy) override;
    void StretchBlt(const Rect& dst, const Image& src, const Rect& srcRect) override;
    void TransparentBlt(const Rect& dst, const Image& src, const Rect& srcRect, COLORREF key) override;
    void AlphaBlend(const Rect& dst, const Image& src, const Rect& srcRect) override;
    Size GetDeviceSize() const override { return surface; }
    bool IsPrinting() const override { return printing; }

    static std::string Describe(const Pen& p);
    static std::string Describe(const Brush& b);
    static std::string Describe(const FontSpec& f);
    static std::string Describe(const Rect& r);

private:
    void Add(const std::string& line) { log.push_back(line); }

    Size surface;
    bool printing;
    Pen pen = BlackPen();
    Brush brush = WhiteBrush();
    FontSpec font{"System", 16, 400, false, 0, 0};
    COLORREF textColour = 0, bkColour = 0xFFFFFF;
    BackgroundMode bkMode = BackgroundMode::Opaque;
    unsigned textAlign = 0;
    RasterOp rop = RasterOp::CopyPen;
    StretchMode stretchMode = StretchMode::BlackOnWhite;
    Point origin, current;
    std::vector<Rect> clips;
    std::map<std::pair<int, int>, COLORREF> pixels;
};
