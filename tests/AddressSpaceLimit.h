// Runs a check in a child process whose address space is limited as
// `ulimit -v` limits it: to what the process has mapped already plus a
// margin, so that the limit does not depend on how much the test program
// itself maps. An allocation sized by a file larger than the margin fails
// there with std::bad_alloc, which the check's result then names.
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

// Limits this process's address space to what it has mapped plus margin;
// "" when it did, else why not.
inline std::string LimitAddressSpace(std::uint64_t margin)
{
    if (!AddressSpaceCanBeLimited)
        return "";
    const std::uint64_t mapped = MappedBytes();
    if (mapped == 0)
        return "cannot read the mapped size";
    const rlimit cap{mapped + margin, mapped + margin};
    return ::setrlimit(RLIMIT_AS, &cap) == 0 ? "" : child_process::Failure("setrlimit");
}

inline std::string RunWithAddressSpaceMargin(std::uint64_t margin, const std::function<std::string()>& check)
{
    return RunInChildProcess([margin] { return LimitAddressSpace(margin); }, check);
}
