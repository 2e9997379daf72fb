#ifndef NUMBERSTREAMS_NUMBERSTREAMS_H
#define NUMBERSTREAMS_NUMBERSTREAMS_H

// The bridge between the console streams and the number code: the reads of numbers from
// an input stream and the writes of numbers to standard output. The grammars, the
// conversion and the formats are numio's (pure code); the streams and their reading rules
// are the console layer's; this holds only what joins them.

#include <cstdint>

#include "console/console.h"
#include "numio/decimalConversion.h"
#include "numio/numberScan.h"

// After the common start of a read (startRead), reads one floating-point number: an
// optional sign, digits with at most one "." (a "." alone is zero), then an optional
// exponent of "e" or "E", an optional sign and at least one digit. A read that fails
// keeps consumed what it took before the character that does not fit, leaves `value`
// alone and puts the stream into the failed state; that character, and the one that ends
// a number, stay in the input. The number is of any length: it is never copied whole. The
// number is scanned where it lies in the stream's line by the same scan
// (numio/numberScan.h) that numconv's words go through, and converted by the same
// conversion.
// Defined below, to be taken in where it is called.
bool readDouble(inputStream& in, double& value);

// readDouble's way for a number that may go on past the stream's line part (a zero byte
// cut its line, or memory ran out): the same scan over the stream, part by part, from the
// number's first byte. Compiled for size: practically no number comes here.
[[gnu::cold]] bool readDoubleInParts(inputStream& in, double& value);

// The one read of a signed decimal integer, shared by the programs that read whole
// numbers: each keeps the bits it needs of the 32-bit result. After the common start of a
// read (startRead), takes an optional "+" or "-" and then decimal digits, as many as
// follow, accumulated modulo 2^32 and negated modulo 2^32 for a "-". The byte that ends
// the number stays in the input; a number ended by the end of input is still read. False,
// with `value` left alone and the stream in the failed state, when the stream had failed
// before or no digit follows the sign (which stays consumed).
bool readWrappingInteger(inputStream& in, std::uint32_t& value);

// formatDouble / formatLong (numio/numio.h), then the text to consoleOut(). No line end.
void writeDouble(double value);
void writeLong(std::int32_t value);

// numecho's rule: a mantissa with a digit, or a "." alone, is a number; any other ending
// fails the read, with what the scan took consumed.
constexpr bool readsAsNumber(numberEnd ending) {
    return ending == numberEnd::complete || ending == numberEnd::pointAlone;
}

// The scan over the rest of the stream's line part, in place, by the same instantiation as
// numconv's words, so that a number read along a line costs little beside its conversion.
[[gnu::always_inline]] inline bool readDouble(inputStream& in, double& value) {
    const textSpan part = in.startReadInPlace();
    if (part.empty()) {
        return false;
    }
    const textScan scan = scanText(part.begin, part.end);
    // Converted before anything else is called, so that the description stays in
    // registers; a read that fails, or goes on in the next part, drops the value.
    const double converted = toDouble(scan.number);
    if (scan.stop == part.end && in.partMayContinue()) {
        // Nothing is taken yet: the number is read again across the parts.
        return readDoubleInParts(in, value);
    }
    in.takeTo(scan.stop);
    if (!readsAsNumber(scan.ending)) {
        in.setFailed();
        return false;
    }
    value = converted;
    return true;
}

#endif
