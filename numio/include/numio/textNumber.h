#ifndef NUMIO_TEXTNUMBER_H
#define NUMIO_TEXTNUMBER_H

// Text-to-number conversion of numconv's words. The text is scanned once by the same
// scan (numio/numberScan.h) that numecho's reads use on the input stream, and converted
// by the same conversion, so that both programs agree on every value. Pure code: no
// console, no state.

#include <cstdint>

#include "characters/characters.h"
#include "numio/decimalConversion.h"
#include "numio/numberScan.h"

// The double denoted by the longest leading part of the text in [begin, end) that forms a
// decimal number; nothing at or past end is read. The number: leading whitespace, one
// optional "+" or "-", decimal digits with at most one "." among them (first, between
// digits or last), then optionally "e" or "E", an optional sign and the exponent's digits
// (none means an exponent of zero). The value is correctly rounded to the nearest double,
// halfway cases to even; a text of any length and an exponent of any number of digits are
// taken by value. A value too large for a double gives infinity, one too small the nearest
// subnormal or zero. A text with no digit in its mantissa gives zero, negative after a "-".
// Never fails. Defined below, to be taken in where it is called.
double textToDouble(const char* begin, const char* end);

// The signed 32-bit integer denoted by the leading decimal digits of the text in
// [begin, end), after leading whitespace and one optional sign: accumulated modulo 2^32,
// negated modulo 2^32 for a "-", read as two's complement (numio/wrappingInteger.h). No
// digit gives zero. Never fails; nothing at or past end is read.
std::int32_t textToLong(const char* begin, const char* end);

// Leading whitespace, then the one scan; every ending gives its value, so a word with no
// digit in its mantissa converts to zero and "12e" to 12.
[[gnu::always_inline]] inline double textToDouble(const char* begin, const char* end) {
    return toDouble(scanText(skipWhitespace(begin, end), end).number);
}

#endif
