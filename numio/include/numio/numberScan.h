#ifndef NUMIO_NUMBERSCAN_H
#define NUMIO_NUMBERSCAN_H

// The one grammar of a decimal number, for both readers: numconv's words (a text in
// memory) and numecho's reads (the input stream, line part by line part). The scan
// describes the number into a decimalNumber and tells how its text ended; each reader
// applies its own rule to that ending where it calls the scan.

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

// The grammar over a source that can peek at its next byte (-1 at its end), take it, and
// take a run of digits into the number (telling whether there was one): an optional "+"
// or "-", digits with at most one "." among them (first, between digits or last), then
// optionally "e" or "E", an optional sign and the exponent's digits. An exponent letter
// is taken only after a mantissa with a digit. The value the description then holds is
// the text's for every ending: an exponent without digits is zero, and a mantissa without
// a digit is zero.
template <class Source>
[[gnu::always_inline]] inline numberEnd scanNumber(Source& source, decimalNumber& number) {
    number.setNegative(takeSign(source));
    const int first = source.peek();
    if (!isDigit(first) && first != '.') {
        return numberEnd::noMantissa;
    }
    bool anyDigit = source.takeIntegerDigits(number);
    if (source.peek() == '.') {
        source.take();
        anyDigit = source.takeFractionDigits(number) || anyDigit;
    }
    const int c = source.peek();
    if (c != 'e' && c != 'E') {
        return anyDigit ? numberEnd::complete : numberEnd::pointAlone;
    }
    if (!anyDigit) {
        return numberEnd::pointBeforeExponent;
    }
    source.take();
    number.setExponentNegative(takeSign(source));
    return source.takeExponentDigits(number) ? numberEnd::complete
                                             : numberEnd::exponentWithoutDigits;
}

// The text in [p, end) as the scan's source.
struct textSource {
    const char* p;
    const char* end;

    int peek() const { return p == end ? -1 : static_cast<unsigned char>(*p); }
    void take() { ++p; }
    bool takeIntegerDigits(decimalNumber& number) {
        return moved(number.takeIntegerDigits(p, end));
    }
    bool takeFractionDigits(decimalNumber& number) {
        return moved(number.takeFractionDigits(p, end));
    }
    bool takeExponentDigits(decimalNumber& number) {
        return moved(number.takeExponentDigits(p, end));
    }

private:
    bool moved(const char* to) {
        const bool any = to != p;
        p = to;
        return any;
    }
};

// The scan of the text in [text, end): where it stopped, how the number ended, and the
// description.
struct textScan {
    const char* stop;
    numberEnd ending;
    decimalNumber number;
};

[[gnu::always_inline]] inline textScan scanText(const char* text, const char* end) {
    textSource source{text, end};
    textScan scan{};
    scan.ending = scanNumber(source, scan.number);
    scan.stop = source.p;
    return scan;
}

#endif
