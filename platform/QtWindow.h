// Internal to platform/: the Qt widgets behind PlatformWindow and Control.
#pragma once

#include <QButtonGroup>
#include <QEventLoop>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Control.h"
#include "platform/PlatformWindow.h"

class CanvasWidget;
class QSystemTrayIcon;
class QtPainterDC;
class TopWidget;

struct ControlData {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    QPointer<QWidget> widget;
    WindowData* window = nullptr;
    std::function<void(DeviceContext&, const Rect&, bool)> ownerDraw;
    COLORREF textColour = 0;
    COLORREF background = 0xF0F0F0;
    bool hasColours = false;
};

struct WindowData {
    WindowEvents* events = nullptr;
    PlatformWindow* owner = nullptr;
    QPointer<QWidget> top;
    QObject* keyFilter = nullptr;  // the top-level widget, which pre-translates keys
    CanvasWidget* canvasWidget = nullptr;
    QWidget* canvasParent = nullptr;  // the canvas as the parent of controls
    QMenuBar* menuBar = nullptr;
    QImage canvas;
    // Every device context of the canvas draws through this one painter,
    // active while any of them is alive; a resize waits for the last.
    QPainter canvasPainter;
    int liveContexts = 0;
    bool resizePending = false;
    COLORREF background = 0xF0F0F0;
    QRegion dirty;
    QRegion eraseRegion;
    bool repaintPosted = false;
    bool alive = true;
    bool closing = false;
    QEventLoop* modalLoop = nullptr;
    int modalResult = 0;
    std::map<int, QTimer*> timers;
    // Ids may repeat across kinds (a button and an edit box of the same
    // index share their id); notifications tell them apart.
    std::vector<std::unique_ptr<Control>> controls;
    QButtonGroup* currentRadioGroup = nullptr;
    std::shared_ptr<bool> lifeToken = std::make_shared<bool>(true);
    // The notification-area icon (owned by the top-level widget) and its id.
    QSystemTrayIcon* trayIcon = nullptr;
    int trayIconId = 0;

    void RunRepaint();
    void PostRepaint();
    Control* ControlOf(QObject* object) const;
    // A device context of the canvas, sharing the painter of any other one
    // alive; it reports the area it touched to the screen when it goes.
    std::unique_ptr<QtPainterDC> CanvasContext();
    // A canvas of the canvas widget's size, keeping what fits of the old one.
    void ResizeCanvas();
    bool PreTranslate(QObject* target, int qtKey);
};

// Maps a Qt key to its virtual key code; 0 when it has none.
int VirtualKeyOf(int qtKey);
