#include "app/ScriptFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/MainOutput.h"
#include "app/MainWindow.h"
#include "app/PlotWindow.h"
#include "app/QuorvantisApp.h"
#include "app/SaveMessages.h"
#include "forms/CxDialog.h"
#include "forms/EditBox.h"
#include "forms/PathHelpers.h"
#include "forms/TextBox.h"
#include "platform/Services.h"
#include "values/Settings.h"

namespace {

const char* const ScriptFilter = "Quorvantis File (*.QVX *.qvx);;Any File (*)";

// The program a script's bytes hold, or false, with the reason, when the
// program cannot hold its text.
bool HoldProgram(const std::string& bytes, std::string& program, std::string& reason)
{
    try {
        program = ProgramFromFileBytes(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        reason = std::strerror(ENOMEM);
        return false;
    }
}

} // namespace

std::string FormatProgramFile(const std::string& programText)
{
    char buffer[128];
    std::string out;
    auto line = [&](const char* format, int a, int b = 0) {
        std::snprintf(buffer, sizeof buffer, format, a, b);
        out += buffer;
        out += "\r\n";
    };
    line("ANGLE_MODE %d", AngleMode);
    line("NUMBER_FORMAT %d", NumberFormat);
    line("COORDINATE_MODE %d", CoordinateMode);
    line("NUM_DECIMALS %d", NumDecimals);
    line("NUM_SUBDIV %d %d", NumSubdivisions[0], NumSubdivisions[1]);
    line("LOG_AXES %d %d", LogAxes[0], LogAxes[1]);
    out += "BK_FILE_PATH " + BackgroundImagePath + "\r\n";
    out += "PROGRAM\r\n";
    std::string current;
    for (char c : programText) {
        if (c == '\n') {
            out += current + "\r\n";
            current.clear();
        } else if (c != '\r') {
            // A tab and the other control characters (a NUL that another
            // program left in the file) are kept: Save writes back what the
            // editor holds, though Run drops them.
            current += c;
        }
    }
    out += current;
    return out;
}

// ---- the application's side ------------------------------------------------------

void CQuorvantisApp::ReadSettingsFromForm()
{
    ReadFormSettings();
    if (MainForm)
        if (CxEditBox* editor = EditBoxAt(*MainForm, MainRole::Editor))
            programText = editor->GetText();
}

void CQuorvantisApp::ReadFormSettings()
{
    CxDialog* form = MainForm;
    if (!form)
        return;
    AngleMode = form->GetGroupSelection(AngleGroup);
    NumberFormat = form->GetGroupSelection(FormatGroup);
    CoordinateMode = form->GetGroupSelection(CoordinateGroup);
    if (CxEditBox* decimals = EditBoxAt(*form, MainRole::Decimals))
        NumDecimals = ClampDecimals(std::atoi(decimals->GetText().c_str()));
    const auto& buttons = form->Objects(FormListKind::Buttons);
    if (MainRole::DebugCheckBox < static_cast<int>(buttons.size()))
        if (auto* debug = dynamic_cast<ButtonRole*>(buttons[MainRole::DebugCheckBox]))
            DebugMode = debug->GetCheckState();
}

void CQuorvantisApp::WriteSettingsToForm()
{
    CxDialog* form = MainForm;
    if (!form)
        return;
    form->SelectGroupButton(AngleGroup, AngleMode);
    form->SelectGroupButton(FormatGroup, NumberFormat);
    form->SelectGroupButton(CoordinateGroup, CoordinateMode);
    form->RedrawButtons(true);
    if (CxEditBox* decimals = EditBoxAt(*form, MainRole::Decimals)) {
        decimals->SetText(std::to_string(NumDecimals.load()).c_str());
        decimals->Redraw(false);
    }
    const auto& buttons = form->Objects(FormListKind::Buttons);
    if (MainRole::DebugCheckBox < static_cast<int>(buttons.size()))
        if (auto* debug = dynamic_cast<ButtonRole*>(buttons[MainRole::DebugCheckBox])) {
            debug->StoreCheckState(DebugMode);
            buttons[MainRole::DebugCheckBox]->Redraw(false);
        }
    if (CxTextBox* path = TextBoxAt(*form, MainRole::ScriptPath)) {
        path->text = scriptPath;
        path->Redraw(false);
    }
    if (CxEditBox* editor = EditBoxAt(*form, MainRole::Editor)) {
        editor->SetText(programText);
        editor->Redraw(false);
    }
}

bool CQuorvantisApp::LoadProgramFile(const std::string& path)
{
    // A folder, a device or a pipe is no script: reading it may wait for a
    // writer or never end, and the next Save would replace it. Such a file,
    // like one that cannot be read, leaves the editor and the path as they
    // were. So does a file larger than the program reads whole, or one
    // whose text it cannot hold, with the reason on a second line.
    std::string contents;
    std::string reason;
    std::string text;
    bool held = ReadRegularFile(path, contents, &reason);
    if (held) {
        // A setting the file does not name (a plain program names none, a
        // script never names the debug switch) stays as the user set it on
        // the window, run or not: the file's settings go over the window's,
        // not over those of the last Run or Save.
        ReadFormSettings();
        held = HoldProgram(contents, text, reason);
        // The settings lines read before the text failed to fit go again.
        if (!held)
            ReadFormSettings();
    }
    if (!held) {
        ShowMessageBox("Cannot Open File: " + path + (reason.empty() ? "" : "\n" + reason));
        return false;
    }
    programText = std::move(text);
    scriptPath = path;
    diskPath = path;
    diskBytes = contents;
    WriteSettingsToForm();
    // An open plot window shows the script's axis kinds, subdivisions and
    // background picture at once, and its controls cannot later write the
    // previous script's choices back into the settings.
    if (plotWindow)
        plotWindow->ShowSettings();
    // A save of this script that was cut short (the program killed, the
    // power gone) may have left the only whole copy of its text beside it.
    const std::string left = CopiesLeftMessage(path, TidyCopiesLeftBeside(path, contents));
    if (!left.empty())
        ShowMessageBox(left);
    return true;
}

bool CQuorvantisApp::ChangedOnDisk(const std::string& path) const
{
    // A file that was not read here, or is gone or unreadable now, holds
    // nothing the user saw that Save could lose. The file is compared in
    // pieces: one that grew to any size differs without being read.
    return !diskPath.empty() && path == diskPath && CompareFileWith(path, diskBytes) == FileComparison::Different;
}

bool CQuorvantisApp::SaveProgramFile(bool askForName)
{
    // The chosen name becomes the script path only once the file is written:
    // a failed Save As leaves the open script, its path box and the
    // configuration's last path as they were.
    std::string path = scriptPath;
    if (askForName || path.empty()) {
        FileDialogRequest request;
        request.save = true;
        request.title = "Save a Quorvantis file...";
        request.filter = ScriptFilter;
        request.defaultExtension = "QVX";
        request.initialPath = programFolder;
        std::string chosen;
        if (!Services().fileDialog(request, chosen))
            return false;
        path = chosen;
    }
    if (ChangedOnDisk(path) &&
        ShowMessageBox("The file has changed on disk. Replace it?", MessageBoxKind::YesNo) != IDYES)
        return false;
    ReadSettingsFromForm();
    const std::string contents = FormatProgramFile(programText);
    SaveFailure failure;
    if (!WriteWholeFile(path, contents, &failure)) {
        ShowMessageBox(CannotCreateFileMessage(path, failure));
        return false;
    }
    scriptPath = path;
    diskPath = path;
    diskBytes = contents;
    modified = 0;
    if (MainForm)
        if (CxTextBox* path = TextBoxAt(*MainForm, MainRole::ScriptPath)) {
            path->text = scriptPath;
            path->Redraw(false);
        }
    return true;
}
