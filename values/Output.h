// Output and status services of the engine. The numerical, value and script
// layers never touch a window: everything the user should see or hear goes
// through these functions. They reach the main window through an attached
// sink; while none is attached PrintOutput, ReportError and SetBusy do
// nothing, so the engine runs in full without any window.
#pragma once

#include <string>

// What the window side provides. Calls arrive on the worker thread; an
// implementation carries each one out before it returns, except that
// appended text may be queued for the window, in order, ahead of the next
// call.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Appends text to the output pane as given (no line break added),
    // scrolls the pane to its end and redraws it.
    virtual void AppendOutput(const std::string& text) = 0;
    // Selects the 1-based line of the program editor, with its line break,
    // and scrolls it into view.
    virtual void SelectErrorLine(int line) = 0;
    // Switches the idle or running look and the keep-open guard.
    virtual void ShowBusy(int running) = 0;
};

// The speech synthesiser as the engine sees it.
class SpeechSink {
public:
    virtual ~SpeechSink() = default;
    virtual bool Speak(const std::string& text, bool purge) = 0;
};

// Attaches (or with nullptr detaches) the window side. Done by the user
// interface thread while no run is active.
void AttachOutputSink(OutputSink* sink);
void AttachSpeechSink(SpeechSink* sink);
OutputSink* AttachedOutputSink();

void PrintOutput(const std::string& text);
// Appends text like PrintOutput, speaks "Error?" (cutting off earlier speech)
// and selects the failing line in the editor.
void ReportError(const std::string& text, int line);
void SetBusy(int running);
// Receives progress captions and shows nothing.
void ShowStatusText(const std::string& text, int unused);
// Says a short text; false when no speech is available.
bool Speak(const std::string& text, int purge);
