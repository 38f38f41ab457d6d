// Whole-file reading: a folder where a file is expected is a failure, not an
// exception (saving is tested with platform/FileSave.h).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "script/WholeFile.h"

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

}  // namespace
