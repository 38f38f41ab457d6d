// How a form hands the messages of its window to its objects: the routing
// that the form window and the second form manager share. Controls are told
// apart by identity, since ids repeat across kinds (a button, an edit box
// and a table of the same index share one).
#pragma once

#include "forms/FormLoader.h"
#include "platform/PlatformWindow.h"
#include "platform/UiThread.h"

class Control;
class CxDialog;

// The keys a form gives its edit tables before their targets see them:
// Tab moves to the next cell, Return and Down one row down, Up one row up,
// each only while the focus is in that table's cell editor; Delete clears
// the selection of a table whose editor is the key's target or that has the
// focus. True when an edit table took the key.
bool RouteEditTableKey(const std::vector<CxObject*>& editTables, int virtualKey, const Control* focus);

// A change in an edit control: a table's cell editor commits its cell; an
// edit box reads its text and calls its change callback with (form,
// context) when it has one and context is set.
void RouteEditChange(const FormObjectLists& objects, const Control& source, CxDialog* form, void* context);

// Scroll bar actions: horizontal ones to the read-only tables, vertical ones
// to the read-only and then the edit tables; each acts on its own bars only.
void RouteHScroll(const FormObjectLists& objects, int code, int position, const Control* bar);
void RouteVScroll(const FormObjectLists& objects, int code, int position, const Control* bar);

// Reads the controls' values back into their objects: check states, edit
// texts, list selections (when listBoxes is set) and edit-table cells.
void CollectFormValues(const FormObjectLists& objects, bool listBoxes);

// Invalidates an area of the window / draws one object on it at once, on
// the user-interface thread; nothing once the window is gone. windowOf
// gives the window there, so a worker never holds a window pointer that
// the user-interface thread may be deleting.
template <class WindowOf>
void InvalidateWindowArea(WindowOf windowOf, const Rect& box, bool erase)
{
    RunOnUiThread([&] {
        PlatformWindow* window = windowOf();
        if (window != nullptr && window->IsAlive())
            window->Invalidate(&box, erase);
    });
}

template <class WindowOf>
void DrawObjectOnWindow(WindowOf windowOf, CxObject& object, const FormTransform& transform)
{
    RunOnUiThread([&] {
        PlatformWindow* window = windowOf();
        if (window == nullptr || !window->IsAlive())
            return;
        auto dc = window->GetDC();
        object.Draw(dc.get(), &transform);
    });
}
