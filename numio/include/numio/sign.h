#ifndef NUMIO_SIGN_H
#define NUMIO_SIGN_H

// The sign that may open a number, taken the same way by the integer and the
// floating-point grammars.

#include "characters/characters.h"

// Takes an optional "+" or "-" from a reader that can peek at its next byte and take it
// (an input stream, or a cursor over a text); tells whether it was "-".
template <class Reader>
bool takeSign(Reader& reader) {
    const int c = reader.peek();
    if (isSign(c)) {
        reader.take();
    }
    return c == '-';
}

#endif
