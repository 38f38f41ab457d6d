#include "platform/IconResources.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

#include "platform/QtInternal.h"

namespace {

// A dark blue disc with one period of a white sine curve across it: a
// calculation program's mark that stays readable at 16 x 16 pixels.
QImage ProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(QPen(QColor(0x10, 0x20, 0x60), s / 16.0));
    p.setBrush(QColor(0x20, 0x50, 0xB0));
    p.drawEllipse(QRectF(0.5, 0.5, s - 1.0, s - 1.0));
    QPainterPath wave;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const double x = s * (0.18 + 0.64 * i / steps);
        const double y = s * (0.5 - 0.25 * std::sin(2 * std::numbers::pi * i / steps));
        if (i == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.setPen(QPen(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    return image;
}

} // namespace

Image LoadIconResource(int id, int size)
{
    if (id != IDR_PROGRAM_ICON || size <= 0)
        return Image();
    EnsureQtApplication();
    Image icon;
    icon.Data()->image = ProgramIcon(size);
    return icon;
}
