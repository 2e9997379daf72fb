#ifndef NUMIO_READNUMBER_H
#define NUMIO_READNUMBER_H

// numecho's read of a floating-point number from an input stream: the number is scanned
// where it lies in the stream's line by the same scan (numio/numberScan.h) that numconv's
// words go through, and converted by the same conversion.

#include "console/console.h"

// After the common start of a read (startRead), reads one floating-point number: an
// optional sign, digits with at most one "." (a "." alone is zero), then an optional
// exponent of "e" or "E", an optional sign and at least one digit. A read that fails
// keeps consumed what it took before the character that does not fit, leaves `value`
// alone and puts the stream into the failed state; that character, and the one that ends
// a number, stay in the input. The number is of any length: it is never copied whole.
bool readDouble(inputStream& in, double& value);

#endif
