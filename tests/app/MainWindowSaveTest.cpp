// Save in the real main window never replaces, without a word, what it should
// not: a script another program changed since it was read, or a pipe.
#include <unistd.h>

#include <fstream>

#include "MainWindowFixture.h"

class MainWindowSaveTest : public MainWindowTest {};

namespace {

void Append(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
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
        EXPECT_EQ(messages, (std::vector<std::string>{"Cannot Create File: " + pipe, "Cannot Create File: " + pipe}));
        EXPECT_EQ(app->modified, 1);
    });
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}
