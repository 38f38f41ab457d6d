/*
 * A top-level Qt window: a menu bar with three commands above a canvas widget. The canvas widget
 * shows an off-screen QImage that all drawing goes to. Mouse, key, close, timer, paint and size
 * events are forwarded to a WindowEvents object. Invalidated regions build up and are painted in
 * one deferred pass. Every device context on the canvas shares one QPainter, counted by
 * liveContexts, and a resize waits until none is open. Deferred callbacks hold lifeToken so they
 * do nothing once the window is destroyed.
 */
#include "platform/PlatformWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

#include "platform/QtInternal.h"
#include "platform/QtPainterDC.h"
#include "platform/QtWindow.h"

// The client area: shows the canvas and reports mouse events and resizing.
class CanvasWidget : public QWidget {
public:
    CanvasWidget(WindowData* data, QWidget* parent) : QWidget(parent), d(data)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        // Copies only the exposed rectangle from the canvas, which is kept at the widget's size.
        p.drawImage(e->rect(), d->canvas, e->rect());
    }

    void resizeEvent(QResizeEvent*) override
    {
        // The canvas is swapped only while no device context draws on it.
        if (d->liveContexts > 0) {
            // ResizeCanvas runs later, after the last context is released (see CanvasContext).
            d->resizePending = true;
            return;
        }
        d->ResizeCanvas();
    }

    // Only the left and the right button reach the form's handlers; the
    // middle button shows only as its flag (MK_MBUTTON) in the key flags.
    void mousePressEvent(QMouseEvent* e) override
    {
        // Any other button is dropped by the overload below.
        Mouse(e, e->button(), MouseAction::LeftDown, MouseAction::RightDown);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Mouse(e, e->button(), MouseAction::LeftUp, MouseAction::RightUp);
    }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, MouseAction::Move); }
    // The second press of a double click goes only to the double-click handlers.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Mouse(e, e->button(), MouseAction::LeftDoubleClick, MouseAction::RightDoubleClick);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        MouseEvent m;
        m.action = MouseAction::Wheel;
        const QPoint p = e->position().toPoint();
        m.x = p.x();
        m.y = p.y();
        m.keyFlags = Flags(e->buttons(), e->modifiers());
        // Vertical wheel angle; one notch of a common wheel gives 120.
        m.wheelDelta = e->angleDelta().y();
        if (d->events)
            d->events->OnMouse(m);
    }

private:
    static unsigned Flags(Qt::MouseButtons b, Qt::KeyboardModifiers m)
    {
        unsigned f = 0;
        if (b & Qt::LeftButton) f |= MK_LBUTTON;
        if (b & Qt::RightButton) f |= MK_RBUTTON;
        if (b & Qt::MiddleButton) f |= MK_MBUTTON;
        if (m & Qt::ShiftModifier) f |= MK_SHIFT;
        if (m & Qt::ControlModifier) f |= MK_CONTROL;
        return f;
    }
    void Mouse(QMouseEvent* e, Qt::MouseButton button, MouseAction left, MouseAction right)
    {
        if (button == Qt::LeftButton)
            Mouse(e, left);
        else if (button == Qt::RightButton)
            Mouse(e, right);
    }
    void Mouse(QMouseEvent* e, MouseAction action)
    {
        MouseEvent m;
        m.action = action;
        m.x = e->position().toPoint().x();
        m.y = e->position().toPoint().y();
        m.keyFlags = Flags(e->buttons(), e->modifiers());
        if (d->events)
            d->events->OnMouse(m);
    }

    WindowData* d;
};

// The top-level widget: routes the close box and pre-translates keys of
// itself and of every child control.
class TopWidget : public QWidget {
public:
    explicit TopWidget(WindowData* data) : d(data) {}

    // Installed on the top widget and the canvas. Because Qt passes the same event object up the
    // parents, comparing the pointer with lastKeyEvent keeps one press from being pre-translated
    // twice.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Every new press is preceded by a shortcut check or by the release
        // of the key before; a press object seen again is one travelling up.
        if (e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride)
            lastKeyEvent = nullptr;
        NoteEscapeForOpenList(e);
        if (e->type() == QEvent::KeyPress && d->alive) {
            // An unhandled key travels up to the parents with the same event
            // object; pre-translate it once, at the first widget that sees it.
            if (e != lastKeyEvent) {
                lastKeyEvent = e;
                auto* k = static_cast<QKeyEvent*>(e);
                // exchange clears the mark. An Escape that closed an open list passes through
                // without reaching PreTranslate, so it never calls OnEscape.
                if (std::exchange(escapeForOpenList, false) && k->key() == Qt::Key_Escape)
                    return false;
                if (d->PreTranslate(watched, k->key()))
                    return true;
            }
        }
        return QWidget::eventFilter(watched, e);
    }

protected:
    // The close box never closes the window by itself; it only asks the handler. The destructor
    // sets closing so that deleting the widget is accepted.
    void closeEvent(QCloseEvent* e) override
    {
        if (d->closing) {
            e->accept();
            return;
        }
        e->ignore();
        if (d->events && d->alive)
            d->events->OnCloseBox();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Keys that reach the window itself were already pre-translated by
        // the filter on it.
        QWidget::keyPressEvent(e);
    }

private:
    // An opened drop-down list (a popup) takes the Escape pressed while it
    // is open and closes, already at the key's shortcut check, before the
    // press reaches the list's box: that press is no request to close the
    // window. The mark is taken by the press's first pre-translation.
    void NoteEscapeForOpenList(QEvent* e)
    {
        if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && QApplication::activePopupWidget())
            escapeForOpenList = true;
    }

    WindowData* d;
    QEvent* lastKeyEvent = nullptr;
    bool escapeForOpenList = false;
};

// Maps a Qt key to a Windows virtual-key code, and gives 0 for keys PreTranslate ignores. Qt's
// letter and digit codes equal their uppercase ASCII codes, which are also the VK codes, so they
// are returned as they are. F-keys map by offset, for example F5 → VK_F1 + 4.
int VirtualKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: return VK_RETURN;
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    return 0;
}

Control* WindowData::ControlOf(QObject* object) const
{
    // Walks up from the object to the nearest registered control's widget, so a child inside a
    // control's widget maps to that control.
    for (QObject* o = object; o; o = o->parent())
        for (const auto& control : controls)
            if (control->Data()->widget == o)
                return control.get();
    return nullptr;
}

bool WindowData::PreTranslate(QObject* target, int qtKey)
{
    const int vk = VirtualKeyOf(qtKey);
    if (vk == 0 || !events)
        return false;
    // OnPreTranslateKey may destroy the window. This copy keeps the flag readable, and the
    // destructor sets it false, so OnEscape is skipped then.
    auto token = lifeToken;
    if (events->OnPreTranslateKey(vk, ControlOf(target)))
        return true;
    if (vk == VK_ESCAPE && *token && alive) {
        events->OnEscape();
        return true;
    }
    return false;
}

// Coalesces repaints: at most one zero-delay pass is queued at a time. The weak token makes a pass
// queued before the window data is freed do nothing.
void WindowData::PostRepaint()
{
    if (repaintPosted || !top)
        return;
    repaintPosted = true;
    std::weak_ptr<bool> token = lifeToken;
    QTimer::singleShot(0, top, [this, token] {
        if (!token.expired())
            RunRepaint();
    });
}

void WindowData::RunRepaint()
{
    repaintPosted = false;
    if (dirty.isEmpty() || !alive)
        return;
    // Dirty and erase regions are taken and cleared before painting, so an Invalidate made during
    // OnPaint queues another pass.
    const QRegion area = dirty;
    const QRegion erase = eraseRegion;
    dirty = QRegion();
    eraseRegion = QRegion();
    const QRect box = area.boundingRect();
    {
        auto dc = CanvasContext();
        for (const QRect& r : erase)
            dc->FillSolidRect({r.left(), r.top(), r.right() + 1, r.bottom() + 1}, background);
        // OnPaint is clipped to the bounding box of the dirty region, not to the exact region.
        dc->SetBaseClip({box.left(), box.top(), box.right() + 1, box.bottom() + 1});
        if (events)
            events->OnPaint(*dc);
    }
    if (canvasWidget)
        canvasWidget->update(box);
}

std::unique_ptr<QtPainterDC> WindowData::CanvasContext()
{
    // The first live context begins the shared painter; later ones reuse it.
    if (liveContexts++ == 0)
        canvasPainter.begin(&canvas);
    auto dc = std::make_unique<QtPainterDC>(&canvas, canvasPainter);
    CanvasWidget* widget = canvasWidget;
    std::weak_ptr<bool> token = lifeToken;
    dc->SetReleaseHandler([this, widget, token](const QRect& touched) {
        if (token.expired())
            return;
        // The last release ends the painter and runs any deferred resize after a zero delay. The
        // check is repeated there because a new context may have opened in the meantime.
        if (--liveContexts == 0) {
            canvasPainter.end();
            if (resizePending && top) {
                resizePending = false;
                QTimer::singleShot(0, top, [this, token] {
                    if (!token.expired() && liveContexts == 0)
                        ResizeCanvas();
                });
            }
        }
        // The widget is repainted only while the flag is still true; the destructor clears it.
        if (*token.lock() && widget && !touched.isEmpty())
            widget->update(touched);
    });
    return dc;
}

void WindowData::ResizeCanvas()
{
    if (!canvasWidget)
        return;
    const int w = canvasWidget->width(), h = canvasWidget->height();
    // At least 1 × 1 pixel. The old canvas is drawn at the top left, so content is kept where the
    // old and new sizes overlap, and the rest shows the background.
    QImage fresh(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    fresh.fill(ToQColor(background));
    {
        QPainter p(&fresh);
        p.drawImage(0, 0, canvas);
    }
    canvas = fresh;
    if (events)
        events->OnSize(w, h);
}

PlatformWindow::PlatformWindow(WindowEvents* events) : d(std::make_unique<WindowData>())
{
    EnsureQtApplication();
    d->events = events;
    d->owner = this;
    auto* topWidget = new TopWidget(d.get());
    d->top = topWidget;
    d->keyFilter = topWidget;
    auto* layout = new QVBoxLayout(d->top);
    // With no margins or spacing, the canvas fills everything below the menu bar, which is what
    // ClientRect reports.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->menuBar = new QMenuBar(d->top);
    const std::pair<const char*, int> commands[] = {{"Copy", ID_COPY_FORM}, {"Print", ID_PRINT_FORM}, {"Help", ID_HELP}};
    for (const auto& [name, command] : commands) {
        QAction* a = d->menuBar->addAction(QString::fromLatin1(name));
        WindowData* data = d.get();
        const int c = command;
        // The connection is tied to d->top, so it goes away with the top widget. The check also
        // stops commands after Destroy.
        QObject::connect(a, &QAction::triggered, d->top, [data, c] {
            if (data->events && data->alive)
                data->events->OnCommand(c);
        });
    }
    layout->setMenuBar(d->menuBar);
    d->canvasWidget = new CanvasWidget(d.get(), d->top);
    layout->addWidget(d->canvasWidget, 1);
    d->canvasParent = d->canvasWidget;
    d->canvas = QImage(1, 1, QImage::Format_RGB32);
    d->canvas.fill(ToQColor(d->background));
    d->top->installEventFilter(d->top);
    d->canvasWidget->installEventFilter(d->top);
    // The top widget is deleted only by the destructor, never by a close.
    d->top->setAttribute(Qt::WA_DeleteOnClose, false);
}

PlatformWindow::~PlatformWindow()
{
    *d->lifeToken = false;
    d->alive = false;
    d->events = nullptr;
    for (auto& [id, timer] : d->timers)
        delete timer;
    d->timers.clear();
    if (d->modalLoop)
        d->modalLoop->exit(0);
    d->controls.clear();
    if (d->top) {
        d->closing = true;
        delete d->top.data();
    }
}

bool PlatformWindow::IsAlive() const { return d->alive && d->top; }

void PlatformWindow::SetTitle(const std::string& title)
{
    if (d->top)
        d->top->setWindowTitle(ToQString(title));
}

std::string PlatformWindow::Title() const
{
    return d->top ? FromQString(d->top->windowTitle()) : std::string();
}

void PlatformWindow::SetBackground(COLORREF c) { d->background = c; }

void PlatformWindow::Show()
{
    if (d->top)
        d->top->show();
}

void PlatformWindow::Hide()
{
    if (d->top)
        d->top->hide();
}

bool PlatformWindow::IsVisible() const { return d->top && d->top->isVisible(); }

Rect PlatformWindow::ClientRect() const
{
    if (!d->canvasWidget)
        return {};
    return {0, 0, d->canvasWidget->width(), d->canvasWidget->height()};
}

int PlatformWindow::MenuBarHeight() const
{
    return d->menuBar ? d->menuBar->sizeHint().height() : 0;
}

void PlatformWindow::PlaceWindow(int x, int y, int clientWidth, int clientHeight)
{
    if (!d->top)
        return;
    d->top->move(x, y);
    // The menu bar's height is added so that the canvas gets clientHeight.
    d->top->resize(clientWidth, clientHeight + MenuBarHeight());
    d->top->raise();
}

Point PlatformWindow::Position() const
{
    if (!d->top)
        return {};
    return {d->top->x(), d->top->y()};
}

Size PlatformWindow::ScreenSize()
{
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    // 1024 × 768 is used when there is no primary screen.
    if (!s)
        return {1024, 768};
    return {s->geometry().width(), s->geometry().height()};
}

int PlatformWindow::RunModal()
{
    if (!d->top)
        return 0;
    Show();
    QEventLoop loop;
    d->modalLoop = &loop;
    // The window may be destroyed inside the loop. The destructor then exits it with 0, and the
    // token keeps the code from touching freed data afterwards.
    auto token = d->lifeToken;
    const int result = loop.exec();
    if (*token)
        d->modalLoop = nullptr;
    return result;
}

void PlatformWindow::EndModal(int result)
{
    // The result is stored even when no modal loop is running.
    d->modalResult = result;
    if (d->modalLoop)
        d->modalLoop->exit(result);
}

bool PlatformWindow::IsModalRunning() const { return d->modalLoop != nullptr; }

// Marks the window dead, stops its timers (they are not deleted) and hides it. OnDestroyed is
// posted on the application rather than the window, and is skipped if the destructor runs first.
void PlatformWindow::Destroy()
{
    if (!d->alive)
        return;
    d->alive = false;
    for (auto& [id, timer] : d->timers)
        timer->stop();
    if (d->top)
        d->top->hide();
    std::weak_ptr<bool> token = d->lifeToken;
    WindowData* data = d.get();
    QTimer::singleShot(0, qApp, [data, token] {
        if (token.expired() || !*token.lock())
            return;
        if (data->events)
            data->events->OnDestroyed();
    });
}

std::unique_ptr<DeviceContext> PlatformWindow::GetDC()
{
    return d->CanvasContext();
}

void PlatformWindow::Invalidate(const Rect* area, bool erase)
{
    // A null area means the whole canvas. normalized() turns a negative width or height positive
    // before clipping to the canvas, and an empty result queues nothing.
    QRect r = area ? QRect(area->left, area->top, area->Width(), area->Height()) : d->canvas.rect();
    r = r.normalized().intersected(d->canvas.rect());
    if (r.isEmpty())
        return;
    d->dirty += r;
    if (erase)
        d->eraseRegion += r;
    d->PostRepaint();
}

// Paints synchronously. A pass already queued then finds nothing dirty.
void PlatformWindow::UpdateNow() { d->RunRepaint(); }

void PlatformWindow::SetTimer(int id, int ms)
{
    // One QTimer per id, created on first use; start() restarts it with the new interval. The
    // timers have no parent and are deleted by KillTimer or the destructor.
    QTimer*& t = d->timers[id];
    if (!t) {
        t = new QTimer();
        WindowData* data = d.get();
        QObject::connect(t, &QTimer::timeout, [data, id] {
            if (data->events && data->alive)
                data->events->OnTimer(id);
        });
    }
    t->start(ms);
}

void PlatformWindow::KillTimer(int id)
{
    auto it = d->timers.find(id);
    if (it == d->timers.end())
        return;
    delete it->second;
    d->timers.erase(it);
}

bool PlatformWindow::HasTimer(int id) const
{
    auto it = d->timers.find(id);
    // False both for an unknown id and for a timer stopped by Destroy.
    return it != d->timers.end() && it->second->isActive();
}

Control* PlatformWindow::FindControl(int id) const
{
    for (const auto& c : d->controls)
        if (c->Id() == id)
            return c.get();
    return nullptr;
}

Image PlatformWindow::Snapshot() const
{
    Image img(d->canvas.width(), d->canvas.height());
    // copy() gives the snapshot its own pixels, so later drawing on the canvas leaves it
    // unchanged.
    img.Data()->image = d->canvas.copy();
    return img;
}

long PlatformWindow::SendMessage(unsigned message, long wParam, long lParam)
{
    // Returns 0 once the window is destroyed or has no handler.
    if (!d->alive || !d->events)
        return 0;
    return d->events->OnMessage(message, wParam, lParam);
}

void PlatformWindow::SendCommand(int command)
{
    if (d->alive && d->events)
        d->events->OnCommand(command);
}
