#ifndef NUMIO_WRAPPINGINTEGER_H
#define NUMIO_WRAPPINGINTEGER_H

// The signed decimal integer that numecho, numconv and xortable read: an optional sign
// and a run of digits, accumulated in 32 bits that wrap modulo 2^32 and read as two's
// complement. One grammar for the stream's reads and the conversion of a word; each
// caller keeps the bits it needs of the result. Pure code, no state.

#include <cstdint>

// value * 10^n + the number the n digits in [begin, end) denote, modulo 2^32. Every byte
// of the span is a decimal digit. Feeding a long run of digits span by span gives the
// same value as feeding it whole.
std::uint32_t accumulateWrapping(std::uint32_t value, const char* begin, const char* end);

// The two's complement of a magnitude accumulated modulo 2^32, negated for a "-".
constexpr std::int32_t signedWrapping(std::uint32_t magnitude, bool negative) {
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// The integer at the start of [begin, end): an optional "+" or "-", then the digits that
// follow, accumulated modulo 2^32 and negated modulo 2^32 for a "-". Nothing at or past
// end is read.
struct wrappingScan {
    const char* stop;     // past the digits; past the sign alone when no digit follows it
    std::uint32_t value;  // 0 when no digit came
    bool anyDigit;
};
wrappingScan scanWrappingInteger(const char* begin, const char* end);

#endif
