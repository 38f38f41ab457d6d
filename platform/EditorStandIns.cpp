#include "platform/EditorStandIns.h"

namespace {

struct StandIn {
    char16_t character;
    char16_t heldAs;
};

constexpr StandIn kStandIns[] = {
    {0x2029, 0xFFF0}, {0xFDD0, 0xFFF1}, {0xFDD1, 0xFFF2}, {0x2028, 0xFFF3},
    {0xFFF0, 0xDC00}, {0xFFF1, 0xDC01}, {0xFFF2, 0xDC02}, {0xFFF3, 0xDC03},
};

// Maps each character of the table's one column to the other's. A low
// surrogate that ends a pair is part of a character, never a stand-in.
QString Mapped(const QString& text, bool toStandIns)
{
    QString out = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        for (const StandIn& s : kStandIns) {
            if ((toStandIns ? s.character : s.heldAs) == c) {
                out[i] = QChar(toStandIns ? s.heldAs : s.character);
                break;
            }
        }
    }
    return out;
}

} // namespace

QString ToStandIns(const QString& text)
{
    return Mapped(text, true);
}

QString FromStandIns(const QString& text)
{
    return Mapped(text, false);
}
