// Replays the saved fuzzer inputs (seeds and every input that once broke
// the loader) through the fuzz entry, so the normal build keeps them fixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FormLoaderFuzzReplay, SavedInputsLoadWithoutFault)
{
    namespace fs = std::filesystem;
    fs::path corpus = fs::path(QUOR_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
