#ifndef TESTS_CONSOLE_FAILINGALLOCATION_H
#define TESTS_CONSOLE_FAILINGALLOCATION_H

// A reallocator for the console layer's growable buffers that fails on request, so that
// running out of memory is tried in process.

#include <cstddef>
#include <cstdlib>

// An allocation that succeeds `allowed` times and then fails, counting every call.
struct failingAllocation {
    static inline int allowed = 0;
    static inline int calls = 0;

    static void* grow(void* block, std::size_t size) {
        ++calls;
        if (allowed == 0) {
            return nullptr;
        }
        --allowed;
        return std::realloc(block, size);
    }

    // Starts a count: `successes` calls succeed from now on, then every one fails.
    static void allow(int successes) {
        allowed = successes;
        calls = 0;
    }
};

#endif
