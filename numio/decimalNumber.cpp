// decimalNumber: the digits past the mantissa, counted, and past the kept ones also
// tested for a digit that is not zero, in one pass.

#include "numio/decimalNumber.h"

#include "characters/characters.h"
#include "numio/eightDigits.h"

digitsBeyondMantissa skipBeyondMantissa(const char* p, const char* end,
                                        std::int64_t significantCount) {
    // Up to the last kept digit the digits are only counted; past it, whether one is not
    // zero is noted as well. Eight a step.
    const std::int64_t keptLeft = significantCount < static_cast<std::int64_t>(keptDigitsMax)
                                      ? static_cast<std::int64_t>(keptDigitsMax) - significantCount
                                      : 0;
    constexpr std::uint64_t zeros = 0x3030303030303030;
    std::uint64_t nonZero = 0;
    const char* kept = end - p < keptLeft ? end : p + keptLeft;
    while (kept - p >= 8 && eightDigits(eightBytesAt(p))) {
        p += 8;
    }
    while (p != kept && isDigit(static_cast<unsigned char>(*p))) {
        ++p;
    }
    if (p == kept) {
        while (end - p >= 8) {
            const std::uint64_t eight = eightBytesAt(p);
            if (!eightDigits(eight)) {
                break;
            }
            nonZero |= eight ^ zeros;
            p += 8;
        }
        for (; p != end && isDigit(static_cast<unsigned char>(*p)); ++p) {
            nonZero |= static_cast<unsigned char>(*p - '0');
        }
    }
    return {p, nonZero != 0};
}
