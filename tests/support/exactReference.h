#ifndef TESTS_SUPPORT_EXACTREFERENCE_H
#define TESTS_SUPPORT_EXACTREFERENCE_H

// A slow, exact reference for the general number format and for text-to-double
// conversion, written apart from the number code and sharing nothing with it. A double
// (or a midpoint between two) is expanded into all the decimal digits of its binary value
// with a small big integer in base 10^9 (10^4 on a 32-bit machine). The format's roundings
// are then done on those digits, halfway cases away from zero; a text's double is the one
// whose neighbouring midpoints enclose the text's value, found by exact comparison of
// digits.
// Used by the number tests, the long check and the format fuzzer. Compiled in a library of
// its own (exactReference.cpp), optimised in every build: it is the slow part of the tests
// that check random samples against it.

#include <cstdint>
#include <string>

namespace exactReference {

// value = 0.d1 d2 d3 ... x 10^(pointPosition): digits holds every decimal digit of
// the exact value, the first one not zero.
struct decimalExpansion {
    std::string digits;
    int pointPosition = 0;
};

// All the decimal digits of significand x 2^binaryExponent, for a significand that is
// not zero.
decimalExpansion expandDyadic(std::uint64_t significand, int binaryExponent);

// A positive finite double as significand x 2^binaryExponent.
struct dyadic {
    std::uint64_t significand;
    int binaryExponent;
};

dyadic split(double magnitude);

// All the decimal digits of a positive finite double.
decimalExpansion expand(double magnitude);

// ---------------------------------------------------------------------------
// Text to double: the nearest double to a decimal text, found by comparing the text's
// exact value with the exact midpoints between neighbouring doubles.

// A decimal number 0.d1 d2 ... x 10^pointPosition, d1 not zero and no trailing zeros;
// no digits for zero.
struct decimalValue {
    bool negative = false;
    std::string digits;
    long long pointPosition = 0;
};

// The longest leading decimal number of text, by the grammar of the conversion: leading
// whitespace, an optional sign, digits with at most one ".", then optionally "e" or "E",
// an optional sign and digits.
decimalValue readDecimal(const std::string& text);

// -1, 0 or 1 as x is below, equal to or above the positive m x 2^e.
int compare(const decimalValue& x, std::uint64_t m, int e);

// The exact midpoint of two neighbouring positive values, as m x 2^e; b above a.
dyadic midpoint(dyadic a, dyadic b);

// Where x lies against the rounding interval of the non-negative double with these bits
// (infinity included): -1 below it, 1 above it, 0 inside, so that the double is x's
// nearest, halfway cases to the even one.
int placeAgainst(const decimalValue& x, std::uint64_t candidateBits);

// The double nearest the text's value, halfway cases to even; infinity past the largest
// double's upper midpoint, zero (signed) for a number without a significant digit.
double nearestDouble(const std::string& text);

// A seven-digit rounding: the value is d1.d2..d7 x 10^exponent.
struct sevenDigits {
    std::string digits;
    int exponent = 0;
};

// The exact digits rounded to seven significant digits, halfway cases away from zero.
sevenDigits roundToSevenDigits(const decimalExpansion& x);

// The general number format of value, worked out from its exact digits.
std::string format(double value);

}  // namespace exactReference

#endif
