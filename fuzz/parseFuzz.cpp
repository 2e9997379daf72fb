// Fuzzes textToDouble and textToLong on arbitrary texts against independent references: the
// number at the start of the text is rebuilt here by its grammar and handed to glibc's strtod
// (correctly rounded), and the integer's value modulo 2^32 is worked out from its last
// digits in groups.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numio/textNumber.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void mismatch(const char* what, const std::string& text, const std::string& detail) {
    std::fprintf(stderr, "%s differs on \"%s\": %s\n", what, text.c_str(), detail.c_str());
    std::abort();
}

// The decimal number at the start of text in the reference's own form: the sign, the
// mantissa's digits and ".", and the exponent only when it has a digit. Empty mantissa
// digits give no text at all.
std::string rebuildNumber(const char* p, bool& negative) {
    while (isSpace(*p)) {
        ++p;
    }
    negative = *p == '-';
    std::string number = negative ? "-" : "";
    if (*p == '+' || *p == '-') {
        ++p;
    }
    bool anyDigit = false;
    for (; isDigit(*p); ++p) {
        number += *p;
        anyDigit = true;
    }
    if (*p == '.') {
        number += *p++;
        for (; isDigit(*p); ++p) {
            number += *p;
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return "";
    }
    if (*p == 'e' || *p == 'E') {
        std::string exponent = "e";
        ++p;
        if (*p == '+' || *p == '-') {
            exponent += *p++;
        }
        if (isDigit(*p)) {
            for (; isDigit(*p); ++p) {
                exponent += *p;
            }
            number += exponent;
        }
    }
    return number;
}

// textToDouble over [begin, end), which holds no zero byte, against the reference on a copy
// of those bytes. What follows end is left in place, so a conversion that reads past its
// end shows as a mismatch.
void checkDouble(const char* begin, const char* end) {
    const std::string text(begin, end);
    bool negative = false;
    std::string number = rebuildNumber(text.c_str(), negative);
    double expected =
        number.empty() ? (negative ? -0.0 : 0.0) : std::strtod(number.c_str(), nullptr);
    double got = textToDouble(begin, end);
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected)) {
        char detail[128];
        std::snprintf(detail, sizeof detail, "got %.17g, strtod(\"%.40s\") gives %.17g", got,
                      number.c_str(), expected);
        mismatch("textToDouble", text, detail);
    }
}

// The value of a run of decimal digits modulo 2^32, worked out apart from textToLong's
// digit loop: 10^k is a multiple of 2^32 for every k >= 32, so only the last 32 digits
// count. Those are read in groups of up to nine digits by strtoul, and the groups are
// added up weighted by powers of ten reduced modulo 2^32.
std::uint32_t digitsModulo2To32(const char* digits, std::size_t count) {
    constexpr std::uint64_t modulus = std::uint64_t{1} << 32;
    constexpr std::size_t digitsThatCount = 32;
    constexpr std::size_t groupDigits = 9;
    const std::size_t first = count > digitsThatCount ? count - digitsThatCount : 0;
    std::uint64_t sum = 0;    // below 2^32
    std::uint64_t scale = 1;  // 10^(digits right of the group) modulo 2^32
    for (std::size_t end = count; end > first;) {
        const std::size_t length = end - first < groupDigits ? end - first : groupDigits;
        const std::size_t begin = end - length;
        char group[groupDigits + 1];
        std::memcpy(group, digits + begin, length);
        group[length] = '\0';
        const std::uint64_t groupValue = std::strtoul(group, nullptr, 10);  // below 10^9
        sum = (sum + groupValue * scale % modulus) % modulus;
        std::uint64_t groupScale = 1;
        // cppcheck-suppress knownConditionTrueFalse ; length is at least one, as end > first
        for (std::size_t i = 0; i < length; ++i) {
            groupScale *= 10;
        }
        scale = scale * groupScale % modulus;
        end = begin;
    }
    return static_cast<std::uint32_t>(sum);
}

// textToLong over [begin, end), which holds no zero byte, against the reference on a copy.
void checkLong(const char* begin, const char* end) {
    const std::string text(begin, end);
    const char* p = text.c_str();
    while (isSpace(*p)) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') {
        ++p;
    }
    std::size_t count = 0;
    while (isDigit(p[count])) {
        ++count;
    }
    const std::uint32_t magnitude = digitsModulo2To32(p, count);
    const std::int32_t expected = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    const std::int32_t got = textToLong(begin, end);
    if (got != expected) {
        mismatch("textToLong", text,
                 "got " + std::to_string(got) + ", expected " + std::to_string(expected));
    }
}

// Over the whole input, zero bytes included, textToDouble reads what it reads of the text
// before the first zero byte: no number goes on past one.
void checkZeroByteEnds(const char* bytes, std::size_t size, const std::string& text) {
    const double whole = textToDouble(bytes, bytes + size);
    const double beforeZero = textToDouble(text.data(), text.data() + text.size());
    if (std::bit_cast<std::uint64_t>(whole) != std::bit_cast<std::uint64_t>(beforeZero)) {
        char detail[96];
        std::snprintf(detail, sizeof detail, "whole input %.17g, before its zero byte %.17g", whole,
                      beforeZero);
        mismatch("textToDouble over a zero byte", text, detail);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text: the input up to its first zero byte. Each conversion runs over the whole text
    // and over its first half, the second half left in place behind the end.
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string text(bytes, strnlen(bytes, size));
    const char* begin = text.data();
    const char* half = begin + text.size() / 2;
    const char* end = begin + text.size();
    checkDouble(begin, end);
    checkDouble(begin, half);
    checkZeroByteEnds(bytes, size, text);
    checkLong(begin, end);
    checkLong(begin, half);
    return 0;
}
