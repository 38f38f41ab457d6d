/*
 * Answers each system colour from a fixed table of values, the same on every desktop.
 */
#include "platform/SystemColours.h"

COLORREF GetSysColor(SysColour which)
{
    switch (which) {
    case SysColour::ButtonFace: return 0xF0F0F0;
    case SysColour::Highlight3D: return 0xFFFFFF;
    case SysColour::Light3D: return 0xE3E3E3;
    case SysColour::Shadow3D: return 0xA0A0A0;
    case SysColour::DarkShadow3D: return 0x696969;
    case SysColour::WindowBackground: return 0xFFFFFF;
    case SysColour::WindowText: return 0x000000;
    case SysColour::GrayText: return 0x808080;
    }
    // Reached only by a value outside the enumeration, which gets 0, the value WindowText also
    // has.
    return 0;
}
