// Text-to-number conversion: textToDouble scans its text once into a decimalNumber, the
// description numecho's reads build from the stream, and converts it as they do;
// textToLong accumulates its digits with the console layer's wrapping rule.

#include "numio/textNumber.h"

#include "console/characters.h"
#include "console/readInteger.h"
#include "numio/decimalNumber.h"

namespace {

// A zero-terminated text read as the number reads read the stream: peek at the next byte,
// take it. The terminator is never taken, since no rule takes a zero byte.
struct textCursor {
    const char* p;

    int peek() const { return static_cast<unsigned char>(*p); }
    void take() { ++p; }
};

textCursor afterWhitespace(const char* text) {
    textCursor cursor{text};
    while (isWhitespace(cursor.peek())) {
        cursor.take();
    }
    return cursor;
}

// The run ends of a zero-terminated text: its terminator, which is no digit.
constexpr const char* untilTerminator = nullptr;

}  // namespace

double textToDouble(const char* text) {
    textCursor cursor = afterWhitespace(text);
    decimalNumber number;
    number.setNegative(takeSign(cursor));
    const char* p = number.takeIntegerDigits(cursor.p, untilTerminator);
    if (*p == '.') {
        p = number.takeFractionDigits(p + 1, untilTerminator);
    }
    // An exponent without digits is an exponent of zero, so its sign alone changes nothing.
    if (*p == 'e' || *p == 'E') {
        cursor.p = p + 1;
        number.setExponentNegative(takeSign(cursor));
        number.takeExponentDigits(cursor.p, untilTerminator);
    }
    return toDouble(number);
}

std::int32_t textToLong(const char* text) {
    textCursor cursor = afterWhitespace(text);
    const bool negative = takeSign(cursor);
    const char* digits = cursor.p;
    const char* end = digits;
    while (isDigit(static_cast<unsigned char>(*end))) {
        ++end;
    }
    return signedWrapping(accumulateWrapping(0, digits, end), negative);
}
