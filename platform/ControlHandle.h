// A form object's hold on its child control. The control belongs to the
// window; the object only keeps a handle to it. Every use goes through Run,
// which carries the call to the user-interface thread (a worker waits for
// it) and does nothing once the window object is gone, so a form object
// that outlives its window, or is driven from the worker, never touches a
// dead widget.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Control.h"

class PlatformWindow;

class ControlHandle {
public:
    // Creates the control on the window; false when there is no window or
    // the window cannot take controls.
    bool Create(PlatformWindow* window, ControlKind kind, int id, const std::string& text);
    // True while the control exists.
    bool Exists() const;
    // Runs call with the control on the user-interface thread and waits for
    // it; false (nothing run) when the control does not exist.
    bool Run(const std::function<void(Control&)>& call) const;
    // The value call gives, or fallback when the control does not exist.
    template <class T>
    T Query(const std::function<T(Control&)>& call, T fallback) const
    {
        T result = fallback;
        Run([&](Control& c) { result = call(c); });
        return result;
    }
    int Id() const { return id_; }
    // True when c is this handle's control (compared by identity only; c is
    // not used).
    bool Is(const Control* c) const { return c != nullptr && c == control_; }
    // The control while it exists, else null. Only on the user-interface
    // thread.
    Control* Get() const;

private:

    PlatformWindow* window_ = nullptr;
    Control* control_ = nullptr;
    int id_ = 0;
    std::shared_ptr<bool> windowAlive_;  // false once the window object is deleted
};
