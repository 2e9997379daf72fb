#ifndef CONSOLE_CHARACTERS_H
#define CONSOLE_CHARACTERS_H

// The character rules of every read, in one place: what counts as whitespace and as a
// decimal digit, the sign of a number, the scanners that find the end of a run of such
// bytes in a span, and the 32-bit wrapping accumulation of decimal digits. Pure code, no
// state.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Blank, tab, line feed, vertical tab, form feed and carriage return. Bytes above 127
// are never whitespace.
constexpr bool isWhitespace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "0" to "9" and nothing else.
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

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

// Each byte has 3 in its high half, and adding 6 to its low half carries into that half
// for none.
constexpr bool eightDigits(std::uint64_t bytes) {
    constexpr std::uint64_t highHalves = 0xf0f0f0f0f0f0f0f0;
    return ((bytes & highHalves) | (((bytes + 0x0606060606060606) & highHalves) >> 4)) ==
           0x3333333333333333;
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

// value * 10^n + the number the n digits in [begin, end) denote, modulo 2^32. Every byte
// of the span is a decimal digit. Feeding a long run of digits span by span gives the
// same value as feeding it whole.
std::uint32_t accumulateWrapping(std::uint32_t value, const char* begin, const char* end);

// The two's complement of a magnitude accumulated modulo 2^32, negated for a "-".
constexpr std::int32_t signedWrapping(std::uint32_t magnitude, bool negative) {
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// Takes an optional "+" or "-" from a reader that can peek at its next byte and take it
// (an inputStream, or a cursor over a text); tells whether it was "-".
template <class Reader>
bool takeSign(Reader& reader) {
    const int c = reader.peek();
    if (c == '+' || c == '-') {
        reader.take();
    }
    return c == '-';
}

#endif
