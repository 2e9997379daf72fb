// decimalNumber: building the description from digit spans, and its conversion.
//
// The conversion takes one of three roads, all from the description alone: a number far
// outside the range of a double is infinity or zero by the place of its first digit; a
// short one (at most 15 significant digits and a scale of at most 10^22, both exact as
// doubles) takes one correctly rounded multiplication or division; every other one goes
// to the library's correctly rounding conversion, std::from_chars, as its kept digits,
// one more digit 1 when a dropped digit is not zero, and an exponent.

#include "numio/decimalNumber.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// a + n, or a - n, held within [-exponentBound, exponentBound]; a lies within it.
std::int64_t saturatedAdd(std::int64_t a, std::size_t n) {
    const auto room = static_cast<std::uint64_t>(exponentBound - a);
    return n >= room ? exponentBound : a + static_cast<std::int64_t>(n);
}

std::int64_t saturatedSubtract(std::int64_t a, std::size_t n) {
    const auto room = static_cast<std::uint64_t>(a + exponentBound);
    return n >= room ? -exponentBound : a - static_cast<std::int64_t>(n);
}

const char* skipZeros(const char* begin, const char* end) {
    while (begin < end && *begin == '0') {
        ++begin;
    }
    return begin;
}

static_assert(shortMantissaDigits <= std::numeric_limits<double>::digits10,
              "a short mantissa is an exact double whatever its digits");

// The place of the first digit (its power of ten) beyond which every number is out of
// range: from 10^309 on everything exceeds the largest double; below 10^-324 everything
// is under half the smallest subnormal (about 2.47e-324).
constexpr std::int64_t firstPlaceTooLarge = 309;
constexpr std::int64_t firstPlaceTooSmall = -325;

constexpr double infinity = std::numeric_limits<double>::infinity();

// The digits, the sticky digit, "e", an exponent of at most 20 characters and a
// terminating zero.
constexpr std::size_t libraryTextMax = keptDigitsMax + 1 + 1 + 20 + 1;

// The library's correctly rounded conversion of text[0, length), which has room for a
// terminating zero after it: false when the value is out of range. Where doubles are
// computed in a wider format (FLT_EVAL_METHOD not 0, as on 32-bit x86's x87 unit) the C++
// library's from_chars rounds some values twice and ends one unit off; the C library's
// strtod, which works on integers, is exact there.
bool libraryConversion(char* text, std::size_t length, double& value) {
    if constexpr (FLT_EVAL_METHOD == 0) {
        return std::from_chars(text, text + length, value).ec != std::errc::result_out_of_range;
    } else {
        text[length] = '\0';
        errno = 0;
        value = std::strtod(text, nullptr);
        return errno != ERANGE || (value != 0.0 && value != infinity);
    }
}

double magnitudeOf(const decimalNumber& number) {
    std::size_t count = number.digitCount();
    const char* digits = number.digits();
    if (count == 0) {
        return 0.0;
    }
    const std::int64_t exponent = number.exponent();
    const std::int64_t firstPlace = exponent - 1;
    if (firstPlace >= firstPlaceTooLarge) {
        return infinity;
    }
    // cppcheck-suppress knownConditionTrueFalse ; true for every text with an exponent below -324
    if (firstPlace <= firstPlaceTooSmall) {
        return 0.0;
    }
    const bool sticky = number.droppedNonZero();
    if (!sticky) {
        // Trailing zeros only scale the value; without them more numbers are short.
        while (digits[count - 1] == '0') {
            --count;
        }
        if (count <= shortMantissaDigits) {
            std::uint64_t mantissa = 0;
            for (std::size_t i = 0; i < count; ++i) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(digits[i] - '0');
            }
            double value = 0.0;
            if (exactShortValue(mantissa, exponent - static_cast<std::int64_t>(count), value)) {
                return value;
            }
        }
    }
    char text[libraryTextMax];
    std::memcpy(text, digits, count);
    std::size_t length = count;
    if (sticky) {
        text[length++] = '1';
    }
    text[length++] = 'e';
    const std::int64_t scale = exponent - static_cast<std::int64_t>(length - 1);
    const char* textEnd = std::to_chars(text + length, text + sizeof text, scale).ptr;
    length = static_cast<std::size_t>(textEnd - text);
    double value = 0.0;
    if (!libraryConversion(text, length, value)) {
        // A value below 10 cannot be too large, nor one of 10 or more too small.
        return firstPlace > 0 ? infinity : 0.0;
    }
    return value;
}

}  // namespace

void decimalNumber::addIntegerDigits(const char* begin, const char* end) {
    if (digitCount_ == 0) {
        begin = skipZeros(begin, end);
    }
    addSignificant(begin, end);
    pointPlace_ = saturatedAdd(pointPlace_, static_cast<std::size_t>(end - begin));
}

void decimalNumber::addFractionDigits(const char* begin, const char* end) {
    if (digitCount_ == 0) {
        const char* significant = skipZeros(begin, end);
        pointPlace_ = saturatedSubtract(pointPlace_, static_cast<std::size_t>(significant - begin));
        begin = significant;
    }
    addSignificant(begin, end);
}

void decimalNumber::addSignificant(const char* begin, const char* end) {
    const auto length = static_cast<std::size_t>(end - begin);
    const std::size_t kept =
        length < keptDigitsMax - digitCount_ ? length : keptDigitsMax - digitCount_;
    std::memcpy(digits_ + digitCount_, begin, kept);
    digitCount_ += kept;
    // cppcheck-suppress knownConditionTrueFalse ; false for a text past keptDigitsMax digits
    if (kept == length) {
        return;
    }
    droppedCount_ = saturatedAdd(droppedCount_, length - kept);
    if (!droppedNonZero_) {
        droppedNonZero_ = skipZeros(begin + kept, end) != end;
    }
}

void decimalNumber::addExponentDigits(const char* begin, const char* end) {
    for (const char* p = begin; p < end && writtenExponent_ < exponentBound; ++p) {
        writtenExponent_ = writtenExponent_ * 10 + (*p - '0');
    }
    if (writtenExponent_ > exponentBound) {
        writtenExponent_ = exponentBound;
    }
}

std::int64_t decimalNumber::exponent() const {
    return pointPlace_ + (exponentNegative_ ? -writtenExponent_ : writtenExponent_);
}

double toDouble(const decimalNumber& number) {
    const double magnitude = magnitudeOf(number);
    return number.negative() ? -magnitude : magnitude;
}
