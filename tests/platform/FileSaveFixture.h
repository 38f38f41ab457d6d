// What the tests of saving a whole file share: reading and putting a file,
// a folder's names and the save copies among them, a file's mode and access-control entries, a scratch
// folder per test, and running a check as root or as an ordinary user.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "script/WholeFile.h"
#include "tests/OrdinaryUser.h"
#include "tests/ScratchFolder.h"

namespace file_save_test {

namespace fs = std::filesystem;

inline std::string Read(const fs::path& path)
{
    std::string contents = "<unread>";
    ReadWholeFile(path.string(), contents);
    return contents;
}

inline void Put(const fs::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// The names in a folder, to see that no temporary file stayed.
inline int Entries(const fs::path& folder)
{
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

// The files in a folder named as a save names its copies ("~new-" after
// the file's name).
inline std::vector<fs::path> SaveCopiesIn(const fs::path& folder)
{
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("~new-") != std::string::npos)
            copies.push_back(entry.path());
    return copies;
}

inline struct stat StatOf(const fs::path& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

inline std::string Octal(unsigned mode)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04o", mode);
    return digits;
}

// The file's access-control entries as the system's tool lists them.
inline std::string AclListing(const std::string& path)
{
    FILE* pipe = ::popen(("getfacl --omit-header --numeric --absolute-names '" + path + "' 2>&1").c_str(), "r");
    if (!pipe)
        return "<getfacl did not start>";
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    return ::pclose(pipe) == 0 ? text : "<getfacl failed: " + text + ">";
}

// The file's access-control attribute, byte for byte ("" for none).
inline std::string AclBytes(const std::string& path)
{
    char value[4096];
    const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
    return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

class FileSaveTest : public ::testing::Test {
protected:
    ScratchFolder scratch{"quor-filesave-"};
    const fs::path& folder = scratch.Path();
};

// Runs check as root (this process) or as the ordinary user "nobody".
inline std::string RunAs(const std::string& user, const std::function<std::string()>& check)
{
    return user == "root" ? check() : RunAsOrdinaryUser(check);
}

} // namespace file_save_test
