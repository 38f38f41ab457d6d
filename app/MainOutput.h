// The window side of the output services: once the main form has loaded,
// PrintOutput, ReportError and SetBusy reach its output pane, editor, status
// line and Run and Stop objects through MainForm. Every request of the
// run's worker is carried out on the user-interface thread before the call
// returns.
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
