#ifndef NUMIO_WRAPPINGINTEGER_H
#define NUMIO_WRAPPINGINTEGER_H

// The signed decimal integer that numecho, numconv and xortable read: an optional sign
// and a run of digits, accumulated in 32 bits that wrap modulo 2^32 and read as two's
// complement. One grammar for the stream's reads and the conversion of a word; each
// caller keeps the bits it needs of the result. Pure code, no state.

#include <cstdint>

#include "numio/sign.h"

// value * 10^n + the number the n digits in [begin, end) denote, modulo 2^32. Every byte
// of the span is a decimal digit. Feeding a long run of digits span by span gives the
// same value as feeding it whole.
std::uint32_t accumulateWrapping(std::uint32_t value, const char* begin, const char* end);

// The two's complement of a magnitude accumulated modulo 2^32, negated for a "-".
constexpr std::int32_t signedWrapping(std::uint32_t magnitude, bool negative) {
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// The integer from a source that can peek at its next byte and take it (for the sign) and
// hand out the digits that follow as spans (begin, end, empty()), one run after another
// until an empty span: an optional "+" or "-", then the digits, accumulated modulo 2^32
// and negated modulo 2^32 for a "-". Sets `value` and tells whether any digit came; with
// none, `value` is 0.
template <class Source>
bool scanWrappingInteger(Source& source, std::uint32_t& value) {
    const bool negative = takeSign(source);
    std::uint32_t magnitude = 0;
    bool anyDigit = false;
    for (auto digits = source.takeDigits(); !digits.empty(); digits = source.takeDigits()) {
        magnitude = accumulateWrapping(magnitude, digits.begin, digits.end);
        anyDigit = true;
    }
    value = static_cast<std::uint32_t>(signedWrapping(magnitude, negative));
    return anyDigit;
}

#endif
