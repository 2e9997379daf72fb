// The exact comparison of a decimal number with a binary one (numio/exactInteger.h), which
// decides every rounding that the fast ways of reading and formatting leave open.

#include "numio/exactInteger.h"

int compareDecimalWithBinary(const exactInteger& digits, std::int64_t decimalScale,
                             std::uint64_t significand, int binaryExponent) {
    // 10^s = 5^s x 2^s: the powers of five go to the side they multiply, the powers of two
    // to whichever side keeps both integers.
    exactInteger left = digits;
    exactInteger right(significand);
    std::int64_t leftTwos = 0;
    std::int64_t rightTwos = binaryExponent;
    bool fits = true;
    if (decimalScale >= 0) {
        fits = left.multiplyByPowerOfFive(static_cast<std::uint32_t>(decimalScale));
        leftTwos = decimalScale;
    } else {
        fits = right.multiplyByPowerOfFive(static_cast<std::uint32_t>(-decimalScale));
        rightTwos -= decimalScale;
    }
    fits = fits && (leftTwos > rightTwos
                        ? left.shiftLeft(static_cast<std::uint32_t>(leftTwos - rightTwos))
                        : right.shiftLeft(static_cast<std::uint32_t>(rightTwos - leftTwos)));
    if (!fits) {
        // Every caller's sizes fit (see the header): a side that did not is a fault of the
        // code, not of its input, and no answer would be right.
        __builtin_trap();
    }
    return compare(left, right);
}
