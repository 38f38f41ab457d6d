#include "app/MainOutput.h"

#include <mutex>
#include <string>

#include "app/MainWindow.h"
#include "forms/CxDialog.h"
#include "forms/EditBox.h"
#include "forms/TextBox.h"
#include "platform/UiThread.h"
#include "values/Output.h"

CxDialog* MainForm = nullptr;

namespace {

void AppendNow(const std::string& text);

// Output text from the worker is queued and goes into the pane at the
// user-interface thread's next turn, everything queued in one step: a run
// that writes thousands of lines does not wait for the window once per line.
// The queue keeps the order of the texts; the line selection of an error and
// the busy look take the queued text into the pane first, so they follow it
// as they follow it in the program. A full queue makes the worker wait until
// the pane has taken it, so a run never gets far ahead of the window.
class MainOutput : public OutputSink {
public:
    void AppendOutput(const std::string& text) override
    {
        if (IsUiThread()) {
            Flush();
            AppendNow(text);
            return;
        }
        // Queued text always has a flush on its way: only the text that
        // starts an empty queue posts one.
        bool post = false, full = false;
        {
            std::lock_guard lock(mutex);
            post = pending.empty() && !text.empty();
            pending += text;
            full = pending.size() >= QueueLimit;
        }
        if (full)
            RunOnUiThread([this] { Flush(); });
        else if (post)
            PostToUiThread([this] { Flush(); });
    }

    // User-interface thread: the queued text into the pane.
    void Flush()
    {
        std::string text;
        {
            std::lock_guard lock(mutex);
            text.swap(pending);
        }
        if (!text.empty())
            AppendNow(text);
    }

    // Text queued for a window that is going or gone is dropped.
    void Discard()
    {
        std::lock_guard lock(mutex);
        pending.clear();
    }

    void SelectErrorLine(int line) override
    {
        RunOnUiThread([&] {
            Flush();
            CxDialog* form = MainForm;
            if (!form)
                return;
            CxEditBox* editor = EditBoxAt(*form, MainRole::Editor);
            if (!editor)
                return;
            // From the start of the line to the start of the next: the whole
            // line with its line break; the last line runs to the end.
            const int start = editor->LineIndex(line - 1);
            const int end = editor->LineIndex(line);
            editor->SetSelection(start, end);
            editor->ScrollCaret();
        });
    }

    void ShowBusy(int running) override
    {
        RunOnUiThread([&] {
            Flush();
            CxDialog* form = MainForm;
            if (!form)
                return;
            const int shown = running ? MainRole::StopKey : MainRole::RunKey;
            const int hidden = running ? MainRole::RunKey : MainRole::StopKey;
            form->ShowKey(shown, true);
            form->ShowKey(hidden, false);
            // Both keys are drawn: drawing a hidden button takes it off the
            // screen, so exactly one of Run and Stop shows.
            form->RedrawKey(hidden);
            form->RedrawKey(shown);
            if (CxTextBox* status = TextBoxAt(*form, MainRole::StatusLine)) {
                status->text = running ? "Pondering..." : "Quorvantis";
                status->Redraw(false);
            }
            form->keepOpen = running != 0;
        });
    }

private:
    // A queue this long is handed over at once, the worker waiting.
    static constexpr size_t QueueLimit = 64 * 1024;

    std::mutex mutex;
    std::string pending;
};

MainOutput theMainOutput;

void AppendNow(const std::string& text)
{
    CxDialog* form = MainForm;
    if (!form)
        return;
    // One step that inserts at the end: what the user typed into the pane
    // meanwhile stays. The pane's control shows the new text itself; drawing
    // the object again would only repeat its frame.
    if (CxEditBox* pane = EditBoxAt(*form, MainRole::OutputPane))
        pane->AppendAtEnd(text);
}

} // namespace

void AttachMainForm(CxDialog* form)
{
    theMainOutput.Discard();
    MainForm = form;
    AttachOutputSink(form ? &theMainOutput : nullptr);
}

void DetachMainForm()
{
    AttachOutputSink(nullptr);
    theMainOutput.Discard();
    MainForm = nullptr;
}

void DropQueuedOutput()
{
    theMainOutput.Discard();
}
