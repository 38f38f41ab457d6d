/*
 * Runs a form object's control work on the user-interface thread through its handle. Create
 * records the control, its window and the window's life token. Run and Query hop to that thread,
 * then use Get, which confirms the control still exists before calling.
 */
#include "platform/ControlHandle.h"

#include "platform/PlatformWindow.h"
#include "platform/QtWindow.h"
#include "platform/UiThread.h"

bool ControlHandle::Create(PlatformWindow* window, ControlKind kind, int id, const std::string& text)
{
    bool made = false;
    RunOnUiThread([&] {
        // On any failure, the handle's fields stay as they were.
        if (window == nullptr || !window->IsAlive())
            return;
        Control* c = window->CreateControl(kind, id, text);
        if (c == nullptr)
            return;
        window_ = window;
        control_ = c;
        id_ = id;
        windowAlive_ = window->Data()->lifeToken;
        made = true;
    });
    return made;
}

Control* ControlHandle::Get() const
{
    // The life token is checked before window_ is touched, because the window object may already
    // be deleted.
    if (control_ == nullptr || !windowAlive_ || !*windowAlive_)
        return nullptr;
    // Ids may repeat across kinds of control, so the control is looked for
    // by itself.
    for (const auto& c : window_->Data()->controls)
        if (c.get() == control_)
            return control_;
    return nullptr;
}

bool ControlHandle::Exists() const
{
    return Run([](Control&) {});
}

bool ControlHandle::Run(const std::function<void(Control&)>& call) const
{
    // A handle that never created a control returns at once, without going to the user-interface
    // thread.
    if (control_ == nullptr)
        return false;
    bool ran = false;
    RunOnUiThread([&] {
        if (Control* c = Get()) {
            call(*c);
            ran = true;
        }
    });
    return ran;
}
