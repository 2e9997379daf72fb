// The integer grammar that wraps modulo 2^32: scanWrappingInteger over a text, and
// accumulateWrapping, which folds the digits of a span into the 32-bit value eight at a time
// where the span allows.

#include "numio/wrappingInteger.h"

#include "characters/characters.h"
#include "numio/eightDigits.h"
#include "numio/sign.h"

std::uint32_t accumulateWrapping(std::uint32_t value, const char* begin, const char* end) {
    constexpr std::uint32_t tenToTheEight = 100'000'000u;
    const char* p = begin;
    while (end - p >= 8) {
        value = value * tenToTheEight + valueOfEightDigits(eightBytesAt(p));
        p += 8;
    }
    for (; p < end; ++p) {
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    }
    return value;
}

wrappingScan scanWrappingInteger(const char* begin, const char* end) {
    textCursor at{begin, end};
    const bool negative = takeSign(at);
    const char* digits = at.p;
    const bool anyDigit = at.moveTo(skipDigits(at.p, at.end));
    const std::uint32_t magnitude = accumulateWrapping(0, digits, at.p);
    return {at.p, static_cast<std::uint32_t>(signedWrapping(magnitude, negative)), anyDigit};
}
