/*
 * Turns GDI-style drawing calls into QPainter work on a QImage canvas or a printer. Pens, brushes,
 * fonts, modes and the origin chosen by the Select and Set calls are only kept in members; they
 * become Qt pens, brushes and composition modes when a figure is drawn. Clipping is kept in device
 * coordinates (a base clip plus a stack of pushed clips), and ApplyClip sets it on the painter
 * before adding the origin as a translation. The drawing calls end in Touch, which grows the
 * touched area, and the destructor passes that area to the release handler once the painter has
 * ended or been restored. One-pixel lines go through a stepping loop, so their end pixel and
 * dashes come out the same whichever way they run.
 */
#include "platform/QtPainterDC.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/EdgePainter.h"
#include "platform/Image.h"
#include "platform/QtInternal.h"

namespace {

// Rect holds edges and QRect takes an origin and a size, so {2, 3, 7, 5} becomes a 5 x 2 box at
// (2, 3).
QRect ToQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Qt's box for a figure bounded by (l, t, r, b): the right column and the
// bottom row stay outside it.
QRect FigureBox(int l, int t, int r, int b)
{
    // Example: (0, 0, 10, 10) gives a 9 x 9 QRect, whose outline a one-pixel pen draws over
    // columns and rows 0 to 9.
    return QRect(l, t, r - l - 1, b - t - 1);
}

// Corners may come in any order; swapping them lets (10, 10, 0, 0) draw the same as (0, 0, 10,
// 10).
void Normalise(int& l, int& t, int& r, int& b)
{
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
}

// The parametric angle (degrees, counter-clockwise from 3 o'clock) of the
// point where the ray from the centre of the box through (x, y) meets the
// ellipse inscribed in the box.
double ParametricAngle(double l, double t, double r, double b, int x, int y)
{
    // y is negated because screen y grows downward while angles turn counter-clockwise; dividing
    // by the semi-axes maps the ray onto a circle. Example: box (0, 0, 20, 10) and point (20, 0)
    // give atan2(1, 1) = 45 degrees.
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double a = std::max((r - l) / 2.0, 0.5), bb = std::max((b - t) / 2.0, 0.5);
    const double deg = std::atan2(-(y - cy) / bb, (x - cx) / a) * 180.0 / std::numbers::pi;
    return deg;
}

// Counter-clockwise span from start to end; equal angles give a full turn.
double SpanDegrees(double start, double end)
{
    // fmod keeps the sign of its first operand. Start 350 and end 10 give -340, and adding 360
    // gives 20.
    double span = std::fmod(end - start, 360.0);
    if (span <= 0.0)
        span += 360.0;
    return span;
}

} // namespace

// Antialiasing is off so figures land on whole pixels; only text is smoothed.
QtPainterDC::QtPainterDC(QImage* img) : image(img), device(img), painter(ownPainter)
{
    EnsureQtApplication();
    painter.begin(image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// image stays null, so GetPixel answers 0 on this device.
QtPainterDC::QtPainterDC(QPaintDevice* dev, bool isPrinter) : device(dev), painter(ownPainter), printing(isPrinter)
{
    EnsureQtApplication();
    painter.begin(device);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The painter is not begun here. save pairs with the restore in the destructor, and the mode and
// clip are reset because the outer context may have left them otherwise.
QtPainterDC::QtPainterDC(QImage* img, QPainter& shared)
    : image(img), device(img), painter(shared), sharesPainter(true)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ApplyClip();
}

QtPainterDC::~QtPainterDC()
{
    // The release handler runs last, after this context's painter work is ended or restored;
    // touched is an empty QRect when nothing was drawn.
    if (sharesPainter)
        painter.restore();
    else if (painter.isActive())
        painter.end();
    if (onRelease)
        onRelease(touched);
}

void QtPainterDC::SetBaseClip(const Rect& deviceRect)
{
    // The base clip is kept apart from the stack, so PopClip never removes it; EffectiveClip
    // intersects the two.
    hasBaseClip = true;
    baseClip = deviceRect;
    ApplyClip();
}

Pen QtPainterDC::SelectPen(const Pen& p)
{
    Pen old = pen;
    pen = p;
    return old;
}

Brush QtPainterDC::SelectBrush(const Brush& b)
{
    Brush old = brush;
    brush = b;
    return old;
}

FontSpec QtPainterDC::SelectFont(const FontSpec& f)
{
    FontSpec old = font;
    font = f;
    return old;
}

// std::exchange stores the new value and returns the old one, as the Select calls do.
COLORREF QtPainterDC::SetTextColor(COLORREF c) { return std::exchange(textColour, c); }
COLORREF QtPainterDC::SetBkColor(COLORREF c) { return std::exchange(bkColour, c); }
BackgroundMode QtPainterDC::SetBkMode(BackgroundMode m) { return std::exchange(bkMode, m); }
unsigned QtPainterDC::SetTextAlign(unsigned f) { return std::exchange(textAlign, f); }
RasterOp QtPainterDC::SetROP2(RasterOp op) { return std::exchange(rop, op); }
StretchMode QtPainterDC::SetStretchBltMode(StretchMode mode) { return std::exchange(stretchMode, mode); }

Size QtPainterDC::GetDeviceSize() const
{
    return {device->width(), device->height()};
}

Rect QtPainterDC::EffectiveClip() const
{
    // Example: a 100 x 80 device, base clip {10, 10, 50, 50} and top clip {40, 0, 90, 30} give
    // {40, 10, 50, 30}.
    const Size s = GetDeviceSize();
    Rect eff{0, 0, s.cx, s.cy};
    if (hasBaseClip)
        eff = eff.Intersect(baseClip);
    if (!clips.empty())
        eff = eff.Intersect(clips.back());
    return eff;
}

void QtPainterDC::ApplyClip()
{
    // The transform is reset first so setClipRect takes device coordinates. The later translate
    // then shifts drawing by -origin without moving the clip.
    painter.resetTransform();
    painter.setClipRect(ToQRect(EffectiveClip()));
    painter.translate(-origin.x, -origin.y);
}

void QtPainterDC::PushClip(const Rect& r)
{
    // Logical to device coordinates: with origin (5, 0), {10, 0, 20, 10} becomes {5, 0, 15, 10}.
    // Intersecting with the top entry keeps clips.back() the innermost clip.
    Rect dev{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    if (!clips.empty())
        dev = dev.Intersect(clips.back());
    clips.push_back(dev);
    ApplyClip();
}

void QtPainterDC::PopClip()
{
    // Popping an empty stack leaves only the base clip and the device bounds.
    if (!clips.empty())
        clips.pop_back();
    ApplyClip();
}

Rect QtPainterDC::GetClipBox() const
{
    // Adding the origin turns the device clip back into the caller's logical coordinates.
    return EffectiveClip().Offset(origin.x, origin.y);
}

Point QtPainterDC::SetWindowOrigin(Point o)
{
    Point old = origin;
    origin = o;
    // Pushed clips stay in device coordinates, so they keep the same pixels when the origin
    // changes.
    ApplyClip();
    return old;
}

void QtPainterDC::Touch(const QRect&)
{
    // The canvas is refreshed over the clip box the drawing could reach.
    const Rect c = GetClipBox().Offset(-origin.x, -origin.y);
    // Undoing GetClipBox's origin offset gives EffectiveClip in device coordinates, which is what
    // the release handler expects.
    touched |= ToQRect(c);
}

void QtPainterDC::ApplyRop()
{
    // These raster ops combine colour bits with the pixels already there, so a line drawn twice
    // with XorPen puts the pixels back. Fills, text and copies set their own mode instead.
    switch (rop) {
    case RasterOp::CopyPen: painter.setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    case RasterOp::NotXorPen: painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case RasterOp::XorPen: painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    }
}

QPen QtPainterDC::MakeQPen() const
{
    if (pen.style == PenStyle::Null)
        return QPen(Qt::NoPen);
    // Only solid pens wider than one pixel keep their width and round ends. Dashed pens are drawn
    // one pixel wide, so their patterns count in pixels: 18 on, 6 off.
    const bool wide = pen.width > 1 && pen.style == PenStyle::Solid;
    QPen q(ToQColor(pen.colour), wide ? pen.width : 1);
    q.setCapStyle(wide ? Qt::RoundCap : Qt::FlatCap);
    q.setJoinStyle(wide ? Qt::RoundJoin : Qt::MiterJoin);
    switch (pen.style) {
    case PenStyle::Dash: q.setDashPattern({18, 6}); break;
    case PenStyle::Dot: q.setDashPattern({3, 3}); break;
    case PenStyle::DashDot: q.setDashPattern({9, 6, 3, 6}); break;
    case PenStyle::DashDotDot: q.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
    }
    return q;
}

QBrush QtPainterDC::MakeQBrush(const Brush& b) const
{
    switch (b.style) {
    case BrushStyle::Null: return QBrush(Qt::NoBrush);
    case BrushStyle::HatchBDiagonal: return QBrush(ToQColor(b.colour), Qt::BDiagPattern);
    case BrushStyle::Solid: break;
    }
    return QBrush(ToQColor(b.colour));
}

Point QtPainterDC::MoveTo(int x, int y)
{
    Point old = current;
    current = {x, y};
    return old;
}

void QtPainterDC::LineTo(int x, int y)
{
    const Point from = current;
    // The current position moves even when a null pen or a zero-length line draws nothing.
    current = {x, y};
    if (pen.style == PenStyle::Null || from == current)
        return;
    // Each LineTo starts its dash pattern afresh.
    dashStep = 0;
    ApplyRop();
    if (pen.width > 1 && pen.style == PenStyle::Solid) {
        painter.setPen(MakeQPen());
        painter.drawLine(from.x, from.y, x, y);
    } else {
        ThinLine(from, current);
    }
    Touch({});
}

// One-pixel lines are stepped here rather than by the painter, which orders
// the end points itself and so drops the wrong end pixel of lines that run
// left or up. The end point is left out; dash patterns run on along the
// points of one call.
void QtPainterDC::ThinLine(Point from, Point to)
{
    static const std::vector<int> solid{1, 0}, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    const std::vector<int>* pattern = &solid;
    switch (pen.style) {
    case PenStyle::Dash: pattern = &dash; break;
    case PenStyle::Dot: pattern = &dot; break;
    case PenStyle::DashDot: pattern = &dashDot; break;
    case PenStyle::DashDotDot: pattern = &dashDotDot; break;
    default: break;
    }
    QPolygon pts;
    // Bresenham stepping with dy negative. Example: (0, 0) to (3, 1) plots (0, 0), (1, 0) and (2,
    // 1), and the loop stops on (3, 1) without plotting it.
    const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int err = dx + dy, x = from.x, y = from.y;
    while (!(x == to.x && y == to.y)) {
        bool on = true;
        if (pattern != &solid) {
            int total = 0;
            for (int n : *pattern)
                total += n;
            // dashStep counts stepped points, drawn or not. With the dash pattern, step 20 gives
            // pos 20, which passes the 18 on-pixels with 2 left at index 1, so the point is off.
            int pos = dashStep++ % total, i = 0;
            while (pos >= (*pattern)[i])
                pos -= (*pattern)[i++];
            on = (i % 2) == 0;
        }
        if (on)
            pts << QPoint(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    if (pts.isEmpty())
        return;
    QPen q(ToQColor(pen.colour), 1);
    // A cosmetic pen stays one device pixel wide whatever the transform; the caller has already
    // chosen the composition mode.
    q.setCosmetic(true);
    painter.setPen(q);
    painter.drawPoints(pts);
}

void QtPainterDC::Rectangle(int l, int t, int r, int b)
{
    Normalise(l, t, r, b);
    if (r - l < 1 || b - t < 1)
        return;
    ApplyRop();
    // A thin solid outline is laid with fillRect along each edge, so it covers exactly columns l
    // to r-1 and rows t to b-1.
    const bool thinSolid = pen.style == PenStyle::Solid && pen.width <= 1;
    if (pen.style == PenStyle::Null) {
        // Without a pen the fill leaves out the right column and bottom row.
        painter.fillRect(FigureBox(l, t, r, b), MakeQBrush(brush));
    } else if (thinSolid) {
        // Example (0, 0, 4, 3): the interior is the 2 x 1 box at (1, 1), the top and bottom rows
        // are 4 wide at rows 0 and 2, and the sides are one pixel tall at columns 0 and 3.
        if (r - l > 2 && b - t > 2)
            painter.fillRect(QRect(l + 1, t + 1, r - l - 2, b - t - 2), MakeQBrush(brush));
        const QColor pc = ToQColor(pen.colour);
        painter.fillRect(QRect(l, t, r - l, 1), pc);
        if (b - t > 1)
            painter.fillRect(QRect(l, b - 1, r - l, 1), pc);
        if (b - t > 2) {
            painter.fillRect(QRect(l, t + 1, 1, b - t - 2), pc);
            if (r - l > 1)
                painter.fillRect(QRect(r - 1, t + 1, 1, b - t - 2), pc);
        }
    } else {
        painter.setPen(MakeQPen());
        painter.setBrush(MakeQBrush(brush));
        painter.drawRect(FigureBox(l, t, r, b));
    }
    Touch({});
}

void QtPainterDC::Ellipse(int l, int t, int r, int b)
{
    Normalise(l, t, r, b);
    if (r - l < 1 || b - t < 1)
        return;
    ApplyRop();
    painter.setPen(MakeQPen());
    painter.setBrush(MakeQBrush(brush));
    painter.drawEllipse(FigureBox(l, t, r, b));
    Touch({});
}

void QtPainterDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    Normalise(l, t, r, b);
    if (r - l < 1 || b - t < 1)
        return;
    const double a1 = ParametricAngle(l, t, r, b, x1, y1);
    const double a2 = ParametricAngle(l, t, r, b, x2, y2);
    ApplyRop();
    painter.setPen(MakeQPen());
    painter.setBrush(MakeQBrush(brush));
    // Qt counts angles in sixteenths of a degree: 45 to 135 degrees becomes start 720, span 1440.
    painter.drawChord(FigureBox(l, t, r, b), static_cast<int>(std::lround(a1 * 16)),
                      static_cast<int>(std::lround(SpanDegrees(a1, a2) * 16)));
    Touch({});
}

void QtPainterDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    Normalise(l, t, r, b);
    if (r - l < 1 || b - t < 1 || pen.style == PenStyle::Null)
        return;
    const double a1 = ParametricAngle(l, t, r, b, x1, y1);
    const double a2 = ParametricAngle(l, t, r, b, x2, y2);
    ApplyRop();
    painter.setPen(MakeQPen());
    // The brush is cleared so the arc's curve is stroked and never filled.
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(FigureBox(l, t, r, b), static_cast<int>(std::lround(a1 * 16)),
                    static_cast<int>(std::lround(SpanDegrees(a1, a2) * 16)));
    Touch({});
}

void QtPainterDC::Polygon(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    QPolygon poly;
    for (const Point& p : points)
        poly << QPoint(p.x, p.y);
    ApplyRop();
    painter.setPen(MakeQPen());
    painter.setBrush(MakeQBrush(brush));
    // With OddEvenFill, areas that the outline encloses twice stay unfilled.
    painter.drawPolygon(poly, Qt::OddEvenFill);
    Touch({});
}

void QtPainterDC::Polyline(const std::vector<Point>& points)
{
    if (points.size() < 2 || pen.style == PenStyle::Null)
        return;
    ApplyRop();
    painter.setPen(MakeQPen());
    if (pen.width > 1 && pen.style == PenStyle::Solid) {
        QPolygon poly;
        for (const Point& p : points)
            poly << QPoint(p.x, p.y);
        painter.drawPolyline(poly);
    } else {
        // Segment by segment: every segment leaves out its end pixel, which
        // the next segment draws as its start, so nothing is drawn twice.
        dashStep = 0;
        for (size_t i = 1; i < points.size(); ++i)
            ThinLine(points[i - 1], points[i]);
    }
    Touch({});
}

void QtPainterDC::FillRect(const Rect& r, const Brush& b)
{
    if (r.IsEmpty() || b.style == BrushStyle::Null)
        return;
    // A fill ignores the pen and the raster op, and the mode stays SourceOver for the next call
    // until ApplyRop sets it again.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(ToQRect(r), MakeQBrush(b));
    Touch({});
}

void QtPainterDC::FillSolidRect(const Rect& r, COLORREF c)
{
    FillRect(r, SolidBrush(c));
}

void QtPainterDC::DrawEdge(const Rect& r, EdgeKind kind, unsigned sides)
{
    PaintEdge(*this, r, kind, sides);
}

void QtPainterDC::DrawTextAt(int x, int y, const std::string& text, const Rect* clip, bool opaqueRect,
                             const Rect* opaque)
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The opaque box is filled before the text clip is pushed, so only the context's own clip
    // limits it.
    if (opaqueRect && opaque && !opaque->IsEmpty())
        painter.fillRect(ToQRect(*opaque), ToQColor(bkColour));
    if (text.empty()) {
        Touch({});
        return;
    }
    if (clip)
        PushClip(*clip);
    const QFont f = ResolveFont(font);
    QFontMetrics fm(f);
    const QString s = ToQString(text);
    const int w = fm.horizontalAdvance(s);
    const int asc = fm.ascent(), desc = fm.descent();
    int dx = 0;
    // The centre and baseline values are tested as whole values before the single-bit tests, so
    // they are not taken for TA_RIGHT or TA_BOTTOM where their bits overlap. Example: a
    // 40-pixel-wide text centred at x gives dx = -20.
    if ((textAlign & TA_CENTER) == TA_CENTER)
        dx = -w / 2;
    else if (textAlign & TA_RIGHT)
        dx = -w;
    int cellTop = 0;
    if ((textAlign & TA_BASELINE) == TA_BASELINE)
        cellTop = -asc;
    else if (textAlign & TA_BOTTOM)
        cellTop = -(asc + desc);
    painter.save();
    painter.translate(x, y);
    // Escapement is in tenths of a degree counter-clockwise, while Qt turns clockwise on screen:
    // 900 becomes rotate(-90), so the text runs upward. The background cell is filled in the
    // rotated frame, so it turns with the text.
    if (font.escapement != 0)
        painter.rotate(-font.escapement / 10.0);
    if (bkMode == BackgroundMode::Opaque)
        painter.fillRect(QRect(dx, cellTop, w, asc + desc), ToQColor(bkColour));
    painter.setFont(f);
    painter.setPen(ToQColor(textColour));
    painter.drawText(QPoint(dx, cellTop + asc), s);
    // restore drops the translate and rotate, so later figures keep the context's plain transform.
    painter.restore();
    if (clip)
        PopClip();
    Touch({});
}

void QtPainterDC::TextOut(int x, int y, const std::string& text)
{
    DrawTextAt(x, y, text, nullptr, false, nullptr);
}

void QtPainterDC::ExtTextOut(int x, int y, unsigned options, const Rect& r, const std::string& text)
{
    DrawTextAt(x, y, text, (options & ETO_CLIPPED) ? &r : nullptr, (options & ETO_OPAQUE) != 0, &r);
}

void QtPainterDC::DrawText(const std::string& text, const Rect& r, unsigned format)
{
    const Size e = GetTextExtent(text);
    int x = r.left;
    // Example: r {0, 0, 100, 20} with an extent of 40 x 16 and DT_CENTER | DT_VCENTER gives x 30
    // and y 2. The text stays on one line.
    if (format & DT_CENTER)
        x = (r.left + r.right - e.cx) / 2;
    else if (format & DT_RIGHT)
        x = r.right - e.cx;
    int y = r.top;
    if (format & DT_VCENTER)
        y = (r.top + r.bottom - e.cy) / 2;
    else if (format & DT_BOTTOM)
        y = r.bottom - e.cy;
    // The position is already the cell's top-left corner, so the caller's alignment is set aside
    // and put back afterwards.
    const unsigned oldAlign = SetTextAlign(TA_LEFT | TA_TOP);
    DrawTextAt(x, y, text, (format & DT_NOCLIP) ? nullptr : &r, false, nullptr);
    SetTextAlign(oldAlign);
}

Size QtPainterDC::GetTextExtent(const std::string& text)
{
    QFontMetrics fm(ResolveFont(font));
    // The height is ascent + descent, the same cell that DrawTextAt fills behind opaque text.
    return {fm.horizontalAdvance(ToQString(text)), fm.ascent() + fm.descent()};
}

TextMetrics QtPainterDC::GetTextMetrics()
{
    QFontMetrics fm(ResolveFont(font));
    return {fm.ascent(), fm.descent(), fm.ascent() + fm.descent(), fm.averageCharWidth()};
}

void QtPainterDC::SetPixel(int x, int y, COLORREF c)
{
    // x and y are logical, as GetClipBox is.
    if (!GetClipBox().Contains({x, y}))
        return;
    // Source mode replaces the pixel, alpha included, rather than blending with it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(x, y, 1, 1), ToQColor(c));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Touch({});
}

COLORREF QtPainterDC::GetPixel(int x, int y)
{
    if (!image)
        return 0;
    // The pixel is read without any clip test; only the image bounds limit it.
    const int dx = x - origin.x, dy = y - origin.y;
    if (dx < 0 || dy < 0 || dx >= image->width() || dy >= image->height())
        return 0xFFFFFFFF;  // the classic CLR_INVALID
    // The painter may hold drawing not yet in the image; pixel() reads the
    // image, which QPainter on a QImage writes directly.
    return FromQColor(QColor(image->pixel(dx, dy)));
}

void QtPainterDC::ImageBlit(const QRect& dst, const QImage& src, const QRect& srcRect)
{
    if (dst.isEmpty() || src.isNull())
        return;
    // Only a halftone stretch smooths; the hint is the painter's, so it is
    // set for this copy alone.
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    // The copy is smooth only for a halftone stretch; every other mode scales without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, stretchMode == StretchMode::Halftone);
    painter.drawImage(dst, src, srcRect);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
    Touch({});
}

void QtPainterDC::BitBlt(int x, int y, int w, int h, const Image& src, int sx, int sy)
{
    if (src.IsNull())
        return;
    // Source mode copies the source pixels, alpha included, in place of the destination's, and the
    // equal source and destination sizes mean no scaling.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    ImageBlit(QRect(x, y, w, h), src.Data()->image, QRect(sx, sy, w, h));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtPainterDC::StretchBlt(const Rect& dst, const Image& src, const Rect& s)
{
    if (src.IsNull())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    ImageBlit(ToQRect(dst), src.Data()->image, ToQRect(s));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtPainterDC::TransparentBlt(const Rect& dst, const Image& src, const Rect& s, COLORREF key)
{
    if (src.IsNull() || s.IsEmpty())
        return;
    // Only srcRect is copied and converted, so key pixels become fully transparent; the whole part
    // is then scaled onto dst.
    QImage part = src.Data()->image.copy(ToQRect(s)).convertToFormat(QImage::Format_ARGB32);
    const QRgb k = qRgb(RedOf(key), GreenOf(key), BlueOf(key));
    for (int yy = 0; yy < part.height(); ++yy) {
        QRgb* line = reinterpret_cast<QRgb*>(part.scanLine(yy));
        for (int xx = 0; xx < part.width(); ++xx)
            if ((line[xx] & 0xFFFFFF) == (k & 0xFFFFFF))
                line[xx] = 0;
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ImageBlit(ToQRect(dst), part, part.rect());
}

void QtPainterDC::AlphaBlend(const Rect& dst, const Image& src, const Rect& s)
{
    if (src.IsNull())
        return;
    // SourceOver blends by the source's own alpha, unlike the Source mode that BitBlt and
    // StretchBlt use.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ImageBlit(ToQRect(dst), src.Data()->image, ToQRect(s));
}
