// The largest storage a single matrix, plot or grid may take. Linux lends
// address space it does not have: a matrix far beyond the machine's memory
// is "allocated" without complaint, and the process is killed only when its
// pages are touched. Sizes are therefore compared with the physical memory
// before anything is allocated, and refused like a failed allocation.
#pragma once

#include <cstdint>

// The machine's physical memory in bytes (MemTotal of /proc/meminfo), read
// once; the largest 64-bit value when it cannot be read.
std::uint64_t PhysicalMemoryBytes();

// The limit in force: the physical memory, or a lower one set by a driver
// that must keep every run small (the script fuzzer). 0 restores the
// physical memory.
std::uint64_t StorageLimitBytes();
void SetStorageLimitBytes(std::uint64_t bytes);

// Throws std::bad_alloc when count items of itemSize bytes exceed the
// limit. The product is formed in floating point, so it cannot wrap.
void RequireStorage(double count, double itemSize);
