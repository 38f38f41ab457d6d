/*
 * Hosts a form on a platform window through a CxWinDraw manager. Window events arrive at the
 * private handlers, and each one forwards to the matching manager call. The menu's print command
 * runs the manager's print path, and Run keeps the window modal until the close box ends it.
 */
#include "forms/ManagerWindow.h"

#include "platform/Services.h"

// This object is handed over as the window's event sink, so the handlers below receive the
// window's events from the moment it exists.
ManagerWindow::ManagerWindow() : window(std::make_unique<PlatformWindow>(static_cast<WindowEvents*>(this))) {}

ManagerWindow::~ManagerWindow()
{
    // The manager's objects are deleted before the members go, since the window member is
    // destroyed after the destructor body.
    manager.DeleteObjects();
}

bool ManagerWindow::Open(const std::string& formPath, int x, int y, int width, int height)
{
    window->PlaceWindow(x, y, width, height);
    // The window is placed before the manager creates its objects in it. When creation fails, the
    // window is never shown.
    if (!manager.Create(window.get(), owner, formPath, 0))
        return false;
    window->Show();
    // The whole client area is invalidated so the first paint draws the entire form.
    window->Invalidate(nullptr, true);
    return true;
}

void ManagerWindow::OnPaint(DeviceContext& dc)
{
    manager.Draw(dc);
}

void ManagerWindow::OnSize(int, int)
{
    manager.OnSize();
}

void ManagerWindow::OnMouse(const MouseEvent& e)
{
    switch (e.action) {
    case MouseAction::LeftDown: manager.OnLButtonDown(e.keyFlags, e.x, e.y); break;
    case MouseAction::LeftUp: manager.OnLButtonUp(e.keyFlags, e.x, e.y); break;
    case MouseAction::Move: manager.OnMouseMove(e.keyFlags, e.x, e.y); break;
    case MouseAction::LeftDoubleClick: manager.OnLButtonDblClk(e.keyFlags, e.x, e.y); break;
    case MouseAction::RightDown: manager.OnRButtonDown(e.keyFlags, e.x, e.y); break;
    case MouseAction::RightUp: manager.OnRButtonUp(e.keyFlags, e.x, e.y); break;
    case MouseAction::RightDoubleClick: manager.OnRButtonDblClk(e.keyFlags, e.x, e.y); break;
    case MouseAction::Wheel: manager.OnMouseWheel(e.keyFlags, e.wheelDelta, e.x, e.y); break;
    }
}

void ManagerWindow::OnCommand(int command)
{
    if (command == ID_PRINT_FORM)
        Print();
}

void ManagerWindow::OnNotify(Control& source, Notification n)
{
    switch (n) {
    case Notification::Clicked:
    // A click and a double click reach the manager in the same way, as a press of the control's
    // id. Selection changes are ignored.
    case Notification::DoubleClicked: manager.ButtonPressed(source.Id()); break;
    case Notification::EditChange: manager.OnEditChange(source); break;
    case Notification::SelChange: break;
    }
}

void ManagerWindow::OnScroll(Control& bar, int code, int position)
{
    // Any bar that is not horizontal is treated as vertical.
    if (bar.Kind() == ControlKind::HorizontalScrollBar)
        manager.OnHScroll(code, position, &bar);
    else
        manager.OnVScroll(code, position, &bar);
}

bool ManagerWindow::OnPreTranslateKey(int virtualKey, Control* focus)
{
    return manager.PreTranslateMessage(virtualKey, focus);
}

void ManagerWindow::Run()
{
    window->RunModal();
}

void ManagerWindow::OnCloseBox()
{
    // Ends the modal loop started by Run with result 0.
    window->EndModal(0);
}

bool ManagerWindow::Print()
{
    // Without a printer service there is nothing to choose from, so nothing prints.
    if (!Services().choosePrinter)
        return false;
    std::unique_ptr<PrintJob> job = Services().choosePrinter();
    if (!job)
        return false;  // cancelled
    // The && chain stops at the first failing step, so Draw runs only after the document, the page
    // and BeginPrint have all succeeded.
    bool printed = job->StartDocument("DFE:Printing...") && job->StartPage() &&
                   manager.BeginPrint(job->Dc(), true);
    if (printed)
        printed = manager.Draw(job->Dc()) && job->EndPage() && job->EndDocument();
    // The job is released before EndPrint, and EndPrint runs on every path once a job was
    // obtained.
    job.reset();  // releases the printer
    manager.EndPrint();
    return printed;
}
