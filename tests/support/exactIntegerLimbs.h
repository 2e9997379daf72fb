#ifndef TESTS_SUPPORT_EXACTINTEGERLIMBS_H
#define TESTS_SUPPORT_EXACTINTEGERLIMBS_H

// What the tests of exactInteger read of it and do with it beyond the product's operations:
// its 32-bit limbs, its bit length, whether it is zero, and a multiplication by a power of
// ten made of the product's two.

#include <cstddef>
#include <cstdint>

#include "numio/exactInteger.h"

struct exactIntegerLimbs {
    // The i-th 32 bits from the lowest, zero above the value.
    static std::uint32_t limb(const exactInteger& x, std::size_t i) {
        return i < x.used_ ? x.limbs_[i] : 0;
    }
    static std::size_t used(const exactInteger& x) { return x.used_; }
};

inline bool isZero(const exactInteger& x) { return exactIntegerLimbs::used(x) == 0; }

// The number of bits from the highest one set (0 for zero).
inline std::size_t bitLength(const exactInteger& x) {
    const std::size_t used = exactIntegerLimbs::used(x);
    if (used == 0) {
        return 0;
    }
    std::size_t length = used * 32;
    for (std::uint32_t top = exactIntegerLimbs::limb(x, used - 1); (top & 0x80000000u) == 0;
         top <<= 1) {
        --length;
    }
    return length;
}

// x = x x 10^n = x x 5^n x 2^n; false when it does not fit.
inline bool multiplyByPowerOfTen(exactInteger& x, std::uint32_t n) {
    return x.multiplyByPowerOfFive(n) && x.shiftLeft(n);
}

#endif
