// The system colours the form objects ask for. They come from a fixed table,
// not from the desktop theme, so drawings look the same everywhere and tests
// can tell the button face apart from the light grey that stands for it in
// form files.
#pragma once

#include "platform/DeviceContext.h"

enum class SysColour {
    ButtonFace,
    Highlight3D,   // the brightest edge colour
    Light3D,
    Shadow3D,
    DarkShadow3D,
    WindowBackground,
    WindowText,
    GrayText,
};

COLORREF GetSysColor(SysColour which);
