#ifndef CONSOLE_READINTEGER_H
#define CONSOLE_READINTEGER_H

// The one read of a signed decimal integer from an input stream, shared by the programs
// that read whole numbers: each keeps the bits it needs of the 32-bit result.

#include <cstdint>

#include "console/console.h"

// After the common start of a read (startRead), takes an optional "+" or "-" and then
// decimal digits, as many as follow, accumulated modulo 2^32 and negated modulo 2^32
// for a "-". The byte that ends the number stays in the input; a number ended by the
// end of input is still read. False, with `value` left alone and the stream in the
// failed state, when the stream had failed before or no digit follows the sign (which
// stays consumed).
bool readWrappingInteger(inputStream& in, std::uint32_t& value);

#endif
