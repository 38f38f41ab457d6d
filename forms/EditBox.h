// Text entry: one-line fields (decimals, subdivision counts) and multi-line
// panes (the program editor, the output pane). On screen a child edit
// control with id 1024 + index sits 2 pixels inside the box, whose border
// the object draws on the form; printed or copied, the object paints frame,
// background and text itself (a printout from the first line, a copy of the
// window from the line and column the control is scrolled to).
//
// Text goes in and out as UTF-8 with every character the user typed;
// multi-line text with CR LF line ends. Change
// notifications reach the form window (and the change callback) whenever a
// one-line field's text changes, also through SetText; a multi-line pane
// notifies only for changes made by the user or by AppendText. Undo is the
// control's own multi-level undo: a typed run, an AppendText and a paste are
// one step each, and SetText begins a new history.
//
// Every operation on the control may be called from the worker thread: it
// is carried out on the user-interface thread before the call returns.
#pragma once

#include <string>

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "platform/ControlHandle.h"

// Style bits derived from the record's options.
enum EditStyleBits : unsigned {
    ES_LEFT = 0x0000,
    ES_CENTER = 0x0001,
    ES_RIGHT = 0x0002,
    ES_MULTILINE = 0x0004,
    ES_UPPERCASE = 0x0008,
    ES_AUTOVSCROLL = 0x0040,
    ES_AUTOHSCROLL = 0x0080,
    ES_NOHIDESEL = 0x0100,
    ES_WANTRETURN = 0x1000,
};

// Background of a highlighted box, and the colour the enabling switch
// shows for a highlighted box.
constexpr COLORREF kEditHighlightBackground = 0xE6F0FF;
constexpr COLORREF kEditHighlightBrush = 0x0000FF;

class CxEditBox : public CxObject, public EditBoxRole {
public:
    bool Load(const FormWord* record) override;
    // Creates the control with the options as they stand now, so hosts may
    // change them between Load and CreateControl.
    bool CreateControl() override;
    bool Draw(DeviceContext* dc, const FormTransform* transform) override;

    // The control's current text (also stored in text).
    std::string GetText();
    // Stores and shows a text whole, a NUL in it too (a file may hold one);
    // a null text empties the box.
    void SetText(const std::string& newText);
    void SetText(const char* newText) { SetText(std::string(newText == nullptr ? "" : newText)); }
    // Replaces the selection (or inserts at the caret) with text, undoably.
    void AppendText(const std::string& newText);
    // Appends text at the end in one step and shows the end; the user's
    // caret and selection stay where they are.
    void AppendAtEnd(const std::string& newText);
    // The character index of the caret in the low 16 bits and its line in
    // the high 16 bits.
    int GetCaretCharIndex();
    void SetHighlight(int flag);
    void SetEnabled(int flag);
    // Sets text and background colours on dc as the control shows them;
    // returns the colour of the brush behind the text.
    COLORREF CtlColor(DeviceContext& dc) const;
    unsigned DeriveEditStyle() const;

    // Requests the output services and the main window make of a pane.
    int GetLineCount();
    // Scrolls down by lines (up when negative).
    void LineScroll(int lines);
    // Character index of the start of a 0-based line, -1 past the last
    // line; line -1 means the caret's line.
    int LineIndex(int line);
    // The 0-based line of a character index; -1 means the caret's line.
    int LineFromChar(int charIndex);
    // Selects [start, end); end -1 runs to the end of the text, start -1
    // removes the selection.
    void SetSelection(int start, int end);
    void GetSelection(int& start, int& end);
    void ScrollCaret();
    void Undo();
    void SetFocus();

    // EditBoxRole.
    bool OwnsControl(const Control* c) const override { return control.Is(c); }
    void CollectText() override { GetText(); }
    FormCallback& ChangeCallback() override { return changeCallback; }

    const ControlHandle& EditControl() const { return control; }
    // The child control while it exists (user-interface thread only).
    Control* GetControl() const { return control.Get(); }

    std::string text;
    std::string fontFaceName;
    FontSpec font;
    COLORREF textColour = 0;
    COLORREF backgroundColour = 0;
    COLORREF currentBackground = 0;
    int editEnabled = 1;
    int highlighted = 0;
    int borderStyle = 0;  // 0-3 edges, other none
    int reserved = 0;
    int maxLength = 0;    // 0: no limit
    int fontHeight = 0;
    int faceIndex = 0;
    int weightIndex = 0;
    int italic = 0;
    int alignment = 0;    // 0 left, 1 centred, 2 right; other values left
    int pitchAndFamily = 0;
    int weight = 400;
    unsigned editStyle = 0;
    int lines = 1;
    int autoHScroll = 0;
    int autoVScroll = 0;
    int showScrollBars = 0;
    int upperCase = 0;
    int keepSelection = 0;
    FormCallback changeCallback = nullptr;

private:
    void ShowColoursOnControl();
    // The text in the inner box from the line the control shows at its top,
    // moved as far left as the control's view: a picture of the window
    // shows the pane as the screen does (a printout starts at the top).
    void DrawTextAsScrolled(DeviceContext& dc, const Rect& inner);

    ControlHandle control;
};
