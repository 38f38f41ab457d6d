// An address-space limit (ulimit -v) for a test's child process: the
// allocations beyond it fail as they do on a machine without the memory,
// and the machine's own memory is never touched.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

// The address space the process holds now (VmSize), in bytes; 0 unknown.
inline std::uint64_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kilobytes = 0;
        if (fields >> key >> kilobytes && key == "VmSize:")
            return kilobytes * 1024;
    }
    return 0;
}

// Limits the address space to bytes in all; false when it cannot be set.
inline bool LimitAddressSpace(std::uint64_t bytes)
{
    rlimit cap{};
    if (::getrlimit(RLIMIT_AS, &cap) != 0)
        return false;
    cap.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_AS, &cap) == 0;
}

// Lets the process grow by extra bytes beyond what it holds now.
inline bool LimitAddressSpaceGrowth(std::uint64_t extra)
{
    const std::uint64_t used = AddressSpaceInUse();
    return used > 0 && LimitAddressSpace(used + extra);
}

// Back to the hard limit.
inline bool LiftAddressSpaceLimit()
{
    rlimit cap{};
    if (::getrlimit(RLIMIT_AS, &cap) != 0)
        return false;
    cap.rlim_cur = cap.rlim_max;
    return ::setrlimit(RLIMIT_AS, &cap) == 0;
}
