// The exact reference's arithmetic: a small big integer of decimal limbs, and the
// comparisons and roundings done on its digits (exactReference.h says what each gives).

#include "support/exactReference.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace exactReference {

namespace {

// The limbs: 10^9 each, with 64-bit products, on a 64-bit machine; on a 32-bit one, which
// divides a 64-bit number in a library routine (about eight times as slow under 32-bit
// ARM's emulator), 10^4 each, with products that fit 32 bits. A factor is at most
// 2^twoStep or 5^fiveStep, so that limb x factor + carry fits the product.
#if UINTPTR_MAX > 0xffffffffu
using product = std::uint64_t;
constexpr std::uint32_t limbBase = 1000000000;
constexpr std::size_t limbDigits = 9;
constexpr int twoStep = 29;
constexpr int fiveStep = 13;
#else
using product = std::uint32_t;
constexpr std::uint32_t limbBase = 10000;
constexpr std::size_t limbDigits = 4;
constexpr int twoStep = 18;
constexpr int fiveStep = 7;
#endif

// number = number * factor, with number in base limbBase, least significant limb first.
void multiply(std::vector<std::uint32_t>& number, std::uint32_t factor) {
    product carry = 0;
    for (auto& limb : number) {
        const product p = product{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(p % limbBase);
        carry = p / limbBase;
    }
    while (carry != 0) {
        number.push_back(static_cast<std::uint32_t>(carry % limbBase));
        carry /= limbBase;
    }
}

std::string toDecimal(const std::vector<std::uint32_t>& number) {
    std::string text = std::to_string(number.back());
    for (std::size_t i = number.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(number[i]);
        text.append(limbDigits - limb.size(), '0');
        text += limb;
    }
    return text;
}

// floor(value / 10^place) rounded half away from zero, as decimal digits ("0" for zero).
std::string roundToPlace(const decimalExpansion& x, int place) {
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

}  // namespace

decimalExpansion expandDyadic(std::uint64_t significand, int binaryExponent) {
    std::vector<std::uint32_t> number;
    std::uint64_t rest = significand;
    do {
        number.push_back(static_cast<std::uint32_t>(rest % limbBase));
        rest /= limbBase;
    } while (rest != 0);

    int fractionDigits = 0;
    if (binaryExponent >= 0) {
        for (int left = binaryExponent; left > 0; left -= twoStep) {
            multiply(number, std::uint32_t{1} << (left < twoStep ? left : twoStep));
        }
    } else {
        // m * 2^-n = m * 5^n / 10^n.
        fractionDigits = -binaryExponent;
        for (int left = fractionDigits; left > 0; left -= fiveStep) {
            const int count = left < fiveStep ? left : fiveStep;
            std::uint32_t factor = 1;
            for (int i = 0; i < count; ++i) factor *= 5;
            multiply(number, factor);
        }
    }
    decimalExpansion x;
    x.digits = toDecimal(number);
    x.pointPosition = static_cast<int>(x.digits.size()) - fractionDigits;
    while (x.digits.size() > 1 && x.digits.back() == '0') x.digits.pop_back();
    return x;
}

dyadic split(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int binaryExponent = -1074;
    if (biasedExponent != 0) {
        significand |= std::uint64_t{1} << 52;
        binaryExponent = biasedExponent - 1075;
    }
    return {significand, binaryExponent};
}

decimalExpansion expand(double magnitude) {
    const dyadic d = split(magnitude);
    return expandDyadic(d.significand, d.binaryExponent);
}

decimalValue readDecimal(const std::string& text) {
    constexpr long long exponentCap = 1000000000000000LL;  // far beyond any decision
    auto isDigitChar = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    decimalValue x;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) x.negative = text[i++] == '-';
    std::string all;
    long long integerDigits = 0;
    for (; i < text.size() && isDigitChar(text[i]); ++i, ++integerDigits) all += text[i];
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigitChar(text[i]); ++i) all += text[i];
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            exponentNegative = text[i++] == '-';
        for (; i < text.size() && isDigitChar(text[i]); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent > exponentCap) exponent = exponentCap;
        }
        if (exponentNegative) exponent = -exponent;
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return x;
    const std::size_t last = all.find_last_not_of('0');
    x.digits = all.substr(first, last - first + 1);
    x.pointPosition = integerDigits - static_cast<long long>(first) + exponent;
    return x;
}

int compare(const decimalValue& x, std::uint64_t m, int e) {
    const decimalExpansion y = expandDyadic(m, e);
    if (x.pointPosition != y.pointPosition) return x.pointPosition < y.pointPosition ? -1 : 1;
    const int order = x.digits.compare(y.digits);  // no trailing zeros: plain order
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

dyadic midpoint(dyadic a, dyadic b) {
    const int e = a.binaryExponent < b.binaryExponent ? a.binaryExponent : b.binaryExponent;
    return {(a.significand << (a.binaryExponent - e)) + (b.significand << (b.binaryExponent - e)),
            e - 1};
}

int placeAgainst(const decimalValue& x, std::uint64_t candidateBits) {
    constexpr std::uint64_t infinityBits = 0x7ff0000000000000;
    const dyadic twoTo1024 = {std::uint64_t{1} << 53, 971};
    auto valueOf = [&](std::uint64_t b) {
        return b == infinityBits ? twoTo1024
               : b == 0          ? dyadic{0, -1074}
                                 : split(std::bit_cast<double>(b));
    };
    const dyadic here = valueOf(candidateBits);
    // The even one of two neighbours takes the midpoint; infinity counts as even.
    const bool even = candidateBits == infinityBits || (here.significand & 1) == 0;
    if (candidateBits != infinityBits) {
        const dyadic upper = midpoint(here, valueOf(candidateBits + 1));
        const int order = compare(x, upper.significand, upper.binaryExponent);
        if (order > 0 || (order == 0 && !even)) return 1;
    }
    if (candidateBits != 0) {
        const dyadic lower = midpoint(valueOf(candidateBits - 1), here);
        const int order = compare(x, lower.significand, lower.binaryExponent);
        if (order < 0 || (order == 0 && !even)) return -1;
    }
    return 0;
}

double nearestDouble(const std::string& text) {
    const decimalValue x = readDecimal(text);
    const double sign = x.negative ? -1.0 : 1.0;
    if (x.digits.empty()) return sign * 0.0;
    if (x.pointPosition > 310) return sign * std::numeric_limits<double>::infinity();
    if (x.pointPosition < -330) return sign * 0.0;
    // A first guess, usually the answer or next to it; the exact comparisons decide, and
    // a guess that is far off is only slower: the search widens its steps, then halves
    // them.
    const std::string shortText =
        "0." + x.digits.substr(0, 20) + "e" + std::to_string(x.pointPosition);
    constexpr std::uint64_t infinityBits = 0x7ff0000000000000;
    std::uint64_t c = std::bit_cast<std::uint64_t>(std::strtod(shortText.c_str(), nullptr));
    if (c > infinityBits) c = infinityBits;
    int place = placeAgainst(x, c);
    // Widen: find bits lo < hi with x above lo's interval and below hi's.
    std::uint64_t lo = c;
    std::uint64_t hi = c;
    for (std::uint64_t step = 1; place != 0;) {
        if (place > 0) {
            lo = c;
            c = infinityBits - c < step ? infinityBits : c + step;
        } else {
            hi = c;
            c = c < step ? 0 : c - step;
        }
        step *= 2;
        const int next = placeAgainst(x, c);
        if (next == 0) return sign * std::bit_cast<double>(c);
        if (next != place) {
            (next > 0 ? lo : hi) = c;
            break;
        }
        place = next;
    }
    // Halve: the answer lies strictly between lo and hi.
    while (place != 0) {
        c = lo + (hi - lo) / 2;
        place = placeAgainst(x, c);
        if (place > 0) lo = c;
        if (place < 0) hi = c;
    }
    return sign * std::bit_cast<double>(c);
}

sevenDigits roundToSevenDigits(const decimalExpansion& x) {
    // The first digit has place value 10^(pointPosition - 1).
    sevenDigits rounded{roundToPlace(x, x.pointPosition - 1 - 6), x.pointPosition - 1};
    if (rounded.digits.size() == 8) {  // 9999999.5 -> 10000000
        rounded.digits.pop_back();
        ++rounded.exponent;
    }
    return rounded;
}

std::string format(double value) {
    if (value != value) return "nan";
    if (value == 0) return "0";
    std::string text;
    if (value < 0) {
        text = "-";
        value = -value;
    }
    if (value > 1.7976931348623157e308) return text + "inf";

    const decimalExpansion x = expand(value);
    const sevenDigits rounded = roundToSevenDigits(x);
    const std::string& seven = rounded.digits;
    const int exponent = rounded.exponent;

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

    std::string sixDecimals = roundToPlace(x, -6);
    if (sixDecimals.size() < 7) sixDecimals.insert(0, 7 - sixDecimals.size(), '0');
    text += sixDecimals.substr(0, sixDecimals.size() - 6);
    std::string decimals = sixDecimals.substr(sixDecimals.size() - 6);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    if (!decimals.empty()) text += "." + decimals;
    return text;
}

}  // namespace exactReference
