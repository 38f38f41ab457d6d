/*
 * Keeps the storage limit, which is the physical memory read once or a nonzero lower limit set
 * later, and checks requested sizes against it before anything is allocated.
 */
#include "numeric/StorageLimit.h"

#include <atomic>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <string>

namespace {

constexpr std::uint64_t Unlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t ReadPhysicalMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kilobytes = 0;
        // MemTotal is in kilobytes; a missing or zero entry, or an unreadable file, leaves the
        // limit unlimited.
        if (fields >> key >> kilobytes && key == "MemTotal:" && kilobytes > 0)
            return kilobytes * 1024;
    }
    return Unlimited;
}

std::atomic<std::uint64_t> lowerLimit{0};

}  // namespace

std::uint64_t PhysicalMemoryBytes()
{
    // Local static: the file is read on the first call only.
    static const std::uint64_t bytes = ReadPhysicalMemory();
    return bytes;
}

std::uint64_t StorageLimitBytes()
{
    const std::uint64_t lower = lowerLimit.load(std::memory_order_relaxed);
    return lower != 0 ? lower : PhysicalMemoryBytes();
}

void SetStorageLimitBytes(std::uint64_t bytes)
{
    lowerLimit.store(bytes, std::memory_order_relaxed);
}

void RequireStorage(double count, double itemSize)
{
    // Written as a negated <= so that a NaN product throws too.
    if (!(count * itemSize <= static_cast<double>(StorageLimitBytes())))
        throw std::bad_alloc();
}
