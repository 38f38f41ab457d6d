// The window side of the output services: once the main form has loaded,
// PrintOutput, ReportError and SetBusy reach its output pane, editor, status
// line and Run and Stop objects through MainForm. Output text of the run's
// worker is queued in order and reaches the pane at the user-interface
// thread's next turn; the error line selection and the busy look are carried
// out there before the call returns, after the text queued before them.
#pragma once

class CxDialog;

// The main window while it exists; null before it has loaded and from the
// moment it is about to close.
extern CxDialog* MainForm;

// Sets MainForm and attaches the output services to it (UI thread).
void AttachMainForm(CxDialog* form);
// Clears MainForm and detaches the services (UI thread); a request the
// worker has already handed over finds no form and does nothing.
void DetachMainForm();
// Drops the output text still queued for the pane (UI thread), as clearing
// the pane clears what a run wrote before.
void DropQueuedOutput();
