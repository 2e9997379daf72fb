// The bulk scanners of characters/characters.h.
//
// The scanners look at eight bytes at once: bytesInRange marks each byte of a run with its
// top bit, so the first byte that leaves the run is found with one count of trailing zero
// bits of the unmarked ones (the first byte is the word's lowest, whatever the byte order).

#include "characters/characters.h"

#include <bit>

namespace {

using word = std::uint64_t;

// The top bit of each whitespace byte of w.
constexpr word whitespaceBytes(word w) {
    return bytesInRange(w, '\t', '\r') | bytesInRange(w, ' ', ' ');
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
    // Four words a step while the run goes on, so that a long run costs a few instructions
    // per 32 bytes: yesno passes a line of 1 GB of blanks from a file in 0.18 s with it and
    // 0.23 s without. The word that leaves the run is then found one by one.
    while (end - p >= 32) {
        const word inRun = members(eightBytesAt(p)) & members(eightBytesAt(p + 8)) &
                           members(eightBytesAt(p + 16)) & members(eightBytesAt(p + 24));
        if ((~inRun & topBitOfEachByte) != 0) {
            break;
        }
        p += 32;
    }
    while (end - p >= 8) {
        const word outside = ~members(eightBytesAt(p)) & topBitOfEachByte;
        if (outside != 0) {
            return p + std::countr_zero(outside) / 8;
        }
        p += 8;
    }
    while (p < end && member(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

// A word's run of other bytes may hold bytes above 127, whose sums would carry into the
// whitespace after them: they are tested with their top bit cleared, and count as other
// bytes by that bit.
constexpr word notWhitespaceBytes(word w) {
    return (~whitespaceBytes(w & ~topBitOfEachByte) | w) & topBitOfEachByte;
}
constexpr bool notWhitespace(int c) { return !isWhitespace(c); }

}  // namespace

const char* skipWhitespaceRun(const char* begin, const char* end) {
    return skipRun<whitespaceBytes, isWhitespace>(begin, end);
}

const char* findWhitespace(const char* begin, const char* end) {
    return skipRun<notWhitespaceBytes, notWhitespace>(begin, end);
}

const char* skipDigits(const char* begin, const char* end) {
    return skipRun<digitBytes, isDigit>(begin, end);
}
