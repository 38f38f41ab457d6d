// qvx-run refuses a file larger than it reads whole with exit status 2 and
// the reason, as it refuses any file it cannot read, whether the file is
// named or comes on standard input; it never ends for the file's size. The
// driver runs under a 2 GB address-space limit (`ulimit -v`), as a user may
// run it (but for a sanitized build, see tests/AddressSpaceLimit.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/AddressSpaceLimit.h"
#include "tests/CommandOutput.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

const std::string driver = std::string(QUOR_BINARY_DIR) + "/tools/qvx-run";

TEST(QvxRunFileSizeTest, AFileTooLargeIsAFileError)
{
    ScratchFolder scratch("quor-qvx-size-");
    const std::string huge = scratch.File("huge.QVX");
    std::ofstream(huge, std::ios::binary) << "PROGRAM\r\nPRINT(1)\r\n";
    fs::resize_file(huge, std::uintmax_t{64} << 30);
    const struct {
        const char* name;
        std::string arguments;
        std::string message;
    } cases[] = {
        {"a named file", "'" + huge + "'", "qvx-run: cannot read " + huge + ": File too large\n"},
        {"standard input", "- < '" + huge + "'", "qvx-run: cannot read -: File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        const std::string limit = AddressSpaceCanBeLimited ? "ulimit -v 2097152; " : "";
        const int status = RunCommand(limit + "exec '" + driver + "' " + c.arguments + " 2>&1", out);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(out, c.message);
    }
}

} // namespace
