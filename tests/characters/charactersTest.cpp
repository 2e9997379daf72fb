// The character rules and bulk scanners, checked byte by byte
// against plain loops at every alignment and with every byte value in every place of
// a word.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "characters/characters.h"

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

// -1 is what a reader's peek gives at the end of input: no class takes it.
TEST(Characters, WhitespaceIsExactlyTheSixControlAndBlankBytes) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(isWhitespace(c), modelWhitespace(static_cast<unsigned char>(c))) << "byte " << c;
    }
    EXPECT_FALSE(isWhitespace(-1));
}

TEST(Characters, SignsAreExactlyPlusAndMinus) {
    for (int c = -1; c < 256; ++c) {
        EXPECT_EQ(isSign(c), c == 43 || c == 45) << "byte " << c;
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

// The scanners load each word with its first byte lowest, which on a big-endian machine
// takes a byte swap that a little-endian one does without. Each scanner's tests carry the
// byte order of the machine they ran on in their names, so a test log shows which of the
// two was tried.
constexpr bool bigEndian = std::endian::native == std::endian::big;

TEST(Characters, ByteOrderIsTheOneMemoryHas) {
    const std::uint64_t word = 0x0102030405060708u;
    unsigned char bytes[sizeof word];
    std::memcpy(bytes, &word, sizeof word);
    EXPECT_EQ(bytes[0], bigEndian ? 0x01 : 0x08);
    EXPECT_EQ(bytes[7], bigEndian ? 0x08 : 0x01);
}

TEST(Characters, EightBytesComeFirstByteLowest) {
    const char bytes[] = {'\x01', '\x02', '\x03', '\x04', '\x05', '\x06', '\x07', '\x88', '\x09'};
    EXPECT_EQ(eightBytesAt(bytes), 0x8807060504030201u);
    EXPECT_EQ(eightBytesAt(bytes + 1), 0x0988070605040302u);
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

}  // namespace
