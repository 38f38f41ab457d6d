// A plain window of a host's own that shows a form through the second form
// manager, as a host program would: the manager's client area is the whole
// client area below the menu, its handlers are called from the window's
// own, and the "Print" menu prints through the manager. It serves the form
// host tool and the tests; the application itself has no such window.
#pragma once

#include <memory>
#include <string>

#include "forms/CxWinDraw.h"
#include "platform/PlatformWindow.h"

class ManagerWindow : private WindowEvents {
public:
    ManagerWindow();
    ~ManagerWindow() override;
    ManagerWindow(const ManagerWindow&) = delete;
    ManagerWindow& operator=(const ManagerWindow&) = delete;

    // Creates the manager's objects for the form in this window and shows
    // it at (x, y) with a client area of width x height pixels; false when
    // the form cannot be created.
    bool Open(const std::string& formPath, int x, int y, int width, int height);
    // The print menu's work: a printer from the print service, BeginPrint,
    // Draw on the page, EndPrint. False when cancelled or a printer call
    // failed.
    bool Print();
    // Runs the window until its close box is pressed.
    void Run();

    CxWinDraw& Manager() { return manager; }
    PlatformWindow& Window() { return *window; }
    // The owner handed to the manager (the button callbacks' second
    // argument).
    void* owner = this;

private:
    void OnPaint(DeviceContext& dc) override;
    void OnSize(int w, int h) override;
    void OnMouse(const MouseEvent& e) override;
    void OnCommand(int command) override;
    void OnNotify(Control& source, Notification n) override;
    void OnScroll(Control& bar, int code, int position) override;
    bool OnPreTranslateKey(int virtualKey, Control* focus) override;
    void OnCloseBox() override;

    std::unique_ptr<PlatformWindow> window;
    CxWinDraw manager;  // goes before the window it draws on
};
