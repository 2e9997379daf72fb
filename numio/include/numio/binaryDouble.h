#ifndef NUMIO_BINARYDOUBLE_H
#define NUMIO_BINARYDOUBLE_H

// The bits of a double, for both directions of conversion: the layout (a sign bit, 11
// exponent bits biased by 1023, 52 fraction bits under an implicit leading one) and a finite
// magnitude's bits read as an integer significand times a power of two.

#include <cstdint>

namespace doubleLayout {
inline constexpr int fractionBits = 52;
inline constexpr int exponentBias = 1023;
// The biased exponent of the infinities and the not-a-numbers: all 11 bits set.
inline constexpr int biasedExponentInfinite = (1 << 11) - 1;
inline constexpr std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
inline constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t infinityBits = std::uint64_t{biasedExponentInfinite} << fractionBits;
// The exponent of the significand's last bit for the biased exponents 0 (the subnormals)
// and 1: 2^-1074, the smallest subnormal.
inline constexpr int smallestExponent = 1 - exponentBias - fractionBits;
}  // namespace doubleLayout

// A finite non-negative double as significand x 2^exponent.
struct binaryValue {
    std::uint64_t significand;
    int exponent;
};

// The bits of a finite non-negative double (no sign bit) as its binaryValue.
constexpr binaryValue valueOfBits(std::uint64_t bits) {
    using namespace doubleLayout;
    const auto biased = static_cast<int>(bits >> fractionBits);
    const std::uint64_t fraction = bits & fractionMask;
    if (biased == 0) {
        return {fraction, smallestExponent};
    }
    return {fraction | (std::uint64_t{1} << fractionBits), smallestExponent + biased - 1};
}

#endif
