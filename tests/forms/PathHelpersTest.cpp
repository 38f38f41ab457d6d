// Path and field helpers.
#include "forms/PathHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(PathHelpers, SplitsPaths)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    };
    const Case cases[] = {
        {"/forms/Main.DFE", "/forms/", "Main.DFE"},
        {"/Main.DFE", "", "/Main.DFE"},  // the only separator is the first character
        {"Main.DFE", "", "Main.DFE"},
        {"/a/b/", "/a/b/", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The folder part keeps its trailing slash and the file part is what follows it. A path
        // ending in a slash has an empty file part.
        EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path), c.file) << c.path;
    }
}

TEST(PathHelpers, Extensions)
{
    struct Case {
        const char* name;
        const char* stripped;
        const char* extension;
    };
    const Case cases[] = {
        {".QVX", ".QVX", "QVX"},
        {"A.B.QVX", "A.B", "QVX"},
        {"Script", "Script", ""},
        {"run.qvx ", "run", "qvx"},
        {"dir.v2/file", "dir", "v2/file"},  // the last dot, wherever it is
    };
    // Both split at the last dot anywhere in the name, even before a slash. A trailing blank is
    // dropped from both parts, and a name without a dot has an empty extension.
    for (const auto& c : cases) {
        EXPECT_EQ(StripExtension(c.name), c.stripped) << c.name;
        EXPECT_EQ(GetExtension(c.name), c.extension) << c.name;
    }
}

TEST(PathHelpers, SplitFields)
{
    struct Case {
        std::string line;
        int max;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a,,b", 10, {"a", "b"}},
        {"NUM_SUBDIV 4,5", 10, {"NUM_SUBDIV", "4", "5"}},
        {"a b c", 2, {"a", "b"}},
        {"\tx\x01y\xE9z\r\n", 10, {"x", "y", "z"}},  // controls and bytes above 127 are blanks
        {"  ,  ", 10, {}},
        {"a", 0, {}},
    };
    // Commas and blanks both separate, and empty fields are dropped. Splitting stops after max
    // fields, the count is returned, and only that many entries are written.
    for (const auto& c : cases) {
        std::vector<std::string> fields(4, "old");
        int count = SplitFields(c.line, fields, c.max);
        ASSERT_EQ(count, static_cast<int>(c.fields.size())) << c.line;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(fields[i], c.fields[i]);
        for (int i = count; i < 4; ++i)
            EXPECT_EQ(fields[i], "old");  // untouched beyond the count
    }
    std::vector<std::string> empty;
    // A vector shorter than max is grown to hold the fields.
    EXPECT_EQ(SplitFields("p q r s t u", empty, 6), 6);
    EXPECT_EQ(empty.at(5), "u");
}

TEST(PathHelpers, AddUniqueString)
{
    std::vector<std::string> list{"a", "b"};
    // Returns the index of an equal entry, or of the newly appended one. Matching is
    // case-sensitive, so "B" is added at 2.
    EXPECT_EQ(AddUniqueString(list, "b"), 1);
    EXPECT_EQ(AddUniqueString(list, "B"), 2);
    EXPECT_EQ(list.size(), 3u);
}

// The program folder is the executable's own folder, letters as they are.
TEST(PathHelpers, ProgramFolderIsTheExecutablesFolderWithCaseKept)
{
    std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The expected folder comes from the canonical link to the running executable. The meter
    // bitmap folder is the same folder.
    auto exe = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(folder, exe.parent_path().string() + "/");
    EXPECT_EQ(GetMeterBitmapFolder(), folder);
    EXPECT_TRUE(std::filesystem::exists(folder + exe.filename().string()));
}

}  // namespace
