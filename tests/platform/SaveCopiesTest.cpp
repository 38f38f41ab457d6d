// The copies an unfinished save leaves beside a file: the ones that hold a
// text found nowhere else are kept and named, whole ones first; the others
// are removed so that they do not pile up; files that only look like such
// copies are left alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/FileHandle.h"
#include "platform/FileSave.h"
#include "platform/SaveCopies.h"
#include "script/WholeFile.h"
#include "tests/OrdinaryUser.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string FileText = "PROGRAM\r\nA = 1\r\n";
const std::string NewText = "PROGRAM\r\nA = 2\r\n";

void Put(const fs::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

TEST(SaveCopiesTest, CopiesWithTextFoundNowhereElseAreKeptTheOthersRemoved)
{
    ScratchFolder scratch("quor-copies-");
    const fs::path& folder = scratch.Path();
    const std::string file = scratch.File("a.QVX");
    Put(file, FileText);
    const struct {
        const char* name;
        const char* copy;
        std::string text;
        bool kept;
    } cases[] = {
        {"a whole copy of the file's text", "a.QVX~new-AAAAAA", FileText, false},
        {"a whole copy of a new text", "a.QVX~new-BBBBBB", NewText, true},
        {"a second whole copy of that text", "a.QVX~new-CCCCCC", NewText, false},
        {"a part of the file's text", "a.QVX~new-DDDDDD.part", FileText.substr(0, 12), false},
        {"a part of the kept copy's text", "a.QVX~new-EEEEEE.part", NewText.substr(0, 15), false},
        {"a part of a text found nowhere else", "a.QVX~new-FFFFFF.part", "PROGRAM\r\nA = 3", true},
        {"a shorter part of that text", "a.QVX~new-GGGGGG.part", "PROGRAM\r\nA = ", false},
        {"an empty part", "a.QVX~new-HHHHHH.part", "", false},
    };
    for (const auto& c : cases)
        Put(folder / c.copy, c.text);
    // Files a save did not leave: the names differ, or the copy is a name
    // of another file too.
    const char* others[] = {"a.QVX~new-old", "a.QVX~new-ABCDEFG", "b.QVX~new-AAAAAA", "a.QVX~new-IIIIII.bak"};
    for (const char* name : others)
        Put(folder / name, FileText);
    Put(folder / "kept elsewhere.QVX", FileText);
    fs::create_hard_link(folder / "kept elsewhere.QVX", folder / "a.QVX~new-JJJJJJ");

    const std::vector<LeftCopy> left = TidyCopiesLeftBeside(file, FileText);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].path, scratch.File("a.QVX~new-BBBBBB"));
    EXPECT_TRUE(left[0].whole);
    EXPECT_EQ(left[1].path, scratch.File("a.QVX~new-FFFFFF.part"));
    EXPECT_FALSE(left[1].whole);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(folder / c.copy), c.kept) << c.name;
    for (const char* name : others)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::exists(folder / "a.QVX~new-JJJJJJ"));
}

// Whoever opens a script is told of the copies of the user and of the
// script's owner (root's save hands its copy to the owner), and of no one
// else's; a copy whose text is found elsewhere is removed only where the
// user may have made it: their own, or any for root. A copy the user may
// not read is named, whole or not: its text, unread, is no part of any. The folder may be written by everyone, without the
// sticky bit, so that the rule and not the folder keeps a copy.
TEST(SaveCopiesOwnerTest, CopiesOfTheUserAndOfTheScriptsOwnerAreLookedAt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making files of other users needs root";
    const struct {
        const char* name;
        const char* opener;
        const char* scriptOwner;
        const char* copyOwner;
        mode_t copyMode;
        std::string text;
        bool named;
        bool kept;
        bool part = false;  // a ".part" copy, named as not whole
    } cases[] = {
        {"root, another user's script, that user's copy of a new text", "root", "nobody", "nobody", 0644, NewText,
         true, true},
        {"root, another user's script, that user's copy of the script's text", "root", "nobody", "nobody", 0644,
         FileText, false, false},
        {"an ordinary user, root's script, root's copy of a new text", "nobody", "root", "root", 0644, NewText, true,
         true},
        {"an ordinary user, root's script, root's copy of the script's text", "nobody", "root", "root", 0644,
         FileText, false, true},
        {"an ordinary user, root's script, root's copy it may not read", "nobody", "root", "root", 0600, FileText,
         true, true},
        {"an ordinary user, root's script, root's part copy it may not read", "nobody", "root", "root", 0600,
         FileText.substr(0, 8), true, true, true},
        {"root, its own script, a third user's copy of a new text", "root", "root", "daemon", 0644, NewText, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quor-owners-");
        ASSERT_EQ(::chmod(scratch.Path().c_str(), 0777), 0);
        const std::string file = scratch.File("a.QVX");
        const std::string copy = scratch.File(c.part ? "a.QVX~new-BBBBBB.part" : "a.QVX~new-BBBBBB");
        Put(file, FileText);
        Put(copy, c.text);
        ASSERT_EQ(::chown(file.c_str(), UidOf(c.scriptOwner), static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chown(copy.c_str(), UidOf(c.copyOwner), static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(copy.c_str(), c.copyMode), 0);
        const auto tidy = [&]() -> std::string {
            const std::vector<LeftCopy> left = TidyCopiesLeftBeside(file, FileText);
            const bool named = left.size() == 1 && left.front().path == copy && left.front().whole != c.part;
            if (named != c.named)
                return named ? "named" : std::to_string(left.size()) + " copies named";
            return {};
        };
        EXPECT_EQ(std::string(c.opener) == "root" ? tidy() : RunAsOrdinaryUser(tidy), "");
        EXPECT_EQ(fs::exists(copy), c.kept);
    }
}

// A copy a save is still writing (another window saving the same script)
// is neither named nor removed.
TEST(SaveCopiesTest, ACopyBeingWrittenIsLeftAlone)
{
    ScratchFolder scratch("quor-copies-");
    const std::string file = scratch.File("a.QVX");
    Put(file, FileText);
    std::string part;
    FileHandle writing(CreateCopyBeside(file, 0600, part));
    ASSERT_TRUE(writing.Open());
    EXPECT_EQ(TidyCopiesLeftBeside(file, FileText).size(), 0u);
    EXPECT_TRUE(fs::exists(part));
    writing.Reset(-1);
    // Once its save has let go of it, the empty part holds nothing.
    EXPECT_EQ(TidyCopiesLeftBeside(file, FileText).size(), 0u);
    EXPECT_FALSE(fs::exists(part));
}

// The copy's name is the file's, shortened where it is long (at the start
// of a character), then "~new-", six letters or digits and ".part": never
// longer than the 255 bytes a name may have; the whole copy drops ".part".
TEST(SaveCopiesTest, ACopyIsNamedAfterTheFileWithinTheLongestName)
{
    std::string umlauts;
    for (int i = 0; i < 125; ++i)
        umlauts += "\xC3\xA4";
    const struct {
        const char* name;
        std::string file;
        std::string kept;  // the part of the file's name the copy's begins with
    } cases[] = {
        {"a short name", "report.QVX", "report.QVX"},
        {"a name of 255 letters", std::string(251, 'n') + ".QVX", std::string(239, 'n')},
        {"a name of 255 bytes of two-byte letters", umlauts + "n.QVX", umlauts.substr(0, 238)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quor-copyname-");
        std::string part;
        FileHandle copy(CreateCopyBeside(scratch.File(c.file), 0600, part));
        ASSERT_TRUE(copy.Open());
        const std::string name = fs::path(part).filename().string();
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(name.substr(0, c.kept.size() + 5), c.kept + "~new-");
        EXPECT_EQ(name.size(), c.kept.size() + 5 + 6 + 5);
        EXPECT_EQ(name.substr(name.size() - 5), ".part");
        EXPECT_EQ(WholeCopyPath(part), part.substr(0, part.size() - 5));
    }
}

// ---- a save and the tidy of a second instance at the same time -------------

// The script a second instance opens while the save runs, and its text.
struct SecondInstance {
    std::string script;
    std::string text;
    bool tidied = false;
};
SecondInstance second;

// The second instance opens the script once, right after the save's copy
// got its name and before the save locked it.
void TidyOnceWhileTheCopyIsUnlocked(const std::string&)
{
    if (!std::exchange(second.tidied, true))
        TidyCopiesLeftBeside(second.script, second.text);
}

// A second instance that opens the script between the creation of the
// save's copy and its lock finds an empty copy that no one has locked: the
// save still finishes, and nothing stays beside the script. Rows: a file
// replaced, one written into (two names), one created.
TEST(SaveCopiesTest, ATidyBeforeTheCopyIsLockedCostsNoSave)
{
    const struct {
        const char* name;
        bool exists;
        bool hardLinked;
    } cases[] = {
        {"a file replaced", true, false},
        {"a file with two names", true, true},
        {"a file created", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("quor-copies-");
        const std::string file = scratch.File("a.QVX");
        if (c.exists)
            Put(file, FileText);
        if (c.hardLinked)
            fs::create_hard_link(file, scratch.File("b.QVX"));
        second = SecondInstance{file, c.exists ? FileText : "", false};
        CopyNamedHook = TidyOnceWhileTheCopyIsUnlocked;
        SaveFailure failure;
        const bool written = WriteWholeFile(file, NewText, &failure);
        CopyNamedHook = nullptr;
        EXPECT_TRUE(second.tidied);
        EXPECT_TRUE(written) << failure.reason;
        std::string now;
        EXPECT_TRUE(ReadWholeFile(file, now));
        EXPECT_EQ(now, NewText);
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), {}), c.hardLinked ? 2 : 1);
    }
}

// The two sides of a save racing a tidy in another thread: the tidy reads
// the save's copy before the save has locked it and waits; the save then
// goes on to its first write, where the tidy finishes. Each side waits for
// the other a few seconds at most, so that a fault fails the test and does
// not hang it.
constexpr auto RaceWait = std::chrono::seconds(5);
struct Race {
    std::promise<void> tidyHasRead;
    std::promise<void> saveHasWritten;
    std::promise<void> tidyIsDone;
    bool started = false;
    bool written = false;
    std::thread tidy;
};
Race* race = nullptr;

void StartTheTidyAndWaitTillItHasRead(const std::string&)
{
    if (std::exchange(race->started, true))
        return;
    race->tidy = std::thread([] {
        TidyCopiesLeftBeside(second.script, second.text);
        race->tidyIsDone.set_value();
    });
    race->tidyHasRead.get_future().wait_for(RaceWait);
}

void SignalTheTidyOnItsRead(const std::string&)
{
    race->tidyHasRead.set_value();
    race->saveHasWritten.get_future().wait_for(RaceWait);
}

ssize_t LetTheTidyFinishAtTheFirstWrite(int fd, const void* data, size_t size, off_t offset)
{
    if (!std::exchange(race->written, true)) {
        race->saveHasWritten.set_value();
        race->tidyIsDone.get_future().wait_for(RaceWait);
    }
    return ::pwrite(fd, data, size, offset);
}

// A tidy that has taken the save's empty copy for one left behind holds it
// until it has removed it: the save, which could not lock it, takes another
// name, and finishes however long the tidy takes.
TEST(SaveCopiesTest, ATidyHoldsTheCopyItRemoves)
{
    ScratchFolder scratch("quor-copies-");
    const std::string file = scratch.File("a.QVX");
    Put(file, FileText);
    second = SecondInstance{file, FileText, false};
    Race r;
    race = &r;
    CopyNamedHook = StartTheTidyAndWaitTillItHasRead;
    LeftCopyReadHook = SignalTheTidyOnItsRead;
    SaveWriteCall = LetTheTidyFinishAtTheFirstWrite;
    SaveFailure failure;
    const bool written = WriteWholeFile(file, NewText, &failure);
    CopyNamedHook = nullptr;
    LeftCopyReadHook = nullptr;
    SaveWriteCall = ::pwrite;
    if (r.tidy.joinable())
        r.tidy.join();
    race = nullptr;
    ASSERT_TRUE(r.started && r.written);
    EXPECT_TRUE(written) << failure.reason;
    std::string now;
    EXPECT_TRUE(ReadWholeFile(file, now));
    EXPECT_EQ(now, NewText);
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), {}), 1);
}

// What takes a copy's name while a tidy holds the copy it read: a second
// instance removed that copy, and another file (a save's new copy) now has
// the name.
void PutAnotherFileAtTheName(const std::string& copyPath)
{
    const std::string other = copyPath + "-other";
    Put(other, NewText);
    ::rename(other.c_str(), copyPath.c_str());
}

// The tidy removes a copy it found only while the copy's name still leads
// to the file it read and locked: what has taken the name meanwhile stays.
TEST(SaveCopiesTest, ATidyRemovesOnlyTheFileItRead)
{
    ScratchFolder scratch("quor-copies-");
    const std::string file = scratch.File("a.QVX");
    const std::string copy = scratch.File("a.QVX~new-AAAAAA");
    Put(file, FileText);
    Put(copy, FileText);
    LeftCopyReadHook = PutAnotherFileAtTheName;
    const std::vector<LeftCopy> left = TidyCopiesLeftBeside(file, FileText);
    LeftCopyReadHook = nullptr;
    EXPECT_TRUE(left.empty());
    std::string now;
    EXPECT_TRUE(ReadWholeFile(copy, now));
    EXPECT_EQ(now, NewText);
}

} // namespace
