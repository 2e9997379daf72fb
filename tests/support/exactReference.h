#ifndef TESTS_SUPPORT_EXACTREFERENCE_H
#define TESTS_SUPPORT_EXACTREFERENCE_H

// A slow, exact reference for the general number format, written apart from the
// formatting code and sharing nothing with it. The double is expanded into all the
// decimal digits of its binary value with a small big integer in base 10^9; the
// roundings are then done on those digits, halfway cases away from zero.
// Used by the format tests and the format fuzzer.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace exactReference {

// value = 0.d1 d2 d3 ... x 10^(pointPosition): digits holds every decimal digit of
// the exact value, the first one not zero.
struct decimalExpansion {
    std::string digits;
    int pointPosition = 0;
};

namespace detail {

constexpr std::uint32_t limbBase = 1000000000;

// number = number * factor, with number in base 10^9, least significant limb first.
inline void multiply(std::vector<std::uint32_t>& number, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : number) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    while (carry != 0) {
        number.push_back(static_cast<std::uint32_t>(carry % limbBase));
        carry /= limbBase;
    }
}

inline std::string toDecimal(const std::vector<std::uint32_t>& number) {
    std::string text = std::to_string(number.back());
    for (std::size_t i = number.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(number[i]);
        text.append(9 - limb.size(), '0');
        text += limb;
    }
    return text;
}

// floor(value / 10^place) rounded half away from zero, as decimal digits ("0" for zero).
inline std::string roundToPlace(const decimalExpansion& x, int place) {
    // Digit i of x.digits has place value 10^(pointPosition - 1 - i).
    const long keep = long{x.pointPosition} - place;  // digits at or above 10^place
    std::string kept;
    for (long i = 0; i < keep; ++i) {
        kept +=
            i < static_cast<long>(x.digits.size()) ? x.digits[static_cast<std::size_t>(i)] : '0';
    }
    const bool roundUp = keep >= 0 && keep < static_cast<long>(x.digits.size()) &&
                         x.digits[static_cast<std::size_t>(keep)] >= '5';
    if (kept.empty()) kept.push_back('0');  // not = "0": GCC 12 warns falsely (-Wrestrict) there
    if (roundUp) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i - 1];
        }
    }
    return kept;
}

}  // namespace detail

// All the decimal digits of a positive finite double.
inline decimalExpansion expand(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = -1074;
    if (biasedExponent != 0) {
        significand |= std::uint64_t{1} << 52;
        binaryExponent = biasedExponent - 1075;
    }
    // magnitude = significand * 2^binaryExponent.
    std::vector<std::uint32_t> number;
    number.push_back(static_cast<std::uint32_t>(significand % detail::limbBase));
    number.push_back(static_cast<std::uint32_t>(significand / detail::limbBase % detail::limbBase));
    number.push_back(static_cast<std::uint32_t>(significand / detail::limbBase / detail::limbBase));
    while (number.size() > 1 && number.back() == 0) number.pop_back();

    int fractionDigits = 0;
    if (binaryExponent >= 0) {
        for (int left = binaryExponent; left > 0; left -= 29) {
            detail::multiply(number, std::uint32_t{1} << (left < 29 ? left : 29));
        }
    } else {
        // m * 2^-n = m * 5^n / 10^n.
        fractionDigits = -binaryExponent;
        for (int left = fractionDigits; left > 0; left -= 13) {
            std::uint32_t factor = 1;
            for (int i = 0; i < (left < 13 ? left : 13); ++i) factor *= 5;
            detail::multiply(number, factor);
        }
    }
    decimalExpansion x;
    x.digits = detail::toDecimal(number);
    x.pointPosition = static_cast<int>(x.digits.size()) - fractionDigits;
    while (x.digits.size() > 1 && x.digits.back() == '0') x.digits.pop_back();
    return x;
}

// The general number format of value, worked out from its exact digits.
inline std::string format(double value) {
    if (value != value) return "nan";
    if (value == 0) return "0";
    std::string text;
    if (value < 0) {
        text = "-";
        value = -value;
    }
    if (value > 1.7976931348623157e308) return text + "inf";

    const decimalExpansion x = expand(value);
    // Seven significant digits: the first digit has place value 10^(pointPosition - 1).
    int exponent = x.pointPosition - 1;
    std::string seven = detail::roundToPlace(x, exponent - 6);
    if (seven.size() == 8) {  // 9999999.5 -> 10000000
        seven.pop_back();
        ++exponent;
    }

    if (exponent < -4 || exponent > 6) {
        text += seven[0];
        std::string rest = seven.substr(1);
        while (!rest.empty() && rest.back() == '0') rest.pop_back();
        if (!rest.empty()) text += "." + rest;
        text += exponent < 0 ? "e-" : "e+";
        const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        text += std::string(3 - e.size(), '0') + e;
        return text;
    }

    std::string sixDecimals = detail::roundToPlace(x, -6);
    if (sixDecimals.size() < 7) sixDecimals.insert(0, 7 - sixDecimals.size(), '0');
    text += sixDecimals.substr(0, sixDecimals.size() - 6);
    std::string decimals = sixDecimals.substr(sixDecimals.size() - 6);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    if (!decimals.empty()) text += "." + decimals;
    return text;
}

}  // namespace exactReference

#endif
