// A recording, or the estimator's input, that is larger than memory is
// refused with a message, never read into memory whole: a line without end
// (a sparse file of 64 GB) stops reading at the longest line, and samples
// that would take more than the storage limit stop it there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "numeric/StorageLimit.h"
#include "panel/RecordedSamples.h"
#include "tests/AddressSpaceLimit.h"
#include "tests/CommandOutput.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t Huge = std::uintmax_t{64} << 30;

TEST(OversizedRecordingTest, ARecordingLargerThanMemoryIsRefused)
{
    ScratchFolder scratch("quor-recording-");
    const std::string endless = scratch.File("endless.txt");
    std::ofstream(endless, std::ios::binary) << "M_V_A\n";
    fs::resize_file(endless, Huge);
    const std::string many = scratch.File("many.txt");
    {
        std::ofstream out(many, std::ios::binary);
        out << "M_V_A M_V_B\n";
        for (int i = 0; i < 100000; ++i)
            out << "1 2\n";
    }
    const struct {
        const char* name;
        std::string path;
        std::string error;
    } cases[] = {
        {"a line of 64 GB", endless, endless + " line 2: longer than 67108864 bytes"},
        {"samples beyond the storage limit", many, many + ": too large to hold in memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string result = RunWithAddressSpaceMargin(GiB, [&]() -> std::string {
            SetStorageLimitBytes(std::uint64_t{1} << 20);
            RecordedSamples samples;
            std::string error;
            if (ReadRecordedSamples(c.path, samples, error))
                return "read";
            if (!samples.instants.empty())
                return "samples kept";
            return error == c.error ? "" : error;
        });
        EXPECT_EQ(result, "");
    }
}

TEST(OversizedRecordingTest, TheEstimatorsInputWithoutLineEndsIsRefused)
{
    ScratchFolder scratch("quor-recording-");
    const std::string endless = scratch.File("endless.txt");
    std::ofstream(endless, std::ios::binary) << "0 1 0";
    fs::resize_file(endless, Huge);
    std::string out;
    const std::string driver = std::string(QUOR_BINARY_DIR) + "/tools/panel-run";
    const int status =
        RunCommand("ulimit -v 2097152; exec '" + driver + "' estimate 0.001 60 1 < '" + endless + "' 2>&1", out);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out, "panel-run: line 1 is not \"x c s\"\n");
}

} // namespace
