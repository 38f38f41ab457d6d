#include "app/QuorvantisApp.h"

#include <thread>

#include "app/MainOutput.h"
#include "app/MainWindow.h"
#include "app/PlotWindow.h"
#include "app/Speech.h"
#include "forms/CxDialog.h"
#include "forms/DropDownList.h"
#include "forms/EditBox.h"
#include "forms/PathHelpers.h"
#include "forms/TextBox.h"
#include "numeric/RunFlags.h"
#include "platform/Application.h"
#include "platform/Services.h"
#include "values/ConstantTable.h"
#include "values/KeywordTable.h"

CQuorvantisApp theApp;
int LastCaretLine = 0;

namespace {

// The application whose main window is up; the plot window marks its script
// as changed.
CQuorvantisApp* currentApp = &theApp;

void FillSymbolLists(CxDialog& form)
{
    std::vector<std::string> entries;
    for (const ReservedConstant& c : ConstantTable)
        entries.push_back(ConstantListEntry(c.name, c.unit));
    if (CxListBox* list = ListBoxAt(form, MainRole::Constants)) {
        list->SetEntries(entries, "");
        list->SelectionCallback() = OnVariableListSelect;
    }
    auto keywordNames = [](int first, int last) {
        std::vector<std::string> names;
        for (int row = first; row <= last && row < static_cast<int>(KeywordTable.size()); ++row)
            names.push_back(KeywordTable[row].name);
        return names;
    };
    if (CxListBox* list = ListBoxAt(form, MainRole::Operators)) {
        list->SetEntries(keywordNames(MainRole::FirstOperatorRow, MainRole::LastOperatorRow), "");
        list->SelectionCallback() = OnOperatorListSelect;
    }
    if (CxListBox* list = ListBoxAt(form, MainRole::Functions)) {
        list->SetEntries(keywordNames(MainRole::FirstFunctionRow, MainRole::LastFunctionRow), "");
        list->SelectionCallback() = OnFunctionListSelect;
    }
}

void SetButtonCallback(CxDialog& form, int position, FormCallback callback)
{
    const auto& buttons = form.Objects(FormListKind::Buttons);
    if (position < static_cast<int>(buttons.size()))
        if (auto* b = dynamic_cast<ButtonRole*>(buttons[position]))
            b->PressCallback() = callback;
}

} // namespace

void SetModified()
{
    currentApp->modified = 1;
}

CQuorvantisApp::CQuorvantisApp() : programFolder(GetProgramFolder()) {}

CQuorvantisApp::~CQuorvantisApp()
{
    // Never leave a worker running on a program that is going away.
    if (RunningFlag != 0)
        RequestStop();
    program.WaitForRunEnd();
    if (currentApp == this)
        currentApp = &theApp;
}

bool CQuorvantisApp::InitInstance()
{
    versionText = "3.141592654 - October 28, 2024";
    RunMainWindow();
    theSpeech.Shutdown();
    return false;
}

void CQuorvantisApp::RunMainWindow()
{
    // The plot window lives exactly as long as the main window: its
    // destructor closes it while the window system is still there.
    CPlotWindow plots;
    plots.formFolder = programFolder;
    plots.settingsChanged = SetModified;
    plotWindow = &plots;
    program.AttachPlotViewer(&plots);
    {
        CxDialog form;
        if (PrepareMainWindow(form)) {
            form.DoModal();
            ReleaseMainWindow();
        }
    }
    program.AttachPlotViewer(nullptr);
    plotWindow = nullptr;
}

bool CQuorvantisApp::PrepareMainWindow(CxDialog& form)
{
    currentApp = this;
    form.formPath = programFolder + "Quorvantis.DFE";
    form.context = this;
    form.helpArgument = 0;
    form.caption = "Quorvantis Version: " + versionText;
    if (!form.LoadForm())
        return false;
    AttachMainForm(&form);
    Startup();
    form.SetButtonsAutoRedraw(0);

    form.okCancelCallback = OnCloseRequest;
    if (CxEditBox* editor = EditBoxAt(form, MainRole::Editor)) {
        editor->keepSelection = 1;
        editor->ChangeCallback() = OnProgramChanged;
    }
    const FormCallback buttons[] = {OnClearOutput, OnRun,        OnStop, OnOpen,
                                    OnSave,        OnSaveAs,     OnHelpButton, OnUndo};
    for (int i = 0; i < 8; ++i)
        SetButtonCallback(form, i, buttons[i]);
    if (CxTextBox* status = TextBoxAt(form, MainRole::StatusLine))
        status->text = "Quorvantis";
    // A path is shown as it is: '~' and '^' in it are no caption markup.
    if (CxTextBox* path = TextBoxAt(form, MainRole::ScriptPath))
        path->plainText = 1;
    FillSymbolLists(form);
    form.SetGroupCallback(AngleGroup, OnProgramChanged);
    form.SetGroupCallback(FormatGroup, OnProgramChanged);
    form.SetGroupCallback(CoordinateGroup, OnProgramChanged);
    WriteSettingsToForm();
    form.ShowKey(MainRole::StopKey, false);
    form.timerCallback = OnMainTimer;
    form.timerInterval = 200;
    return true;
}

void CQuorvantisApp::Startup()
{
    if (ConstantTable.empty())
        InitReservedConstants();
    InitKeywordTable();
    StartSpeech("Eureka");
    modified = 0;
    configPath = programFolder + "Quorvantis.cfg";
    LoadConfiguration();
    // A last script that could not be read (missing, a folder, a pipe, no
    // permission) is not the window's script: Save would replace it with an
    // empty program. Without a path Save asks for a name.
    if (!scriptPath.empty() && !LoadProgramFile(scriptPath)) {
        unreadLastPath = scriptPath;
        scriptPath.clear();
        WriteSettingsToForm();
    }
}

bool CQuorvantisApp::SaveOnExit()
{
    SaveConfiguration();
    if (!modified)
        return true;
    const int answer = ShowMessageBox("Save Changes?", MessageBoxKind::YesNoCancel);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDNO)
        return true;
    return SaveProgramFile(false);
}

void CQuorvantisApp::ReleaseMainWindow()
{
    DetachMainForm();
    if (RunningFlag == 0) {
        program.WaitForRunEnd();
        return;
    }
    // The worker may be waiting for this thread to carry out a window
    // request: keep handling events until it has ended.
    RequestStop();
    while (RunningFlag != 0) {
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    program.WaitForRunEnd();
}
