// What the form window asks of its objects beyond CxObject. Object classes
// that take part in a kind of message derive from the matching role next
// to CxObject; the form window finds the role with dynamic_cast, so a kind
// whose class does not (yet) provide it is simply left out.
#pragma once

#include <string>
#include <vector>

#include "platform/DeviceContext.h"

class Control;
class CxDialog;
class CxObject;
class PrintJob;

// The host's plain callbacks: they receive the form window and the host's
// context first.
using FormCallback = void (*)(CxDialog* form, void* context);
using FormOkCancelCallback = void (*)(CxDialog* form, void* context, int isOK);
using FormUserMessageCallback = void (*)(CxDialog* form, void* context, long wParam, long lParam);
using FormHelpCallback = void (*)(int helpArgument, const char* helpText);
// Double clicks on a table cell: the form window, a context, the row and the
// column.
using FormCellCallback = void (*)(CxDialog* form, void* context, int row, int column);

// Buttons: push buttons, check boxes, radio buttons, OK and Cancel buttons.
class ButtonRole {
public:
    virtual ~ButtonRole() = default;
    // 0 push, 1 check box, 2 radio starting a group, 3 radio, 4 OK, 5 Cancel.
    virtual int ButtonKind() const = 0;
    virtual int GetCheckState() const = 0;
    // Stores the state and shows it at the next draw (no notification).
    virtual void StoreCheckState(int state) = 0;
    // The check state of the control, read back into the object.
    virtual void CollectCheckState() = 0;
    virtual FormCallback& PressCallback() = 0;
    virtual int& RedrawAfterPress() = 0;
};

class EditBoxRole {
public:
    virtual ~EditBoxRole() = default;
    // True when control is the box's own edit control.
    virtual bool OwnsControl(const Control* control) const = 0;
    // The control's text, read back into the object.
    virtual void CollectText() = 0;
    virtual FormCallback& ChangeCallback() = 0;
};

class ListBoxRole {
public:
    virtual ~ListBoxRole() = default;
    // The control's selection, read back into the object.
    virtual void CollectSelection() = 0;
    virtual FormCallback& SelectionCallback() = 0;
};

class EditTableRole {
public:
    virtual ~EditTableRole() = default;
    virtual void CommitEdit() = 0;
    // True when control is the table's cell editor (controls are told apart
    // by identity: the editor shares its id with other kinds' controls).
    virtual bool IsCellEditor(const Control* control) const = 0;
    // True when the table itself or its cell editor has the focus.
    virtual bool HasFocus() const = 0;
    // Navigation from the current cell; false when there is none.
    virtual bool MoveNext() = 0;
    virtual bool MoveDown() = 0;
    virtual bool MoveUp() = 0;
    // Clears the selected cells; false when there was nothing to clear.
    virtual bool DeleteSelection() = 0;
};

// Plots: a cursor set by value (keys F5 and F6, the form's plot value) and
// one that follows the left button, with readouts in the form's text boxes.
class PlotRole {
public:
    virtual ~PlotRole() = default;
    virtual void SetCursorValue(DeviceContext* dc, double value, const std::vector<CxObject*>& textBoxes) = 0;
    // point null: the button went up. A cursor already shown keeps to the
    // plot's data: the point is clamped, and the caller's point with it.
    virtual void TrackCursor(DeviceContext* dc, Point* point, const std::vector<CxObject*>& textBoxes) = 0;
};

// Tables that print all their rows: after the form's page, a table with more
// rows than it shows offers to print them whole on further pages.
class TablePrintRole {
public:
    virtual ~TablePrintRole() = default;
    // pageFlag starts at 1 for the first table of a printout and is the
    // tables' to keep. False when the printer failed: the printout ends.
    virtual bool PrintFullTable(PrintJob& job, int& pageFlag) = 0;
};

// Mouse, wheel and scroll messages, each with the window's device context.
class MouseRole {
public:
    virtual ~MouseRole() = default;
    virtual void OnLButtonDown(DeviceContext*, unsigned flags, int x, int y) {}
    virtual void OnLButtonUp(DeviceContext*, unsigned flags, int x, int y) {}
    virtual void OnMouseMove(DeviceContext*, unsigned flags, int x, int y) {}
    // True when the handler destroyed the window.
    virtual bool OnLButtonDblClk(DeviceContext*, unsigned flags, int x, int y) { return false; }
    virtual void OnRButtonDown(DeviceContext*, unsigned flags, int x, int y) {}
    virtual void OnRButtonUp(DeviceContext*, unsigned flags, int x, int y) {}
    virtual void OnRButtonDblClk(DeviceContext*, unsigned flags, int x, int y) {}
    virtual void OnMouseWheel(DeviceContext*, unsigned flags, int delta, int x, int y) {}
};

// Scroll bar actions (see ScrollCode), offered to every object of the kinds
// that have scroll bars; each object acts only on a bar of its own.
class ScrollRole {
public:
    virtual ~ScrollRole() = default;
    virtual void OnHScroll(int code, int position, const Control* bar) {}
    virtual void OnVScroll(int code, int position, const Control* bar) {}
};

// Labels and indicator boxes: the text a form without a caption takes as its
// window title.
class CaptionTextRole {
public:
    virtual ~CaptionTextRole() = default;
    virtual std::string CaptionText() const = 0;
};
