#ifndef NUMIO_POWERSOFFIVE_H
#define NUMIO_POWERSOFFIVE_H

// The wide arithmetic both directions of decimal conversion are built on: a table of the
// 128 leading bits of the powers of five, and the full 128-bit product of two 64-bit
// numbers, portable to targets without a 128-bit integer type.

#include <cstdint>

// 10^q = 5^q x 2^q, so these leading bits, with the power of two, give any power of ten in
// the range of a double and the subnormals' digits: 10^-342 is below half the smallest
// subnormal, and 10^340 covers the scaling of the smallest subnormal to seven digits.
inline constexpr int firstPowerOfFive = -342;
inline constexpr int lastPowerOfFive = 340;

// 5^q ~ (high x 2^64 + low) x 2^(floor(q log2 5) - 127), the top bit of high set. For
// q >= 0 the bits are cut off (never above the true value); for q < 0 they are one unit
// above the cut-off bits (never below it). Either way within one unit of the last bit.
struct powerOfFive {
    std::uint64_t high;
    std::uint64_t low;
};

// Indexed by q - firstPowerOfFive; made by numio/powersOfFive.py.
extern const powerOfFive powersOfFive[lastPowerOfFive - firstPowerOfFive + 1];

inline const powerOfFive& leadingBitsOfPowerOfFive(int q) {
    return powersOfFive[q - firstPowerOfFive];
}

// The logarithms that place a power of ten among powers of two and back, each as a fixed-point
// multiplier close enough to the true logarithm that the floor is exact over its whole range
// (the table test checks both there).
// floor(q x log2(10)) for q in [firstPowerOfFive, lastPowerOfFive]: 217706 / 2^16.
constexpr int floorLog2PowerOfTen(int q) { return (q * 217706) >> 16; }
// floor(e x log10(2)) for e in [-1074, 1023], the exponents of a double's leading bit:
// 78913 / 2^18.
constexpr int floorLog10PowerOfTwo(int e) { return (e * 78913) >> 18; }

struct wideProduct {
    std::uint64_t high;
    std::uint64_t low;
};

// a x b by four 32-bit products: the form every target has.
constexpr wideProduct multiplyWidePortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xffffffffu;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xffffffffu;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column: at most three 32-bit halves, so no overflow in 64 bits.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xffffffffu)};
}

// a x b, with the compiler's 128-bit integer where it has one.
inline wideProduct multiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ using uint128 = unsigned __int128;
    const uint128 product = static_cast<uint128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    return multiplyWidePortable(a, b);
#endif
}

#endif
