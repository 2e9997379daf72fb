// The eight-digits-at-once helpers against the digit rule and the plain loop, byte by byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <random>
#include <string>

#include "numio/eightDigits.h"

namespace {

bool modelDigit(unsigned char c) { return c >= 48 && c <= 57; }

// The eight-digit test and value against the digit rule byte by byte: every byte value in
// every place of a word of digits (a borrow or a carry between bytes starts there), then
// random words with several bytes just outside the digits or anywhere, and digit words
// whose value the plain loop gives.
TEST(EightDigits, AgreeWithTheDigitRule) {
    auto plainTest = [](const char* p) {
        return std::all_of(p, p + 8,
                           [](char c) { return modelDigit(static_cast<unsigned char>(c)); });
    };
    char word[8];
    for (int place = 0; place < 8; ++place) {
        std::fill(std::begin(word), std::end(word), '5');
        for (int c = 0; c < 256; ++c) {
            word[place] = static_cast<char>(c);
            ASSERT_EQ(eightDigits(eightBytesAt(word)), plainTest(word))
                << "byte " << c << " at " << place;
        }
    }
    std::mt19937_64 random(5);
    const char near[] = {'/', '0', '9', ':', '\0', '\x7f', '\x80', '\xb0', '\xba', '\xff'};
    for (int i = 0; i < 200000; ++i) {
        for (char& c : word) {
            const std::uint64_t r = random();
            c = r % 4 == 0   ? static_cast<char>(r >> 8)
                : r % 4 == 1 ? near[(r >> 8) % sizeof near]
                             : static_cast<char>('0' + (r >> 8) % 10);
        }
        ASSERT_EQ(eightDigits(eightBytesAt(word)), plainTest(word)) << std::string(word, 8);
        if (plainTest(word)) {
            const std::uint32_t value = std::accumulate(
                std::begin(word), std::end(word), std::uint32_t{0}, [](std::uint32_t v, char c) {
                    return v * 10 + static_cast<std::uint32_t>(c - '0');
                });
            ASSERT_EQ(valueOfEightDigits(eightBytesAt(word)), value) << std::string(word, 8);
        }
    }
}

}  // namespace
