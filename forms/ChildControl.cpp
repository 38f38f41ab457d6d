/*
 * Finds the window an object's child control goes on and makes the control's shown and enabled
 * state follow the object's flags, through the handle's Run callback.
 */
#include "forms/ChildControl.h"

#include "forms/CxDialog.h"
#include "platform/Control.h"
#include "platform/ControlHandle.h"

PlatformWindow* ChildControlParent(const CxObject& object)
{
    if (object.parent != nullptr)
        return object.parent;
    return object.host != nullptr ? object.host->Window() : nullptr;
}

void SyncControlVisibility(const ControlHandle& control, bool visible, bool enabled)
{
    control.Run([&](Control& c) {
        c.SetVisible(visible);
        c.SetEnabled(visible && enabled);
    });
}
