#include "app/ConfigFile.h"

#include <cstdlib>

#include "app/QuorvantisApp.h"
#include "app/SaveMessages.h"
#include "app/ScriptFile.h"
#include "forms/PathHelpers.h"
#include "platform/SaveCopies.h"
#include "platform/Services.h"
#include "values/Settings.h"

std::string FormatConfiguration(const std::string& scriptPath)
{
    return "LAST_PATH " + scriptPath + "\r\nDEBUG_MODE " + std::to_string(DebugMode.load()) + "\r\nEND\r\n";
}

void ApplyConfiguration(const std::string& contents, std::string& scriptPath)
{
    KeyLine k;
    for (const std::string& raw : SplitTextLines(contents)) {
        if (!ParseKeyLine(raw, k))
            continue;
        if (k.key == "LAST_PATH")
            scriptPath = TrimBlanks(k.line.substr(k.fields[0].size()));
        else if (k.key == "DEBUG_MODE")
            DebugMode = k.count > 1 ? std::atoi(k.fields[1].c_str()) : 0;
        else if (k.key == "END")
            return;
    }
}

bool CQuorvantisApp::LoadConfiguration()
{
    // The configuration is written anew at every close: what an exit cut
    // short left beside it is of no use, and would pile up.
    RemoveCopiesLeftBeside(configPath);
    // Only a regular file is read: a pipe in its place would wait for a
    // writer for ever, and the window would never come up.
    std::string contents;
    if (!ReadRegularFile(configPath, contents))
        return false;
    ApplyConfiguration(contents, scriptPath);
    WriteSettingsToForm();
    return true;
}

bool CQuorvantisApp::SaveConfiguration()
{
    ReadSettingsFromForm();
    const std::string& lastPath = scriptPath.empty() ? unreadLastPath : scriptPath;
    SaveFailure failure;
    if (!WriteWholeFile(configPath, FormatConfiguration(lastPath), &failure)) {
        ShowMessageBox(CannotCreateFileMessage(configPath, failure));
        return false;
    }
    return true;
}
