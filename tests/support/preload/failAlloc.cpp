// A test-only shared library, preloaded into a program, that makes chosen allocations
// fail, to drive the program's out-of-memory paths from outside.
//
// The allocations are the calls of malloc, calloc and realloc, counted together from the
// very first one the process makes (the loader's, the C library's and the C++ runtime's
// start-up included), so that allocation 1 is the first of the process.
//   FAIL_ALLOC         which fail: positions separated by commas, each "n" (the n-th
//                      allocation) or "n-" (the n-th and every later one). Unset: none
//                      fails, the calls are only counted.
//   FAIL_ALLOC_REPORT  a file that gets, at exit, the number of allocations the process
//                      asked for and how many were made to fail, on one line, then the
//                      size asked for by each (of the first maxSizes), one a line: a
//                      test finds there which allocations a run makes, and can tell that
//                      the failure it asked for did happen.
//
// The item programs' non-throwing new calls malloc, so it is counted there; nothing here
// replaces it. The choice is read from the process's
// initial environment (/proc/self/environ) at the first call, which can come before the
// C library has set up its own view of the environment: no hook on the program's start
// is needed. Plain statics and no locks: the programs under test have one thread, and
// nothing here allocates.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstring>

namespace {

using mallocFunction = void* (*)(std::size_t);
using callocFunction = void* (*)(std::size_t, std::size_t);
using reallocFunction = void* (*)(void*, std::size_t);
using freeFunction = void (*)(void*);

constexpr const char choiceName[] = "FAIL_ALLOC=";
constexpr const char reportName[] = "FAIL_ALLOC_REPORT=";

// Appends `value` and `after` to the report's text, writing out what is collected when
// the buffer is nearly full.
void putNumber(int fd, char* text, std::size_t& used, std::size_t capacity, unsigned long value,
               char after) {
    if (capacity - used < 24) {
        ssize_t written = ::write(fd, text, used);
        (void)written;
        used = 0;
    }
    auto [end, error] = std::to_chars(text + used, text + capacity - 1, value);
    if (error == std::errc()) {
        *end++ = after;
        used = static_cast<std::size_t>(end - text);
    }
}

struct position {
    unsigned long first = 0;
    bool onwards = false;  // every later allocation fails too
};

struct selection {
    bool read = false;
    position positions[32];
    std::size_t count = 0;
    unsigned long calls = 0;
    unsigned long failed = 0;
    static constexpr std::size_t maxSizes = 4096;
    std::size_t sizes[maxSizes] = {};
    char reportPath[4096] = {};

    // "n" or "n-" items separated by commas; a malformed choice fails every allocation,
    // so that a mistyped test cannot pass by failing nothing.
    void takeChoice(const char* text, const char* end) {
        while (text < end && count < sizeof positions / sizeof positions[0]) {
            position& p = positions[count++];
            auto [stop, error] = std::from_chars(text, end, p.first);
            if (error != std::errc() || p.first == 0) {
                positions[0] = position{1, true};
                count = 1;
                return;
            }
            text = stop;
            if (text < end && *text == '-') {
                p.onwards = true;
                ++text;
            }
            if (text < end && *text == ',') {
                ++text;
            }
        }
    }

    // Takes one "NAME=value" entry of the environment.
    void take(const char* entry, std::size_t length) {
        const char* end = entry + length;
        if (length >= sizeof choiceName - 1 &&
            std::memcmp(entry, choiceName, sizeof choiceName - 1) == 0) {
            takeChoice(entry + sizeof choiceName - 1, end);
        } else if (length > sizeof reportName - 1 &&
                   std::memcmp(entry, reportName, sizeof reportName - 1) == 0) {
            std::size_t size = length - (sizeof reportName - 1);
            if (size < sizeof reportPath) {
                std::memcpy(reportPath, entry + sizeof reportName - 1, size);
                reportPath[size] = '\0';
            }
        }
    }

    // Reads the initial environment, whose entries end in a zero byte, a piece at a time;
    // only an entry's first bytes are kept, which is as much as either name needs.
    void readEnvironment() {
        read = true;
        int fd = ::open("/proc/self/environ", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        char piece[4096];
        char entry[sizeof reportPath + sizeof reportName];
        std::size_t kept = 0;
        bool cut = false;  // the entry is longer than `entry` holds: not one of ours
        ssize_t n = 0;
        while ((n = ::read(fd, piece, sizeof piece)) > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                if (piece[i] == '\0') {
                    if (!cut) {
                        take(entry, kept);
                    }
                    kept = 0;
                    cut = false;
                } else if (kept < sizeof entry) {
                    entry[kept++] = piece[i];
                } else {
                    cut = true;
                }
            }
        }
        ::close(fd);
    }

    // Counts one allocation of `size` bytes; true when it is to fail.
    bool failsNow(std::size_t size) {
        if (!read) {
            readEnvironment();
        }
        if (calls < maxSizes) {
            sizes[calls] = size;
        }
        ++calls;
        bool fails = false;
        for (std::size_t i = 0; i < count; ++i) {
            const position& p = positions[i];
            fails = fails || calls == p.first || (p.onwards && calls > p.first);
        }
        failed += fails ? 1 : 0;
        return fails;
    }

    // Writes the counts and sizes where FAIL_ALLOC_REPORT says.
    void writeReport() const {
        if (reportPath[0] == '\0') {
            return;
        }
        int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return;
        }
        char text[4096];
        std::size_t used = 0;
        putNumber(fd, text, used, sizeof text, calls, ' ');
        putNumber(fd, text, used, sizeof text, failed, '\n');
        std::size_t recorded = calls < maxSizes ? calls : maxSizes;
        // cppcheck-suppress knownConditionTrueFalse ; the counts grow in the interposed calls
        for (std::size_t i = 0; i < recorded; ++i) {
            putNumber(fd, text, used, sizeof text, sizes[i], '\n');
        }
        ssize_t written = ::write(fd, text, used);
        (void)written;
        ::close(fd);
    }
};

selection chosen;

__attribute__((destructor)) void reportAtExit() { chosen.writeReport(); }

// The definition this library hides, found after it in the lookup order.
template <class Function>
Function following(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mallocFunction nextMalloc = nullptr;
callocFunction nextCalloc = nullptr;
reallocFunction nextRealloc = nullptr;
freeFunction nextFree = nullptr;

// Looking up the hidden allocator may itself allocate (under a sanitizer, for one); such
// allocations come from a small arena of this library, are never given back, and are not
// counted: they are this library's, not the program's.
alignas(std::max_align_t) char arena[65536];
std::size_t arenaUsed = 0;
bool resolving = false;

bool inArena(const void* block) {
    const char* p = static_cast<const char*>(block);
    return p >= arena && p < arena + sizeof arena;
}

void* fromArena(std::size_t size) {
    constexpr std::size_t align = alignof(std::max_align_t);
    std::size_t rounded = (size + align - 1) / align * align;
    if (rounded > sizeof arena - arenaUsed) {
        return nullptr;
    }
    void* block = arena + arenaUsed;
    arenaUsed += rounded;
    return block;  // zero-filled: the arena is static, and nothing in it is reused
}

// True once the hidden allocator is known; false while the lookup runs.
bool resolved() {
    if (nextMalloc != nullptr) {
        return true;
    }
    if (resolving) {
        return false;
    }
    resolving = true;
    nextFree = following<freeFunction>("free");
    nextRealloc = following<reallocFunction>("realloc");
    nextCalloc = following<callocFunction>("calloc");
    nextMalloc = following<mallocFunction>("malloc");
    resolving = false;
    return nextMalloc != nullptr;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
    if (!resolved()) {
        return fromArena(size);
    }
    return chosen.failsNow(size) ? nullptr : nextMalloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    if (!resolved()) {
        std::size_t total = 0;
        return __builtin_mul_overflow(count, size, &total) ? nullptr : fromArena(total);
    }
    std::size_t total = count * size;  // only recorded: calloc itself checks the product
    return chosen.failsNow(total) ? nullptr : nextCalloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size) {
    if (!resolved() || inArena(block)) {
        // An arena block's size is not kept: copy what can be there into a fresh block.
        void* grown = malloc(size);
        if (grown != nullptr && block != nullptr) {
            std::size_t available =
                static_cast<std::size_t>(arena + sizeof arena - static_cast<char*>(block));
            std::memcpy(grown, block, size < available ? size : available);
        }
        return grown;
    }
    if (chosen.failsNow(size)) {
        return nullptr;  // the old block stays as it was, as a failed realloc leaves it
    }
    return nextRealloc(block, size);
}

extern "C" void free(void* block) {
    if (block == nullptr || inArena(block)) {
        return;
    }
    if (resolved()) {
        nextFree(block);
    }
}
