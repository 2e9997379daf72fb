#ifndef CHARACTERS_CHARACTERS_H
#define CHARACTERS_CHARACTERS_H

// The character rules under every read, the lowest layer of the tree: what counts as
// whitespace, as a decimal digit and as a sign; the scanners that find the end of a run of
// such bytes in a span; and the eight-digits-at-once helpers that the digit runs of the
// number code use. Pure code over bytes, no state, no stream and no number rule: the
// console streams and the number conversions both build on it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Blank, tab, line feed, vertical tab, form feed and carriage return. Bytes above 127
// are never whitespace, nor is endOfInput (-1). One bit test: every whitespace byte is
// at most the blank, whose bit in a 64-bit mask it has.
constexpr bool isWhitespace(int c) {
    constexpr std::uint64_t whitespaceBits =
        (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') | (std::uint64_t{1} << '\n') |
        (std::uint64_t{1} << '\v') | (std::uint64_t{1} << '\f') | (std::uint64_t{1} << '\r');
    const auto byte = static_cast<unsigned>(c);
    return byte <= ' ' && ((whitespaceBits >> byte) & 1) != 0;
}

// "0" to "9" and nothing else.
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// "+" and "-", the bytes that may open a number.
constexpr bool isSign(int c) { return c == '+' || c == '-'; }

// The first byte in [begin, end) that is not whitespace, or end. Scans eight bytes a
// step where it can.
const char* skipWhitespace(const char* begin, const char* end);

// The first byte in [begin, end) that is whitespace, or end: the end of a word.
const char* findWhitespace(const char* begin, const char* end);

// The first byte in [begin, end) that is not a decimal digit, or end.
const char* skipDigits(const char* begin, const char* end);

// Eight bytes at once, for the digit runs of the number reads and the integer
// accumulation: the eight bytes at p as one word, the first in its lowest byte whatever
// the machine's byte order; whether all eight are decimal digits; and the number eight
// digits denote, the first the most significant.
inline std::uint64_t eightBytesAt(const char* p) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) {
            swapped = (swapped << 8) | ((bytes >> (8 * i)) & 0xff);
        }
        bytes = swapped;
    }
    return bytes;
}

// No byte is below '0' (taking 0x30 from it would borrow into its top bit) nor above '9'
// (adding 0x46 would carry into its top bit, or it has that bit already). A borrow or a
// carry between bytes starts at a byte that fails, which the test sees anyway.
constexpr bool eightDigits(std::uint64_t bytes) {
    return (((bytes + 0x4646464646464646) | (bytes - 0x3030303030303030)) & 0x8080808080808080) ==
           0;
}

// Pairs, then quadruples, then the whole, each by one multiplication.
constexpr std::uint32_t valueOfEightDigits(std::uint64_t bytes) {
    bytes -= 0x3030303030303030;
    bytes = bytes * 10 + (bytes >> 8);  // each pair in the low byte of its 16 bits
    return static_cast<std::uint32_t>(
        (((bytes & 0x000000ff000000ff) * 0x000f424000000064) +
         (((bytes >> 16) & 0x000000ff000000ff) * 0x0000271000000001)) >>
        32);
}

#endif
