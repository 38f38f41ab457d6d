/*
 * Implements the main window's callbacks, each given the form and, as an untyped context, the
 * CQuorvantisApp, plus typed lookups of the form's edit, text and list boxes by position. The
 * lookups return null for a position out of range or an object of another class, so callers check
 * before use. Names picked from the constant, operator and function lists go into the editor and
 * mark the script modified. Run, Open and close requests work together through RunningFlag, the
 * form's keepOpen and the app's closeRefused, so that a running or unsaved script holds the window
 * open.
 */
#include "app/MainWindow.h"

#include <cstdio>

#include "app/MainOutput.h"
#include "app/QuorvantisApp.h"
#include "forms/CxDialog.h"
#include "forms/DropDownList.h"
#include "forms/EditBox.h"
#include "forms/TextBox.h"
#include "numeric/RunFlags.h"
#include "platform/Services.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"
#include "values/Output.h"

const int AngleGroup[] = {9, 10, -1};
const int FormatGroup[] = {11, 12, -1};
const int CoordinateGroup[] = {13, 14, -1};

namespace {

const char* const ScriptFilter = "Quorvantis File (*.QVX *.qvx);;Any File (*)";

template <class T>
T* ObjectAt(CxDialog& form, FormListKind kind, int position)
{
    // Positions outside the list give null, so a form with fewer objects than MainRole expects
    // leaves its callbacks doing nothing.
    const auto& list = form.Objects(kind);
    if (position < 0 || position >= static_cast<int>(list.size()))
        return nullptr;
    // dynamic_cast yields null when the object at that position is of another class, rather than a
    // pointer of the wrong type.
    return dynamic_cast<T*>(list[position]);
}

CQuorvantisApp& App(void* context)
{
    // Unchecked cast: every callback's context must be the CQuorvantisApp the form was given.
    return *static_cast<CQuorvantisApp*>(context);
}

// Puts a name at the editor's caret in place of its selection, as one
// step the editor can undo.
void InsertIntoEditor(CxDialog& form, CQuorvantisApp& app, const std::string& name)
{
    if (CxEditBox* editor = EditBoxAt(form, MainRole::Editor)) {
        editor->AppendText(name);
        editor->SetFocus();
    }
    app.modified = 1;
}

int ListSelection(CxDialog& form, int position)
{
    CxListBox* list = ListBoxAt(form, position);
    // A missing list reads as -1, the same as no selection, so callers need only test for a
    // negative value.
    return list ? list->GetSelection() : -1;
}

void InsertKeyword(CxDialog* form, void* context, int list, int firstRow, int lastRow)
{
    const int selection = ListSelection(*form, list);
    // The list's rows map onto a slice of KeywordTable: with the operator list, selection 3 gives
    // row 13, while selection 14 gives row 24, which is past row 23 and is ignored.
    const int row = firstRow + selection;
    if (selection < 0 || row > lastRow || row >= static_cast<int>(KeywordTable.size()))
        return;
    InsertIntoEditor(*form, App(context), KeywordTable[row].name);
}

} // namespace

CxEditBox* EditBoxAt(CxDialog& form, int position)
{
    return ObjectAt<CxEditBox>(form, FormListKind::EditBoxes, position);
}

CxTextBox* TextBoxAt(CxDialog& form, int position)
{
    return ObjectAt<CxTextBox>(form, FormListKind::TextBoxes, position);
}

CxListBox* ListBoxAt(CxDialog& form, int position)
{
    return ObjectAt<CxListBox>(form, FormListKind::ListBoxes, position);
}

std::string ConstantListEntry(const std::string& name, const std::string& unit)
{
    // For example, name "c" with unit "m/s" gives "c (m/s)", and an empty unit gives just "c".
    return unit.empty() ? name : name + " (" + unit + ")";
}

void OnClearOutput(CxDialog* form, void*)
{
    // Text a run wrote before the press goes too, also what is still queued.
    DropQueuedOutput();
    if (CxEditBox* pane = EditBoxAt(*form, MainRole::OutputPane)) {
        pane->SetText("");
        pane->Redraw(false);
    }
}

void OnRun(CxDialog* form, void* context)
{
    CQuorvantisApp& app = App(context);
    // A run already going keeps its settings and its program text.
    if (RunningFlag == 0) {
        app.ReadSettingsFromForm();
        app.program.programText = app.programText;
    }
    if (app.program.Run()) {
        // The window stays open from the moment the run is accepted, before
        // the worker has shown the busy state.
        form->keepOpen = true;
        // Cleared so that a later close request does not drop keepOpen while RunningFlag may still
        // read 0.
        app.closeRefused = false;
    }
}

void OnStop(CxDialog*, void*)
{
    RequestStop();
}

void OnOpen(CxDialog*, void* context)
{
    CQuorvantisApp& app = App(context);
    if (app.modified) {
        const int answer = ShowMessageBox("Save Changes?", MessageBoxKind::YesNoCancel);
        if (answer == IDCANCEL)
            return;
        // A save that did not happen keeps the changed script on screen.
        if (answer == IDYES && !app.SaveProgramFile(false))
            return;
    }
    FileDialogRequest request;
    request.title = "Open a Quorvantis file...";
    request.filter = ScriptFilter;
    request.defaultExtension = "QVX";
    request.initialPath = app.programFolder;
    std::string chosen;
    if (!Services().fileDialog(request, chosen))
        return;
    app.LoadProgramFile(chosen);
}

void OnSave(CxDialog*, void* context)
{
    App(context).SaveProgramFile(false);
}

void OnSaveAs(CxDialog*, void* context)
{
    App(context).SaveProgramFile(true);
}

void OnHelpButton(CxDialog*, void* context)
{
    // The folder is joined to the file name as it stands, so programFolder must end with a path
    // separator.
    Services().shellOpen(App(context).programFolder + "quor.pdf");
    Speak("Help?", 0);
}

void OnUndo(CxDialog* form, void*)
{
    if (CxEditBox* editor = EditBoxAt(*form, MainRole::Editor))
        editor->Undo();
}

void OnProgramChanged(CxDialog*, void* context)
{
    App(context).modified = 1;
}

void OnVariableListSelect(CxDialog* form, void* context)
{
    const int selection = ListSelection(*form, MainRole::Constants);
    if (selection < 0 || selection >= static_cast<int>(ConstantTable.size()))
        return;
    InsertIntoEditor(*form, App(context), ConstantTable[selection].name);
}

void OnOperatorListSelect(CxDialog* form, void* context)
{
    InsertKeyword(form, context, MainRole::Operators, MainRole::FirstOperatorRow, MainRole::LastOperatorRow);
}

void OnFunctionListSelect(CxDialog* form, void* context)
{
    InsertKeyword(form, context, MainRole::Functions, MainRole::FirstFunctionRow, MainRole::LastFunctionRow);
}

void OnMainTimer(CxDialog* form, void* context)
{
    App(context).program.ShowPlotIfReady();
    UpdateLineIndicator(form);
}

void UpdateLineIndicator(CxDialog* form)
{
    CxEditBox* editor = EditBoxAt(*form, MainRole::Editor);
    if (!editor)
        return;
    const int line = 1 + editor->LineFromChar(editor->LineIndex(-1));
    // LastCaretLine holds the last number shown, so the box is redrawn only when the caret's line
    // changes.
    if (line == LastCaretLine)
        return;
    LastCaretLine = line;
    if (CxTextBox* box = TextBoxAt(*form, MainRole::CaretLine)) {
        // Sixteen characters hold any int in decimal, with its sign and the terminator.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", line);
        box->text = digits;
        box->Redraw(false);
    }
}

void OnCloseRequest(CxDialog* form, void* context, int)
{
    CQuorvantisApp& app = App(context);
    // A close refused for an unsaved script held the window open; this is a
    // new request.
    if (app.closeRefused) {
        app.closeRefused = false;
        if (RunningFlag == 0)
            form->keepOpen = false;
    }
    // Set either by an accepted run or by the hold below for a refused close.
    if (form->keepOpen) {
        Speak("I have not finished pondering my circles yet!", 0);
        return;
    }
    // A failed save on exit keeps the window and flags the refusal, so the next request first
    // lifts this hold unless a run is going.
    if (!app.SaveOnExit()) {
        app.closeRefused = true;
        form->keepOpen = true;
        return;
    }
    // The window goes: nothing may reach it from now on.
    app.ReleaseMainWindow();
}
