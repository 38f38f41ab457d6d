// Whole-file reading: a folder where a file is expected is a failure, not an
// exception (saving is tested with platform/FileSave.h).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "script/WholeFile.h"
#include "tests/AddressSpaceLimit.h"

namespace {

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("quor-wholefile-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Read(const fs::path& path)
    {
        std::string contents = "<unread>";
        ReadWholeFile(path.string(), contents);
        return contents;
    }

    fs::path folder;
};

TEST_F(WholeFileTest, ReadingAFolderFails)
{
    std::string contents = "kept";
    EXPECT_FALSE(ReadWholeFile(folder.string(), contents));
    EXPECT_FALSE(ReadWholeFile((folder / "missing").string(), contents));
    EXPECT_EQ(contents, "kept");
}

// Only a regular file is read as a script: a pipe would wait for a writer
// and a device may never end.
TEST_F(WholeFileTest, ReadingARegularFileOnly)
{
    std::ofstream(folder / "a.QVX", std::ios::binary) << "text";
    fs::create_symlink(folder / "a.QVX", folder / "link.QVX");
    ASSERT_EQ(::mkfifo((folder / "pipe.QVX").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* contents;  // nullptr: refused
    } cases[] = {
        {(folder / "a.QVX").string(), "text"},
        {(folder / "link.QVX").string(), "text"},
        {(folder / "pipe.QVX").string(), nullptr},
        {"/dev/null", nullptr},
        {folder.string(), nullptr},
        {(folder / "missing").string(), nullptr},
    };
    for (const auto& c : cases) {
        std::string contents = "kept";
        EXPECT_EQ(ReadRegularFile(c.path, contents), c.contents != nullptr) << c.path;
        EXPECT_EQ(contents, c.contents ? c.contents : "kept") << c.path;
    }
}

// A file larger than the program reads whole is refused with the reason,
// without being read into memory: a sparse file of 64 GB under an address
// space that holds no more than another gigabyte. One of the largest size
// read is read whole.
TEST_F(WholeFileTest, FilesBeyondTheLimitAreRefusedUnread)
{
    const fs::path huge = folder / "huge.QVX";
    std::ofstream(huge, std::ios::binary) << "PROGRAM\r\n";
    fs::resize_file(huge, std::uintmax_t{64} << 30);
    const fs::path justOver = folder / "just over.QVX";
    std::ofstream(justOver, std::ios::binary);
    fs::resize_file(justOver, MaxWholeFileBytes + 1);
    const fs::path largest = folder / "largest.QVX";
    std::ofstream(largest, std::ios::binary);
    fs::resize_file(largest, MaxWholeFileBytes);
    const std::string result = RunWithAddressSpaceMargin(GiB, [&]() -> std::string {
        const struct {
            const char* name;
            std::function<bool(std::string&, std::string*)> read;
            bool read_whole;
        } cases[] = {
            {"64 GB, ReadWholeFile", [&](std::string& c, std::string* r) { return ReadWholeFile(huge, c, r); }, false},
            {"64 GB, ReadRegularFile", [&](std::string& c, std::string* r) { return ReadRegularFile(huge, c, r); },
             false},
            {"64 GB, a stream", [&](std::string& c, std::string* r) {
                 std::ifstream in(huge, std::ios::binary);
                 return ReadWholeStream(in, c, r);
             }, false},
            {"one byte over", [&](std::string& c, std::string* r) { return ReadWholeFile(justOver, c, r); }, false},
            {"the largest", [&](std::string& c, std::string* r) { return ReadWholeFile(largest, c, r); }, true},
        };
        for (const auto& c : cases) {
            std::string contents = "kept";
            std::string reason;
            if (c.read(contents, &reason) != c.read_whole)
                return std::string(c.name) + ": " + (c.read_whole ? "refused" : "read");
            if (c.read_whole ? contents.size() != MaxWholeFileBytes || !reason.empty()
                             : contents != "kept" || reason != "File too large")
                return std::string(c.name) + ": " + std::to_string(contents.size()) + " bytes, reason " + reason;
        }
        return "";
    });
    EXPECT_EQ(result, "");
}

// A file is compared with a text in pieces: one of another size differs
// unread, however large.
TEST_F(WholeFileTest, FilesAreComparedWithATextInPieces)
{
    const std::string text = "PROGRAM\r\n" + std::string(200000, 'x') + "\r\n";
    const auto write = [&](const char* name, const std::string& contents) {
        std::ofstream(folder / name, std::ios::binary) << contents;
        return (folder / name).string();
    };
    std::string lastDiffers = text;
    lastDiffers.back() = 'y';
    std::string firstDiffers = text;
    firstDiffers.front() = 'p';
    const std::string huge = write("huge", text);
    fs::resize_file(huge, std::uintmax_t{64} << 30);
    const struct {
        const char* name;
        std::string path;
        FileComparison expected;
    } cases[] = {
        {"the same", write("same", text), FileComparison::Same},
        {"the last byte differs", write("last", lastDiffers), FileComparison::Different},
        {"the first byte differs", write("first", firstDiffers), FileComparison::Different},
        {"one byte more", write("longer", text + "x"), FileComparison::Different},
        {"one byte less", write("shorter", text.substr(1)), FileComparison::Different},
        {"empty", write("empty", ""), FileComparison::Different},
        {"grown to 64 GB", huge, FileComparison::Different},
        {"a folder", folder.string(), FileComparison::Unreadable},
        {"missing", (folder / "missing").string(), FileComparison::Unreadable},
    };
    const std::string result = RunWithAddressSpaceMargin(GiB, [&]() -> std::string {
        for (const auto& c : cases)
            if (CompareFileWith(c.path, text) != c.expected)
                return c.name;
        return CompareFileWith(write("both empty", ""), "") == FileComparison::Same ? "" : "both empty";
    });
    EXPECT_EQ(result, "");
}

// Lines are read as std::getline reads them, each held only up to the
// longest allowed (4 bytes, or as the row says), every byte but the LF kept,
// also where a line is longer than the pieces the reader takes at a time.
TEST_F(WholeFileTest, LinesAreHeldUpToTheLongestAllowed)
{
    const std::string longLine(10000, 'x');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        bool tooLong;  // after those lines
        std::size_t longest = 4;
    } cases[] = {
        {"lines with ends", "ab\ncd\n", {"ab", "cd"}, false},
        {"a last line without end", "ab\ncd", {"ab", "cd"}, false},
        {"empty lines", "\n\nx\n", {"", "", "x"}, false},
        {"nothing", "", {}, false},
        {"a line of the longest length", "abcd\nx", {"abcd", "x"}, false},
        {"a longer line", "ab\nabcde\nx\n", {"ab"}, true},
        {"a longer line without end", "abcde", {}, true},
        {"CR and NUL kept", std::string("a\r\nb\0c\n", 7), {"a\r", std::string("b\0c", 3)}, false},
        {"a long line of the longest length", longLine + "\nz", {longLine, "z"}, false, longLine.size()},
        {"a long line one byte longer", "z\n" + longLine + "x\nz\n", {"z"}, true, longLine.size()},
        {"long lines of 4095, 4096 and 8190 bytes",
         longLine.substr(0, 4095) + "\n" + longLine.substr(0, 4096) + "\n" + longLine.substr(0, 8190) + "\n",
         {longLine.substr(0, 4095), longLine.substr(0, 4096), longLine.substr(0, 8190)}, false, longLine.size()},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::vector<std::string> lines;
        std::string line;
        LineRead read;
        while ((read = ReadLineWithin(in, line, c.longest)) == LineRead::Line)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(read == LineRead::TooLong, c.tooLong) << c.name;
    }
}

// A stream whose reading fails (a folder opened as a file: EISDIR) ends the
// lines; it lets no exception out.
TEST_F(WholeFileTest, ALineReaderOnAFolderFindsNoLines)
{
    std::ifstream in(folder, std::ios::binary);
    ASSERT_TRUE(in.is_open());
    std::string line;
    LineRead read = LineRead::Line;
    EXPECT_NO_THROW(read = ReadLineWithin(in, line, 10));
    EXPECT_EQ(read, LineRead::End);
}

} // namespace
