// Large-page advice for grown buffers, seen from the process's own memory map: a long
// buffer is advised as one mapping from its first byte to its last, and a short one is
// left alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <sys/mman.h>

#include "console/system.h"

namespace {

struct mapping {
    bool found = false;
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    bool largePages = false;  // advised for large pages ("hg" among its flags)
};

// The mapping of this process that holds `address`, from /proc/self/smaps.
mapping mappingOf(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    mapping current;
    std::string line;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> begin >> dash >> end && dash == '-') {
            if (current.found) {
                return current;
            }
            if (begin <= wanted && wanted < end) {
                current = {true, begin, end, false};
            }
        } else if (current.found && line.rfind("VmFlags:", 0) == 0) {
            current.largePages = line.find(" hg") != std::string::npos;
        }
    }
    return current;
}

// Whether advice given to a fresh mapping shows in the memory map. An emulator may accept
// the call and pass nothing on (qemu's user mode does), and then no advice can be seen.
bool adviceIsRecorded() {
    constexpr std::size_t length = std::size_t{4} << 20;
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return false;
    }
    const bool recorded = madvise(block, length, MADV_HUGEPAGE) == 0 && mappingOf(block).largePages;
    munmap(block, length);
    return recorded;
}

bool largePagesAvailable() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::ifstream own("/proc/self/smaps");
    return setting.good() && own.good() && adviceIsRecorded();
}

struct freeBlock {
    void operator()(void* block) const { std::free(block); }
};

TEST(LargePageAdvice, LongBufferIsAdvisedWholeAndStaysOneMapping) {
    if (!largePagesAvailable()) {
        GTEST_SKIP() << "no large pages, or no record of the advice, on this system";
    }
    constexpr std::size_t length = std::size_t{16} << 20;
    std::unique_ptr<char, freeBlock> block(static_cast<char*>(std::malloc(length)));
    ASSERT_NE(block, nullptr);
    consoleSystem::adviseGrownBuffer(block.get(), length);

    // The first and the last byte lie in the same advised mapping: advice that stopped
    // short of either end would split the block's mapping, and a later realloc would
    // have to copy it instead of moving its pages.
    const mapping first = mappingOf(block.get());
    ASSERT_TRUE(first.found);
    EXPECT_TRUE(first.largePages);
    const auto last = reinterpret_cast<std::uintptr_t>(block.get()) + length - 1;
    EXPECT_LE(first.begin, reinterpret_cast<std::uintptr_t>(block.get()));
    EXPECT_LT(last, first.end);
    const mapping atLast = mappingOf(reinterpret_cast<const void*>(last));
    EXPECT_EQ(atLast.begin, first.begin);
    EXPECT_EQ(atLast.end, first.end);
}

TEST(LargePageAdvice, ShortBufferIsLeftToSmallPages) {
    if (!largePagesAvailable()) {
        GTEST_SKIP() << "no large pages, or no record of the advice, on this system";
    }
    // A block of 1 MB is above the allocator's own mapping threshold, so it is a mapping
    // of its own, but below the size where large pages pay.
    constexpr std::size_t length = std::size_t{1} << 20;
    std::unique_ptr<char, freeBlock> block(static_cast<char*>(std::malloc(length)));
    ASSERT_NE(block, nullptr);
    consoleSystem::adviseGrownBuffer(block.get(), length);
    const mapping held = mappingOf(block.get());
    ASSERT_TRUE(held.found);
    EXPECT_FALSE(held.largePages);
}

}  // namespace
