// accumulateWrapping: the digits of a span folded into a 32-bit value that wraps, sixteen
// or eight at a time where the span allows.

#include "numio/wrappingInteger.h"

#include "characters/characters.h"

std::uint32_t accumulateWrapping(std::uint32_t value, const char* begin, const char* end) {
    constexpr std::uint32_t tenToTheEight = 100'000'000u;
    // 10^16 modulo 2^32: sixteen digits a step keep the chain of dependent
    // multiplications short; the two groups of eight are independent of value.
    constexpr auto tenToTheSixteen = static_cast<std::uint32_t>(10'000'000'000'000'000ull);
    const char* p = begin;
    while (end - p >= 16) {
        const std::uint32_t group = valueOfEightDigits(eightBytesAt(p)) * tenToTheEight +
                                    valueOfEightDigits(eightBytesAt(p + 8));
        value = value * tenToTheSixteen + group;
        p += 16;
    }
    while (end - p >= 8) {
        value = value * tenToTheEight + valueOfEightDigits(eightBytesAt(p));
        p += 8;
    }
    for (; p < end; ++p) {
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    }
    return value;
}
