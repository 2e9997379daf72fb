// numecho: asks for a floating-point value and an integer value and echoes each one as
// it was read, to show what the console reads make of typed numbers.

#include <cstdint>

#include "console/console.h"
#include "numio/numio.h"
#include "numio/textnumber.h"

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Takes the decimal digits that follow in the input into text; tells whether there was
// at least one. False in `stored` when memory ran out for the text.
bool takeDigits(inputStream& in, textBuffer& text, bool& stored) {
    bool any = false;
    for (int c = in.peek(); isDigit(c); c = in.peek()) {
        stored = text.append(static_cast<char>(c)) && stored;
        in.take();
        any = true;
    }
    return any;
}

// Takes the next character into text.
void takeInto(inputStream& in, textBuffer& text, bool& stored) {
    stored = text.append(static_cast<char>(in.peek())) && stored;
    in.take();
}

bool fail(inputStream& in) {
    in.setFailed();
    return false;
}

// Reads one floating-point number: an optional sign, digits with at most one "." (a
// "." alone is zero), then an optional exponent of "e" or "E", an optional sign and at
// least one digit. A read that fails keeps consumed what it took before the character
// that does not fit; that character, and the one that ends a number, stay in the
// input. The number's text has no length limit; it is converted, correctly rounded,
// exactly as numconv converts a word.
bool readDouble(double& value) {
    inputStream& in = consoleIn();
    if (!in.startRead()) {
        return false;
    }
    textBuffer text;
    bool stored = true;
    int c = in.peek();
    if (c == '+' || c == '-') {
        takeInto(in, text, stored);
        c = in.peek();
    }
    if (!isDigit(c) && c != '.') {
        return fail(in);
    }
    bool anyDigit = takeDigits(in, text, stored);
    if (in.peek() == '.') {
        takeInto(in, text, stored);
        anyDigit = takeDigits(in, text, stored) || anyDigit;
    }
    c = in.peek();
    if (c == 'e' || c == 'E') {
        if (!anyDigit) {
            return fail(in);
        }
        takeInto(in, text, stored);
        c = in.peek();
        if (c == '+' || c == '-') {
            takeInto(in, text, stored);
        }
        if (!takeDigits(in, text, stored)) {
            return fail(in);
        }
    }
    if (!stored) {
        // No memory was left for the whole text: there is no value to give.
        return fail(in);
    }
    value = textToDouble(text.text());
    return true;
}

// Reads one decimal integer: an optional sign and at least one digit, accumulated in
// 32 bits that wrap modulo 2^32 and read as two's complement.
bool readLong(std::int32_t& value) {
    inputStream& in = consoleIn();
    if (!in.startRead()) {
        return false;
    }
    bool negative = false;
    int c = in.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.take();
        c = in.peek();
    }
    if (!isDigit(c)) {
        return fail(in);
    }
    std::uint32_t magnitude = 0;
    for (; isDigit(c); c = in.peek()) {
        magnitude = magnitude * 10u + static_cast<std::uint32_t>(c - '0');
        in.take();
    }
    value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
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
