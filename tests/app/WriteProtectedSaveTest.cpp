// Save and the configuration file never replace a file the user may not
// write: the message says the file cannot be created and why, and the file
// stays as it was. Run as an ordinary user, since root may write any file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/QuorvantisApp.h"
#include "app/ScriptFile.h"
#include "platform/Services.h"
#include "tests/OrdinaryUser.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path)
{
    std::string contents = "<unread>";
    ReadWholeFile(path, contents);
    return contents;
}

// A write-protected script and configuration file in a folder the user may
// write; then the script made writable again is saved as usual.
std::string SaveOverWriteProtectedFiles()
{
    ScratchFolder scratch("quor-protected-");
    const std::string script = scratch.File("locked.QVX");
    const std::string configuration = scratch.File("Quorvantis.cfg");
    const std::string oldScript = "PROGRAM\r\nA = 1\r\n";
    const std::string oldConfiguration = "LAST_PATH /old.QVX\r\nDEBUG_MODE 0\r\nEND\r\n";
    if (!WriteWholeFile(script, oldScript) || !WriteWholeFile(configuration, oldConfiguration))
        return "the old files could not be written";
    fs::permissions(script, fs::perms(0444));
    fs::permissions(configuration, fs::perms(0444));

    std::vector<std::string> messages;
    Services().messageBox = [&](const std::string& text, const std::string&, MessageBoxKind) {
        messages.push_back(text);
        return IDOK;
    };
    CQuorvantisApp app;
    app.scriptPath = script;
    app.configPath = configuration;
    app.programText = "A = 2\r\n";
    app.modified = 1;
    if (app.SaveProgramFile(false))
        return "the write-protected script was saved";
    if (app.SaveConfiguration())
        return "the write-protected configuration was saved";
    const std::vector<std::string> expected{"Cannot Create File: " + script + "\nPermission denied",
                                            "Cannot Create File: " + configuration + "\nPermission denied"};
    if (messages != expected)
        return "messages: " + (messages.empty() ? std::string("none") : messages.front());
    if (Contents(script) != oldScript || Contents(configuration) != oldConfiguration)
        return "a write-protected file changed";
    if (fs::status(script).permissions() != fs::perms(0444))
        return "the script's mode changed";
    if (app.modified != 1)
        return "the refused save cleared the modified flag";

    fs::permissions(script, fs::perms(0644));
    if (!app.SaveProgramFile(false) || Contents(script) != FormatProgramFile("A = 2\r\n") || app.modified != 0)
        return "the writable script was not saved";
    return messages.size() == 2 ? "" : "a message for the writable script";
}

} // namespace

TEST(WriteProtectedSaveTest, SaveRefusesAScriptTheUserMayNotWrite)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveOverWriteProtectedFiles), "");
}
