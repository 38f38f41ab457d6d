// Options and requests of child controls beyond the common Control
// interface: what form objects ask of edit fields, check boxes and
// drop-down lists. Positions in edit text count a line break as two
// characters (CR LF), as the text Control::Text gives does.
#pragma once

#include "platform/Control.h"

// Edits.
// 0 left, 1 centred, 2 right; other values leave the alignment alone.
void SetEditAlignment(Control& edit, int alignment);
// Most characters a one-line edit takes; 0 or less: no limit. Multi-line
// edits take any length.
void SetEditMaxLength(Control& edit, int maxLength);
// A one-line edit that turns typed letters into capitals.
void SetEditUpperCase(Control& edit, bool upperCase);
// Scroll bars of a multi-line edit: each shown always when asked for,
// never otherwise.
void SetEditScrollBars(Control& edit, bool horizontal, bool vertical);
// Shows the selection in its active colours while another control has the
// focus.
void SetEditKeepSelection(Control& edit, bool keep);
// Scrolls a multi-line edit down by lines (up when negative).
void ScrollEditLines(Control& edit, int lines);
// The first visible line of a multi-line edit (0 for one-line edits).
int EditFirstVisibleLine(const Control& edit);
// Where a multi-line edit's view is scrolled to: the 0-based text line at
// its top (a wrapped line counts as one) and how many pixels its text is
// moved to the left. A one-line edit reports 0 and 0.
struct EditScrollPosition {
    int topLine = 0;
    int left = 0;
};
EditScrollPosition EditScrolledTo(const Control& edit);
// The 0-based line of a character position; -1 asks for the line of the
// caret (the start of the selection when there is one). Positions past the
// end give the last line.
int EditLineFromChar(const Control& edit, int position);
// The character position of the caret.
int EditCaretPosition(const Control& edit);
// Scrolls the caret into view.
void ScrollEditCaret(Control& edit);

// Check boxes: a third, indeterminate state the user can click to.
void SetCheckBoxTriState(Control& checkBox, bool triState);
// Where the platform's own check box (a radio button when round) of this size
// and font puts its mark and its label, in the control's coordinates; the
// label's text cell starts at labelTop. Copies of a form draw such buttons
// the way the screen shows them.
struct CheckMarkLayout {
    Rect mark;
    Rect label;
    int labelTop = 0;
};
CheckMarkLayout CheckMarkLayoutOf(bool round, int width, int height, const FontSpec& font);

// Drop-down lists: the opened list, below the box, is about this many pixels
// high, but shows at most kMostListRows rows; longer lists scroll.
constexpr int kMostListRows = 20;
void SetListDropHeight(Control& list, int pixels);
int ListVisibleItems(const Control& list);

// Scroll bars, with the ranges of the original platform: positions run from
// minimum to maximum - page + 1 (to maximum when page is 0).
void SetScrollInfo(Control& bar, int minimum, int maximum, int page, int position);
// Moves the bar within its range and returns where it went.
int SetScrollPos(Control& bar, int position);
int GetScrollPos(const Control& bar);
