// accumulateWrapping: the digits of a span folded into a 32-bit value that wraps, eight at a
// time where the span allows.

#include "numio/wrappingInteger.h"

#include "numio/eightDigits.h"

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
