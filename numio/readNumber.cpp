// readDouble: the stream's spans of digits, each taken into the description as it comes.

#include "numio/readNumber.h"

#include "console/characters.h"
#include "console/console.h"
#include "numio/decimalNumber.h"

namespace {

bool fail(inputStream& in) {
    in.setFailed();
    return false;
}

// Takes the decimal digits that follow, span by span, into the number: the integer
// part's, the fraction's or the exponent's. Tells whether there was at least one.
// cppcheck-suppress constParameter ; `take` changes the number, through a member pointer
bool takeDigits(inputStream& in, decimalNumber& number,
                const char* (decimalNumber::*take)(const char*, const char*)) {
    bool any = false;
    for (textSpan digits = in.takeDigits(); !digits.empty(); digits = in.takeDigits()) {
        (number.*take)(digits.begin, digits.end);
        any = true;
    }
    return any;
}

}  // namespace

bool readDouble(inputStream& in, double& value) {
    if (!in.startRead()) {
        return false;
    }
    decimalNumber number;
    number.setNegative(takeSign(in));
    const int first = in.peek();
    if (!isDigit(first) && first != '.') {
        return fail(in);
    }
    bool anyDigit = takeDigits(in, number, &decimalNumber::takeIntegerDigits);
    if (in.peek() == '.') {
        in.take();
        anyDigit = takeDigits(in, number, &decimalNumber::takeFractionDigits) || anyDigit;
    }
    const int c = in.peek();
    if (c == 'e' || c == 'E') {
        if (!anyDigit) {
            return fail(in);
        }
        in.take();
        number.setExponentNegative(takeSign(in));
        if (!takeDigits(in, number, &decimalNumber::takeExponentDigits)) {
            return fail(in);
        }
    }
    value = toDouble(number);
    return true;
}
