// A test-only shared library, preloaded into a program, that makes one chosen
// non-throwing allocation fail: the n-th of a given size, through either
// `new (std::nothrow) T` or `new (std::nothrow) T[]`.
//   FAIL_NEW_SIZE        the size in bytes of the allocation to fail
//   FAIL_NEW_OCCURRENCE  which allocation of that size fails, counting from 1
// Without both, or with other sizes, every call goes on to the allocator that the
// library hides. Selecting by size keeps unrelated start-up allocations from
// shifting the count.

#include <dlfcn.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using nothrowNew = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

bool readNumber(const char* name, unsigned long& value) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return false;
    }
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end;
}

struct selection {
    bool active = false;
    unsigned long size = 0;
    unsigned long occurrence = 0;
    unsigned long seen = 0;

    selection() {
        active = readNumber("FAIL_NEW_SIZE", size) && readNumber("FAIL_NEW_OCCURRENCE", occurrence);
    }

    bool failsNow(std::size_t requested) {
        if (!active || requested != size) {
            return false;
        }
        return ++seen == occurrence;
    }
};

selection& chosen() {
    static selection s;
    return s;
}

// The definition this library hides, found after it in the lookup order.
nothrowNew following(const char* mangledName) {
    return reinterpret_cast<nothrowNew>(dlsym(RTLD_NEXT, mangledName));
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
    static const nothrowNew next = following("_ZnwmRKSt9nothrow_t");
    if (chosen().failsNow(size)) {
        return nullptr;
    }
    return next(size, tag);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    static const nothrowNew next = following("_ZnamRKSt9nothrow_t");
    if (chosen().failsNow(size)) {
        return nullptr;
    }
    return next(size, tag);
}
