#ifndef NUMIO_NUMIO_H
#define NUMIO_NUMIO_H

// The number layer: pure conversions between numbers and their texts, both ways, over the
// character rules alone, with no stream, so that each is tested, fuzzed and benchmarked on
// its own. Declared here: the general number format and the decimal integer format, pure
// functions that fill a caller's buffer (numio/writeNumber.cpp, with its seven-digit
// rounding open to tests in numio/sevenDigits.h). Beside this header, the reading: one
// scan of a number's text into a description (numio/numberScan.h, numio/decimalNumber.h)
// and the description's exact conversion to a double (numio/decimalConversion.h), the
// conversion of a word
// (numio/textNumber.h) and the integer grammar that wraps modulo 2^32
// (numio/wrappingInteger.h). Both ways share the bits of a double, the exact integer with
// the one exact comparison, and the leading bits of the powers of five with the logarithms
// (numio/binaryDouble.h, numio/exactInteger.h, numio/powersOfFive.h). The reads and writes of
// numbers on the console streams are the bridge's (numberStreams/numberStreams.h).

#include <cstddef>
#include <cstdint>

// The knobs of the general number format.
inline constexpr int significantDigits = 7;  // the rounding that chooses the form
inline constexpr int fixedDecimals = 6;      // decimals kept in the fixed form
inline constexpr int exponentDigits = 3;     // "e+007", "e-005", "e+308"

// Enough for the text of any double: "-" + seven integer digits + "." + six decimals
// in the fixed form; the exponential form ("-1.234568e-308") and "inf", "-inf",
// "nan" are shorter.
inline constexpr std::size_t doubleTextMax =
    1 + static_cast<std::size_t>(significantDigits) + 1 + static_cast<std::size_t>(fixedDecimals);

// "-2147483648".
inline constexpr std::size_t longTextMax = 11;

// Writes the text of value into buffer (at least doubleTextMax bytes), with no
// terminator, and returns its length. Zero of either sign is "0"; infinities are
// "inf" and "-inf", a not-a-number "nan". Every rounding is decided on the exact
// binary value, halfway cases away from zero.
std::size_t formatDouble(double value, char* buffer);

// Writes the decimal text of value into buffer (at least longTextMax bytes), with
// no terminator, and returns its length.
std::size_t formatLong(std::int32_t value, char* buffer);

#endif
