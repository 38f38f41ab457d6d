// The tidy of the copies an unfinished save left holds neither every copy
// open nor any copy's whole text: it names every copy whatever their number
// under a low open-file limit, and compares copies larger than memory in
// pieces.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/SaveCopies.h"
#include "tests/AddressSpaceLimit.h"
#include "tests/ChildProcess.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string FileText = "PROGRAM\r\nA = 1\r\n";

void Put(const fs::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// Three hundred copies, each of a text of its own, under a limit of 64 open
// files: every one is named, and none removed.
TEST(SaveCopiesLimitsTest, EveryCopyIsNamedWhateverTheOpenFileLimit)
{
    constexpr int Copies = 300;
    ScratchFolder scratch("quor-copies-many-");
    const std::string file = scratch.File("a.QVX");
    Put(file, FileText);
    std::set<std::string> made;
    for (int i = 0; i < Copies; ++i) {
        const std::string copy = scratch.File("a.QVX~new-" + std::to_string(100000 + i));
        Put(copy, "PROGRAM\r\nA = " + std::to_string(i + 2) + "\r\n");
        made.insert(copy);
    }
    const auto lowLimit = []() -> std::string {
        const rlimit cap{64, 64};
        return ::setrlimit(RLIMIT_NOFILE, &cap) == 0 ? "" : child_process::Failure("setrlimit");
    };
    const std::string result = RunInChildProcess(lowLimit, [&]() -> std::string {
        std::set<std::string> named;
        for (const LeftCopy& copy : TidyCopiesLeftBeside(file, FileText))
            named.insert(copy.path);
        return named == made ? "" : std::to_string(named.size()) + " of " + std::to_string(Copies) + " named";
    });
    EXPECT_EQ(result, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), {}), Copies + 1);
}

// Copies far larger than the address space left, and copies whose texts
// share their first 10,000 bytes, are compared whole: a copy whose text is
// found elsewhere is removed, one whose text differs anywhere is named.
TEST(SaveCopiesLimitsTest, CopiesAreComparedInPiecesWhateverTheirSize)
{
    ScratchFolder scratch("quor-copies-large-");
    const fs::path& folder = scratch.Path();
    const std::string file = scratch.File("a.QVX");
    Put(file, FileText);
    const std::string shared(10000, 'x');
    const struct {
        const char* name;
        const char* copy;
        std::string text;
        std::uintmax_t size;  // the text, then zeros up to this size; 0: the text alone
        bool kept;
    } cases[] = {
        {"3 GB", "a.QVX~new-AAAAAA", FileText, std::uintmax_t{3} << 30, true},
        {"64 MB", "a.QVX~new-BBBBBB", FileText, std::uintmax_t{64} << 20, true},
        {"64 MB again", "a.QVX~new-CCCCCC", FileText, std::uintmax_t{64} << 20, false},
        {"64 MB with a byte of its own at its end", "a.QVX~new-DDDDDD", FileText, std::uintmax_t{64} << 20, true},
        {"a 3 GB part", "a.QVX~new-EEEEEE.part", "PROGRAM\r\nA = 3", std::uintmax_t{3} << 30, true},
        {"a 32 MB part of the 64 MB copy", "a.QVX~new-FFFFFF.part", FileText, std::uintmax_t{32} << 20, false},
        {"a text", "a.QVX~new-GGGGGG", shared + "1", 0, true},
        {"a text that differs past its first 10,000 bytes", "a.QVX~new-HHHHHH", shared + "2", 0, true},
        {"that text again", "a.QVX~new-IIIIII", shared + "2", 0, false},
        {"a part of that text", "a.QVX~new-JJJJJJ.part", shared + "2", 0, false},
    };
    for (const auto& c : cases) {
        Put(folder / c.copy, c.text);
        if (c.size != 0)
            fs::resize_file(folder / c.copy, c.size);
    }
    std::fstream own(folder / "a.QVX~new-DDDDDD", std::ios::in | std::ios::out | std::ios::binary);
    own.seekp(static_cast<std::streamoff>((std::uintmax_t{64} << 20) - 1));
    own.put('!');
    own.close();
    const std::string result = RunWithAddressSpaceMargin(GiB / 2, [&]() -> std::string {
        TidyCopiesLeftBeside(file, FileText);
        return "";
    });
    EXPECT_EQ(result, "");
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(folder / c.copy), c.kept) << c.name;
}

} // namespace
