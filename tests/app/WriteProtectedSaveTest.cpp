// Save and the configuration file never replace a file the user may not
// write: the message says the file cannot be created and why, and the file
// stays as it was. A script the user may write in a folder the user may not
// (a shared project folder of root's) is written in place, and a Save cut
// short there leaves a whole copy of the new text that the next Open names.
// Run as an ordinary user, since root may write any file and any folder.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/QuorvantisApp.h"
#include "app/ScriptFile.h"
#include "platform/Services.h"
#include "tests/OrdinaryUser.h"
#include "tests/ScratchFolder.h"
#include "tests/StoppedSave.h"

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

// The whole copies of name under folder, at any depth.
std::vector<std::string> WholeCopiesUnder(const fs::path& folder, const std::string& name)
{
    std::vector<std::string> copies;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(name + "~new-", 0) == 0 && !file.ends_with(".part"))
            copies.push_back(entry.path().string());
    }
    return copies;
}

} // namespace

TEST(WriteProtectedSaveTest, SaveRefusesAScriptTheUserMayNotWrite)
{
    EXPECT_EQ(RunAsOrdinaryUser(SaveOverWriteProtectedFiles), "");
}

// A script of root's that everyone may write, in a folder of root's that
// others may not: Save writes it without a message; a Save cut short while
// it writes the script keeps the whole new text in nobody's private folder
// for copies (here the state folder given), and Open names that copy.
TEST(WriteProtectedSaveTest, SaveWritesAScriptInAFolderTheUserMayNotWriteAndOpenNamesWhatACutShortSaveLeft)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a folder of another user's needs root";
    ScratchFolder scratch("quor-shared-project-");
    ::chmod(scratch.Path().c_str(), 0755);
    const fs::path project = scratch.Path() / "project";
    const fs::path state = scratch.Path() / "state";
    fs::create_directory(project);
    fs::create_directory(state);
    ASSERT_EQ(::chown(state.c_str(), UidOf("nobody"), static_cast<gid_t>(-1)), 0);
    const std::string script = (project / "w.QVX").string();
    ASSERT_TRUE(WriteWholeFile(script, "PROGRAM\r\nA = 1\r\n"));
    ASSERT_EQ(::chmod(script.c_str(), 0666), 0);

    EXPECT_EQ(RunAsOrdinaryUser([&]() -> std::string {
                  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
                  std::vector<std::string> messages;
                  Services().messageBox = [&](const std::string& text, const std::string&, MessageBoxKind) {
                      messages.push_back(text);
                      return IDOK;
                  };
                  CQuorvantisApp app;
                  if (!app.LoadProgramFile(script))
                      return "not opened";
                  app.programText = "A = 2\r\n";
                  app.modified = 1;
                  if (!app.SaveProgramFile(false))
                      return "not saved: " + (messages.empty() ? std::string("no message") : messages.front());
                  if (Contents(script) != FormatProgramFile("A = 2\r\n") || app.modified != 0)
                      return "the script holds " + Contents(script);

                  const std::string text = FormatProgramFile("A = 3\r\n// a longer new text\r\n");
                  if (!SaveStoppedPartWay(script, script, text, true))
                      return "the save was not stopped";
                  const std::vector<std::string> copies = WholeCopiesUnder(state, "w.QVX");
                  if (copies.size() != 1 || Contents(copies.front()) != text)
                      return std::to_string(copies.size()) + " whole copies of the new text";
                  if (!app.LoadProgramFile(script))
                      return "not opened again";
                  const std::vector<std::string> expected{"An unfinished Save of " + script + " left its new text in:\n" +
                                                          copies.front() + " (whole)"};
                  return messages == expected ? ""
                                              : "messages: " + (messages.empty() ? std::string("none") : messages.back());
              }),
              "");
    EXPECT_EQ(fs::status(script).permissions(), fs::perms(0666));
    EXPECT_EQ(std::distance(fs::directory_iterator(project), {}), 1);
}
