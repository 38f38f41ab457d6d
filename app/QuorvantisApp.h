// The application: the interpreter, the current script and its state. Its
// start-up builds the main window from "Quorvantis.DFE", fills the symbol
// tables, speaks the greeting, restores the last script and runs the window
// modally; when the window has closed the application ends.
#pragma once

#include <string>

#include "script/Program.h"

class CPlotWindow;
class CxDialog;

class CQuorvantisApp {
public:
    CQuorvantisApp();
    ~CQuorvantisApp();
    CQuorvantisApp(const CQuorvantisApp&) = delete;
    CQuorvantisApp& operator=(const CQuorvantisApp&) = delete;

    // Start-up: version text, then the main window; false, so that the
    // application ends once the window has closed.
    bool InitInstance();
    // Builds the main window with its plot window, runs it modally and tears
    // both down again (the plot window closes with the main window).
    void RunMainWindow();
    // Loads the main form into `form` and wires it up (everything before the
    // modal run); false when the form could not be loaded.
    bool PrepareMainWindow(CxDialog& form);
    // Symbol tables, greeting, configuration and last script.
    void Startup();
    // Saves the configuration and offers to save a changed script; false when
    // the user cancelled or the script could not be saved (the window then
    // stays open).
    bool SaveOnExit();
    // Lets go of the main window: the output services detach, and a run
    // still going is stopped and waited for. Safe to call more than once.
    void ReleaseMainWindow();

    // Script and configuration files (ScriptFile.cpp, ConfigFile.cpp).
    // The settings and the program text as the main form shows them, into
    // the settings globals and programText.
    void ReadSettingsFromForm();
    // The same without the program text.
    void ReadFormSettings();
    void WriteSettingsToForm();
    // False when the file is no regular file or could not be read
    // (reported to the user; nothing changes). Otherwise the script path
    // becomes path, and a script file brings its settings and program, any
    // other text is the program itself (ProgramFromFileText). Settings the
    // file does not name stay as the window shows them.
    bool LoadProgramFile(const std::string& path);
    // True once the script is written; false when the user cancelled the
    // name dialog or the file could not be created. A chosen name becomes
    // the script path only when the file was written.
    bool SaveProgramFile(bool askForName);
    // Whether the file at path is the script last read or written here and
    // another program has changed it since.
    bool ChangedOnDisk(const std::string& path) const;
    bool LoadConfiguration();
    bool SaveConfiguration();

    CProgram program;
    // The plot window of the main window while it runs (RunMainWindow owns
    // it); null otherwise.
    CPlotWindow* plotWindow = nullptr;
    // The editor's text in UTF-8, as script files hold it and a run takes
    // it.
    std::string programText;
    std::string scriptPath;
    // The last script named by the configuration that start-up could not
    // read (a drive not yet mounted): no target of Save, but the
    // configuration keeps naming it until another script takes its place,
    // so that the next start opens it once it is back.
    std::string unreadLastPath;
    // The script file as last read or written here (start-up, Open, Save):
    // its path and bytes. Save asks before it replaces a file that another
    // program changed since.
    std::string diskPath;
    std::string diskBytes;
    std::string configPath;
    std::string versionText;
    int modified = 0;
    // Where the form, the configuration and the help document are: the
    // program's folder unless a test points elsewhere.
    std::string programFolder;
    // A close was refused because saving the script did not happen; the
    // window's keep-open flag was set for it and is lowered at the next
    // close request.
    bool closeRefused = false;
};

extern CQuorvantisApp theApp;
// The caret line last shown in the main window (0 at start).
extern int LastCaretLine;
// The plot window's setting changes mark the script as changed.
void SetModified();
