// The value indicators of a draw box.
#include <algorithm>
#include <cmath>

#include "forms/CaptionMarkup.h"
#include "forms/DrawBox.h"
#include "forms/FontTable.h"
#include "forms/FormTransform.h"

namespace {

constexpr COLORREF kRed = 0x0000C8;
constexpr COLORREF kShadow = 0xC0C0C0;

// The inner box's edges as doubles, the scale's margin m, and pos, the x at which the value lies
// on the scale.
struct Scale {
    double L, T, R, B, m, pos;
};

Scale ScaleOf(const Rect& inner, double value)
{
    // For an inner box from x 0 to 100, m is 6 and the scale runs from 6 to 94, so a value of 0.5
    // lands at pos 50.
    Scale s{double(inner.left), double(inner.top), double(inner.right), double(inner.bottom), 0, 0};
    s.m = (s.R - s.L) * 0.06;
    const double x0 = s.L + s.m, x1 = s.R - s.m;
    s.pos = (x1 - x0) * value + x0;
    // Drawing is clipped to the inner box; a huge value stops a box width
    // beyond it instead of reaching coordinates the surface cannot hold.
    const double reach = s.R - s.L + 16;
    // With that box, reach is 116, so pos stays between -116 and 216.
    s.pos = std::clamp(s.pos, s.L - reach, s.R + reach);
    return s;
}

// Fills without outline; restores the pen and brush.
void FillShape(DeviceContext& dc, const Brush& brush, auto&& draw)
{
    const Pen oldPen = dc.SelectPen(NullPen());
    const Brush oldBrush = dc.SelectBrush(brush);
    draw();
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

bool DrawBar(DeviceContext& dc, const Rect& inner, const Scale& s)
{
    // The bar fills from the box's left edge to pos; when pos gives no pixel, nothing is drawn and
    // false is returned.
    const auto right = TruncateToPixel(s.pos);
    if (!right)
        return false;
    FillShape(dc, SolidBrush(kRed), [&] { dc.Rectangle(inner.left, inner.top, *right, inner.bottom); });
    return true;
}

bool DrawSlider(DeviceContext& dc, const Scale& s)
{
    // The knob covers the 6 pixels around pos; its grey copy stays in place as a shadow, and the
    // red face is drawn 2 left and 3 up over it.
    const auto left = TruncateToPixel(s.pos - 3), right = TruncateToPixel(s.pos + 3);
    if (!left || !right)
        return false;
    // The knob spans from 20% below the top to 5% above the bottom: rows 20 to 95 for a box from 0
    // to 100.
    const int top = static_cast<int>(s.T + 0.2 * (s.B - s.T));
    const int bottom = static_cast<int>(s.B - 0.05 * (s.B - s.T));
    FillShape(dc, GrayBrush(), [&] { dc.Rectangle(*left, top, *right, bottom); });
    FillShape(dc, SolidBrush(kRed), [&] { dc.Rectangle(*left - 2, top - 3, *right - 2, bottom - 3); });
    return true;
}

bool DrawPointer(DeviceContext& dc, const Rect& inner, const Scale& s)
{
    const auto tip = TruncateToPixel(s.pos - 2);
    // The grey triangle sits 2 pixels left of the red one, whose tip lands on pos; the base, 2m/3
    // wide, lies on the top edge, and the tip is at half height.
    const auto baseLeft = TruncateToPixel(s.pos - s.m / 3 - 2), baseRight = TruncateToPixel(s.pos + s.m / 3 - 2);
    if (!tip || !baseLeft || !baseRight)
        return false;
    const int mid = (inner.top + inner.bottom) / 2;
    auto triangle = [&](int shift) {
        return std::vector<Point>{{*baseLeft + shift, inner.top}, {*baseRight + shift, inner.top}, {*tip + shift, mid}};
    };
    FillShape(dc, GrayBrush(), [&] { dc.Polygon(triangle(0)); });
    FillShape(dc, SolidBrush(kRed), [&] { dc.Polygon(triangle(2)); });
    return true;
}

// A warning in red across the middle of the box, d pixels below its centre.
void DrawRangeWarning(DeviceContext& dc, const Rect& box, const std::string& text, int d)
{
    // The text is 2w high, with w a twentieth of the box width, in a box from 7w left of the
    // centre to w right of it.
    const int w = (box.right - box.left) / 20;
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    FontSpec font;
    CreateFormFont(font, 2 * w, 0, 0, 0);
    const FontSpec oldFont = dc.SelectFont(font);
    const COLORREF oldColour = dc.SetTextColor(kRed);
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Transparent);
    DrawAlignedText(dc, {cx - 7 * w, cy - w + d, cx + w, cy + w + d}, text, 0);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectFont(oldFont);
}

// Halves away from zero.
int Nearest(double v) { return static_cast<int>(std::lround(v)); }

void DrawLine(DeviceContext& dc, const Pen& pen, Point from, Point to)
{
    const Pen old = dc.SelectPen(pen);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
    dc.SelectPen(old);
}

bool DrawNeedle(DeviceContext& dc, const Rect& inner, double value)
{
    // The hub sits 5 pixels in from the left at half height; a and h are the needle's horizontal
    // and vertical reach, and q is the offset of a warning.
    const int hx = inner.left + 5, hy = (inner.top + inner.bottom) / 2;
    const double a = (inner.right - inner.left) * 0.83 / 1.1;
    const double h = (inner.bottom - inner.top) * 0.83 * 0.5;
    const int q = (inner.bottom - inner.top) / 4;
    double dx, dy;
    // Values beyond 1 or -1 pin the needle straight up or straight down, with the warning a
    // quarter height above or below the centre.
    if (value > 1) {
        dx = 0, dy = -h;
        DrawRangeWarning(dc, inner, "Overflow", -q);
    } else if (value < -1) {
        dx = 0, dy = h;
        DrawRangeWarning(dc, inner, "Underflow", q);
    } else {
        // Screen y grows downward, so dy is negated: a value of 0.5 gives 45 degrees, dx 0.71a and
        // dy -0.71h, which points up and to the right.
        const double angle = value * 0.5 * 3.141592654;
        dx = a * std::cos(angle);
        dy = -h * std::sin(angle);
    }
    // The grey shadow is shifted 5 right and 5 down and starts 30% of the way out along the
    // needle.
    DrawLine(dc, SolidPen(2, kShadow), {hx + Nearest(0.3 * dx) + 5, hy + Nearest(0.3 * dy) + 5},
             {hx + Nearest(dx) + 5, hy + Nearest(dy) + 5});
    DrawLine(dc, SolidPen(3, kRed), {hx, hy}, {hx + Nearest(dx), hy + Nearest(dy)});
    // The hub disc, of radius 0.1a, is drawn last and covers the needle's base.
    const double r = 0.1 * a;
    FillShape(dc, GrayBrush(), [&] {
        dc.Ellipse(static_cast<int>(hx - r), static_cast<int>(hy - r), static_cast<int>(hx + r),
                   static_cast<int>(hy + r));
    });
    return true;
}

}  // namespace

bool DrawIndicator(DeviceContext& dc, const Rect& inner, IndicatorStyle style, double value)
{
    // Values come from users' equations: not a number or an infinity has no
    // place on any scale.
    if (!std::isfinite(value))
        return false;
    const Scale s = ScaleOf(inner, value);
    switch (style) {
    // A bar shows nothing for values at or below 0 and reports false.
    case IndicatorStyle::Bar: return value > 0 && DrawBar(dc, inner, s);
    case IndicatorStyle::Slider: return DrawSlider(dc, s);
    case IndicatorStyle::Pointer: return DrawPointer(dc, inner, s);
    case IndicatorStyle::Needle: return DrawNeedle(dc, inner, value);
    }
    return false;
}
