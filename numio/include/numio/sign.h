#ifndef NUMIO_SIGN_H
#define NUMIO_SIGN_H

// The cursor both number grammars read a text with, and the sign that may open a number,
// taken the same way by the integer and the floating-point grammars.

#include "characters/characters.h"

// The text in [p, end) as a grammar reads it: a byte at a time for the sign, the point and
// the exponent letter, a run at a time for the digits.
struct textCursor {
    const char* p;
    const char* end;

    int peek() const { return p == end ? -1 : static_cast<unsigned char>(*p); }
    void take() { ++p; }
    // Moves on to `to`, where a take of digits stopped; tells whether it took any.
    bool moveTo(const char* to) {
        const bool any = to != p;
        p = to;
        return any;
    }
};

// Takes an optional "+" or "-"; tells whether it was "-".
inline bool takeSign(textCursor& at) {
    const int c = at.peek();
    if (isSign(c)) {
        at.take();
    }
    return c == '-';
}

#endif
