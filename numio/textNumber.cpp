// Text-to-number conversion: textToDouble scans its text once, by the scan numecho's
// reads use, and converts the description as they do;
// textToLong accumulates its digits with the console layer's wrapping rule.

#include "numio/textNumber.h"

#include "console/characters.h"

double textToDouble(const char* text) { return wordToDouble<false>(text, nullptr); }

std::int32_t textToLong(const char* text) {
    while (isWhitespace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    textSource<false> source{text, nullptr};
    const bool negative = takeSign(source);
    const char* digits = source.p;
    const char* end = digits;
    while (isDigit(static_cast<unsigned char>(*end))) {
        ++end;
    }
    return signedWrapping(accumulateWrapping(0, digits, end), negative);
}
