// Text-to-number conversion: textToDouble scans its text once into a decimalNumber, the
// description numecho's reads build from the stream, and converts it as they do;
// textToLong accumulates its digits with the console layer's wrapping rule.

#include "numio/textNumber.h"

#include "console/characters.h"

using textScan::afterWhitespace;
using textScan::textCursor;

double textToDouble(const char* text) { return textScan::convert<false>(text, nullptr); }

std::int32_t textToLong(const char* text) {
    textCursor<false> cursor = afterWhitespace<false>(text, nullptr);
    const bool negative = takeSign(cursor);
    const char* digits = cursor.p;
    const char* end = digits;
    while (isDigit(static_cast<unsigned char>(*end))) {
        ++end;
    }
    return signedWrapping(accumulateWrapping(0, digits, end), negative);
}
