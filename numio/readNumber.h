#ifndef NUMIO_READNUMBER_H
#define NUMIO_READNUMBER_H

// numecho's read of a floating-point number from an input stream: the number is scanned
// once, span by span, into the same description (numio/decimalNumber.h) that numconv's
// words are scanned into, and converted by the same conversion.

#include "console/console.h"

// After the common start of a read (startRead), reads one floating-point number: an
// optional sign, digits with at most one "." (a "." alone is zero), then an optional
// exponent of "e" or "E", an optional sign and at least one digit. A read that fails
// keeps consumed what it took before the character that does not fit, leaves `value`
// alone and puts the stream into the failed state; that character, and the one that ends
// a number, stay in the input. The number is of any length: it is never held as text.
bool readDouble(inputStream& in, double& value);

#endif
