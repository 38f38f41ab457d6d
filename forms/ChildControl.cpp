#include "forms/ChildControl.h"

#include "app/CxDialog.h"

PlatformWindow* ChildControlParent(const CxObject& object)
{
    if (object.parent != nullptr)
        return object.parent;
    return object.host != nullptr ? object.host->Window() : nullptr;
}
