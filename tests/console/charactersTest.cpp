// The character rules and bulk scanners of the console layer, checked byte by byte
// against plain loops at every alignment and with every byte value in every place of
// a word.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/characters.h"

namespace {

bool modelWhitespace(unsigned char c) {
    return c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32;
}
bool modelDigit(unsigned char c) { return c >= 48 && c <= 57; }

TEST(Characters, DigitsAreExactlyZeroToNine) {
    for (int c = -1; c < 256; ++c) {
        EXPECT_EQ(isDigit(c), c >= 0 && modelDigit(static_cast<unsigned char>(c))) << "byte " << c;
    }
}

struct scanner {
    const char* name;
    const char* (*scan)(const char*, const char*);
    bool (*inRun)(unsigned char);  // whether the scan passes over the byte
};

bool notWhitespace(unsigned char c) { return !modelWhitespace(c); }

const scanner scanners[] = {
    {"skipWhitespace", skipWhitespace, modelWhitespace},
    {"findWhitespace", findWhitespace, notWhitespace},
    {"skipDigits", skipDigits, modelDigit},
};

std::size_t modelScan(const scanner& s, const std::string& text, std::size_t from) {
    std::size_t i = from;
    while (i < text.size() && s.inRun(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i;
}

// A run of bytes the scanner passes over, one byte of the run replaced at `at`.
std::string runWith(const scanner& s, std::size_t length, std::size_t at, unsigned char b) {
    const char filler = s.inRun(' ') ? ' ' : (s.inRun('5') ? '5' : 'a');
    std::string text(length, filler);
    if (at < length) {
        text[at] = static_cast<char>(b);
    }
    return text;
}

void PrintTo(const scanner& s, std::ostream* os) { *os << s.name; }

// The scanners find the first byte that leaves a run from the end of a word that comes
// first in memory: the low end on a little-endian machine, the high end on a big-endian
// one. Each scanner's tests carry the byte order of the machine they ran on in their
// names, so a test log shows which of the two was tried.
constexpr bool bigEndian = std::endian::native == std::endian::big;

TEST(Characters, ByteOrderIsTheOneMemoryHas) {
    const std::uint64_t word = 0x0102030405060708u;
    unsigned char bytes[sizeof word];
    std::memcpy(bytes, &word, sizeof word);
    EXPECT_EQ(bytes[0], bigEndian ? 0x01 : 0x08);
    EXPECT_EQ(bytes[7], bigEndian ? 0x08 : 0x01);
}

class Scanner : public ::testing::TestWithParam<scanner> {};

// Every byte value at every place of a run of up to 80 bytes, from every start
// alignment: the scan must stop exactly where the plain loop stops.
TEST_P(Scanner, StopsAtTheFirstByteOutsideTheRun) {
    const scanner& s = GetParam();
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 31u, 32u, 33u, 40u, 80u}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            for (std::size_t at = 0; at <= length; at += (at < 40 ? 1 : 7)) {
                for (int b = 0; b < 256; ++b) {
                    std::string text = std::string(offset, 'x') +
                                       runWith(s, length, at, static_cast<unsigned char>(b));
                    const char* begin = text.data() + offset;
                    const char* got = s.scan(begin, text.data() + text.size());
                    std::size_t expected = modelScan(s, text, offset);
                    ASSERT_EQ(static_cast<std::size_t>(got - text.data()), expected)
                        << s.name << ": byte " << b << " at " << at << " of " << length
                        << ", offset " << offset;
                }
            }
        }
    }
}

TEST_P(Scanner, OnRandomMixturesStopsWhereTheLoopStops) {
    const scanner& s = GetParam();
    std::mt19937 random(99);
    const std::string alphabet =
        std::string(" \t\n\v\f\r0123456789ax\x80\xff\x08\x0e\x1f!/:") + '\0';
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 100, ' ');
        // Mostly one class, so that runs are long enough to cross words.
        std::generate(text.begin(), text.end(), [&] {
            return random() % 8 == 0 ? alphabet[random() % alphabet.size()]
                                     : alphabet[static_cast<std::size_t>(round) % alphabet.size()];
        });
        std::size_t from = text.empty() ? 0 : random() % text.size();
        const char* got = s.scan(text.data() + from, text.data() + text.size());
        ASSERT_EQ(static_cast<std::size_t>(got - text.data()), modelScan(s, text, from))
            << s.name << ": " << testing::PrintToString(text) << " from " << from;
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, Scanner, ::testing::ValuesIn(scanners),
                         [](const ::testing::TestParamInfo<scanner>& row) {
                             return std::string(row.param.name) +
                                    (bigEndian ? "OnBigEndian" : "OnLittleEndian");
                         });

// value * 10 + digit, one digit at a time, modulo 2^32.
std::uint32_t modelAccumulate(std::uint32_t value, const std::string& digits) {
    for (char c : digits) {
        value = static_cast<std::uint32_t>(
            (std::uint64_t{value} * 10 + static_cast<unsigned>(c - '0')) % (1ull << 32));
    }
    return value;
}

TEST(Characters, AccumulationWrapsModuloTwoToThe32AndSplitsAnywhere) {
    std::mt19937 random(5);
    for (int round = 0; round < 5000; ++round) {
        std::string digits(random() % 90, '0');
        std::generate(digits.begin(), digits.end(),
                      [&random] { return static_cast<char>('0' + random() % 10); });
        const std::uint32_t start = round % 3 == 0 ? 0u : static_cast<std::uint32_t>(random());
        const std::uint32_t expected = modelAccumulate(start, digits);
        const char* begin = digits.data();
        const char* end = begin + digits.size();
        ASSERT_EQ(accumulateWrapping(start, begin, end), expected) << digits;
        // The same run fed in two spans, cut at a random place.
        const std::size_t cut = digits.empty() ? 0 : random() % (digits.size() + 1);
        ASSERT_EQ(
            accumulateWrapping(accumulateWrapping(start, begin, begin + cut), begin + cut, end),
            expected)
            << digits << " cut at " << cut;
    }
}

TEST(Characters, AccumulationOfKnownValues) {
    struct row {
        std::string digits;
        std::uint32_t value;
    };
    const row rows[] = {
        {"", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"4294967297", 1u},
        {"99999999999", 1215752191u},
        {"12345678901234567890123456789", 1849262357u},
        {std::string(10000, '0') + "123", 123u},
        {"9999999999999999", static_cast<std::uint32_t>(9999999999999999ull % (1ull << 32))},
    };
    for (const row& r : rows) {
        EXPECT_EQ(accumulateWrapping(0, r.digits.data(), r.digits.data() + r.digits.size()),
                  r.value)
            << r.digits;
    }
    EXPECT_EQ(signedWrapping(2147483648u, false), INT32_MIN);
    EXPECT_EQ(signedWrapping(2147483648u, true), INT32_MIN);
    EXPECT_EQ(signedWrapping(5u, true), -5);
    EXPECT_EQ(signedWrapping(0u, true), 0);
}

}  // namespace
