/*
 * Grabs the primary screen, or one rectangle of it, through Qt and writes it as a PNG; false
 * without a screen, after an empty grab or when saving fails.
 */
#include "platform/ScreenGrab.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "platform/QtInternal.h"

bool SaveScreenPng(const std::string& pngPath, const Rect* area)
{
    EnsureQtApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QPixmap picture =
        area ? screen->grabWindow(0, area->left, area->top, area->Width(), area->Height()) : screen->grabWindow(0);
    return !picture.isNull() && picture.save(ToQString(pngPath), "PNG");
}
