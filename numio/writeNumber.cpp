// Number formatting: formatDouble and formatLong, pure functions into a caller's buffer.
//
// Every rounding is decided on the exact binary value, halfway cases away from zero:
// - the fixed form (six decimals) is worked out exactly in integers: the 53-bit
//   significand times 10^6 is a 128-bit number, and shifting it by the binary exponent
//   leaves the integer to write and the exact remainder that decides the rounding;
// - the seven-digit rounding (which chooses the form, and gives the exponential form's
//   digits) by one 64 x 128-bit multiplication of the significand with the cached
//   leading bits of the power of ten that scales it to seven or eight integer digits
//   (numio/powersOfFive.h). The product is within two units of its 128th bit of the true
//   one, so the rounding is certain unless the bits below the digits lie that close to a
//   rounding boundary;
// - there, and for an exact halfway case, which always lies there, the rounding is decided
//   exactly: the value m x 2^e against the boundary between the candidate digits and the
//   next, compared as integers made of the significand, the digits and powers of two and
//   five (numio/exactInteger.h).
//
// No floating-point operation or conversion of the runtime is used, so the text is the
// same on every machine.

#include <bit>
#include <cstdint>
#include <cstring>

#include "numio/binaryDouble.h"
#include "numio/exactInteger.h"
#include "numio/numio.h"
#include "numio/powersOfFive.h"
#include "numio/sevenDigits.h"

namespace {

// The fixed form is used for magnitudes in [fixedFormLow, fixedFormHigh): exactly
// those whose seven-digit rounding has a decimal exponent from -4 to 6.
// fixedFormLow is the smallest double not below 9.9999995e-5, the least that rounds
// to 1.000000e-4; fixedFormHigh, 9999999.5, is the least that rounds to 1.000000e+7.
constexpr double fixedFormLow = 0x1.a36e2d51ec34cp-14;
constexpr double fixedFormHigh = 9999999.5;

using doubleLayout::infinityBits;
using doubleLayout::signBit;

binaryValue split(double magnitude) { return valueOfBits(std::bit_cast<std::uint64_t>(magnitude)); }

constexpr std::uint64_t sixDigits = 1000000;     // 10^6, the least seven-digit number
constexpr std::uint64_t sevenDigits = 10000000;  // 10^7, the least eight-digit number

}  // namespace

// magnitude = m x 2^e reaches (digits + 1/2) x 10^-scale when (2 digits + 1) x 10^-scale is
// at most m x 2^(e + 1). Kept out of line, and compiled for size: the formatter calls it for
// practically no random value, and its two integers would otherwise give every call a frame
// of a kilobyte.
[[gnu::noinline, gnu::cold]] bool reachesHalf(double magnitude, int scale, std::uint64_t digits) {
    const binaryValue b = split(magnitude);
    return compareDecimalWithBinary(exactInteger(2 * digits + 1), -scale, b.significand,
                                    b.exponent + 1) <= 0;
}

namespace {

// The candidate of numio/sevenDigits.h, here so that the formatter has it inline: a call
// and the returned structure's trip through memory cost a tenth of a random value's time.
inline sevenDigitCandidate candidateOf(double magnitude) {
    const binaryValue b = split(magnitude);
    const int leadingZeros = std::countl_zero(b.significand);
    const std::uint64_t w = b.significand << leadingZeros;
    // magnitude lies in [2^top, 2^(top + 1)), so its first digit's place is
    // floor(top log10 2) or one more.
    const int top = 63 + b.exponent - leadingZeros;
    const int estimate = floorLog10PowerOfTwo(top);
    // magnitude x 10^p lies in [10^6, 2 x 10^7): seven integer digits, or eight when the
    // estimate was one short.
    const int p = significantDigits - 1 - estimate;
    const powerOfFive& power = leadingBitsOfPowerOfFive(p);
    const wideProduct upper = multiplyWide(w, power.high);
    const wideProduct lower = multiplyWide(w, power.low);
    const std::uint64_t middle = upper.low + lower.high;
    const std::uint64_t high = upper.high + (middle < lower.high ? 1 : 0);
    // The top 128 bits of the 192-bit product are high:middle, the product of w (the
    // significand shifted left by leadingZeros) with the table's bits, which stand for
    // 5^p x 2^(127 + p - floorLog2PowerOfTen(p)). Since 10^p = 5^p x 2^p, that is
    // 10^p x 2^(127 - floorLog2PowerOfTen(p)), and high:middle is magnitude x 10^p x
    // 2^-binaryScale: the value's integer part is high >> shift, the rest the fraction.
    const int binaryScale = b.exponent - leadingZeros + floorLog2PowerOfTen(p) - 127;
    const int shift = -binaryScale - 128;
    const std::uint64_t units = high >> shift;
    const std::uint64_t fractionHigh = high & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t halfHigh = std::uint64_t{1} << (shift - 1);
    // The product is within productError units of middle of the true one (the table's bits
    // within one, the part of w x low below middle one more): a boundary that close leaves
    // the rounding to the exact way.
    constexpr std::uint64_t productError = 2;
    constexpr std::uint64_t middleMax = ~std::uint64_t{0};
    const bool nearZero = middle <= productError;
    const bool nearOne = middle >= middleMax - productError;
    // The candidate: digits, the integer part of magnitude x 10^scale as the product has
    // it. The true value lies in [digits, digits + 1) give or take the product's error, so
    // it rounds to digits or digits + 1: up when it reaches digits + 1/2.
    if (units < sevenDigits) {
        // Up at or above half a unit. Below 10^6 the product fell under a value of 10^6 or
        // a hair more (the estimate is never above the first digit's place): that value
        // reaches 999999.5, and the exact way rounds it up to 10^6.
        const bool open = units < sixDigits || (fractionHigh == halfHigh && nearZero) ||
                          (fractionHigh == halfHigh - 1 && nearOne);
        return {units, p, estimate, fractionHigh >= halfHigh, open};
    }
    // Eight digits: up when the last one, with the fraction, reaches 5.
    const std::uint64_t last = units % 10;
    const bool open = (last == 5 && fractionHigh == 0 && nearZero) ||
                      (last == 4 && fractionHigh == halfHigh * 2 - 1 && nearOne);
    return {units / 10, p - 1, estimate + 1, last >= 5, open};
}

inline sevenDigitRounding rounded(const sevenDigitCandidate& candidate, bool roundUp) {
    std::uint64_t digits = candidate.digits + (roundUp ? 1 : 0);
    int exponent = candidate.exponent;
    if (digits == sevenDigits) {
        digits = sixDigits;
        ++exponent;
    }
    return {static_cast<std::uint32_t>(digits), exponent};
}

inline sevenDigitRounding sevenDigitsOf(double magnitude) {
    const sevenDigitCandidate candidate = candidateOf(magnitude);
    return rounded(candidate, candidate.open
                                  ? reachesHalf(magnitude, candidate.scale, candidate.digits)
                                  : candidate.roundUp);
}

}  // namespace

// The same steps for the tests.
sevenDigitCandidate sevenDigitCandidateOf(double magnitude) { return candidateOf(magnitude); }
sevenDigitRounding roundCandidate(const sevenDigitCandidate& candidate, bool roundUp) {
    return rounded(candidate, roundUp);
}
sevenDigitRounding roundToSevenDigits(double magnitude) { return sevenDigitsOf(magnitude); }

namespace {

// "00" to "99".
constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void writePair(char* out, std::uint64_t pair) { std::memcpy(out, digitPairs + 2 * pair, 2); }

// The six digits of n < 10^6, leading zeros included.
void writeSixDigits(char* out, std::uint64_t n) {
    writePair(out, n / 10000);
    writePair(out + 2, n / 100 % 100);
    writePair(out + 4, n % 100);
}

// "." and the six decimals of n < 10^6 with their trailing zeros removed; nothing for 0.
std::size_t writeDecimals(char* out, std::uint64_t n) {
    if (n == 0) {
        return 0;
    }
    out[0] = '.';
    writeSixDigits(out + 1, n);
    std::size_t length = 1 + static_cast<std::size_t>(fixedDecimals);
    while (out[length - 1] == '0') --length;
    return length;
}

// The decimal digits of n, without leading zeros ("0" for zero), written from the last
// pair back once their count is known, so that no scratch buffer is needed.
std::size_t writeInteger(char* out, std::uint32_t n) {
    std::size_t length = 1;
    for (std::uint64_t bound = 10; n >= bound; bound *= 10) ++length;
    char* end = out + length;
    for (; n >= 100; n /= 100) {
        end -= 2;
        writePair(end, n % 100);
    }
    if (n >= 10) {
        writePair(end - 2, n);
    } else {
        end[-1] = static_cast<char>('0' + n);
    }
    return length;
}

// The fixed form of a positive magnitude in [fixedFormLow, fixedFormHigh): the integer
// part, then "." and the six decimals with trailing zeros removed, unless they are all
// zero. magnitude x 10^6 = significand x 10^6 x 2^exponent, with the exponent from -66 to
// -29 here, so the shift leaves the integer and an exact remainder.
std::size_t formatFixed(double magnitude, char* out) {
    const binaryValue b = split(magnitude);
    constexpr std::uint64_t millionth = 1000000;  // 10^fixedDecimals
    const wideProduct scaled = multiplyWide(b.significand, millionth);
    const int shift = -b.exponent;  // 29 to 66
    std::uint64_t units = 0;
    bool roundUp = false;
    if (shift >= 64) {
        units = scaled.high >> (shift - 64);
        const std::uint64_t belowHigh = scaled.high & ((std::uint64_t{1} << (shift - 64)) - 1);
        // The remainder is belowHigh:low over 2^shift; half is 2^(shift - 1).
        roundUp = shift == 64 ? (scaled.low >> 63) != 0 : (belowHigh >> (shift - 65)) != 0;
    } else {
        units = (scaled.high << (64 - shift)) | (scaled.low >> shift);
        roundUp = ((scaled.low >> (shift - 1)) & 1) != 0;
    }
    units += roundUp ? 1 : 0;
    // units is below 10^7 x 10^6 here, so its integer part below 10^7.
    const std::size_t length = writeInteger(out, static_cast<std::uint32_t>(units / millionth));
    return length + writeDecimals(out + length, units % millionth);
}

// The exponential form of a seven-digit rounding: d1[.d2..d7]e±EEE, with trailing zeros
// of d2..d7 removed.
std::size_t writeExponential(const sevenDigitRounding& rounded, char* out) {
    out[0] = static_cast<char>('0' + rounded.digits / sixDigits);
    std::size_t length = 1 + writeDecimals(out + 1, rounded.digits % sixDigits);
    out[length++] = 'e';
    out[length++] = rounded.exponent < 0 ? '-' : '+';
    const auto absExponent =
        static_cast<std::uint64_t>(rounded.exponent < 0 ? -rounded.exponent : rounded.exponent);
    out[length] = static_cast<char>('0' + absExponent / 100);
    writePair(out + length + 1, absExponent % 100);
    return length + static_cast<std::size_t>(exponentDigits);
}

}  // namespace

std::size_t formatDouble(double value, char* buffer) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t magnitudeBits = bits & ~signBit;
    if (magnitudeBits > infinityBits) {  // not a number, either sign
        std::memcpy(buffer, "nan", 3);
        return 3;
    }
    if (magnitudeBits == 0) {  // zero, either sign
        buffer[0] = '0';
        return 1;
    }
    std::size_t length = 0;
    if ((bits & signBit) != 0) {
        buffer[length++] = '-';
    }
    if (magnitudeBits == infinityBits) {
        std::memcpy(buffer + length, "inf", 3);
        return length + 3;
    }
    const auto magnitude = std::bit_cast<double>(magnitudeBits);
    if (magnitude >= fixedFormLow && magnitude < fixedFormHigh) {
        return length + formatFixed(magnitude, buffer + length);
    }
    return length + writeExponential(sevenDigitsOf(magnitude), buffer + length);
}

std::size_t formatLong(std::int32_t value, char* buffer) {
    std::size_t length = 0;
    auto magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        buffer[length++] = '-';
        magnitude = 0u - magnitude;  // modulo 2^32, so -2^31 too
    }
    return length + writeInteger(buffer + length, magnitude);
}
