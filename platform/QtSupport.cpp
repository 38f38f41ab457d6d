// Conversions between the platform's plain types and Qt's, the font
// resolver and the application object that Qt needs before any text.
#include <QApplication>
#include <QFontMetrics>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/FontMapping.h"
#include "platform/QtInternal.h"

QColor ToQColor(COLORREF c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

COLORREF FromQColor(const QColor& c)
{
    return Rgb(c.red(), c.green(), c.blue());
}

QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

namespace {

std::string FontKey(const FontSpec& s)
{
    return MapFaceName(s.face) + "|" + std::to_string(s.height) + "|" + std::to_string(s.weight) + "|" +
           (s.italic ? "i" : "n");
}

QFont BuildFont(const FontSpec& spec)
{
    QFont f(ToQString(MapFaceName(spec.face)));
    f.setStyleStrategy(QFont::PreferDefault);
    int w = spec.weight <= 0 ? 400 : spec.weight;
    w = std::clamp(w, 100, 900);
    f.setWeight(static_cast<QFont::Weight>(w));
    f.setItalic(spec.italic);
    const int cell = std::max(1, std::abs(spec.height));
    // The largest pixel size whose cell (ascent + descent) fits the request.
    for (int px = cell; px >= 1; --px) {
        f.setPixelSize(px);
        QFontMetrics fm(f);
        if (fm.ascent() + fm.descent() <= cell)
            break;
    }
    return f;
}

} // namespace

QFont ResolveFont(const FontSpec& spec)
{
    static std::mutex lock;
    static std::map<std::string, QFont> cache;
    EnsureQtApplication();
    std::lock_guard<std::mutex> guard(lock);
    const std::string key = FontKey(spec);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    QFont f = BuildFont(spec);
    cache.emplace(key, f);
    return f;
}

void EnsureQtApplication()
{
    if (QCoreApplication::instance())
        return;
    // Without a display and without a chosen platform Qt aborts; draw
    // off-screen instead.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quorvantis";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
