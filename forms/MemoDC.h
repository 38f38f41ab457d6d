// An off-screen drawing surface for one area of a device context: callers
// draw into it with the target's own coordinates, and its destruction copies
// the area to the target in one piece, which removes flicker. On a printer
// it draws straight into the target and copies nothing.
#pragma once

#include <memory>

#include "platform/DeviceContext.h"
#include "platform/Image.h"

// Every drawing call goes to out. That is the memory context over the bitmap when drawing
// off-screen, and the target itself on a printer or when the clipped area is empty.
class CMemoDC : public DeviceContext {
public:
    // area null: the target's clip box. Off-screen, the area is cut to the
    // target's clip box. The area is filled with background.
    CMemoDC(DeviceContext& target, const Rect* area, COLORREF background);
    // When a memory context exists, releases it and then copies the bitmap to the area's top-left
    // on the target. Otherwise it does nothing, since the drawing already went to the target.
    ~CMemoDC() override;
    CMemoDC(const CMemoDC&) = delete;
    CMemoDC& operator=(const CMemoDC&) = delete;

    // The area actually drawn and copied: the given or clip-box area, cut to the target's clip box
    // when off-screen. Empty when it and the clip box do not meet.
    const Rect& Area() const { return area; }
    // True whenever the target is not printing, even when the area was empty, no bitmap was made
    // and calls go straight to the target.
    bool IsOffScreen() const { return offScreen; }

    Pen SelectPen(const Pen& p) override { return out->SelectPen(p); }
    Brush SelectBrush(const Brush& b) override { return out->SelectBrush(b); }
    FontSpec SelectFont(const FontSpec& f) override { return out->SelectFont(f); }
    Pen CurrentPen() const override { return out->CurrentPen(); }
    Brush CurrentBrush() const override { return out->CurrentBrush(); }
    FontSpec CurrentFont() const override { return out->CurrentFont(); }
    COLORREF SetTextColor(COLORREF c) override { return out->SetTextColor(c); }
    COLORREF SetBkColor(COLORREF c) override { return out->SetBkColor(c); }
    BackgroundMode SetBkMode(BackgroundMode m) override { return out->SetBkMode(m); }
    unsigned SetTextAlign(unsigned f) override { return out->SetTextAlign(f); }
    RasterOp SetROP2(RasterOp op) override { return out->SetROP2(op); }
    StretchMode SetStretchBltMode(StretchMode m) override { return out->SetStretchBltMode(m); }
    void PushClip(const Rect& r) override { out->PushClip(r); }
    void PopClip() override { out->PopClip(); }
    // Answers from out, so while off-screen this is the memory context's clip rather than the
    // target's.
    Rect GetClipBox() const override { return out->GetClipBox(); }
    // Off-screen this replaces the origin the constructor set to the area's top-left. Calls made
    // after it then no longer use the target's coordinates.
    Point SetWindowOrigin(Point o) override { return out->SetWindowOrigin(o); }
    Point MoveTo(int x, int y) override { return out->MoveTo(x, y); }
    void LineTo(int x, int y) override { out->LineTo(x, y); }
    void Rectangle(int l, int t, int r, int b) override { out->Rectangle(l, t, r, b); }
    void Ellipse(int l, int t, int r, int b) override { out->Ellipse(l, t, r, b); }
    void Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override
    {
        out->Chord(l, t, r, b, x1, y1, x2, y2);
    }
    void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override
    {
        out->Arc(l, t, r, b, x1, y1, x2, y2);
    }
    void Polygon(const std::vector<Point>& pts) override { out->Polygon(pts); }
    void Polyline(const std::vector<Point>& pts) override { out->Polyline(pts); }
    void FillRect(const Rect& r, const Brush& b) override { out->FillRect(r, b); }
    void FillSolidRect(const Rect& r, COLORREF c) override { out->FillSolidRect(r, c); }
    void DrawEdge(const Rect& r, EdgeKind k, unsigned s) override { out->DrawEdge(r, k, s); }
    void TextOut(int x, int y, const std::string& t) override { out->TextOut(x, y, t); }
    void ExtTextOut(int x, int y, unsigned o, const Rect& r, const std::string& t) override
    {
        out->ExtTextOut(x, y, o, r, t);
    }
    void DrawText(const std::string& t, const Rect& r, unsigned f) override { out->DrawText(t, r, f); }
    Size GetTextExtent(const std::string& t) override { return out->GetTextExtent(t); }
    TextMetrics GetTextMetrics() override { return out->GetTextMetrics(); }
    void SetPixel(int x, int y, COLORREF c) override { out->SetPixel(x, y, c); }
    COLORREF GetPixel(int x, int y) override { return out->GetPixel(x, y); }
    // Copies into out, not the target. Only the destructor writes the finished area to the target.
    void BitBlt(int x, int y, int w, int h, const Image& s, int sx, int sy) override { out->BitBlt(x, y, w, h, s, sx, sy); }
    void StretchBlt(const Rect& d, const Image& s, const Rect& sr) override { out->StretchBlt(d, s, sr); }
    void TransparentBlt(const Rect& d, const Image& s, const Rect& sr, COLORREF k) override
    {
        out->TransparentBlt(d, s, sr, k);
    }
    void AlphaBlend(const Rect& d, const Image& s, const Rect& sr) override { out->AlphaBlend(d, s, sr); }
    Size GetDeviceSize() const override { return out->GetDeviceSize(); }
    // Always asks the target, whichever surface out is.
    bool IsPrinting() const override { return target.IsPrinting(); }

private:
    // Not owned: the target must outlive this object, because the destructor copies into it.
    DeviceContext& target;
    Rect area;
    bool offScreen;
    // Holds the off-screen pixels, sized to the area and placed on the target at area.left,
    // area.top.
    Image bitmap;
    // Owned and null unless drawing off-screen. The destructor resets it before copying the
    // bitmap.
    std::unique_ptr<DeviceContext> memory;
    // Never null, and not owned: either memory.get() or the address of the target.
    DeviceContext* out;
};
