// Internal to platform/: the bridges between the Qt-free public classes and
// their Qt implementations. Nothing outside platform/ includes this header.
#pragma once

#include <QImage>
#include <QFont>
#include <QString>
#include <string>

#include "platform/DeviceContext.h"

struct ImageData {
    QImage image;
};

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);
// The program's text is UTF-8 in every std::string; these are the only
// crossings to and from Qt's text. A byte that is not UTF-8 shows as the
// replacement character.
QString ToQString(const std::string& utf8);
std::string FromQString(const QString& s);

// The Qt font for a request: the mapped family at the largest pixel size
// whose ascent + descent fits the requested cell height. Cached.
QFont ResolveFont(const FontSpec& spec);

// Makes sure a QApplication exists (text needs one even on images).
void EnsureQtApplication();
