// The interface of every form object: buttons, edit boxes, labels, plots and
// the rest are read from one record of a form file, hosted by a form window
// and drawn through the window's world-to-pixel mapping.
//
// How a class loads (every class follows the same frame):
//   bool CxSomething::Load(const FormWord* record) {
//       FormRecordReader reader(record);
//       if (!LoadBoxHead(reader, FormObjectType::Something))
//           return false;
//       style = reader.ReadWord();            // the class's words in order
//       colour = ReadRecordInt(reader);
//       ReadRecordString(caption, reader);
//       if (reader.HasMore())                 // an optional trailing word
//           extra = reader.ReadWord();
//       return FinishLoad(reader);
//   }
// How a class draws:
//   bool CxSomething::Draw(DeviceContext* dc, const FormTransform* t) {
//       if (!CanDraw(dc, t)) return false;
//       if (!visible) return true;
//       Rect box = PixelBox(*t); ... lastPixelBox = box; return true;
//   }
#pragma once

#include <memory>
#include <vector>

#include <functional>

#include "forms/FormObjectType.h"
#include "forms/FormRecord.h"
#include "forms/FormTransform.h"
#include "platform/DeviceContext.h"

class CxObject;
class CxDialog;
class CxWinDraw;
class PlatformWindow;

// What an object needs from the window that hosts it to repaint itself at
// once. The form window implements it; tests use a fake.
class FormObjectHost {
public:
    virtual ~FormObjectHost() = default;
    // True between the creation and the destruction of the host's window.
    virtual bool HasLiveWindow() const = 0;
    // Marks a pixel area of the window for the next paint, erasing it first
    // when erase is true.
    virtual void InvalidatePixels(const Rect& box, bool erase) = 0;
    // Takes a device context of the window, calls object.Draw with it and the
    // window's transform, and releases the context, before returning.
    virtual void DrawObjectNow(CxObject& object) = 0;
};

class CxObject {
public:
    CxObject() = default;
    CxObject(const CxObject&) = delete;
    CxObject& operator=(const CxObject&) = delete;

    // The form window frees every object through this destructor.
    virtual ~CxObject();
    // Reads the object from one record (a pointer to its first word, which
    // holds its length). Base: false.
    virtual bool Load(const FormWord* record);
    // Creates child windows once the host window exists. Base: true when
    // loaded.
    virtual bool CreateControl();
    // Draws through the transform. Base: false.
    virtual bool Draw(DeviceContext* dc, const FormTransform* transform);
    // Fills preview content (tables, lists, plots). Base: nothing.
    virtual void FillSampleContent();
    // Repaints the object at once on its host window; with erase, its last
    // pixel box is also invalidated so the next paint redraws the area.
    // Does nothing without a host or when the host's window is not alive.
    void Redraw(bool erase);
    // Sets the object's main colour (polygon, indicator box). Base: nothing.
    virtual void SetColor(COLORREF colour);
    // A draw records where the object is on the screen (its pixel box, and
    // per class what hit tests and later partial redraws read). A print or
    // clipboard draw goes between taking this and calling the function it
    // returns, which puts the on-screen record back. Base: the pixel box.
    virtual std::function<void()> KeepScreenState();

    // Sets the owning form window: the form window passes itself twice, as
    // the dialog and as the host interface Redraw goes through.
    void AttachHost(CxDialog* dialog, FormObjectHost* window)
    {
        host = dialog;
        redrawHost = window;
    }

    int loaded = 0;
    int visible = 1;
    int enabled = 1;
    int index = 0;   // number within its kind (record word 3)
    int key = 0;     // role key by which hosts find objects (record word 2)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // world box in form units
    Rect lastPixelBox{};                    // area the last Draw covered
    void* context = nullptr;                // the host's context for callbacks
    PlatformWindow* parent = nullptr;       // the window that parents child controls
    CxDialog* host = nullptr;
    CxWinDraw* manager = nullptr;

protected:
    // The common head of a record: clears loaded, stores key and index and
    // checks the type code and the point count (any count when pointCount
    // is negative). Returns the record's point count, or -1 when the record
    // belongs to another class or is too short. The reader is left at the
    // first point.
    int LoadRecordHead(FormRecordReader& reader, FormObjectType type, int pointCount);
    // The head of a box object: two points stored as x1, y1, x2, y2, ordered
    // so that x1 <= x2 and y1 <= y2 unless keepCorners is set.
    bool LoadBoxHead(FormRecordReader& reader, FormObjectType type, bool keepCorners = false);
    // Ends a Load: sets loaded when every field lay inside the record.
    bool FinishLoad(const FormRecordReader& reader);

    // The checks at the start of every Draw: false when the object is not
    // loaded or the call lacks a device context or a transform.
    bool CanDraw(const DeviceContext* dc, const FormTransform* transform) const
    {
        return loaded && dc != nullptr && transform != nullptr;
    }
    Rect PixelBox(const FormTransform& transform) const { return transform.MapBox(x1, y1, x2, y2); }
    // Marks a pixel area of the host's window for the next paint, erased
    // first; null marks the whole window. Nothing without a live host.
    void InvalidateHostArea(const Rect* box);

private:
    FormObjectHost* redrawHost = nullptr;
};

// Runs a print or clipboard draw of the objects and then puts back every
// object's on-screen state; returns what the draw returned.
bool DrawKeepingScreenState(const std::vector<std::unique_ptr<CxObject>>& objects,
                            const std::function<bool()>& draw);

// Light grey 0xC0C0C0 in a form stands for the system's button-face colour;
// every other colour is drawn as it is.
COLORREF FormFillColor(COLORREF colour);

// The border style word of a record: 0 bump, 1 etched, 2 raised, 3 sunken
// edge around the whole box; 4 (or anything else) draws no edge.
void DrawBorderStyle(DeviceContext& dc, const Rect& box, int style);
// The pixels that edge takes on each side of the box: 2, or 0 without one.
int BorderStyleWidth(int style);
