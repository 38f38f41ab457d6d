// Drives form windows the way a user would, for tests: keys, clicks,
// typing, list choices, the close box and the menu. Each call delivers
// real window-system events and handles the resulting events before it
// returns.
#pragma once

#include <functional>
#include <string>

#include "platform/DeviceContext.h"

class Control;
class Image;
class PlatformWindow;

// A key press (virtual key code) sent to a control, or to the client area
// when target is null.
void SimulateKey(PlatformWindow& window, int virtualKey, Control* target = nullptr);
// A key pressed while the window is on screen, handed to the window system,
// which delivers it where a user's key goes: to an opened drop-down list
// while one is open, else to the control with the focus.
void PressKeyOnWindow(PlatformWindow& window, int virtualKey);
// A key combination pressed while the window is on screen, handed to the
// window system, written as it writes shortcuts ("Shift+Return"; "Num+"
// marks a key of the keypad: "Shift+Num+Enter").
void PressKeysOnWindow(PlatformWindow& window, const std::string& keys);
void ClickControl(Control& control);
// Types text (UTF-8) into the control key by key.
void TypeText(Control& control, const std::string& text);
// Text (UTF-8) committed to the control by an input method, as a Compose
// sequence or an input method's character entry delivers it: one input
// method event with the text as its commit string.
void CommitText(Control& control, const std::string& text);
// The selection and the text around the caret (UTF-8) as an input method
// reads them from the control with its query event, to reconvert or
// correct them.
std::string InputMethodSelection(Control& control);
std::string InputMethodSurroundingText(Control& control);
// Text (UTF-8) an input method shows in the control while the user is still
// composing it (its pre-edit text), before anything is committed.
void ComposeText(Control& control, const std::string& text);
// Puts text (UTF-8) on the clipboard and pastes it into the control with
// Ctrl+V, as a user pastes from another program.
void PasteText(Control& control, const std::string& text);
// A key combination pressed in a control, written as the window system
// writes shortcuts ("Ctrl+C", "Ctrl+Shift+Z").
void PressKeys(Control& control, const std::string& keys);
// The text a control's widget shows (the lines of a multi-line edit joined
// by LF; the current entry of a drop-down list), read with the window
// system's own conversion to UTF-8: tests compare it with what the layer
// was given.
std::string ShownText(Control& control);
// Answers the next message box the window system shows (within 5 s) with
// the button of answer (IDOK, IDYES, IDNO, IDCANCEL); seen receives the
// text the box showed, in UTF-8. For tests that keep the message box
// service's default.
void AnswerNextMessageBox(int answer, std::function<void(const std::string& shown)> seen);
// What a message box showed, and where: its frame, the screen's area free
// for windows and the answer's button, in screen coordinates.
struct ShownMessageBox {
    std::string text;
    Rect frame;
    Rect screen;
    Rect button;
};
void AnswerNextMessageBox(int answer, std::function<void(const ShownMessageBox& shown)> seen);
// Picks an entry of a drop-down list as the user would.
void ChooseListItem(Control& control, int index);
// Opens a drop-down list with a click on its box and tells where the opened
// list shows its entries (client coordinates of the list's window), how many
// rows of what height it shows, the entry in its first row and whether it
// scrolls.
struct OpenedList {
    Rect area;
    int rows = 0;
    int rowHeight = 0;
    int firstEntry = -1;
    bool scrolls = false;
};
OpenedList OpenDropDownList(Control& list);
// Whether the drop-down list shows its opened list.
bool IsListOpen(Control& list);
// The mouse moved over the opened list to a point (client coordinates) and
// clicked there.
void ClickOpenedList(Control& list, int x, int y);
void PressCloseBox(PlatformWindow& window);
void ChooseMenuCommand(PlatformWindow& window, int command);
void ClickClientArea(PlatformWindow& window, int x, int y, bool right = false);
// Acts on a scroll bar control as the user would: a scroll code (arrow,
// page, top, bottom) or, for SB_THUMBTRACK, dragging the thumb to position.
void ScrollBarAction(Control& bar, int code, int position = 0);

// The mouse over the client area, one event at a time; moves carry the
// buttons held by earlier presses, as a dragging user's do.
enum class MouseButtonKind { Left, Right, Middle };
void PressMouse(PlatformWindow& window, int x, int y, MouseButtonKind button = MouseButtonKind::Left);
void MoveMouse(PlatformWindow& window, int x, int y);
void ReleaseMouse(PlatformWindow& window, int x, int y, MouseButtonKind button = MouseButtonKind::Left);
// Press, release, the double-click press and release, as the window system
// delivers a double click.
void DoubleClickClientArea(PlatformWindow& window, int x, int y, MouseButtonKind button = MouseButtonKind::Left);
// A wheel turn at a point; 120 per notch, positive away from the user.
void TurnWheel(PlatformWindow& window, int x, int y, int delta);

// Runs action, whose driver calls deliver their own events but handle no
// other pending one (a posted repaint, a timer) until action returns: input
// that arrives faster than the window repaints.
void WithoutSettling(const std::function<void()>& action);

// A click on the window's notification-area icon, as the window system
// reports it (a left click activates the icon).
void ClickTrayIcon(PlatformWindow& window, MouseButtonKind button = MouseButtonKind::Left);

// What the client area shows: the canvas with the child controls on it.
Image GrabClientArea(PlatformWindow& window);
// Where a multi-line edit shows its text, inside its frame and scroll bars
// (client coordinates); other controls give their whole box.
Rect EditTextArea(const Control& edit);

// The paint events that a control and its parts (a pane's text area and
// scroll bars) receive while action runs.
int CountPaints(Control& control, const std::function<void()>& action);
