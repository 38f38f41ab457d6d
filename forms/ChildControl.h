// The window that takes a form object's child control: the parent the
// form window set, else the form window's own window.
#pragma once

#include "forms/FormObject.h"

PlatformWindow* ChildControlParent(const CxObject& object);
