#ifndef TESTS_SUPPORT_HALFWAYTEXTS_H
#define TESTS_SUPPORT_HALFWAYTEXTS_H

// The exact decimal texts of doubles and of the midpoints between neighbouring doubles,
// for the tests that put a text on, just below or just above a rounding boundary. Built
// with integer arithmetic alone, so that they are the same on every machine whatever its
// long double, and apart from the number code and from exactReference.h, which checks
// them. A double, or the midpoint of two, is k x 2^e; for e >= 0 that is the integer k
// doubled e times, and for e < 0 it is k x 5^-e with the point -e places from the right.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace halfwayTexts {

// A non-negative value k x 2^e.
struct dyadic {
    std::uint64_t k;
    int e;
};

// The value of a non-negative double. Positive infinity stands for 2^1024, the step past
// the largest double: halfway to it is where a text starts to round to infinity.
inline dyadic valueOf(double x) {
    if (std::isinf(x)) {
        return {1, 1024};
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biasedExponent = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biasedExponent == 0) {
        return {fraction, -1074};
    }
    return {fraction | (std::uint64_t{1} << 52), biasedExponent - 1075};
}

// The exact midpoint of two neighbouring non-negative doubles, low below high (high may be
// infinity), over low's exponent: high's significand moves up by at most one place, or by
// 53 for infinity's 1 x 2^1024, so the sum fits 64 bits. Any pair for which it would not
// is no pair of neighbours, and no test builds one.
inline dyadic midpoint(double low, double high) {
    const dyadic a = valueOf(low);
    const dyadic b = valueOf(high);
    const int shift = b.e - a.e;
    if (shift < 0 || shift > 62 || (b.k >> (62 - shift)) != 0) {
        std::abort();
    }
    return {a.k + (b.k << shift), a.e - 1};
}

namespace detail {

// digits = digits x factor, one decimal digit per element, least significant first.
// factor < 2^32, so a digit's product and carry stay far below 2^64.
inline void multiply(std::vector<std::uint8_t>& digits, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (auto& digit : digits) {
        const std::uint64_t product = digit * factor + carry;
        digit = static_cast<std::uint8_t>(product % 10);
        carry = product / 10;
    }
    for (; carry != 0; carry /= 10) {
        digits.push_back(static_cast<std::uint8_t>(carry % 10));
    }
}

}  // namespace detail

// "d.ddd...e+x": every significant digit of a value that is not zero, a point after the
// first digit (also when no digit follows it), no trailing zeros, then the power of ten.
inline std::string exactText(dyadic value) {
    std::vector<std::uint8_t> digits;
    for (std::uint64_t k = value.k; k != 0; k /= 10) {
        digits.push_back(static_cast<std::uint8_t>(k % 10));
    }
    if (digits.empty()) {
        std::abort();  // zero has no significant digit
    }
    // The power of ten of digits[0].
    int lastPlace = 0;
    constexpr int twoStep = 30;   // 2^30 at a time
    constexpr int fiveStep = 13;  // 5^13 < 2^32 at a time
    for (int left = value.e; left > 0; left -= twoStep) {
        detail::multiply(digits, std::uint64_t{1} << (left < twoStep ? left : twoStep));
    }
    for (int left = -value.e; left > 0; left -= fiveStep) {
        std::uint64_t factor = 1;
        for (int i = 0; i < (left < fiveStep ? left : fiveStep); ++i) {
            factor *= 5;
        }
        detail::multiply(digits, factor);
        lastPlace -= left < fiveStep ? left : fiveStep;
    }
    std::size_t first = 0;
    while (digits[first] == 0) {
        ++first;  // trailing zeros of the value
    }
    lastPlace += static_cast<int>(first);
    const int exponent = lastPlace + static_cast<int>(digits.size() - first) - 1;
    std::string text;
    for (std::size_t i = digits.size(); i-- > first;) {
        text += static_cast<char>('0' + digits[i]);
        if (i + 1 == digits.size()) {
            text += '.';
        }
    }
    return text + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

// The exact text of a positive finite double.
inline std::string exactText(double x) { return exactText(valueOf(x)); }

// The exact text of the midpoint of two neighbouring non-negative doubles, low first.
inline std::string midpointText(double low, double high) { return exactText(midpoint(low, high)); }

}  // namespace halfwayTexts

#endif
