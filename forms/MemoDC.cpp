#include "forms/MemoDC.h"

CMemoDC::CMemoDC(DeviceContext& t, const Rect* a, COLORREF background)
    : target(t), area(a ? *a : t.GetClipBox()), offScreen(!t.IsPrinting()), out(&t)
{
    // Only what the target can show is drawn off-screen: an object far
    // larger than the window would otherwise take an image of its own size.
    if (offScreen)
        area = area.Intersect(t.GetClipBox());
    if (offScreen && !area.IsEmpty()) {
        bitmap = Image(area.Width(), area.Height());
        memory = bitmap.CreateDC();
        // Callers draw with the target's coordinates.
        memory->SetWindowOrigin({area.left, area.top});
        out = memory.get();
    }
    out->FillSolidRect(area, background);
}

CMemoDC::~CMemoDC()
{
    if (!memory)
        return;
    memory.reset();
    target.BitBlt(area.left, area.top, area.Width(), area.Height(), bitmap, 0, 0);
}
