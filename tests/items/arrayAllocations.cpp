// Replaces the array forms of operator new and delete for the whole test binary. All
// of them go through malloc and free, so that any pair of them matches (also for the
// sanitizer's checks); only the non-throwing form is recorded.

#include "arrayAllocations.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t maxTracked = 4096;

struct block {
    void* address;
    std::size_t size;
};

std::size_t madeCount = 0;
std::size_t sizes[maxTracked];
block liveBlocks[maxTracked];
std::size_t liveCount = 0;
bool failPlanned = false;

void forget(void* address) {
    for (std::size_t i = 0; i < liveCount; ++i) {
        if (liveBlocks[i].address == address) {
            std::memset(address, 0xdd, liveBlocks[i].size);
            liveBlocks[i] = liveBlocks[--liveCount];
            return;
        }
    }
}

void release(void* address) {
    if (address != nullptr) {
        forget(address);
        std::free(address);
    }
}

}  // namespace

namespace arrayAllocations {

void reset() {
    madeCount = 0;
    liveCount = 0;
    failPlanned = false;
}

std::size_t count() { return madeCount; }
std::size_t size(std::size_t i) { return i < madeCount && i < maxTracked ? sizes[i] : 0; }
std::size_t live() { return liveCount; }
void failNext() { failPlanned = true; }

}  // namespace arrayAllocations

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (madeCount < maxTracked) {
        sizes[madeCount] = size;
    }
    ++madeCount;
    if (failPlanned) {
        failPlanned = false;
        return nullptr;
    }
    void* address = std::malloc(size == 0 ? 1 : size);
    if (address != nullptr && liveCount < maxTracked) {
        liveBlocks[liveCount++] = block{address, size};
    }
    return address;
}

void* operator new[](std::size_t size) {
    void* address = std::malloc(size == 0 ? 1 : size);
    if (address == nullptr) {
        throw std::bad_alloc();
    }
    return address;
}

void operator delete[](void* address) noexcept { release(address); }
void operator delete[](void* address, std::size_t) noexcept { release(address); }
void operator delete[](void* address, const std::nothrow_t&) noexcept { release(address); }
