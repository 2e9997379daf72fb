// decimalNumber: building the description in one scan, and its conversion.
//
// The conversion takes the first of these that decides, all from the description alone
// (for a mantissa of up to 19 digits the fast path and the product are in the header, where
// the readers' scans take them in; the rest is here):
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

namespace {

// The place of the first digit (its power of ten) beyond which every number is out of
// range: from 10^309 on everything exceeds the largest double; below 10^-324 everything
// is under half the smallest subnormal (about 2.47e-324).
constexpr std::int64_t firstPlaceTooLarge = 309;
constexpr std::int64_t firstPlaceTooSmall = -325;

constexpr double infinity = std::numeric_limits<double>::infinity();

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
    // A mantissa of up to 19 digits is the whole number, and toDouble has tried the exact
    // operands and the product on it already. A longer one lies in [m, m + 1) x 10^scale,
    // with the scale inside the table here.
    const std::uint64_t mantissa = number.mantissa();
    double value = 0.0;
    double above = 0.0;
    if (count > static_cast<std::int64_t>(mantissaDigitsMax) &&
        decimalConversion::productOfPowerOfFive(mantissa, scale, value) &&
        decimalConversion::productOfPowerOfFive(mantissa + 1, scale, above) && value == above) {
        return value;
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
