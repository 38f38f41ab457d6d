// Internal to platform/: the device context over a QPainter. It draws into
// a QImage (window canvases, off-screen images) or onto any paint device
// (printers), with the pixel rules stated in DeviceContext.h.
#pragma once

#include <QPainter>
#include <functional>
#include <vector>

#include "platform/DeviceContext.h"

class QtPainterDC : public DeviceContext {
public:
    // Draws into the image; GetPixel and SetPixel work on it directly.
    explicit QtPainterDC(QImage* image);
    // Draws on a paint device without pixel access (a printer).
    QtPainterDC(QPaintDevice* device, bool printing);
    // Draws into the image through a shared painter, already active on it:
    // only one painter can be active on an image, and a second one draws
    // nothing. This context saves the painter's state and puts it back when
    // it goes, so nested contexts of one painter leave each other's state.
    QtPainterDC(QImage* image, QPainter& shared);
    ~QtPainterDC() override;

    // Called when the context goes, with the device area that drawing
    // touched (window canvases schedule their repaint with it).
    void SetReleaseHandler(std::function<void(const QRect&)> handler) { onRelease = std::move(handler); }
    // Starts with a clip that callers cannot pop (the dirty region of a paint).
    void SetBaseClip(const Rect& deviceRect);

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
    Size GetDeviceSize() const override;
    bool IsPrinting() const override { return printing; }

    QPainter& Painter() { return painter; }

private:
    // The device area drawing may reach: the surface within the base clip
    // and the innermost pushed clip.
    Rect EffectiveClip() const;
    void ApplyClip();
    void ThinLine(Point from, Point to);
    void ApplyRop();
    void Touch(const QRect& logical);
    QPen MakeQPen() const;
    QBrush MakeQBrush(const Brush& b) const;
    void DrawTextAt(int x, int y, const std::string& text, const Rect* clip, bool opaqueRect, const Rect* opaque);
    void ImageBlit(const QRect& dst, const QImage& src, const QRect& srcRect);

    QImage* image = nullptr;
    QPaintDevice* device = nullptr;
    QPainter ownPainter;
    QPainter& painter;
    bool sharesPainter = false;
    bool printing = false;
    Pen pen = BlackPen();
    Brush brush = WhiteBrush();
    FontSpec font{"System", 16, 400, false, 0, 0};
    COLORREF textColour = 0;
    COLORREF bkColour = 0xFFFFFF;
    BackgroundMode bkMode = BackgroundMode::Opaque;
    unsigned textAlign = TA_LEFT | TA_TOP;
    RasterOp rop = RasterOp::CopyPen;
    StretchMode stretchMode = StretchMode::BlackOnWhite;  // the classic default
    Point origin;
    Point current;
    bool hasBaseClip = false;
    Rect baseClip;  // device coordinates
    std::vector<Rect> clips;  // device coordinates, each already intersected
    QRect touched;
    int dashStep = 0;
    std::function<void(const QRect&)> onRelease;
};
