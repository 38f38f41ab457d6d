// A folder for the files a test writes. It is made fresh, under a name no
// other process has, and removed with everything in it when the object goes:
// at the end of the test's scope, or, for a static object, when the test
// process ends. So a test run leaves nothing behind, whether the tests
// passed or failed.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    // The folder is named prefix + six random characters, in the system's
    // temporary folder unless another parent is given; mkdtemp makes it
    // readable by its owner only.
    explicit ScratchFolder(const std::string& prefix,
                           const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / (prefix + "XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of a file in the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
