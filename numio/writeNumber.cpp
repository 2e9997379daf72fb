// Number output: writeDouble, writeLong and their pure formatting functions.
//
// The digits come from std::to_chars, which rounds correctly on the exact binary
// value but sends an exact halfway case to the even neighbour. Our format sends it
// away from zero, so each rounding checks exactly whether the value is a halfway
// case and, when it is, takes one more digit (which is then exact) and rounds up by
// hand.

#include "numio/numio.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "console/console.h"

namespace {

// The fixed form is used for magnitudes in [fixedFormLow, fixedFormHigh): exactly
// those whose seven-digit rounding has a decimal exponent from -4 to 6.
// fixedFormLow is the smallest double not below 9.9999995e-5, the least that rounds
// to 1.000000e-4; fixedFormHigh, 9999999.5, is the least that rounds to 1.000000e+7.
constexpr double fixedFormLow = 0x1.a36e2d51ec34cp-14;
constexpr double fixedFormHigh = 9999999.5;

// 5^0 .. 5^22; 5^23 exceeds every 53-bit significand.
constexpr int maxPowerOfFive = 22;
constexpr std::uint64_t powerOfFive(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 5;
    return p;
}

// Whether the finite, positive magnitude lies exactly halfway between two
// multiples of 10^q, that is whether 2 * magnitude / 10^q is an odd integer.
// With magnitude = m * 2^e and m odd, 2 * m * 2^e / (2^q * 5^q) is an odd integer
// exactly when e + 1 - q = 0 and (for q > 0) 5^q divides m.
bool isHalfway(double magnitude, int q) {
    constexpr int significandBits = 52;
    constexpr int exponentBias = 1075;  // bias 1023 plus the 52 fraction bits
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> significandBits);
    std::uint64_t m = bits & ((std::uint64_t{1} << significandBits) - 1);
    int e = 1 - exponentBias;  // subnormal
    if (biased != 0) {
        m |= std::uint64_t{1} << significandBits;
        e = biased - exponentBias;
    }
    const int trailingZeros = std::countr_zero(m);
    m >>= trailingZeros;
    e += trailingZeros;
    if (e != q - 1) return false;
    if (q <= 0) return true;
    return q <= maxPowerOfFive && m % powerOfFive(q) == 0;
}

// Adds one unit in the last place to the decimal digits in text[0, length),
// passing over a ".". The callers' digits are never all nines.
void incrementDigits(char* text, std::size_t length) {
    for (std::size_t i = length; i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
}

// Scratch space for std::to_chars: the longest text asked for here is the fixed
// form with seven decimals of a value below 10^7 ("9999999.4999995").
constexpr std::size_t scratchSize = 32;

// The exponential form of a positive finite magnitude: d1[.d2..d7]e±EEE, with
// trailing zeros of d2..d7 removed.
std::size_t formatExponential(double magnitude, char* out) {
    char scratch[scratchSize];
    // "d.dddddde±XX": digits at 0 and 2..7, the exponent after position 8.
    constexpr std::size_t mantissaLength = 1 + 1 + (significantDigits - 1);
    auto result = std::to_chars(scratch, scratch + scratchSize, magnitude,
                                std::chars_format::scientific, significantDigits - 1);
    // The exponent: its sign at mantissaLength + 1, then two or three digits.
    int exponent = 0;
    for (const char* c = scratch + mantissaLength + 2; c < result.ptr; ++c) {
        exponent = exponent * 10 + (*c - '0');
    }
    if (scratch[mantissaLength + 1] == '-') exponent = -exponent;

    // The exponent read back is that of the rounded value. The one halfway case
    // that carries into a new exponent, 9999999.5 x 10^q, to_chars already rounds
    // up (9999999 is odd), and it is no halfway case at the new exponent's place;
    // so a halfway case found here has digits below 9999999 and keeps its exponent.
    if (isHalfway(magnitude, exponent - (significantDigits - 1))) {
        // One more digit is exact here (its last digit is the 5 of the half);
        // drop it and round the seven digits up.
        std::to_chars(scratch, scratch + scratchSize, magnitude, std::chars_format::scientific,
                      significantDigits);
        incrementDigits(scratch, mantissaLength);
    }

    std::size_t length = 0;
    out[length++] = scratch[0];
    std::size_t lastDigit = mantissaLength;
    while (lastDigit > 2 && scratch[lastDigit - 1] == '0') --lastDigit;
    if (lastDigit > 2) {
        std::memcpy(out + length, scratch + 1, lastDigit - 1);
        length += lastDigit - 1;
    }
    out[length++] = 'e';
    out[length++] = exponent < 0 ? '-' : '+';
    int absExponent = exponent < 0 ? -exponent : exponent;
    for (int i = exponentDigits; i-- > 0;) {
        out[length + static_cast<std::size_t>(i)] = static_cast<char>('0' + absExponent % 10);
        absExponent /= 10;
    }
    return length + exponentDigits;
}

// The fixed form of a positive magnitude below 10^7: integer part, then "." and
// the six decimals with trailing zeros removed, unless they are all zero.
std::size_t formatFixed(double magnitude, char* out) {
    char text[scratchSize];
    auto result =
        std::to_chars(text, text + scratchSize, magnitude, std::chars_format::fixed, fixedDecimals);
    std::size_t textLength = static_cast<std::size_t>(result.ptr - text);

    if (isHalfway(magnitude, -fixedDecimals)) {
        // An odd multiple of 2^-7: seven exact decimals, the last a 5. Its first
        // six decimals are at most .992187, so the carry stays among them.
        result = std::to_chars(text, text + scratchSize, magnitude, std::chars_format::fixed,
                               fixedDecimals + 1);
        textLength = static_cast<std::size_t>(result.ptr - text) - 1;
        incrementDigits(text, textLength);
    }

    // textLength covers the integer part, "." and exactly fixedDecimals decimals.
    std::size_t keep = textLength;
    const std::size_t point = textLength - 1 - static_cast<std::size_t>(fixedDecimals);
    while (keep > point + 1 && text[keep - 1] == '0') --keep;
    if (keep == point + 1) keep = point;  // all decimals zero: no "."
    std::memcpy(out, text, keep);
    return keep;
}

}  // namespace

std::size_t formatDouble(double value, char* buffer) {
    if (std::isnan(value)) {
        std::memcpy(buffer, "nan", 3);
        return 3;
    }
    if (value == 0) {  // either sign
        buffer[0] = '0';
        return 1;
    }
    std::size_t length = 0;
    double magnitude = value;
    if (value < 0) {
        buffer[length++] = '-';
        magnitude = -value;
    }
    if (std::isinf(magnitude)) {
        std::memcpy(buffer + length, "inf", 3);
        return length + 3;
    }
    if (magnitude >= fixedFormLow && magnitude < fixedFormHigh) {
        return length + formatFixed(magnitude, buffer + length);
    }
    return length + formatExponential(magnitude, buffer + length);
}

std::size_t formatLong(std::int32_t value, char* buffer) {
    auto result = std::to_chars(buffer, buffer + longTextMax, value);
    return static_cast<std::size_t>(result.ptr - buffer);
}

void writeDouble(double value) {
    char text[doubleTextMax];
    consoleOut().write(text, formatDouble(value, text));
}

void writeLong(std::int32_t value) {
    char text[longTextMax];
    consoleOut().write(text, formatLong(value, text));
}
