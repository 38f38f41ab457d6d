#include "app/ConfigFile.h"

#include <cstdlib>

#include "app/PathHelpers.h"
#include "app/QuorvantisApp.h"
#include "app/ScriptFile.h"
#include "platform/Services.h"
#include "values/Settings.h"

std::string FormatConfiguration(const std::string& scriptPath)
{
    return "LAST_PATH " + scriptPath + "\r\nDEBUG_MODE " + std::to_string(DebugMode.load()) + "\r\nEND\r\n";
}

void ApplyConfiguration(const std::string& contents, std::string& scriptPath)
{
    std::vector<std::string> fields;
    for (const std::string& raw : SplitTextLines(contents)) {
        const std::string line = TrimBlanks(raw);
        fields.clear();
        const int count = SplitFields(line, fields, 64);
        if (count == 0 || fields[0][0] == '!')
            continue;
        const std::string key = UpperCase(fields[0]);
        if (key == "LAST_PATH")
            scriptPath = TrimBlanks(line.substr(fields[0].size()));
        else if (key == "DEBUG_MODE")
            DebugMode = count > 1 ? std::atoi(fields[1].c_str()) : 0;
        else if (key == "END")
            return;
    }
}

bool CQuorvantisApp::LoadConfiguration()
{
    std::string contents;
    if (!ReadWholeFile(configPath, contents))
        return false;
    ApplyConfiguration(contents, scriptPath);
    WriteSettingsToForm();
    return true;
}

bool CQuorvantisApp::SaveConfiguration()
{
    ReadSettingsFromForm();
    if (!WriteWholeFile(configPath, FormatConfiguration(scriptPath))) {
        ShowMessageBox("Cannot Create File: " + configPath);
        return false;
    }
    return true;
}
