/*
 * Draws a phasor diagram: DrawPolarGrid strokes the circle and its angle ticks with labels, and
 * DrawPhasors draws the arrows of complex values. Both place themselves by FrameOf, so for one
 * rectangle the arrows start at the grid's centre and the largest ends on its circle. Each
 * restores the pen, brush and font it replaced before returning. Pixel y grows downward, so upward
 * components are subtracted from the centre's y.
 */
#include "forms/PolarGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "forms/DrawPrimitives.h"
#include "forms/FormTransform.h"
#include "values/NumberText.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

struct PolarFrame {
    double cx, cy, r;
};

// The radius is 0.75 of the smaller half side. A rectangle from (0, 0) to (400, 300) gives centre
// (200, 150) and radius 112.5.
PolarFrame FrameOf(const Rect& rect)
{
    const double halfWidth = (rect.right - rect.left) / 2.0;
    const double halfHeight = (rect.bottom - rect.top) / 2.0;
    return {(rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0, 0.75 * std::min(halfWidth, halfHeight)};
}

// Halves away from zero.
int Nearest(double v) { return static_cast<int>(std::lround(v)); }

// The label height grows with the radius and is at least 12: r = 112.5 gives 18.
FontSpec LabelFont(double r)
{
    // The platform's default face: the face table maps an empty name.
    return FontSpec{"", static_cast<int>(std::max(12.0, 0.16 * r)), 400, false, 0, 32};
}

struct TickPattern {
    double step;
    int count;
    int radialEvery;
    int majorEvery;
    const char* format;
};

// Steps are in radians and count covers half a turn, so i from 0 to count walks the upper half.
TickPattern PatternFor(double scale)
{
    if (scale <= 1)
        return {0.08726646259971647, 36, 24, 6, "%.0f"};
    const char* format = scale > 61 ? "%.2f" : scale > 31 ? "%.1f" : "%.0f";
    return {0.10471975511965978, 30, 30, 5, format};
}

// Every radialEvery-th tick runs from the centre; the others start on the circle. A major tick
// reaches 1.1 r and gets its label centred at 1.2 r, while a minor one reaches 1.05 r. The label
// is the angle in degrees divided by scale: with scale 2, the tick at 60 degrees reads 30.
void DrawTick(DeviceContext& dc, int X, int Y, double r, double a, int i, const TickPattern& p, double scale)
{
    const double dx = std::cos(a) * r, dy = std::sin(a) * r;
    if (i % p.radialEvery == 0)
        dc.MoveTo(X, Y);
    else
        dc.MoveTo(Nearest(X + dx), Nearest(Y - dy));
    if (i % p.majorEvery != 0) {
        dc.LineTo(Nearest(X + 1.05 * dx), Nearest(Y - 1.05 * dy));
        return;
    }
    dc.LineTo(Nearest(X + 1.1 * dx), Nearest(Y - 1.1 * dy));
    const std::string label = FormatNumber(p.format, a * kDegreesPerRadian / scale);
    const Size size = dc.GetTextExtent(label);
    dc.TextOut(Nearest(X + 1.2 * dx - size.cx / 2), Nearest(Y - 1.2 * dy - size.cy / 2), label);
}

}  // namespace

void DrawPolarGrid(DeviceContext& dc, const Rect& rect, double scale, COLORREF colour)
{
    const TickPattern pattern = PatternFor(scale);
    const PolarFrame f = FrameOf(rect);
    const int X = Nearest(f.cx), Y = Nearest(f.cy);
    const Pen oldPen = dc.SelectPen(SolidPen(1, colour));
    // A null brush lets the circle below draw as an outline only.
    const Brush oldBrush = dc.SelectBrush(NullBrush());
    dc.SetTextColor(colour);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.Ellipse(static_cast<int>(X - f.r), static_cast<int>(Y - f.r), static_cast<int>(X + f.r),
               static_cast<int>(Y + f.r));
    const FontSpec oldFont = dc.SelectFont(LabelFont(f.r));
    for (int i = 0; i <= pattern.count; ++i)
        DrawTick(dc, X, Y, f.r, i * pattern.step, i, pattern, scale);
    // The lower half; angle 0 is drawn again and the half turn not at all.
    for (int i = 0; i < pattern.count; ++i)
        DrawTick(dc, X, Y, f.r, -i * pattern.step, i, pattern, scale);
    dc.SelectFont(oldFont);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void DrawPhasors(DeviceContext& dc, const Rect& rect, COLORREF colour, const std::vector<std::complex<double>>& values,
                 const std::vector<std::string>& labels, int count)
{
    // |INT_MIN| does not fit an int.
    const long long wanted = std::llabs(static_cast<long long>(count));
    const std::size_t n = static_cast<std::size_t>(
        std::min<long long>({wanted, static_cast<long long>(values.size()), static_cast<long long>(labels.size())}));
    auto finite = [](const std::complex<double>& v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); };
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (finite(values[i]))
            largest = std::max(largest, std::abs(values[i]));
    if (!(largest > 0))
        return;

    const PolarFrame f = FrameOf(rect);
    const FontSpec oldFont = dc.SelectFont(LabelFont(f.r));
    dc.SetBkMode(BackgroundMode::Opaque);
    dc.SetTextColor(colour);
    const Pen oldPen = dc.SelectPen(SolidPen(2, colour));
    const Brush oldBrush = dc.SelectBrush(SolidBrush(colour));
    // This is pixels per unit of magnitude: with r 112.5 and largest 10, a value of 5 ends 56.25
    // pixels from the centre.
    const double t = f.r / largest;
    const int X = RoundToPixel(f.cx), Y = RoundToPixel(f.cy);
    for (std::size_t i = 0; i < n; ++i) {
        if (!finite(values[i]))
            continue;
        DrawLabelledArrow(dc, X, Y, RoundToPixel(t * values[i].real() + f.cx), RoundToPixel(f.cy - t * values[i].imag()),
                          static_cast<int>(f.r), labels[i]);
    }
    // The centre disc is drawn last, over the arrows' starting ends.
    dc.SelectBrush(WhiteBrush());
    dc.Ellipse(X - 3, Y - 3, X + 4, Y + 4);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}
