#ifndef NUMIO_TEXTNUMBER_H
#define NUMIO_TEXTNUMBER_H

// Text-to-number conversion, shared by the number reads of numecho and the conversions
// of numconv so that both programs agree on every value, and the growable text that
// their console reads collect characters into. Pure code: no console, no state.

#include <cstddef>
#include <cstdint>

// The double denoted by the longest leading part of a zero-terminated text that forms a
// decimal number: leading whitespace, one optional "+" or "-", decimal digits with at
// most one "." among them (first, between digits or last), then optionally "e" or "E",
// an optional sign and the exponent's digits (none means an exponent of zero). The value
// is correctly rounded to the nearest double, halfway cases to even; a text of any
// length and an exponent of any number of digits are taken by value. A value too large
// for a double gives infinity, one too small the nearest subnormal or zero. A text with
// no digit in its mantissa gives zero, negative after a "-". Never fails.
double textToDouble(const char* text);

// The signed 32-bit integer denoted by the leading decimal digits of a zero-terminated
// text, after leading whitespace and one optional sign: accumulated modulo 2^32, negated
// modulo 2^32 for a "-", read as two's complement. No digit gives zero. Never fails.
std::int32_t textToLong(const char* text);

// A zero-terminated text that grows as characters are appended, with no limit but
// memory. Running out of memory never throws: append reports it and leaves the text
// as it was.
class textBuffer {
public:
    textBuffer() = default;
    virtual ~textBuffer();

    textBuffer(const textBuffer&) = delete;
    textBuffer& operator=(const textBuffer&) = delete;

    // Appends one character; false when no memory was left for it.
    bool append(char c);

    // The text so far, always zero-terminated; "" before the first append.
    const char* text() const { return data_ != nullptr ? data_ : ""; }
    std::size_t length() const { return length_; }

    // Exchanges the texts of the two buffers.
    void swap(textBuffer& other);

private:
    bool reserve(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;  // room for characters and the terminating zero
};

#endif
