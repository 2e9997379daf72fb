#ifndef NUMIO_TEXTNUMBER_H
#define NUMIO_TEXTNUMBER_H

// Text-to-number conversion of numconv's words. The text is scanned once into the same
// description (numio/decimalNumber.h) that numecho's reads build from the input stream,
// and converted by the same conversion, so that both programs agree on every value. Pure
// code: no console, no state.

#include <cstdint>

#include "console/characters.h"
#include "numio/decimalNumber.h"

// The double denoted by the longest leading part of a zero-terminated text that forms a
// decimal number: leading whitespace, one optional "+" or "-", decimal digits with at
// most one "." among them (first, between digits or last), then optionally "e" or "E",
// an optional sign and the exponent's digits (none means an exponent of zero). The value
// is correctly rounded to the nearest double, halfway cases to even; a text of any
// length and an exponent of any number of digits are taken by value. A value too large
// for a double gives infinity, one too small the nearest subnormal or zero. A text with
// no digit in its mantissa gives zero, negative after a "-". Never fails.
double textToDouble(const char* text);

// The same for the text in [begin, end), which needs no terminator: the number ends at
// end at the latest. Defined below, to be taken in where it is called.
double textToDouble(const char* begin, const char* end);

// The signed 32-bit integer denoted by the leading decimal digits of a zero-terminated
// text, after leading whitespace and one optional sign: accumulated modulo 2^32, negated
// modulo 2^32 for a "-", read as two's complement. No digit gives zero. Never fails.
std::int32_t textToLong(const char* text);

namespace textScan {

// A text read as the number reads read the stream: peek at the next byte, take it. A
// bounded text ends at end; any other at its zero terminator, which no rule takes (end is
// then null, and the description's takes read it so).
template <bool bounded>
struct textCursor {
    const char* p;
    const char* end;

    int peek() const {
        if constexpr (bounded) {
            if (p == end) {
                return -1;
            }
        }
        return static_cast<unsigned char>(*p);
    }
    void take() { ++p; }
};

template <bool bounded>
textCursor<bounded> afterWhitespace(const char* text, const char* end) {
    textCursor<bounded> cursor{text, end};
    while (isWhitespace(cursor.peek())) {
        cursor.take();
    }
    return cursor;
}

// The one scan of both entries, made for each, so that the bounded one can take eight
// digits a step and the zero-terminated one tests no end.
template <bool bounded>
[[gnu::always_inline]] inline double convert(const char* text, const char* end) {
    textCursor<bounded> cursor = afterWhitespace<bounded>(text, end);
    decimalNumber number;
    number.setNegative(takeSign(cursor));
    cursor.p = number.takeIntegerDigits(cursor.p, end);
    if (cursor.peek() == '.') {
        cursor.p = number.takeFractionDigits(cursor.p + 1, end);
    }
    // An exponent without digits is an exponent of zero, so its sign alone changes nothing.
    const int c = cursor.peek();
    if (c == 'e' || c == 'E') {
        cursor.take();
        number.setExponentNegative(takeSign(cursor));
        number.takeExponentDigits(cursor.p, end);
    }
    return toDouble(number);
}

}  // namespace textScan

inline double textToDouble(const char* begin, const char* end) {
    return textScan::convert<true>(begin, end);
}

#endif
