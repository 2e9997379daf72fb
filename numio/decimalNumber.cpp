// decimalNumber: building the description in one scan, and its conversion.
//
// The conversion takes the first of these that decides, all from the description alone:
// - a number far outside the range of a double is infinity or zero by the place of its
//   first digit;
// - Clinger's fast path: a mantissa of at most 2^53 and a scale of at most 10^22 are
//   exact doubles, so one correctly rounded multiplication or division gives the value;
// - the Eisel-Lemire method: the mantissa, shifted to fill 64 bits, times the 128 leading
//   bits of 5^scale (numio/powersOfFive.h) gives the value's leading bits to within a
//   known error, and the rounding is decided unless that error straddles a boundary. A
//   mantissa cut off after 19 digits lies in [m, m + 1): when m and m + 1 round alike,
//   so does the number;
// - the exact path for what is left (exact halfway cases, numbers whose digits past the
//   19th decide): the library's correctly rounding conversion, std::from_chars, over the
//   kept digits, one more digit 1 when a dropped digit is not zero, and an exponent.

#include "numio/decimalNumber.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include "console/characters.h"
#include "numio/powersOfFive.h"

namespace decimalConversion {
bool productOfPowerOfFiveAt(std::uint64_t mantissa, std::int64_t scale, double& value);
}

namespace {

// The place of the first digit (its power of ten) beyond which every number is out of
// range: from 10^309 on everything exceeds the largest double; below 10^-324 everything
// is under half the smallest subnormal (about 2.47e-324).
constexpr std::int64_t firstPlaceTooLarge = 309;
constexpr std::int64_t firstPlaceTooSmall = -325;

constexpr double infinity = std::numeric_limits<double>::infinity();

// The double's fields.
constexpr int fractionBits = 52;
constexpr int biasedExponentInfinite = 0x7ff;
constexpr int exponentBias = 1023;

// The kept digits, the sticky digit, "e", and an exponent of at most 20 characters.
constexpr std::size_t libraryTextMax = keptDigitsMax + 1 + 1 + 20;

double exactConversion(const decimalNumber& number, std::int64_t firstPlace) {
    char text[libraryTextMax];
    std::size_t length = static_cast<std::size_t>(
        std::to_chars(text, text + mantissaDigitsMax, number.mantissa()).ptr - text);
    std::memcpy(text + length, number.tail(), number.tailCount());
    length += number.tailCount();
    if (number.droppedNonZero()) {
        text[length++] = '1';
    }
    // The digits read as an integer, so that their last one has place firstPlace - length + 1.
    const std::int64_t exponent = firstPlace - static_cast<std::int64_t>(length) + 1;
    text[length++] = 'e';
    length = static_cast<std::size_t>(
        std::to_chars(text + length, text + sizeof text, exponent).ptr - text);
    double value = 0.0;
    if (std::from_chars(text, text + length, value).ec == std::errc::result_out_of_range) {
        // A value below 10 cannot be too large, nor one of 10 or more too small.
        return firstPlace > 0 ? infinity : 0.0;
    }
    return value;
}

double magnitudeOf(const decimalNumber& number) {
    const std::int64_t count = number.significantCount();
    if (count == 0) {
        return 0.0;
    }
    const std::int64_t scale = number.scale();
    const std::int64_t mantissaDigits = count < static_cast<std::int64_t>(mantissaDigitsMax)
                                            ? count
                                            : static_cast<std::int64_t>(mantissaDigitsMax);
    const std::int64_t firstPlace = scale + mantissaDigits - 1;
    if (firstPlace >= firstPlaceTooLarge) {
        return infinity;
    }
    if (firstPlace <= firstPlaceTooSmall) {
        return 0.0;
    }
    // Now scale lies in [firstPlaceTooSmall - 17, firstPlaceTooLarge - 1], inside the table.
    // toDouble has tried the exact operands already.
    const std::uint64_t mantissa = number.mantissa();
    double value = 0.0;
    if (count <= static_cast<std::int64_t>(mantissaDigitsMax)) {
        if (decimalConversion::productOfPowerOfFiveAt(mantissa, scale, value)) {
            return value;
        }
    } else {
        double above = 0.0;
        if (decimalConversion::productOfPowerOfFive(mantissa, scale, value) &&
            decimalConversion::productOfPowerOfFive(mantissa + 1, scale, above) && value == above) {
            return value;
        }
    }
    return exactConversion(number, firstPlace);
}

}  // namespace

const char* decimalNumber::takeTail(const char* p, const char* end) {
    const char* run = p;
    for (; p != end && isDigit(static_cast<unsigned char>(*p)); ++p) {
        if (tailCount_ < tailMax) {
            tail_[tailCount_++] = *p;
        } else if (*p != '0') {
            droppedNonZero_ = true;
        }
    }
    significantCount_ = saturatedAdd(significantCount_, p - run);
    return p;
}

double toDoubleBeyondExactOperands(const decimalNumber& number) {
    const double magnitude = magnitudeOf(number);
    return number.negative() ? -magnitude : magnitude;
}

namespace decimalConversion {

[[gnu::always_inline]] inline bool productOfPowerOfFiveAt(std::uint64_t mantissa,
                                                          std::int64_t scale, double& value) {
    const auto q = static_cast<int>(scale);
    const powerOfFive& power = leadingBitsOfPowerOfFive(q);
    // mantissa x 10^q = (w x 2^-leadingZeros) x (T x 2^(floor(q log2 5) - 127)) x 2^q, with
    // w the mantissa filling 64 bits and T the table's 128 bits: w x T has 191 or 192
    // bits, of which `high` and `low` are the top 128.
    const int leadingZeros = std::countl_zero(mantissa);
    const std::uint64_t w = mantissa << leadingZeros;
    wideProduct product = multiplyWide(w, power.high);
    // 54 bits are kept (the double's 53 and the rounding bit); `below` are the bits of
    // `high` under them.
    auto belowMask = [&product] { return (std::uint64_t{1} << (9 + (product.high >> 63))) - 1; };
    // Leaving out w x low errs by less than one unit of `high`: that decides nothing unless
    // the bits under the kept ones are next to all zeros or all ones.
    std::uint64_t below = product.high & belowMask();
    if (below <= 1 || below >= belowMask() - 1) {
        const wideProduct second = multiplyWide(w, power.low);
        product.low += second.high;
        product.high += product.low < second.high ? 1 : 0;
        below = product.high & belowMask();
        // Now the computed 128 bits lie within (-1, 2) units of `low` of the true ones: the
        // rounding is open when that interval reaches a boundary of the kept bits, or
        // when the bits under them may all be zero (an exact halfway case, say).
        constexpr std::uint64_t lowMax = ~std::uint64_t{0};
        if ((below == 0 && product.low < 4) || (below == belowMask() && product.low > lowMax - 4)) {
            return false;
        }
    }
    // Here the bits under the kept ones are certain not to be all zero: a rounding bit
    // always rounds up, never to even.
    const auto upperBit = static_cast<int>(product.high >> 63);
    std::uint64_t kept = product.high >> (upperBit + 9);  // 54 bits
    int biased = floorLog2PowerOfTen(q) + 63 + upperBit - leadingZeros + exponentBias;
    if (biased <= 0) {
        // A subnormal: the rounding bit moves up by 1 - biased places.
        const int shift = 1 - biased;
        if (shift >= 64) {
            value = 0.0;
            return true;
        }
        kept = ((kept >> shift) + 1) >> 1;
        // Rounding up to 2^52 gives the smallest normal double, whose bits are the same.
        value = std::bit_cast<double>(kept);
        return true;
    }
    kept = (kept + 1) >> 1;
    if (kept == std::uint64_t{1} << (fractionBits + 1)) {
        kept >>= 1;
        ++biased;
    }
    if (biased >= biasedExponentInfinite) {
        value = infinity;
        return true;
    }
    value = std::bit_cast<double>((static_cast<std::uint64_t>(biased) << fractionBits) |
                                  (kept & ((std::uint64_t{1} << fractionBits) - 1)));
    return true;
}

bool productOfPowerOfFive(std::uint64_t mantissa, std::int64_t scale, double& value) {
    return productOfPowerOfFiveAt(mantissa, scale, value);
}

}  // namespace decimalConversion
