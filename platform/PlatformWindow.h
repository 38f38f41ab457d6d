// The top-level window of a form: a menu bar with "Copy", "Print" and
// "Help", a client area that is a retained canvas, timers, child controls
// and key pre-translation. The form window logic (CxDialog) sits above it
// and receives everything through WindowEvents.
//
// Drawing: GetDC draws into the canvas at once (a synchronous redraw);
// when the context goes, the touched area reaches the screen. Invalidate
// adds an area to the dirty region and posts one repaint step, which fills
// the area with the background colour when erase was asked and calls
// OnPaint with a context clipped to it.
//
// Threads: every call must be made on the user-interface thread; a worker
// goes through RunOnUiThread (UiThread.h).
#pragma once

#include <memory>
#include <string>

#include "platform/Control.h"
#include "platform/DeviceContext.h"
#include "platform/Image.h"

// Mouse key flags of mouse events.
enum MouseKeyFlags : unsigned { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 16 };

// Virtual key codes of key pre-translation (letters and digits are their
// upper-case characters).
enum VirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_DELETE = 46,
    VK_F1 = 112,
    VK_F5 = 116,
    VK_F6 = 117,
};

// Menu commands.
constexpr int ID_COPY_FORM = 32771;
constexpr int ID_PRINT_FORM = 32772;
constexpr int ID_HELP = 57670;

// Window messages, as the classic platform numbers them: the first number
// free for a program's own messages, and the mouse messages with which a
// notification-area icon reports clicks (its callback message's lParam).
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_MBUTTONUP = 0x0208;

enum class MouseAction { LeftDown, LeftUp, Move, LeftDoubleClick, RightDown, RightUp, RightDoubleClick, Wheel };

struct MouseEvent {
    MouseAction action = MouseAction::Move;
    int x = 0;
    int y = 0;
    unsigned keyFlags = 0;
    int wheelDelta = 0;  // multiples of 120 per notch
};

class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Draws the window's content; the area was erased if asked and dc is
    // clipped to it.
    virtual void OnPaint(DeviceContext& dc) {}
    virtual void OnSize(int clientWidth, int clientHeight) {}
    virtual void OnTimer(int id) {}
    virtual void OnMouse(const MouseEvent& e) {}
    virtual void OnCommand(int command) {}
    // A notification of a child control; source.Id() is its id.
    virtual void OnNotify(Control& source, Notification n) {}
    // A user action on a scroll bar control: the code and, for the thumb,
    // the position the user dragged it to (else the bar's position).
    virtual void OnScroll(Control& bar, int code, int position) {}
    // A key press before its target sees it; focus is the control that has
    // it (null for none). True consumes the key.
    virtual bool OnPreTranslateKey(int virtualKey, Control* focus) { return false; }
    // Escape that no pre-translation consumed.
    virtual void OnEscape() {}
    // The close box of the window frame.
    virtual void OnCloseBox() {}
    // The window is gone (after Destroy). The receiver may delete the
    // PlatformWindow from here.
    virtual void OnDestroyed() {}
    // A message sent to the window (SendMessage) or posted by its
    // notification-area icon; the answer goes back to the sender.
    virtual long OnMessage(unsigned message, long wParam, long lParam) { return 0; }
};

struct WindowData;

class PlatformWindow {
public:
    explicit PlatformWindow(WindowEvents* events);
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    // True from construction until Destroy.
    bool IsAlive() const;
    void SetTitle(const std::string& title);
    std::string Title() const;
    void SetBackground(COLORREF colour);
    void Show();
    void Hide();
    bool IsVisible() const;

    // The client area (the canvas), from (0, 0).
    Rect ClientRect() const;
    // Places the window with its client area at (x, y) on the screen, sized
    // clientWidth x clientHeight; the menu bar is added above it.
    void PlaceWindow(int x, int y, int clientWidth, int clientHeight);
    Point Position() const;
    int MenuBarHeight() const;
    static Size ScreenSize();

    // Modal running: shows the window and runs a local event loop until
    // EndModal. Returns EndModal's result.
    int RunModal();
    void EndModal(int result);
    bool IsModalRunning() const;
    // Ends the window: hides it and, from the event loop, deletes its
    // widgets and calls OnDestroyed.
    void Destroy();

    std::unique_ptr<DeviceContext> GetDC();
    void Invalidate(const Rect* area, bool erase);
    // Runs a pending repaint step now.
    void UpdateNow();

    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool HasTimer(int id) const;

    // The window owns its controls. Ids need not be unique: objects of
    // different kinds with the same index share one.
    Control* CreateControl(ControlKind kind, int id, const std::string& text);
    // The first control created with the id.
    Control* FindControl(int id) const;
    // How many controls the window holds, and the removal of those created
    // after the first `first` ones (a host that loads another form into the
    // same window takes the old form's controls away).
    std::size_t ControlCount() const;
    void DestroyControlsFrom(std::size_t first);

    // A copy of the canvas (what the client area shows).
    Image Snapshot() const;

    // A message or a command delivered to the window's events at once, as
    // code sends them (menu entries send their own commands). SendMessage
    // answers 0 once the window is gone.
    long SendMessage(unsigned message, long wParam, long lParam);
    void SendCommand(int command);

    // The window's notification-area icon (TrayIcon.cpp), one at a time:
    // the icon resource's picture at 16 x 16 pixels (IconResources.h) with a
    // tip. Its clicks come back as the message callbackMessage with wParam
    // iconId and lParam the mouse message: WM_LBUTTONUP for a left click,
    // WM_LBUTTONDBLCLK, WM_RBUTTONUP, WM_MBUTTONUP; posted, so the receiver
    // may remove the icon. False, and no icon, when the desktop has no
    // notification area (Services().hasNotificationArea) or the resource
    // is unknown. Adding replaces an icon the window has.
    bool AddTrayIcon(int iconId, unsigned callbackMessage, int iconResource, const std::string& tip);
    void RemoveTrayIcon(int iconId);
    bool HasTrayIcon() const;
    std::string TrayIconTip() const;

    WindowData* Data() const { return d.get(); }

private:
    std::unique_ptr<WindowData> d;
};
