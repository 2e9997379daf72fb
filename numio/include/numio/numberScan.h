#ifndef NUMIO_NUMBERSCAN_H
#define NUMIO_NUMBERSCAN_H

// The one grammar of a decimal number, for both readers: numconv's words and numecho's
// reads, each a text in memory (a word, or the rest of the stream's line). The scan
// describes the number into a decimalNumber and tells where and how its text ended; each
// reader applies its own rule to that ending where it calls the scan.

#include <cstdint>

#include "characters/characters.h"
#include "numio/decimalNumber.h"
#include "numio/sign.h"

// How the text of a number ended. The scan has then taken:
enum class numberEnd : std::uint8_t {
    complete,               // a mantissa with a digit, and the exponent's digits if "e" came
    noMantissa,             // the sign, if any: neither a digit nor a "." followed it
    pointAlone,             // the sign and a ".", with no digit and no "e" after it
    pointBeforeExponent,    // the sign and a "." with no digit; the "e" after it is not taken
    exponentWithoutDigits,  // the mantissa, "e" and its sign, if any: no digit followed
};

// The grammar over the text: an optional "+" or "-", digits with at most one "." among
// them (first, between digits or last), then optionally "e" or "E", an optional sign and
// the exponent's digits. An exponent letter is taken only after a mantissa with a digit.
// The value the description then holds is the text's for every ending: an exponent
// without digits is zero, and a mantissa without a digit is zero.
[[gnu::always_inline]] inline numberEnd scanNumber(textCursor& at, decimalNumber& number) {
    number.setNegative(takeSign(at));
    const int first = at.peek();
    if (!isDigit(first) && first != '.') {
        return numberEnd::noMantissa;
    }
    bool anyDigit = at.moveTo(number.takeIntegerDigits(at.p, at.end));
    if (at.peek() == '.') {
        at.take();
        anyDigit = at.moveTo(number.takeFractionDigits(at.p, at.end)) || anyDigit;
    }
    const int c = at.peek();
    if (c != 'e' && c != 'E') {
        return anyDigit ? numberEnd::complete : numberEnd::pointAlone;
    }
    if (!anyDigit) {
        return numberEnd::pointBeforeExponent;
    }
    at.take();
    number.setExponentNegative(takeSign(at));
    return at.moveTo(number.takeExponentDigits(at.p, at.end)) ? numberEnd::complete
                                                              : numberEnd::exponentWithoutDigits;
}

// The scan of the text in [text, end): where it stopped, how the number ended, and the
// description. Nothing at or past end is read. Taken in where it is called, so that a
// short number's description stays in registers.
struct textScan {
    const char* stop;
    numberEnd ending;
    decimalNumber number;
};

[[gnu::always_inline]] inline textScan scanText(const char* text, const char* end) {
    textCursor at{text, end};
    textScan scan{};
    scan.ending = scanNumber(at, scan.number);
    scan.stop = at.p;
    return scan;
}

#endif
