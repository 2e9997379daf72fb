// A test-only shared library, preloaded into a program, that makes chosen allocations
// fail, to drive a program's out-of-memory paths from outside.
//
// Non-throwing new, by size: `new (std::nothrow) T` or `new (std::nothrow) T[]`
//   FAIL_NEW_SIZE        the size in bytes of the allocation to fail
//   FAIL_NEW_OCCURRENCE  which allocation of that size fails, counting from 1
// A program that carries its own C++ runtime cannot have its operator new replaced from
// outside; its allocations are then seen, and counted by the same size, at the malloc
// that its operator new calls.
// malloc and realloc, by order among the large ones:
//   FAIL_ALLOC_MIN_SIZE  only calls asking for at least this many bytes are counted
//   FAIL_ALLOC_FROM      the first counted call that fails, counting from 1
//   FAIL_ALLOC_TIMES     how many counted calls fail from there on; 0 or unset: all
//   FAIL_ALLOC_REPORT    a file that gets, at exit, how many malloc and realloc calls
//                        were made to fail, so a test can tell that the failure it
//                        asked for did happen
// Without a selection every call goes on to the allocator that the library hides.
// Selecting by size keeps unrelated start-up allocations from shifting the count.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using nothrowNew = void* (*)(std::size_t, const std::nothrow_t&) noexcept;
using mallocFunction = void* (*)(std::size_t);
using reallocFunction = void* (*)(void*, std::size_t);
using freeFunction = void (*)(void*);

bool readNumber(const char* name, unsigned long& value) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return false;
    }
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
}

// The choice, read from the environment when the program's main routine starts; calls
// made before that (by the loader, a sanitizer's start-up, or the start-up of a C++
// runtime linked into the program, such as its emergency exception pool) go through
// unchanged, so that only the program's own allocations are counted. Plain
// statics and no locks: the programs under test have one thread, nothing here allocates.
struct selection {
    bool newActive = false;
    unsigned long newSize = 0;
    unsigned long newOccurrence = 0;
    unsigned long newSeen = 0;
    bool allocActive = false;
    unsigned long allocMinSize = 0;
    unsigned long allocFrom = 0;
    unsigned long allocTimes = 0;
    unsigned long allocSeen = 0;
    unsigned long allocFailed = 0;

    void read() {
        newActive = readNumber("FAIL_NEW_SIZE", newSize) &&
                    readNumber("FAIL_NEW_OCCURRENCE", newOccurrence);
        allocActive = readNumber("FAIL_ALLOC_MIN_SIZE", allocMinSize) &&
                      readNumber("FAIL_ALLOC_FROM", allocFrom);
        if (!readNumber("FAIL_ALLOC_TIMES", allocTimes)) {
            allocTimes = 0;
        }
    }

    bool newFailsNow(std::size_t requested) {
        if (!newActive || requested != newSize) {
            return false;
        }
        return ++newSeen == newOccurrence;
    }

    bool allocFailsNow(std::size_t requested) {
        if (!allocActive || requested < allocMinSize) {
            return false;
        }
        ++allocSeen;
        bool fails =
            allocSeen >= allocFrom && (allocTimes == 0 || allocSeen < allocFrom + allocTimes);
        allocFailed += fails ? 1 : 0;
        return fails;
    }
};

selection chosen;

// The definition this library hides, found after it in the lookup order.
template <class Function>
Function following(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using mainFunction = int (*)(int, char**, char**);
using startFunction = int (*)(mainFunction, int, char**, void (*)(), void (*)(), void (*)(), void*);

mainFunction programMain = nullptr;

int mainWithSelection(int argc, char** argv, char** environment) {
    chosen.read();
    return programMain(argc, argv, environment);
}

// Writes the count of failed malloc and realloc calls where FAIL_ALLOC_REPORT says.
__attribute__((destructor)) void reportFailures() {
    const char* path = std::getenv("FAIL_ALLOC_REPORT");
    if (path == nullptr) {
        return;
    }
    char text[24];
    auto [end, error] = std::to_chars(text, text + sizeof text, chosen.allocFailed);
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || error != std::errc()) {
        return;
    }
    ssize_t written = ::write(fd, text, static_cast<std::size_t>(end - text));
    (void)written;
    ::close(fd);
}

mallocFunction nextMalloc = nullptr;
reallocFunction nextRealloc = nullptr;
freeFunction nextFree = nullptr;

// Looking up the hidden allocator may itself allocate (under a sanitizer, for one); such
// allocations come from a small arena of this library and are never given back.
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
    return block;
}

void resolve() {
    if (nextMalloc != nullptr || resolving) {
        return;
    }
    resolving = true;
    nextFree = following<freeFunction>("free");
    nextRealloc = following<reallocFunction>("realloc");
    nextMalloc = following<mallocFunction>("malloc");
    resolving = false;
}

// Set while a non-throwing new of this library forwards to the hidden one, so that the
// malloc it makes is not counted a second time.
bool insideNew = false;

void* forwardNew(nothrowNew next, std::size_t size, const std::nothrow_t& tag) {
    if (chosen.newFailsNow(size)) {
        return nullptr;
    }
    insideNew = true;
    void* block = next(size, tag);
    insideNew = false;
    return block;
}

}  // namespace

// The C library's start of a program, which calls its main routine after the program's
// own initialisation: taken over to read the choice just before main.
extern "C" int __libc_start_main(mainFunction main, int argc, char** argv, void (*init)(),
                                 void (*fini)(), void (*loaderFini)(), void* stackEnd) {
    static const auto next = following<startFunction>("__libc_start_main");
    programMain = main;
    return next(mainWithSelection, argc, argv, init, fini, loaderFini, stackEnd);
}

void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
    static const nothrowNew next = following<nothrowNew>("_ZnwmRKSt9nothrow_t");
    return forwardNew(next, size, tag);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    static const nothrowNew next = following<nothrowNew>("_ZnamRKSt9nothrow_t");
    return forwardNew(next, size, tag);
}

extern "C" void* malloc(std::size_t size) {
    resolve();
    if (nextMalloc == nullptr) {
        return fromArena(size);  // while the lookup runs
    }
    if (chosen.allocFailsNow(size) || (!insideNew && chosen.newFailsNow(size))) {
        return nullptr;
    }
    return nextMalloc(size);
}

extern "C" void* realloc(void* block, std::size_t size) {
    resolve();
    if (nextRealloc == nullptr || inArena(block)) {
        // An arena block's size is not kept: copy what can be there into a fresh block.
        void* grown = malloc(size);
        if (grown != nullptr && block != nullptr) {
            std::size_t available =
                static_cast<std::size_t>(arena + sizeof arena - static_cast<char*>(block));
            std::memcpy(grown, block, size < available ? size : available);
        }
        return grown;
    }
    if (chosen.allocFailsNow(size)) {
        return nullptr;  // the old block stays as it was, as a failed realloc leaves it
    }
    return nextRealloc(block, size);
}

extern "C" void free(void* block) {
    if (block == nullptr || inArena(block)) {
        return;
    }
    resolve();
    if (nextFree != nullptr) {
        nextFree(block);
    }
}
