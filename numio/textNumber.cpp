// Text-to-number conversion: textToDouble scans its text once into a decimalNumber and
// converts that; textToLong accumulates its digits with the console layer's wrapping rule.

#include "numio/textNumber.h"

#include "console/characters.h"
#include "numio/decimalNumber.h"

namespace {

const char* skipLeadingWhitespace(const char* p) {
    while (isWhitespace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

// The end of the run of digits that starts at p, in a zero-terminated text.
const char* digitsEnd(const char* p) {
    while (isDigit(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

// Takes an optional sign at p; tells whether it was "-".
bool takeSign(const char*& p) {
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') {
        ++p;
    }
    return negative;
}

}  // namespace

double textToDouble(const char* text) {
    const char* p = skipLeadingWhitespace(text);
    decimalNumber number;
    number.setNegative(takeSign(p));
    const char* end = digitsEnd(p);
    number.addIntegerDigits(p, end);
    p = end;
    if (*p == '.') {
        end = digitsEnd(++p);
        number.addFractionDigits(p, end);
        p = end;
    }
    // An exponent without digits is an exponent of zero, so its sign alone changes nothing.
    if (*p == 'e' || *p == 'E') {
        ++p;
        number.setExponentNegative(takeSign(p));
        number.addExponentDigits(p, digitsEnd(p));
    }
    return toDouble(number);
}

std::int32_t textToLong(const char* text) {
    const char* p = skipLeadingWhitespace(text);
    const bool negative = takeSign(p);
    return signedWrapping(accumulateWrapping(0, p, digitsEnd(p)), negative);
}
