// Text-to-number conversion: textToDouble and textToLong, and the growable textBuffer.

#include "numio/textnumber.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "console/console.h"

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A mantissa of up to this many digits is an exact double whatever its digits.
constexpr std::ptrdiff_t exactMantissaDigits = std::numeric_limits<double>::digits10;

// The short conversion takes exponents of at most this many digits.
constexpr int shortExponentDigits = 2;

// When a value is out of range, its exponent is held saturated at this bound, far
// beyond the length of any text in memory, so that the mantissa's digits still decide
// between infinity and zero.
constexpr std::int64_t exponentBound = 100'000'000'000'000'000;

// The powers of ten that are exact as doubles, for the conversion that needs only one
// correctly rounded multiplication or division.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largestExactPower = 22;

constexpr double infinity = std::numeric_limits<double>::infinity();

// The magnitude of a number whose correctly rounded value the library found out of
// range, that is infinity or zero: infinity when its first significant digit stands
// at 10^1 or above, since a value below 10 cannot be too large, nor one of 10 or more
// too small. The text starts with a digit or "." and holds a non-zero digit.
double outOfRange(const char* p) {
    std::int64_t integerDigits = 0;
    std::int64_t leadingZeros = 0;
    bool significant = false;
    for (; isDigit(*p); ++p) {
        significant = significant || *p != '0';
        if (significant) {
            ++integerDigits;
        }
    }
    if (*p == '.') {
        for (++p; isDigit(*p) && !significant; ++p) {
            significant = *p != '0';
            leadingZeros += significant ? 0 : 1;
        }
        while (isDigit(*p)) {
            ++p;
        }
    }
    std::int64_t exponent = 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negative = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        for (; isDigit(*p); ++p) {
            if (exponent < exponentBound) {
                exponent = exponent * 10 + (*p - '0');
            }
        }
        exponent = negative ? -exponent : exponent;
    }
    std::int64_t firstDigitExponent =
        integerDigits > 0 ? integerDigits - 1 + exponent : -1 - leadingZeros + exponent;
    return firstDigitExponent > 0 ? infinity : 0.0;
}

// The common short text, converted exactly: at most 15 digits (so that their value
// is an exact double), an exponent of at most two digits, and a power of ten that is
// an exact double, so that one correctly rounded operation gives the correctly rounded
// result. False, with nothing stored, for any other text.
bool convertShort(const char* p, double& value) {
    std::uint64_t mantissa = 0;
    std::ptrdiff_t digits = 0;
    int fractionDigits = 0;
    for (; isDigit(*p); ++p) {
        if (++digits > exactMantissaDigits) {
            return false;
        }
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (*p == '.') {
        for (++p; isDigit(*p); ++p) {
            if (++digits > exactMantissaDigits) {
                return false;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++fractionDigits;
        }
    }
    int exponent = 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negative = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        int exponentDigits = 0;
        for (; isDigit(*p); ++p) {
            if (++exponentDigits > shortExponentDigits) {
                return false;
            }
            exponent = exponent * 10 + (*p - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    int scale = exponent - fractionDigits;
    if (scale < -largestExactPower || scale > largestExactPower) {
        return false;
    }
    double exact = static_cast<double>(mantissa);
    value = scale >= 0 ? exact * exactPowersOfTen[scale] : exact / exactPowersOfTen[-scale];
    return true;
}

// The magnitude of a number whose text, after any sign, starts at begin.
double convertMagnitude(const char* begin) {
    if (!isDigit(*begin) && !(*begin == '.' && isDigit(begin[1]))) {
        return 0.0;  // no digit in the mantissa
    }
    double value = 0.0;
    if (convertShort(begin, value)) {
        return value;
    }
    // From its first digit or "." on, the text is in the form of the library conversion,
    // which rounds correctly whatever the number of digits and ends where this grammar
    // ends: an exponent without digits is left out, and neither hexadecimal nor
    // spelled-out values can start with a digit or ".". It leaves the value alone when
    // that rounds to infinity or to zero.
    const char* end = begin + std::strlen(begin);
    if (std::from_chars(begin, end, value).ec == std::errc::result_out_of_range) {
        return outOfRange(begin);
    }
    return value;
}

}  // namespace

double textToDouble(const char* text) {
    while (isWhitespace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    double magnitude = convertMagnitude(text);
    return negative ? -magnitude : magnitude;
}

std::int32_t textToLong(const char* text) {
    while (isWhitespace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    std::uint32_t value = 0;
    for (; isDigit(*text); ++text) {
        value = value * 10u + static_cast<std::uint32_t>(*text - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

// ---------------------------------------------------------------------------
// textBuffer

textBuffer::~textBuffer() { std::free(data_); }

bool textBuffer::append(char c) {
    if (length_ + 1 >= capacity_) {
        std::size_t wanted = capacity_ == 0 ? 64 : capacity_ * 2;
        if (wanted <= capacity_ || !reserve(wanted)) {
            return false;
        }
    }
    data_[length_++] = c;
    data_[length_] = '\0';
    return true;
}

bool textBuffer::reserve(std::size_t capacity) {
    char* grown = static_cast<char*>(std::realloc(data_, capacity));
    if (grown == nullptr) {
        return false;
    }
    data_ = grown;
    capacity_ = capacity;
    return true;
}

void textBuffer::swap(textBuffer& other) {
    char* data = data_;
    std::size_t length = length_;
    std::size_t capacity = capacity_;
    data_ = other.data_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.data_ = data;
    other.length_ = length;
    other.capacity_ = capacity;
}
