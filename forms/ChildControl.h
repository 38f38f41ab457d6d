// The window that takes a form object's child control: the parent the
// form window set, else the form window's own window.
#pragma once

#include "forms/FormObject.h"

PlatformWindow* ChildControlParent(const CxObject& object);

class ControlHandle;

// Shows or hides an object's child control to match the object: a hidden
// object's control is hidden and disabled, a shown one is enabled as given.
void SyncControlVisibility(const ControlHandle& control, bool visible, bool enabled);
