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

// The exponent's digits are taken by value whatever their count; its magnitude is held
// saturated at this bound, far beyond the length of any text in memory, so that the
// mantissa's digits can still cancel every exponent that could make a finite result.
constexpr std::int64_t exponentBound = 100'000'000'000'000'000;

// A mantissa of up to this many digits is accumulated exactly in 64 bits.
constexpr std::size_t exactMantissaDigits = 19;

// Below this the exponent goes to the library conversion as written in the text.
constexpr std::int64_t plainExponentBound = 100'000;

// Any double, and any point halfway between two neighbouring doubles, has fewer
// significant decimal digits than this. Keeping that many significant digits and
// standing in a single 1 for whatever non-zero digits follow keeps the value on the
// same side of every halfway point, so rounding the shortened text rounds the number.
constexpr std::size_t keptDigits = 800;

// Decimal exponents (of the first significant digit) beyond which a value is certainly
// infinity or certainly rounds to zero: the largest double is about 1.8e308 and half
// the smallest subnormal about 2.5e-324.
constexpr std::int64_t largestFiniteExponent = 308;
constexpr std::int64_t smallestNonZeroExponent = -324;

// The powers of ten that are exact as doubles, for the conversion that needs only one
// correctly rounded multiplication or division.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largestExactPower = 22;
constexpr std::uint64_t largestExactInteger = std::uint64_t{1} << std::numeric_limits<double>::digits;

// The parts of a decimal number found at the start of a text (after whitespace).
struct decimalText {
    bool negative = false;
    const char* integerBegin = nullptr;  // the digits before any "."
    const char* integerEnd = nullptr;
    const char* fractionBegin = nullptr;  // the digits after the "."
    const char* fractionEnd = nullptr;
    const char* end = nullptr;  // just past the number, exponent included
    bool exponentWritten = false;  // an exponent with at least one digit follows
    std::int64_t exponent = 0;  // its signed value, saturated at exponentBound
    std::size_t digitCount = 0;  // digits of the mantissa, both sides of the "."
    std::uint64_t mantissa = 0;  // their value while digitCount <= exactMantissaDigits
};

const char* takeDigits(const char* p, decimalText& number) {
    for (; isDigit(*p); ++p) {
        if (++number.digitCount <= exactMantissaDigits) {
            number.mantissa = number.mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    }
    return p;
}

decimalText scanDecimal(const char* p) {
    decimalText number;
    if (*p == '+' || *p == '-') {
        number.negative = *p == '-';
        ++p;
    }
    number.integerBegin = p;
    p = takeDigits(p, number);
    number.integerEnd = p;
    if (*p == '.') {
        ++p;
    }
    number.fractionBegin = p;
    p = takeDigits(p, number);
    number.fractionEnd = p;
    number.end = p;
    if (number.digitCount == 0 || (*p != 'e' && *p != 'E')) {
        return number;
    }
    ++p;
    bool exponentNegative = false;
    if (*p == '+' || *p == '-') {
        exponentNegative = *p == '-';
        ++p;
    }
    std::int64_t magnitude = 0;
    for (; isDigit(*p); ++p) {
        number.exponentWritten = true;
        if (magnitude < exponentBound) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    number.exponent = exponentNegative ? -magnitude : magnitude;
    // Without a digit the exponent is zero; the "e" and its sign still belong to the
    // number's text but change nothing.
    number.end = p;
    return number;
}

constexpr double infinity = std::numeric_limits<double>::infinity();

// The mantissa's digits, both sides of the ".", as one sequence.
class mantissaDigits {
public:
    explicit mantissaDigits(const decimalText& number)
        : number_(number), p_(number.integerBegin) {
        if (p_ == number_.integerEnd) {
            p_ = number_.fractionBegin;
        }
    }
    bool done() const { return p_ == number_.fractionEnd; }
    char next() {
        char c = *p_++;
        if (p_ == number_.integerEnd) {
            p_ = number_.fractionBegin;
        }
        return c;
    }

private:
    const decimalText& number_;
    const char* p_;
};

// The general conversion, for mantissas of any length and exponents of any size: finds
// the decimal exponent of the first significant digit, settles the values that are
// certainly out of range, and hands the significant digits with a small exponent to the
// correctly rounding library conversion.
double convertNormalised(const decimalText& number) {
    mantissaDigits digits(number);
    std::int64_t leadingZeros = 0;
    char first = '0';
    while (!digits.done() && (first = digits.next()) == '0') {
        ++leadingZeros;
    }
    if (first == '0') {
        return 0.0;
    }
    std::int64_t integerDigits = number.integerEnd - number.integerBegin;
    std::int64_t firstExponent = integerDigits - 1 - leadingZeros + number.exponent;
    if (firstExponent > largestFiniteExponent) {
        return infinity;
    }
    if (firstExponent < smallestNonZeroExponent) {
        return 0.0;
    }

    // Significant digits, a stand-in for the rest, "e", the exponent.
    char text[keptDigits + 1 + 1 + std::numeric_limits<std::int64_t>::digits10 + 2];
    std::size_t length = 0;
    text[length++] = first;
    while (!digits.done() && length < keptDigits) {
        text[length++] = digits.next();
    }
    while (!digits.done()) {
        if (digits.next() != '0') {
            text[length++] = '1';
            break;
        }
    }
    std::int64_t lastExponent = firstExponent - static_cast<std::int64_t>(length - 1);
    text[length++] = 'e';
    char* end = std::to_chars(text + length, text + sizeof text, lastExponent).ptr;

    double value = 0.0;
    std::from_chars_result result = std::from_chars(text, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // The library leaves the value alone when it rounds to infinity or to zero.
        return firstExponent > 0 ? infinity : 0.0;
    }
    return value;
}

double convertMagnitude(const decimalText& number) {
    if (number.digitCount == 0) {
        return 0.0;
    }
    std::int64_t exponent = number.exponent;
    if (number.digitCount > exactMantissaDigits || exponent >= plainExponentBound ||
        exponent <= -plainExponentBound) {
        return convertNormalised(number);
    }

    // A mantissa and a power of ten that are both exact doubles: one correctly rounded
    // operation gives the correctly rounded result.
    std::int64_t scale = exponent - (number.fractionEnd - number.fractionBegin);
    if (number.mantissa <= largestExactInteger && scale >= -largestExactPower &&
        scale <= largestExactPower) {
        double mantissa = static_cast<double>(number.mantissa);
        return scale >= 0 ? mantissa * exactPowersOfTen[scale] : mantissa / exactPowersOfTen[-scale];
    }

    // The text itself, from its first digit or "." to the end of its exponent, is in the
    // library conversion's own form.
    const char* begin = number.integerBegin;
    const char* end = number.exponentWritten ? number.end : number.fractionEnd;
    double value = 0.0;
    std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end) {
        return convertNormalised(number);
    }
    return value;
}

}  // namespace

double textToDouble(const char* text) {
    while (isWhitespace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    decimalText number = scanDecimal(text);
    double magnitude = convertMagnitude(number);
    return number.negative ? -magnitude : magnitude;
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
