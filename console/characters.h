#ifndef CONSOLE_CHARACTERS_H
#define CONSOLE_CHARACTERS_H

// The character rules of every read, in one place: what counts as whitespace and as a
// decimal digit, the sign of a number, the scanners that find the end of a run of such
// bytes in a span, and the 32-bit wrapping accumulation of decimal digits. Pure code, no
// state.

#include <cstddef>
#include <cstdint>

// Blank, tab, line feed, vertical tab, form feed and carriage return. Bytes above 127
// are never whitespace.
constexpr bool isWhitespace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "0" to "9" and nothing else.
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The first byte in [begin, end) that is not whitespace, or end. Scans eight bytes a
// step where it can.
const char* skipWhitespace(const char* begin, const char* end);

// The first byte in [begin, end) that is whitespace, or end: the end of a word.
const char* findWhitespace(const char* begin, const char* end);

// The first byte in [begin, end) that is not a decimal digit, or end.
const char* skipDigits(const char* begin, const char* end);

// value * 10^n + the number the n digits in [begin, end) denote, modulo 2^32. Every byte
// of the span is a decimal digit. Feeding a long run of digits span by span gives the
// same value as feeding it whole.
std::uint32_t accumulateWrapping(std::uint32_t value, const char* begin, const char* end);

// The two's complement of a magnitude accumulated modulo 2^32, negated for a "-".
constexpr std::int32_t signedWrapping(std::uint32_t magnitude, bool negative) {
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// Takes an optional "+" or "-" from a reader that can peek at its next byte and take it
// (an inputStream, or a cursor over a text); tells whether it was "-".
template <class Reader>
bool takeSign(Reader& reader) {
    const int c = reader.peek();
    if (c == '+' || c == '-') {
        reader.take();
    }
    return c == '-';
}

#endif
