/*
 * Holds the base behaviour of form objects and the helpers every class's Load goes through. A Load
 * calls LoadRecordHead, directly or via LoadBoxHead, then reads its own fields and ends in
 * FinishLoad, the only place where loaded becomes 1. CanDraw and CreateControl read that flag.
 * Redraw and InvalidateHostArea act through the host set by AttachHost and do nothing until its
 * window is alive.
 */
#include "forms/FormObject.h"

#include "platform/SystemColours.h"

#include <utility>

CxObject::~CxObject() = default;

bool CxObject::Load(const FormWord*)
{
    return false;
}

bool CxObject::CreateControl()
{
    return loaded != 0;
}

bool CxObject::Draw(DeviceContext*, const FormTransform*)
{
    return false;
}

void CxObject::FillSampleContent() {}

void CxObject::SetColor(COLORREF) {}

std::function<void()> CxObject::KeepScreenState()
{
    // The lambda holds the current pixel box by value and this by pointer, so the object must
    // outlive the returned function.
    return [this, box = lastPixelBox] { lastPixelBox = box; };
}

void CxObject::Redraw(bool erase)
{
    if (redrawHost == nullptr || !redrawHost->HasLiveWindow())
        return;
    // The erase marks the previous box for the next paint before drawing. This clears pixels the
    // object no longer covers if the new draw is smaller.
    if (erase)
        redrawHost->InvalidatePixels(lastPixelBox, true);
    redrawHost->DrawObjectNow(*this);
}

void CxObject::InvalidateHostArea(const Rect* box)
{
    if (redrawHost == nullptr || !redrawHost->HasLiveWindow())
        return;
    // The window clips the area to its client area.
    static constexpr Rect Everything{-1000000, -1000000, 1000000, 1000000};
    // A null box becomes a rectangle far larger than any window, which the window clips to its
    // client area.
    redrawHost->InvalidatePixels(box ? *box : Everything, true);
}

int CxObject::LoadRecordHead(FormRecordReader& reader, FormObjectType type, int pointCount)
{
    // The flag is cleared first, so a reload that fails leaves the object undrawable rather than
    // holding stale data.
    loaded = 0;
    reader.Skip(1);  // the length, already known to the reader
    int code = reader.ReadWord();
    int readKey = reader.ReadWord();
    int readIndex = reader.ReadWord();
    // Read unsigned, a count word of -1 becomes 65535 and so never matches a small expected count.
    int count = reader.ReadUnsignedWord();
    if (reader.Failed())
        return -1;
    // Key and index are stored once the head words lie inside the record, even when the type or
    // count check below then rejects it.
    key = readKey;
    index = readIndex;
    // LoadBoxHead passes 2, so a box record with 3 points returns -1. A negative pointCount
    // accepts any count.
    if (code != TypeCode(type) || (pointCount >= 0 && count != pointCount))
        return -1;
    return count;
}

bool CxObject::LoadBoxHead(FormRecordReader& reader, FormObjectType type, bool keepCorners)
{
    if (LoadRecordHead(reader, type, 2) < 0)
        return false;
    double ax = reader.ReadWord(), ay = reader.ReadWord();
    double bx = reader.ReadWord(), by = reader.ReadWord();
    if (reader.Failed())
        return false;
    if (!keepCorners) {
        // Corners (50,10) and (20,40) become x1 = 20, x2 = 50, y1 = 10, y2 = 40.
        if (ax > bx)
            std::swap(ax, bx);
        if (ay > by)
            std::swap(ay, by);
    }
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

bool CxObject::FinishLoad(const FormRecordReader& reader)
{
    loaded = reader.Failed() ? 0 : 1;
    return loaded != 0;
}

void DrawBorderStyle(DeviceContext& dc, const Rect& box, int style)
{
    static constexpr EdgeKind kinds[] = {EdgeKind::Bump, EdgeKind::Etched, EdgeKind::Raised, EdgeKind::Sunken};
    // Any style outside 0..3, including 4 and negatives, draws no edge, matching the 0 width
    // returned by BorderStyleWidth.
    if (style >= 0 && style < 4)
        dc.DrawEdge(box, kinds[style], BF_RECT);
}

int BorderStyleWidth(int style)
{
    // An outer and an inner band of one pixel each.
    return style >= 0 && style < 4 ? 2 : 0;
}

COLORREF FormFillColor(COLORREF colour)
{
    // Only the exact value 0xC0C0C0 is replaced; a near grey is drawn as it is.
    return colour == 0xC0C0C0 ? GetSysColor(SysColour::ButtonFace) : colour;
}

bool DrawKeepingScreenState(const std::vector<std::unique_ptr<CxObject>>& objects, const std::function<bool()>& draw)
{
    std::vector<std::function<void()>> screenStates;
    screenStates.reserve(objects.size());
    // Every snapshot is taken before the draw, and every restore runs after it whatever the draw
    // returned.
    for (const auto& object : objects)
        screenStates.push_back(object->KeepScreenState());
    const bool drawn = draw();
    for (auto& restore : screenStates)
        restore();
    return drawn;
}
