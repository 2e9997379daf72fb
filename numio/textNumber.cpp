// Text-to-number conversion: textToDouble scans its text once, converting a short number
// straight from that scan, any other with the library's conversion of the pieces it
// found, and one out of range through a decimalNumber of the same pieces; textToLong
// accumulates its digits with the console layer's wrapping rule.

#include "numio/textNumber.h"

#include <cfloat>
#include <charconv>
#include <cstddef>
#include <system_error>

#include "console/characters.h"
#include "numio/decimalNumber.h"

namespace {

// The exponent digits the short conversion reads itself; a longer exponent, even one with
// leading zeros, goes to the description.
constexpr std::ptrdiff_t shortExponentDigits = 2;

const char* skipLeadingWhitespace(const char* p) {
    while (isWhitespace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

// The end of the run of digits that starts at p, in a zero-terminated text.
const char* digitsEnd(const char* p) {
    while (isDigit(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

// Takes an optional sign at p; tells whether it was "-".
bool takeSign(const char*& p) {
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') {
        ++p;
    }
    return negative;
}

// The value of a mantissa's digits while it is short, taken in the scan that finds them.
// Every digit counts, leading zeros too: a mantissa of more digits is left to the
// description, which strips them.
struct shortMantissa {
    std::uint64_t value = 0;
    std::size_t digits = 0;

    // Takes the run of digits at p; returns its end. The value is worked out only while the
    // mantissa stays short, so that a long one costs no chain of multiplications.
    const char* take(const char* p) {
        const char* end = digitsEnd(p);
        digits += static_cast<std::size_t>(end - p);
        if (digits <= shortMantissaDigits) {
            for (; p < end; ++p) {
                value = value * 10 + static_cast<std::uint64_t>(*p - '0');
            }
        }
        return end;
    }
};

}  // namespace

double textToDouble(const char* text) {
    const char* p = skipLeadingWhitespace(text);
    const bool negative = takeSign(p);

    // One scan finds the pieces of the number and, on the way, the value of its mantissa
    // while that is short. A short number is converted from that alone; any other from the
    // description made of the same pieces.
    shortMantissa mantissa;
    const char* integer = p;
    const char* integerEnd = mantissa.take(p);
    const char* fraction = integerEnd;
    const char* fractionEnd = integerEnd;
    p = integerEnd;
    if (*p == '.') {
        fraction = p + 1;
        fractionEnd = mantissa.take(fraction);
        p = fractionEnd;
    }
    // An exponent without digits is an exponent of zero, so its sign alone changes nothing.
    bool exponentNegative = false;
    const char* exponent = p;
    const char* exponentEnd = p;
    if (*p == 'e' || *p == 'E') {
        ++p;
        exponentNegative = takeSign(p);
        exponent = p;
        exponentEnd = digitsEnd(p);
    }

    if (mantissa.digits <= shortMantissaDigits && exponentEnd - exponent <= shortExponentDigits) {
        std::int64_t scale = 0;
        for (const char* q = exponent; q < exponentEnd; ++q) {
            scale = scale * 10 + (*q - '0');
        }
        scale = (exponentNegative ? -scale : scale) - (fractionEnd - fraction);
        double value = 0.0;
        if (exactShortValue(mantissa.value, scale, value)) {
            return negative ? -value : value;
        }
    }
    // Any other number: the library's correctly rounding conversion reads the same pieces,
    // which are in its form. Only a value that it finds out of range needs the description,
    // where the place of the first digit decides between infinity and zero. Where doubles
    // are computed in a wider format that conversion is not exact (see decimalNumber.cpp),
    // and every number goes to the description.
    if constexpr (FLT_EVAL_METHOD == 0) {
        double value = 0.0;
        if (std::from_chars(integer, exponentEnd, value).ec != std::errc::result_out_of_range) {
            return negative ? -value : value;
        }
    }
    decimalNumber number;
    number.setNegative(negative);
    number.addIntegerDigits(integer, integerEnd);
    number.addFractionDigits(fraction, fractionEnd);
    number.setExponentNegative(exponentNegative);
    number.addExponentDigits(exponent, exponentEnd);
    return toDouble(number);
}

std::int32_t textToLong(const char* text) {
    const char* p = skipLeadingWhitespace(text);
    const bool negative = takeSign(p);
    return signedWrapping(accumulateWrapping(0, p, digitsEnd(p)), negative);
}
