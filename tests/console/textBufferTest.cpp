// textBuffer: growth without limit, bulk appends, exchange, and the failed state that a
// failed growth leaves, tried with an allocation that fails on request.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/textBuffer.h"
#include "failingAllocation.h"

namespace {

TEST(TextBuffer, GrowsWithoutLimitAndStaysZeroTerminated) {
    textBuffer buffer;
    EXPECT_STREQ(buffer.text(), "");
    EXPECT_EQ(buffer.length(), 0u);
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        char c = static_cast<char>('a' + i % 26);
        ASSERT_TRUE(buffer.append(c));
        expected += c;
        // True when i + 1 is a power of two: i = 63 gives 63 & 64 = 0, with 64 characters held.
        // Comparing the whole text on every pass would make the loop quadratic.
        if ((i & (i + 1)) == 0) {  // around each doubling of the storage
            ASSERT_EQ(std::string(buffer.text()), expected);
        }
    }
    EXPECT_EQ(buffer.length(), expected.size());
    EXPECT_EQ(std::string(buffer.text()), expected);
    EXPECT_FALSE(buffer.failed());
}

TEST(TextBuffer, BulkAppendsOfEverySizeKeepEveryByte) {
    textBuffer buffer;
    std::string expected;
    // Starts with an empty append, which must succeed on a fresh buffer, and ends with a small one
    // after a very large one.
    for (std::size_t size : {0u, 1u, 62u, 63u, 64u, 65u, 1000u, 70000u, 3u}) {
        std::string piece(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // Values run from 1 to 251, so no byte of a piece can pass for the terminating zero.
            // Adding the size makes pieces start differently: 63 for size 62, 64 for size 63.
            piece[i] = static_cast<char>((i * 31 + size) % 251 + 1);
        }
        ASSERT_TRUE(buffer.append(piece.data(), piece.size()));
        expected += piece;
        ASSERT_EQ(buffer.length(), expected.size());
        ASSERT_EQ(std::string(buffer.text(), buffer.length()), expected);
        ASSERT_EQ(buffer.text()[buffer.length()], '\0');
    }
}

TEST(TextBuffer, SwapExchangesTexts) {
    textBuffer first;
    textBuffer second;
    ASSERT_TRUE(first.append("word", 4));
    first.swap(second);
    EXPECT_STREQ(first.text(), "");
    EXPECT_EQ(first.length(), 0u);
    EXPECT_STREQ(second.text(), "word");
    EXPECT_EQ(second.length(), 4u);
    // The buffer that received the empty side must still be able to grow.
    ASSERT_TRUE(first.append('x'));
    first.swap(second);
    EXPECT_STREQ(first.text(), "word");
    EXPECT_STREQ(second.text(), "x");
}

TEST(TextBuffer, FailedGrowthKeepsTheTextAndIsNeverRetried) {
    for (int successes : {0, 1, 3}) {
        // The counters are static and shared by all tests, so each round sets them before its
        // buffer can allocate.
        failingAllocation::allow(successes);
        textBuffer buffer(failingAllocation::grow);
        std::string kept;
        // Fill up to the growth that fails.
        while (buffer.append('k')) {
            kept += 'k';
        }
        EXPECT_TRUE(buffer.failed());
        // The loop stops at the first refused append, so exactly one call failed: with 3
        // successes, the fourth.
        EXPECT_EQ(failingAllocation::calls, successes + 1);
        EXPECT_EQ(std::string(buffer.text()), kept) << "a failed append changed the text";

        // Later appends fail at once, small or large, and cost no allocation.
        failingAllocation::allowed = 1000;
        // The allocator would succeed again from here, so a refusal can only come from the
        // buffer's own failed state.
        for (int i = 0; i < 10000; ++i) {
            ASSERT_FALSE(buffer.append('z'));
        }
        // Even an append that needs no room is refused once the buffer has failed.
        EXPECT_FALSE(buffer.append("", 0));
        EXPECT_FALSE(buffer.append("more", 4));
        EXPECT_EQ(failingAllocation::calls, successes + 1)
            << "after " << successes << " successful growths";
        EXPECT_EQ(std::string(buffer.text()), kept);
        EXPECT_EQ(buffer.length(), kept.size());
    }
}

TEST(TextBuffer, FailedStateTravelsWithTheTextInASwap) {
    failingAllocation::allow(0);
    textBuffer failed(failingAllocation::grow);
    EXPECT_FALSE(failed.append('a'));
    textBuffer fresh;
    fresh.swap(failed);
    EXPECT_TRUE(fresh.failed());
    EXPECT_FALSE(failed.failed());
    // The failing allocator still allows no calls, so this append must not depend on it.
    EXPECT_TRUE(failed.append('b'));  // the fresh buffer's own allocation
    EXPECT_STREQ(failed.text(), "b");
}

}  // namespace
