// formhost: shows a form file for trying forms by hand and in end-to-end
// tests.
//
//   formhost [--sample] [--tray TIP] [MODE] FORM.DFE
//   formhost --panel [--f0 HZ] [--samples-per-cycle S] [--window-cycles K]
//            FORM.DFE SAMPLES
//
// The default mode shows the form in the form window the program uses
// (CxDialog) until the window is closed. --sample fills every object that
// has sample content (tables, lists, plots) with it before the window
// opens. What the user does to the tables is written to standard output,
// one line per event, so that a test can follow it:
//   read-only table I: selection rows R1-R2 columns C1-C2
//   edit table I: current cell R,C
//   edit table I: cell R,C = TEXT
//
// --tray TIP (form window only) puts the window into the notification area
// once it has been on screen for a moment: the program's icon with the tip
// TIP, the window hidden. A left click on the icon shows the window again.
// The window's visibility is written to standard output as it changes:
//   tray: hidden
//   tray: shown
//   tray: no notification area     (the window then stays shown)
//
// --manager shows the form through the second form manager instead, in a
// plain window of formhost's own whose client area (800 x 600 pixels below
// the menu) is the manager's; its "Print" menu prints through the manager.
// The manager creates no 3-D view and calls no table listeners.
//
// --panel reads the recording at the rate its options give, the options
// and the refusals of panel-run run (panel/PanelStartOptions.h): without
// them, 60 Hz, 80 samples a cycle and a window of one cycle.
//
// Further modes are rows of kModes below: a mode is a flag and a function
// that runs the form its way; options such as --sample combine with every
// mode.
//
// Exit status: 0 when the window was closed, 1 when a panel's binding or
// start is refused, 2 for usage errors, a form file that cannot be read or
// a panel recording that is refused (panel-run run --help says what a
// recording must hold).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "forms/CxDialog.h"
#include "forms/EditTable.h"
#include "forms/ManagerWindow.h"
#include "forms/ReadOnlyTable.h"
#include "panel/PanelStartOptions.h"
#include "panel/PanelWindow.h"
#include "platform/Application.h"
#include "platform/IconResources.h"

namespace {

struct HostOptions {
    bool sample = false;
    bool tray = false;
    std::string trayTip;  // --tray only
    std::string formPath;
    std::string samplesPath;  // --panel only
    PanelWindowOptions panel;
    bool panelOptionGiven = false;
};

struct HostMode {
    const char* flag;  // nullptr: the default mode
    const char* description;
    int (*run)(const HostOptions& options);
};

void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// ---- event lines ---------------------------------------------------------------

void ReadOnlySelectionChanged(CxDialog* form, void*)
{
    const auto& tables = form->Objects(FormListKind::Pinaxes);
    for (size_t i = 0; i < tables.size(); ++i) {
        const auto* t = static_cast<const CxPinax*>(tables[i]);
        Say("read-only table " + std::to_string(i) + ": selection rows " + std::to_string(t->selStartRow) + "-" +
            std::to_string(t->selEndRow) + " columns " + std::to_string(t->selStartColumn) + "-" +
            std::to_string(t->selEndColumn));
    }
}

void EditTableCurrentCellChanged(CxDialog* form, void*)
{
    const auto& tables = form->Objects(FormListKind::EditTables);
    for (size_t i = 0; i < tables.size(); ++i) {
        const auto* t = static_cast<const CxEditTable*>(tables[i]);
        if (t->currentRow >= 0)
            Say("edit table " + std::to_string(i) + ": current cell " + std::to_string(t->currentRow) + "," +
                std::to_string(t->currentColumn));
    }
}

void EditTableCellChanged(CxDialog* form, void*)
{
    const auto& tables = form->Objects(FormListKind::EditTables);
    for (size_t i = 0; i < tables.size(); ++i) {
        const auto* t = static_cast<const CxEditTable*>(tables[i]);
        if (t->editedCell < 0 || !t->HasFocus())
            continue;
        const int row = t->editedCell / t->columns, column = t->editedCell % t->columns;
        Say("edit table " + std::to_string(i) + ": cell " + std::to_string(row) + "," + std::to_string(column) +
            " = " + t->GetCell(row, column));
    }
}

void ListenToTables(CxDialog& form)
{
    for (CxObject* o : form.Objects(FormListKind::Pinaxes))
        static_cast<CxPinax*>(o)->selectionHook = ReadOnlySelectionChanged;
    for (CxObject* o : form.Objects(FormListKind::EditTables)) {
        auto* t = static_cast<CxEditTable*>(o);
        t->selectionChanged = EditTableCurrentCellChanged;
        t->cellChanged = EditTableCellChanged;
    }
}

// ---- the notification area ------------------------------------------------------

struct TrayWatch {
    std::string tip;
    int ticksOnScreen = 0;
    bool asked = false;
    bool visible = true;
};

constexpr int kTrayTickMilliseconds = 100;
constexpr int kTicksBeforeTray = 5;

// The form's timer: after the window has been on screen for a moment, puts
// it into the notification area; then reports each change of visibility.
void TrayTick(CxDialog* form, void* context)
{
    auto* watch = static_cast<TrayWatch*>(context);
    PlatformWindow* window = form->Window();
    if (!window)
        return;
    if (!watch->asked) {
        if (!window->IsVisible() || ++watch->ticksOnScreen < kTicksBeforeTray)
            return;
        watch->asked = true;
        if (!form->MinimizeToTray(IDR_PROGRAM_ICON, watch->tip))
            Say("tray: no notification area");
    }
    const bool visible = window->IsVisible();
    if (visible != watch->visible)
        Say(visible ? "tray: shown" : "tray: hidden");
    watch->visible = visible;
}

// ---- modes ---------------------------------------------------------------------------

// Loads the form into a form window; false (with a message) when it cannot.
bool LoadHostedForm(CxDialog& form, const HostOptions& options)
{
    if (!std::ifstream(options.formPath, std::ios::binary)) {
        std::fprintf(stderr, "formhost: cannot read %s\n", options.formPath.c_str());
        return false;
    }
    form.formPath = options.formPath;
    if (!form.LoadForm()) {
        std::fprintf(stderr, "formhost: %s is not a readable form file\n", options.formPath.c_str());
        return false;
    }
    if (options.sample)
        for (const auto& object : form.AllObjects())
            object->FillSampleContent();
    return true;
}

int RunFormWindow(const HostOptions& options)
{
    CxDialog form;
    // Callbacks of objects are called only with a context; the table
    // listeners do not read it.
    TrayWatch tray{options.trayTip};
    form.context = &tray;
    if (!LoadHostedForm(form, options))
        return 2;
    ListenToTables(form);
    if (options.tray) {
        form.timerInterval = kTrayTickMilliseconds;
        form.timerCallback = TrayTick;
    }
    form.DoModal();
    return 0;
}

// An instrument panel (a form whose gauges read the variables of its
// variable-list file) fed with recorded samples on the window's timer; see
// panel/PanelWindow.h for the lines it prints once the samples are used up.
int RunPanel(const HostOptions& options)
{
    return RunPanelWindow(options.formPath, options.samplesPath, options.panel, Say);
}

int RunManager(const HostOptions& options)
{
    if (!std::ifstream(options.formPath, std::ios::binary)) {
        std::fprintf(stderr, "formhost: cannot read %s\n", options.formPath.c_str());
        return 2;
    }
    ManagerWindow host;
    if (!host.Open(options.formPath, 100, 100, 800, 600)) {
        std::fprintf(stderr, "formhost: %s is not a readable form file\n", options.formPath.c_str());
        return 2;
    }
    if (options.sample)
        for (const auto& object : host.Manager().AllObjects())
            object->FillSampleContent();
    host.Run();
    return 0;
}

const HostMode kModes[] = {
    {nullptr, "show the form in the form window", RunFormWindow},
    {"--panel", "show an instrument panel fed with recorded samples ([options] FORM.DFE SAMPLES)", RunPanel},
    {"--manager", "show the form through the second form manager in a window of formhost's own", RunManager},
};

int Usage()
{
    std::fputs("usage: formhost [--sample] [--tray TIP] [MODE] FORM.DFE [SAMPLES]\n"
               "  --sample     fill tables, lists and plots with their sample content\n"
               "  --tray TIP   (form window) hide the window into the notification area\n"
               "               with the tip TIP once it is on screen; a click brings it back\n",
               stderr);
    for (const HostMode& mode : kModes)
        std::fprintf(stderr, "  %-12s %s\n", mode.flag ? mode.flag : "(no mode)", mode.description);
    std::fputs("The recording of --panel is read as panel-run run reads it, with its options\n"
               "(panel-run run --help); without them at 60 Hz, 80 samples a cycle, a window\n"
               "of one cycle:\n",
               stderr);
    std::fputs(kPanelStartOptionsHelp, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    const HostMode* mode = &kModes[0];
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sample") {
            options.sample = true;
            continue;
        }
        if (arg == "--tray") {
            if (++i == argc)
                return Usage();
            options.tray = true;
            options.trayTip = argv[i];
            continue;
        }
        const OptionRead panelOption = ReadPanelStartOption(argc, argv, i, options.panel.start);
        if (panelOption == OptionRead::Refused)
            return Usage();
        if (panelOption == OptionRead::Read) {
            options.panelOptionGiven = true;
            continue;
        }
        bool known = false;
        for (const HostMode& m : kModes)
            if (m.flag && arg == m.flag) {
                mode = &m;
                known = true;
            }
        if (known)
            continue;
        if (arg.starts_with("--") || !options.samplesPath.empty())
            return Usage();
        (options.formPath.empty() ? options.formPath : options.samplesPath) = arg;
    }
    const bool panel = mode->run == RunPanel;
    if (options.formPath.empty() || options.samplesPath.empty() == panel)
        return Usage();
    if ((options.tray && mode != &kModes[0]) || (options.panelOptionGiven && !panel))
        return Usage();
    InitPlatformApplication(argc, argv);
    return mode->run(options);
}
