// Save in the real main window never replaces, without a word, what it should
// not: a script another program changed since it was read, a pipe, another
// user's link in a shared folder; when it fails it says why, and what an
// unfinished Save left is named at the next start or Open.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "MainWindowFixture.h"
#include "tests/FailingWrites.h"
#include "tests/StoppedSave.h"

class MainWindowSaveTest : public MainWindowTest {};

namespace {

void Append(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The copies in a folder that a save of name left.
std::vector<std::string> CopiesOf(const fs::path& folder, const std::string& name)
{
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(name + "~new-", 0) == 0)
            copies.push_back(entry.path().string());
    return copies;
}

} // namespace

// A script read at start-up or by Open, or written by Save, and changed on
// disk since by another program: Save asks first. No leaves the file, the
// editor and the modified flag as they are; Yes replaces it. A script that
// nobody changed, and Save As to a new name, ask nothing.
TEST_F(MainWindowSaveTest, SaveAsksBeforeReplacingAScriptChangedOnDisk)
{
    const std::string question = "The file has changed on disk. Replace it?";
    const std::string head = "ANGLE_MODE 1\r\nNUMBER_FORMAT 1\r\nCOORDINATE_MODE 1\r\nNUM_DECIMALS 4\r\n"
                             "NUM_SUBDIV 6 6\r\nLOG_AXES 0 0\r\nBK_FILE_PATH \r\nPROGRAM\r\n";
    const std::string appended = "// a line another program appended\r\n";
    WriteFile("started.QVX", "PROGRAM\r\nA = 1\r\n");
    WriteFile("opened.QVX", "PROGRAM\r\nB = 1\r\n");
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf("started.QVX") + "\r\nEND\r\n");
    RunWindow([&](CxDialog& form) {
        CxEditBox* editor = EditBoxAt(form, MainRole::Editor);
        const struct {
            const char* how;
            const char* file;
        } reads[] = {{"start-up", "started.QVX"}, {"Open", "opened.QVX"}};
        for (const auto& r : reads) {
            SCOPED_TRACE(r.how);
            if (std::string(r.how) == "Open") {
                chosenPaths = {PathOf(r.file)};
                Click(form, MainRole::OpenButton);
            }
            ASSERT_EQ(app->scriptPath, PathOf(r.file));
            const std::string onDisk = ReadFile(r.file) + appended;
            Append(PathOf(r.file), appended);
            editor->SetText("C = 1\r\n");
            app->modified = 1;
            messages.clear();
            answers = {IDNO};
            Click(form, MainRole::SaveButton);
            EXPECT_EQ(messages, std::vector<std::string>{question});
            EXPECT_EQ(ReadFile(r.file), onDisk);
            EXPECT_EQ(EditorText(form), "C = 1\r\n");
            EXPECT_EQ(app->modified, 1);

            answers = {IDYES};
            Click(form, MainRole::SaveButton);
            EXPECT_EQ(messages, (std::vector<std::string>{question, question}));
            EXPECT_EQ(ReadFile(r.file), head + "C = 1\r\n");
            EXPECT_EQ(app->modified, 0);

            // Saved here and changed by nobody since: no question.
            editor->SetText("C = 2\r\n");
            Click(form, MainRole::SaveButton);
            EXPECT_EQ(messages.size(), 2u);
            EXPECT_EQ(ReadFile(r.file), head + "C = 2\r\n");

            // Changed after that save: asked again.
            Append(PathOf(r.file), appended);
            answers = {IDNO};
            Click(form, MainRole::SaveButton);
            EXPECT_EQ(messages.size(), 3u);
            EXPECT_EQ(ReadFile(r.file), head + "C = 2\r\n" + appended);
        }

        // Save As to a new name replaces nothing that was read.
        messages.clear();
        chosenPaths = {PathOf("new.QVX")};
        Click(form, MainRole::SaveAsButton);
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_EQ(ReadFile("new.QVX"), head + "C = 2\r\n");
    });
}

// Save As onto a pipe (or a last script that names one) is refused like any
// path that is no file, at once: opening the pipe for writing would wait for
// a reader, so the alarm ends a test that hangs.
TEST_F(MainWindowSaveTest, SaveOntoAPipeIsRefusedAtOnce)
{
    const std::string pipe = PathOf("pipe.QVX");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    RunWindow([&](CxDialog& form) {
        ::alarm(20);
        EditBoxAt(form, MainRole::Editor)->SetText("A = 1\r\n");
        app->modified = 1;
        chosenPaths = {pipe};
        Click(form, MainRole::SaveAsButton);
        app->scriptPath = pipe;
        Click(form, MainRole::SaveButton);
        ::alarm(0);
        const std::string refused = "Cannot Create File: " + pipe + "\nNot a regular file";
        EXPECT_EQ(messages, (std::vector<std::string>{refused, refused}));
        EXPECT_EQ(app->modified, 1);
    });
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// Start-up and Open name the copies an unfinished Save of the script left
// beside it, and whether each holds the whole text; a copy of the script's
// own text is removed without a word. A script without copies says nothing.
TEST_F(MainWindowSaveTest, StartAndOpenNameTheCopiesAnUnfinishedSaveLeft)
{
    const std::string text = "PROGRAM\r\nA = 1\r\n";
    WriteFile("started.QVX", text);
    WriteFile("started.QVX~new-AAAAAA", "PROGRAM\r\nA = 2\r\n");
    WriteFile("started.QVX~new-BBBBBB.part", "PROGRAM\r\nA = 3");
    WriteFile("started.QVX~new-CCCCCC", text);
    WriteFile("other.QVX", "PROGRAM\r\nB = 1\r\n");
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf("started.QVX") + "\r\nEND\r\n");
    const std::string report = "An unfinished Save of " + PathOf("started.QVX") + " left its new text beside it:\n" +
                               PathOf("started.QVX~new-AAAAAA") + " (whole)\n" +
                               PathOf("started.QVX~new-BBBBBB.part") + " (not whole)";
    RunWindow([&](CxDialog& form) {
        EXPECT_EQ(messages, std::vector<std::string>{report});
        EXPECT_EQ(EditorText(form), "A = 1\r\n");
        chosenPaths = {PathOf("other.QVX"), PathOf("started.QVX")};
        Click(form, MainRole::OpenButton);
        EXPECT_EQ(messages.size(), 1u);
        Click(form, MainRole::OpenButton);
        EXPECT_EQ(messages, (std::vector<std::string>{report, report}));
    });
    EXPECT_FALSE(fs::exists(PathOf("started.QVX~new-CCCCCC")));
    EXPECT_TRUE(fs::exists(PathOf("started.QVX~new-AAAAAA")));
}

// A script opened through a symbolic link is saved beside the link's
// target, under the target's name: its file with two names (so written
// into), a Save killed at its first write into the file leaves the file
// with half the new text and a whole copy beside the target. Start-up and
// Open of the link name that copy, for a link and for a chain of links.
TEST_F(MainWindowSaveTest, StartAndOpenNameTheCopiesOfAScriptOpenedThroughALink)
{
    const struct {
        const char* name;
        const char* opened;
    } cases[] = {
        {"a link", "link.QVX"},
        {"a link to a link", "chain.QVX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "real");
        fs::create_directory(folder / "real");
        WriteFile("real/target.QVX", "PROGRAM\r\nA = 1\r\n");
        fs::create_hard_link(PathOf("real/target.QVX"), PathOf("real/second name.QVX"));
        fs::remove(PathOf("link.QVX"));
        fs::remove(PathOf("chain.QVX"));
        fs::create_symlink("real/target.QVX", PathOf("link.QVX"));
        fs::create_symlink("link.QVX", PathOf("chain.QVX"));
        const std::string opened = PathOf(c.opened);
        ASSERT_TRUE(SaveStoppedPartWay(PathOf("real/target.QVX"), opened, "PROGRAM\r\nA = 2\r\n// the new text\r\n",
                                       true));
        const std::vector<std::string> copies = CopiesOf(folder / "real", "target.QVX");
        ASSERT_EQ(copies.size(), 1u);
        const std::string report =
            "An unfinished Save of " + opened + " left its new text beside it:\n" + copies.front() + " (whole)";
        WriteFile("other.QVX", "PROGRAM\r\nB = 1\r\n");
        WriteFile("Quorvantis.cfg", "LAST_PATH " + opened + "\r\nEND\r\n");
        messages.clear();
        RunWindow([&](CxDialog& form) {
            EXPECT_EQ(messages, std::vector<std::string>{report});
            chosenPaths = {PathOf("other.QVX"), opened};
            Click(form, MainRole::OpenButton);
            Click(form, MainRole::OpenButton);
            EXPECT_EQ(messages, (std::vector<std::string>{report, report}));
        });
        EXPECT_TRUE(fs::exists(copies.front()));
    }
}

// The configuration as a symbolic link: its copies are named after its
// target and beside it, and go at the next start all the same.
TEST_F(MainWindowSaveTest, StartRemovesTheCopiesOfAConfigurationThatIsALink)
{
    WriteFile("started.QVX", "PROGRAM\r\nA = 1\r\n");
    fs::create_directory(folder / "settings");
    const std::string configuration = "LAST_PATH " + PathOf("started.QVX") + "\r\nEND\r\n";
    WriteFile("settings/main.cfg", configuration);
    fs::create_symlink("settings/main.cfg", PathOf("Quorvantis.cfg"));
    WriteFile("settings/main.cfg~new-AAAAAA", "LAST_PATH /elsewhere.QVX\r\nEND\r\n");
    WriteFile("settings/main.cfg~new-BBBBBB.part", "LAST_PATH /else");
    WriteFile("settings/main.cfg~new-CCCCCC", configuration);
    RunWindow([&](CxDialog& form) {
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_EQ(EditorText(form), "A = 1\r\n");
    });
    EXPECT_EQ(CopiesOf(folder / "settings", "main.cfg"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_symlink(PathOf("Quorvantis.cfg")));
}

// The configuration is written anew whenever the window closes: copies of
// it that an exit cut short left behind hold nothing the user needs, and go
// at the next start without a word, whatever they hold.
TEST_F(MainWindowSaveTest, StartRemovesTheCopiesAnUnfinishedSaveOfTheConfigurationLeft)
{
    WriteFile("started.QVX", "PROGRAM\r\nA = 1\r\n");
    const std::string configuration = "LAST_PATH " + PathOf("started.QVX") + "\r\nEND\r\n";
    WriteFile("Quorvantis.cfg", configuration);
    WriteFile("Quorvantis.cfg~new-AAAAAA", "LAST_PATH /elsewhere.QVX\r\nEND\r\n");
    WriteFile("Quorvantis.cfg~new-BBBBBB.part", "LAST_PATH /else");
    WriteFile("Quorvantis.cfg~new-CCCCCC", configuration);
    RunWindow([&](CxDialog& form) {
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_EQ(EditorText(form), "A = 1\r\n");
    });
    for (const char* copy : {"Quorvantis.cfg~new-AAAAAA", "Quorvantis.cfg~new-BBBBBB.part", "Quorvantis.cfg~new-CCCCCC"})
        EXPECT_FALSE(fs::exists(PathOf(copy))) << copy;
}

// A Save that fails says why on a second line, and where the whole new text
// is when not even the old text could be put back: the script (two names,
// so it is written into) keeps the edits on screen and the modified flag.
TEST_F(MainWindowSaveTest, AFailedSaveSaysWhyAndWhereTheNewTextIs)
{
    WriteFile("script.QVX", "PROGRAM\r\nA = 1\r\n");
    fs::create_hard_link(PathOf("script.QVX"), PathOf("second name.QVX"));
    WriteFile("Quorvantis.cfg", "LAST_PATH " + PathOf("script.QVX") + "\r\nEND\r\n");
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText("A = 2\r\n");
        app->modified = 1;
        {
            FailingWrites failing(PathOf("script.QVX"), -1);
            Click(form, MainRole::SaveButton);
        }
        ASSERT_EQ(messages.size(), 1u);
        const std::string head = "Cannot Create File: " + PathOf("script.QVX") +
                                 "\nNo space left on device\nThe new text is in ";
        ASSERT_EQ(messages[0].substr(0, head.size()), head);
        const std::string copy = messages[0].substr(head.size());
        EXPECT_EQ(copy.substr(0, PathOf("script.QVX~new-").size()), PathOf("script.QVX~new-"));
        std::string kept;
        ASSERT_TRUE(ReadWholeFile(copy, kept));
        EXPECT_EQ(kept, FormatProgramFile("A = 2\r\n"));
        EXPECT_EQ(EditorText(form), "A = 2\r\n");
        EXPECT_EQ(app->modified, 1);
    });
}

// Save As onto another user's symbolic link in a folder that is sticky and
// writable by everyone (as /tmp is) is refused with the reason, even to
// root, and the link's target is not created.
TEST_F(MainWindowSaveTest, SaveAsRefusesAnotherUsersLinkInASharedFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a link of another user needs root";
    const fs::path shared = folder / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path target = folder / "theirs" / "captured.QVX";
    fs::create_directory(target.parent_path());
    const std::string link = (shared / "report.QVX").string();
    fs::create_symlink(target, link);
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(::lchown(link.c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
    RunWindow([&](CxDialog& form) {
        EditBoxAt(form, MainRole::Editor)->SetText("A = 1\r\n");
        app->modified = 1;
        chosenPaths = {link};
        Click(form, MainRole::SaveAsButton);
        EXPECT_EQ(messages, std::vector<std::string>{"Cannot Create File: " + link +
                                                     "\nAnother user's symbolic link in a shared folder is not followed."});
        EXPECT_EQ(app->scriptPath, "");
        EXPECT_EQ(app->modified, 1);
    });
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(link));
}
