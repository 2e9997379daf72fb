// The bulk scanners of characters/characters.h.
//
// The scanners look at eight bytes at once: each byte of a 64-bit word is tested with
// carry-free additions that set its top bit when the byte is in a range, so the first
// byte that leaves a run is found with one count of trailing (or leading) zero bits.

#include "characters/characters.h"

#include <bit>
#include <cstring>

namespace {

using word = std::uint64_t;

constexpr word ones = 0x0101010101010101u;
constexpr word highBits = 0x8080808080808080u;

word load(const char* p) {
    word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The top bit of each byte of w set where the byte lies in [low, high]; low >= 1 and
// high <= 126. Bytes above 127 are never in range. No carry crosses a byte: every
// addition works on the low seven bits, whose sums stay below 256.
constexpr word inRange(word w, unsigned low, unsigned high) {
    const word seven = w & ~highBits;
    const word atLeastLow = seven + (0x80u - low) * ones;
    const word aboveHigh = seven + (0x7fu - high) * ones;
    return atLeastLow & ~aboveHigh & ~w & highBits;
}

// The top bit of each whitespace byte of w.
constexpr word whitespaceBytes(word w) { return inRange(w, '\t', '\r') | inRange(w, ' ', ' '); }

constexpr word digitBytes(word w) { return inRange(w, '0', '9'); }

// The index of the first byte whose top bit is set in marks (marks != 0), in memory order.
std::size_t firstMarked(word marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
    }
}

// The first byte of [begin, end) for which `member` is false. `members` gives the top
// bit of each member byte of a word.
template <word (*members)(word), bool (*member)(int)>
const char* skipRun(const char* begin, const char* end) {
    const char* p = begin;
    // Runs are most often short (the blank between two values, the digits of a small
    // number): the first bytes one by one, before the words are set up.
    for (const char* shortEnd = end - p > 2 ? p + 2 : end; p != shortEnd; ++p) {
        if (!member(static_cast<unsigned char>(*p))) {
            return p;
        }
    }
    // Four words a step while the run goes on, so that a long run costs a few
    // instructions per 32 bytes; the word that leaves it is then found one by one.
    while (end - p >= 32) {
        const word outside = ~(members(load(p)) & members(load(p + 8)) & members(load(p + 16)) &
                               members(load(p + 24))) &
                             highBits;
        if (outside != 0) {
            break;
        }
        p += 32;
    }
    while (end - p >= 8) {
        const word outside = ~members(load(p)) & highBits;
        if (outside != 0) {
            return p + firstMarked(outside);
        }
        p += 8;
    }
    while (p < end && member(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

constexpr word notWhitespaceBytes(word w) { return ~whitespaceBytes(w) & highBits; }
constexpr bool notWhitespace(int c) { return !isWhitespace(c); }

}  // namespace

const char* skipWhitespace(const char* begin, const char* end) {
    return skipRun<whitespaceBytes, isWhitespace>(begin, end);
}

const char* findWhitespace(const char* begin, const char* end) {
    return skipRun<notWhitespaceBytes, notWhitespace>(begin, end);
}

const char* skipDigits(const char* begin, const char* end) {
    return skipRun<digitBytes, isDigit>(begin, end);
}
