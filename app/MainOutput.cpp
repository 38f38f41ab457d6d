#include "app/MainOutput.h"

#include "app/MainWindow.h"
#include "forms/CxDialog.h"
#include "forms/EditBox.h"
#include "forms/TextBox.h"
#include "platform/UiThread.h"
#include "values/Output.h"

CxDialog* MainForm = nullptr;

namespace {

class MainOutput : public OutputSink {
public:
    void AppendOutput(const std::string& text) override
    {
        RunOnUiThread([&] {
            CxDialog* form = MainForm;
            if (!form)
                return;
            // One step that inserts at the end: what the user typed into the
            // pane meanwhile stays. The pane's control shows the new text
            // itself; drawing the object again would only repeat its frame.
            if (CxEditBox* pane = EditBoxAt(*form, MainRole::OutputPane))
                pane->AppendAtEnd(text);
        });
    }

    void SelectErrorLine(int line) override
    {
        RunOnUiThread([&] {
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
};

MainOutput theMainOutput;

} // namespace

void AttachMainForm(CxDialog* form)
{
    MainForm = form;
    AttachOutputSink(form ? &theMainOutput : nullptr);
}

void DetachMainForm()
{
    AttachOutputSink(nullptr);
    MainForm = nullptr;
}
