// An address-space limit (ulimit -v) for a test's child process: an
// allocation sized by input beyond it fails with std::bad_alloc as it does
// on a machine without the memory, and the machine's own memory is never
// touched. Limits set as what the process has mapped plus a margin do not
// depend on how much the test program itself maps.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "tests/ChildProcess.h"

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

// AddressSanitizer's shadow memory takes the address space such a limit
// caps: in a sanitized build the checks run without one. What they check
// still holds there; only the failed allocation of an unmended reader would
// not show.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceCanBeLimited = false;
#else
constexpr bool AddressSpaceCanBeLimited = true;
#endif

// The address space this process has mapped (VmSize), in bytes; 0 when it
// cannot be read.
inline std::uint64_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            std::uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// Limits the address space to bytes in all (the soft limit, so that it can
// be lifted again); false when it cannot be set.
inline bool LimitAddressSpaceTo(std::uint64_t bytes)
{
    rlimit cap{};
    if (::getrlimit(RLIMIT_AS, &cap) != 0)
        return false;
    cap.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_AS, &cap) == 0;
}

// Lets the process grow by extra bytes beyond what it has mapped now.
inline bool LimitAddressSpaceGrowth(std::uint64_t extra)
{
    const std::uint64_t mapped = MappedBytes();
    return mapped > 0 && LimitAddressSpaceTo(mapped + extra);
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

// Limits this process's address space to what it has mapped plus margin
// (none in a sanitized build); "" when it did, else why not.
inline std::string LimitAddressSpace(std::uint64_t margin)
{
    if (!AddressSpaceCanBeLimited)
        return "";
    if (MappedBytes() == 0)
        return "cannot read the mapped size";
    return LimitAddressSpaceGrowth(margin) ? "" : child_process::Failure("setrlimit");
}

inline std::string RunWithAddressSpaceMargin(std::uint64_t margin, const std::function<std::string()>& check)
{
    return RunInChildProcess([margin] { return LimitAddressSpace(margin); }, check);
}
