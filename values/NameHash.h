// The hash of the symbol tables' name indexes. Names are short (most are one
// to a few characters), so a byte-wise FNV-1a, inlined where it is used,
// costs less than a call to the library's general string hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline size_t NameHash(std::string_view name)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // The low bits pick the slot: fold the high bits, which the last
    // multiplications mixed best, into them.
    return static_cast<size_t>(hash ^ (hash >> 29));
}
