#ifndef NUMIO_SEVENDIGITS_H
#define NUMIO_SEVENDIGITS_H

// The seven-digit rounding that the general number format chooses its form by and writes
// in the exponential form, apart from the writing, so that its two ways of deciding can be
// tested on their own: a 64 x 128-bit product, and an exact integer comparison for the
// values the product leaves open.

#include <cstdint>

// magnitude = digits x 10^(exponent - 6), rounded to nearest, halfway cases up.
struct sevenDigitRounding {
    std::uint32_t digits;  // 1000000 to 9999999
    int exponent;          // the decimal exponent of the first digit
    bool decidedExactly;   // whether the exact comparison decided the rounding
};

// When the exact comparison decides: only where the product cannot (the formatter's
// choice), or on every value (for tests, which so check the exact way on any value).
enum class exactDecision { whereProductIsOpen, always };

// The seven-digit rounding of a positive finite magnitude.
sevenDigitRounding roundToSevenDigits(double magnitude, exactDecision when);

#endif
