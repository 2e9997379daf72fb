// numecho: asks for a floating-point value and an integer value and echoes each one as
// it was read, to show what the console reads make of typed numbers.

#include <cstdint>

#include "console/characters.h"
#include "console/console.h"
#include "console/readInteger.h"
#include "numio/decimalNumber.h"
#include "numio/numio.h"

namespace {

bool fail(inputStream& in) {
    in.setFailed();
    return false;
}

// Takes the decimal digits that follow, span by span, into the number: the integer
// part's, the fraction's or the exponent's. Tells whether there was at least one.
// cppcheck-suppress constParameter ; `add` changes the number, through a member pointer
bool takeDigits(inputStream& in, decimalNumber& number,
                void (decimalNumber::*add)(const char*, const char*)) {
    bool any = false;
    for (textSpan digits = in.takeDigits(); !digits.empty(); digits = in.takeDigits()) {
        (number.*add)(digits.begin, digits.end);
        any = true;
    }
    return any;
}

// Takes a "+" or "-" if one follows; tells whether it was "-".
bool takeSign(inputStream& in) {
    const int c = in.peek();
    if (c == '+' || c == '-') {
        in.take();
    }
    return c == '-';
}

// Reads one floating-point number: an optional sign, digits with at most one "." (a
// "." alone is zero), then an optional exponent of "e" or "E", an optional sign and at
// least one digit. A read that fails keeps consumed what it took before the character
// that does not fit; that character, and the one that ends a number, stay in the
// input. The number is of any length: it is scanned once into a decimalNumber, never
// held as text, and converted, correctly rounded, exactly as numconv converts a word.
bool readDouble(double& value) {
    inputStream& in = consoleIn();
    if (!in.startRead()) {
        return false;
    }
    decimalNumber number;
    number.setNegative(takeSign(in));
    const int first = in.peek();
    if (!isDigit(first) && first != '.') {
        return fail(in);
    }
    bool anyDigit = takeDigits(in, number, &decimalNumber::addIntegerDigits);
    if (in.peek() == '.') {
        in.take();
        anyDigit = takeDigits(in, number, &decimalNumber::addFractionDigits) || anyDigit;
    }
    const int c = in.peek();
    if (c == 'e' || c == 'E') {
        if (!anyDigit) {
            return fail(in);
        }
        in.take();
        number.setExponentNegative(takeSign(in));
        if (!takeDigits(in, number, &decimalNumber::addExponentDigits)) {
            return fail(in);
        }
    }
    value = toDouble(number);
    return true;
}

// Reads one decimal integer: an optional sign and at least one digit, accumulated in
// 32 bits that wrap modulo 2^32 and read as two's complement.
bool readLong(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!readWrappingInteger(consoleIn(), bits)) {
        return false;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

}  // namespace

int main() {
    outputStream& out = consoleOut();

    // A read that fails stores nothing, so a value never read is echoed as 0.
    double floatingValue = 0.0;
    std::int32_t integerValue = 0;

    out.write("Enter a floating point value: ");
    readDouble(floatingValue);
    out.write("Value entered is: ");
    writeDouble(floatingValue);
    out.write("\n");

    out.write("Enter an integer value: ");
    readLong(integerValue);
    out.write("Value entered is: ");
    writeLong(integerValue);
    out.write("\n");
    return 0;
}
