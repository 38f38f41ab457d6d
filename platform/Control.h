// A child control of a form window: a push button (plain or drawn by its
// owner), a check box, a radio button, a one-line or multi-line edit, a
// drop-down list, a label or a scroll bar. Controls carry numeric ids, but
// ids repeat across kinds (a button, an edit box and a table of the same
// index share one), so the window reports notifications with the control
// itself (see WindowEvents::OnNotify) and receivers tell controls apart by
// identity.
//
// Notifications:
// - buttons: Clicked when the user presses them (SetCheck never notifies);
// - one-line edits: EditChange whenever the text changes, also by SetText;
// - multi-line edits: EditChange only for changes the user makes;
// - drop-down lists: SelChange when the user picks an entry (SetCurSel
//   never notifies).
// Radio buttons: a RadioButtonGroupStart control opens a new group; the
// radio buttons created after it join that group until the next start.
// - scroll bars: WindowEvents::OnScroll with a scroll code (ScrollCode)
//   for every user action; the bar itself does not move: the receiver sets
//   the new position (ControlOptions.h).
// Text crosses in UTF-8, every character kept. Multi-line edits take and
// give text with CR LF line ends, and give back exactly the characters of
// each line (a no-break space, a U+2028 line separator, a U+2029 paragraph
// separator, a U+FDD0 or U+FDD1 stays itself; Qt's editor would break the
// line at the last four, or show it broken, so it holds them as stand-ins,
// EditorStandIns.h). Shift+Return breaks a line as Return does.
// Undo is the editor's own multi-level undo, with Redo: a typed run,
// a ReplaceSelection and a paste are one step each; SetText begins a new
// history. Copy and cut of a multi-line edit hand on exactly the characters
// of the selection, with LF between lines.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/DeviceContext.h"

enum class ControlKind {
    PushButton,
    OwnerDrawButton,
    CheckBox,
    RadioButtonGroupStart,
    RadioButton,
    Edit,
    MultiLineEdit,
    ComboList,
    Label,
    HorizontalScrollBar,
    VerticalScrollBar,
};

enum class Notification { Clicked, DoubleClicked, EditChange, SelChange };

// What the user did to a scroll bar, numbered as on the original platform
// (left and right share the codes of up and down).
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

struct ControlData;

class Control {
public:
    explicit Control(std::unique_ptr<ControlData> data);
    ~Control();

    int Id() const;
    ControlKind Kind() const;

    void SetText(const std::string& text);
    std::string Text() const;
    void SetGeometry(const Rect& r);
    Rect Geometry() const;
    void SetVisible(bool visible);
    bool IsVisible() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void SetFont(const FontSpec& font);
    void SetColours(COLORREF text, COLORREF background);
    void SetFocus();
    bool HasFocus() const;
    void Repaint();

    // Buttons: 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int state);
    int GetCheck() const;
    // Owner-drawn buttons: paints the face into dc over rect (0, 0, w, h).
    void SetOwnerDraw(std::function<void(DeviceContext& dc, const Rect& rect, bool pressed)> painter);

    // Edits.
    // Horizontal auto-scroll of a multi-line edit: lines do not wrap.
    void SetNoWrap(bool noWrap);
    void SetSelection(int start, int end);
    void GetSelection(int& start, int& end) const;
    void ReplaceSelection(const std::string& text);
    // Appends text at the end as one step and shows the end.
    void AppendText(const std::string& text);
    int LineCount() const;
    // Character position of the start of a 0-based line; -1 past the end.
    int LineIndex(int line) const;
    void ScrollToEnd();
    void Undo();

    // Drop-down lists.
    void AddString(const std::string& item);
    void ResetContent();
    int GetCount() const;
    std::string GetItemText(int index) const;
    int GetCurSel() const;
    void SetCurSel(int index);

    ControlData* Data() const { return d.get(); }

private:
    std::unique_ptr<ControlData> d;
};
