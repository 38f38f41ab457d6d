/*
 * Lets tests capture the text a DeviceContext draws, with no window system output. A QtPainterDC
 * paints on a TextOnlyDevice, whose TextOnlyEngine ignores every shape and image and appends each
 * laid-out text item, as UTF-8, to a list. DrawnTextRecorder owns the device and the context
 * together and reads that list back, either as separate pieces or joined into one string.
 */
#include "platform/DrawnTextRecorder.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include "platform/QtInternal.h"
#include "platform/QtPainterDC.h"

namespace {

// Draws nothing; keeps the text of every text item the painter lays out.
// Every feature is claimed, so the painter hands each primitive over as it
// is instead of breaking it down.
class TextOnlyEngine : public QPaintEngine {
public:
    // Claiming AllFeatures stops QPainter from turning text into paths or breaking primitives down
    // before they reach the engine.
    TextOnlyEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

    // Read back with Qt's own conversion, not the layer's: the recording
    // must show what the window system got, whatever the layer did.
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        // Each call records one text item the painter laid out, so one drawn string can arrive as
        // several entries.
        const QByteArray utf8 = item.text().toUtf8();
        pieces.emplace_back(utf8.constData(), static_cast<size_t>(utf8.size()));
    }

    std::vector<std::string> pieces;
};

class TextOnlyDevice : public QPaintDevice {
public:
    explicit TextOnlyDevice(Size size) : size(size) {}

    QPaintEngine* paintEngine() const override { return &engine; }

    // The engine is mutable because paintEngine() is const yet has to return a non-const pointer
    // to it.
    mutable TextOnlyEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size.cx;
        case PdmHeight: return size.cy;
        // Millimetres at 96 dpi: pixels × 25.4 / 96, written as 254 / 960. Example: 960 pixels
        // give 254 mm.
        case PdmWidthMM: return size.cx * 254 / 960;
        case PdmHeightMM: return size.cy * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        // A fixed 96 dpi makes font pixel sizes on this device match a standard screen.
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    Size size;
};

} // namespace

struct DrawnTextRecorder::Data {
    // The device is declared before the context, so it is built first when the context takes its
    // address and destroyed after the context.
    explicit Data(Size size, bool printing) : device(size), dc(&device, printing) {}
    TextOnlyDevice device;
    QtPainterDC dc;
};

DrawnTextRecorder::DrawnTextRecorder(Size size, bool printing)
{
    // The application must exist before the context creates fonts or painters.
    EnsureQtApplication();
    d = std::make_unique<Data>(size, printing);
}

DrawnTextRecorder::~DrawnTextRecorder() = default;

DeviceContext& DrawnTextRecorder::Dc()
{
    return d->dc;
}

std::vector<std::string> DrawnTextRecorder::Pieces() const
{
    // Returns a copy, so the caller's list does not change when more text is drawn later.
    return d->device.engine.pieces;
}

std::string DrawnTextRecorder::AllText() const
{
    std::string all;
    // Pieces are joined with no separator, so text split across items reads as it was drawn.
    for (const std::string& piece : d->device.engine.pieces)
        all += piece;
    return all;
}
