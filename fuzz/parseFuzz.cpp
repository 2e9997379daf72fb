// Fuzzes textToDouble and textToLong on arbitrary texts against independent references:
// the number at the start of the text is rebuilt here by its grammar and handed to
// glibc's strtod (correctly rounded), and the integer is accumulated with plain
// wrapping arithmetic.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numio/textNumber.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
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

void checkDouble(const std::string& text) {
    bool negative = false;
    std::string number = rebuildNumber(text.c_str(), negative);
    double expected = number.empty() ? (negative ? -0.0 : 0.0) : std::strtod(number.c_str(), nullptr);
    double got = textToDouble(text.c_str());
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected)) {
        char detail[128];
        std::snprintf(detail, sizeof detail, "got %.17g, strtod(\"%.40s\") gives %.17g", got, number.c_str(),
                      expected);
        mismatch("textToDouble", text, detail);
    }
}

void checkLong(const std::string& text) {
    const char* p = text.c_str();
    while (isSpace(*p)) {
        ++p;
    }
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') {
        ++p;
    }
    std::uint32_t value = 0;
    for (; isDigit(*p); ++p) {
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    }
    std::int32_t expected = static_cast<std::int32_t>(negative ? 0u - value : value);
    std::int32_t got = textToLong(text.c_str());
    if (got != expected) {
        mismatch("textToLong", text, "got " + std::to_string(got) + ", expected " + std::to_string(expected));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A zero-terminated text: the input up to its first zero byte.
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string text(bytes, strnlen(bytes, size));
    checkDouble(text);
    checkLong(text);
    return 0;
}
