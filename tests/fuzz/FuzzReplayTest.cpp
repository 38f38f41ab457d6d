// Replays saved inputs through a fuzz entry, so that the normal build keeps
// every input that once broke a target fixed and runs the seeds (the
// shipped forms, the test scripts) through it. QUOR_FUZZ_INPUTS lists files
// and folders, separated by '|'; a folder stands for every file in it, and
// a folder that does not exist (no finding saved yet) for none.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/WholeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> SavedInputs()
{
    std::vector<fs::path> inputs;
    std::istringstream list(QUOR_FUZZ_INPUTS);
    std::string item;
    while (std::getline(list, item, '|')) {
        if (fs::is_directory(item)) {
            for (const auto& entry : fs::directory_iterator(item))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (fs::is_regular_file(item)) {
            inputs.push_back(item);
        }
    }
    return inputs;
}

TEST(FuzzReplay, SavedInputsRunWithoutFault)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(nullptr, nullptr);
    int replayed = 0;
    for (const fs::path& path : SavedInputs()) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path.string(), bytes)) << path;
        SCOPED_TRACE(path.string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

}  // namespace
