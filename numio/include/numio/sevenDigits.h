#ifndef NUMIO_SEVENDIGITS_H
#define NUMIO_SEVENDIGITS_H

// The seven-digit rounding that the general number format chooses its form by and writes
// in the exponential form, apart from the writing, in the two steps the formatter takes:
// a 64 x 128-bit product gives the candidate digits and, unless the product's error leaves
// it open, whether they round up; where it is open, the exact comparison decides.

#include <cstdint>

// magnitude = digits x 10^(exponent - 6), rounded to nearest, halfway cases up.
struct sevenDigitRounding {
    std::uint32_t digits;  // 1000000 to 9999999
    int exponent;          // the decimal exponent of the first digit
};

// The product's candidate: magnitude x 10^scale cut to an integer, digits, as the product
// has it, with the decimal exponent of its first digit. The rounding is digits + 1 when
// magnitude x 10^scale reaches digits + 1/2: the product's answer is roundUp unless open.
struct sevenDigitCandidate {
    std::uint64_t digits;
    int scale;
    int exponent;
    bool roundUp;
    bool open;
};

// The candidate of a positive finite magnitude.
sevenDigitCandidate sevenDigitCandidateOf(double magnitude);

// Whether magnitude x 10^scale reaches digits + 1/2, decided exactly.
bool reachesHalf(double magnitude, int scale, std::uint64_t digits);

// The rounding of a candidate, up or not: a carry to 10^7 moves the exponent.
sevenDigitRounding roundCandidate(const sevenDigitCandidate& candidate, bool roundUp);

// The formatter's seven-digit rounding of a positive finite magnitude: the candidate, with
// the exact answer where the product's is open.
sevenDigitRounding roundToSevenDigits(double magnitude);

#endif
