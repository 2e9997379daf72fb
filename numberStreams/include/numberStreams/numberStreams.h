#ifndef NUMBERSTREAMS_NUMBERSTREAMS_H
#define NUMBERSTREAMS_NUMBERSTREAMS_H

// The bridge between the console streams and the number code: the reads of numbers from
// an input stream and the writes of numbers to standard output. The grammars, the
// conversion and the formats are numio's (pure code); the streams and their reading rules
// are the console layer's; this holds only what joins them.

#include <cstdint>

#include "console/console.h"

// After the common start of a read (startRead), reads one floating-point number: an
// optional sign, digits with at most one "." (a "." alone is zero), then an optional
// exponent of "e" or "E", an optional sign and at least one digit. A read that fails
// keeps consumed what it took before the character that does not fit, leaves `value`
// alone and puts the stream into the failed state; that character, and the one that ends
// a number, stay in the input. The number is scanned where it lies in the stream's line,
// by the scan (numio/numberScan.h) that numconv's words go through, and converted by the
// same conversion; it may be of any length the line can hold.
bool readDouble(inputStream& in, double& value);

// The one read of a signed decimal integer, for every program that reads whole numbers:
// each keeps the bits it needs of the 32-bit result. After the common start of a read
// (startRead), takes an optional "+" or "-" and then decimal digits, as many as follow,
// accumulated modulo 2^32 and negated modulo 2^32 for a "-". The byte that ends the
// number stays in the input; a number ended by the end of input is still read. False,
// with `value` left alone and the stream in the failed state, when the stream had failed
// before or no digit follows the sign (which stays consumed).
bool readWrappingInteger(inputStream& in, std::uint32_t& value);

// formatDouble / formatLong (numio/numio.h), then the text to consoleOut(). No line end.
void writeDouble(double value);
void writeLong(std::int32_t value);

#endif
