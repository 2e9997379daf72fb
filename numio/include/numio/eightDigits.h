#ifndef NUMIO_EIGHTDIGITS_H
#define NUMIO_EIGHTDIGITS_H

// Eight decimal digits at once, for the digit runs of the number reads and the integer
// accumulation: whether a word of eight bytes (characters/characters.h, first byte lowest)
// is all digits, and the number the eight denote, the first the most significant.

#include <cstdint>

#include "characters/characters.h"

constexpr bool eightDigits(std::uint64_t bytes) { return digitBytes(bytes) == topBitOfEachByte; }

// Pairs, then the whole, each step by multiplications. After the first step the low byte
// of each 16 bits holds a pair's value (below 100), the first pair lowest. Then the first
// and third pairs are multiplied by firstPairs, the second and fourth by secondPairs: each
// pair's product lands in bits 32 to 63 times its place (10^6, 10^4, 100 and 1), and the
// rest falls below bit 32 or past bit 63.
constexpr std::uint32_t valueOfEightDigits(std::uint64_t bytes) {
    constexpr std::uint64_t firstPairs = (std::uint64_t{1'000'000} << 32) | 100;
    constexpr std::uint64_t secondPairs = (std::uint64_t{10'000} << 32) | 1;
    bytes -= 0x3030303030303030;        // '0' out of each byte
    bytes = bytes * 10 + (bytes >> 8);  // each pair in the low byte of its 16 bits
    return static_cast<std::uint32_t>((((bytes & 0x000000ff000000ff) * firstPairs) +
                                       (((bytes >> 16) & 0x000000ff000000ff) * secondPairs)) >>
                                      32);
}

#endif
