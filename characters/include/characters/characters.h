#ifndef CHARACTERS_CHARACTERS_H
#define CHARACTERS_CHARACTERS_H

// The character rules under every read, the lowest layer of the tree: what counts as
// whitespace, as a decimal digit and as a sign; the scanners that find the end of a run of
// such bytes in a span; and the two word-at-a-time pieces they are made of, which the digit
// runs of the number code use too: eight bytes loaded as one word, and which of them lie in
// a range of byte values. Pure code over bytes, no state, no stream and no number rule: the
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

// The first byte in [begin, end) that is not whitespace, or end. Most reads start at
// their value: that first byte is tested here, where the call is taken in, and a run goes
// to skipWhitespaceRun, which scans eight bytes a step where it can.
const char* skipWhitespaceRun(const char* begin, const char* end);
inline const char* skipWhitespace(const char* begin, const char* end) {
    if (begin == end || !isWhitespace(static_cast<unsigned char>(*begin))) {
        return begin;
    }
    return skipWhitespaceRun(begin + 1, end);
}

// The first byte in [begin, end) that is whitespace, or end: the end of a word.
const char* findWhitespace(const char* begin, const char* end);

// The first byte in [begin, end) that is not a decimal digit, or end.
const char* skipDigits(const char* begin, const char* end);

// The eight bytes at p as one word, the first in its lowest byte whatever the machine's
// byte order.
inline std::uint64_t eightBytesAt(const char* p) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) {
        bytes = __builtin_bswap64(bytes);
    }
    return bytes;
}

// The top bit of each byte of a word.
inline constexpr std::uint64_t topBitOfEachByte = 0x8080808080808080u;

// The top bit of each byte of w set where the byte lies in [low, high], the other bits
// clear; 1 <= low <= high <= 126. Bytes above 127 are never in range. Each byte's sums
// carry into the next only from a byte of at least 0x80 + low, which is out of range: so
// every byte up to the first such is told right, and the first byte out of every one of
// several ranges (a scan's stop) too.
constexpr std::uint64_t bytesInRange(std::uint64_t w, unsigned low, unsigned high) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    const std::uint64_t atLeastLow = w + (0x80u - low) * ones;
    const std::uint64_t aboveHigh = w + (0x7fu - high) * ones;
    return atLeastLow & ~aboveHigh & ~w & topBitOfEachByte;
}

// The top bit of each decimal digit of w.
constexpr std::uint64_t digitBytes(std::uint64_t w) { return bytesInRange(w, '0', '9'); }

#endif
