// For tests that show forms on a real X screen.
#pragma once

#include <stdlib.h>

#include <cstdlib>

// Qt wants a private runtime folder; give it (and every program the test
// starts) a fresh one when none is set.
inline void EnsureRuntimeFolder()
{
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return;
    char pattern[] = "/tmp/quor-runtime-XXXXXX";  // mkdtemp makes it 0700
    if (const char* made = mkdtemp(pattern))
        setenv("XDG_RUNTIME_DIR", made, 1);
}
