/*
 * Wraps a QImage in a shared ImageData, so copies of an Image share one picture. Fill and CreateDC
 * clone the data first when another copy holds it, and Load swaps in fresh data. Both ways,
 * drawing on or reloading one copy leaves the others as they were.
 */
#include "platform/Image.h"

#include <filesystem>
#include <system_error>

#include "platform/QtInternal.h"
#include "platform/QtPainterDC.h"

Image::Image() : d(std::make_shared<ImageData>()) {}

Image::Image(int w, int h, bool withAlpha) : d(std::make_shared<ImageData>())
{
    if (w > 0 && h > 0) {
        d->image = QImage(w, h, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        d->image.fill(withAlpha ? Qt::transparent : Qt::white);
    }
}

Image::~Image() = default;
Image::Image(const Image&) = default;
Image& Image::operator=(const Image&) = default;

bool Image::Load(const std::string& path)
{
    EnsureQtApplication();
    // Only a regular file is a picture: reading a pipe would wait for a
    // writer for ever, and a device may never end.
    std::error_code error;
    QImage loaded;
    // The error_code overload keeps a missing path or a bad path from throwing.
    if (!std::filesystem::is_regular_file(path, error) || !loaded.load(ToQString(path))) {
        // Fresh data rather than clearing the shared one, so other copies keep their picture.
        d = std::make_shared<ImageData>();
        return false;
    }
    d = std::make_shared<ImageData>();
    d->image = loaded.hasAlphaChannel() ? loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                        : loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

bool Image::Save(const std::string& path) const
{
    return !d->image.isNull() && d->image.save(ToQString(path));
}

bool Image::IsNull() const { return d->image.isNull(); }
int Image::Width() const { return d->image.width(); }
int Image::Height() const { return d->image.height(); }
bool Image::HasAlphaChannel() const { return d->image.hasAlphaChannel(); }

COLORREF Image::GetPixel(int x, int y) const
{
    // Out-of-range reads return 0xFFFFFFFF rather than touching the image.
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0xFFFFFFFF;
    return FromQColor(QColor(d->image.pixel(x, y)));
}

void Image::Fill(COLORREF c)
{
    if (d.use_count() > 1) {
        auto copy = std::make_shared<ImageData>(*d);
        d = copy;
    }
    d->image.fill(ToQColor(c));
}

std::unique_ptr<DeviceContext> Image::CreateDC(bool asPrinter)
{
    if (d.use_count() > 1) {
        auto copy = std::make_shared<ImageData>(*d);
        d = copy;
    }
    // QImage shares its pixels implicitly, so copying ImageData only shares them. detach() gives
    // this image its own buffer before a painter writes to it.
    d->image.detach();
    if (asPrinter)
        return std::make_unique<QtPainterDC>(static_cast<QPaintDevice*>(&d->image), true);
    return std::make_unique<QtPainterDC>(&d->image);
}
