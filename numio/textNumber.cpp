// Text-to-number conversion: textToDouble (in the header) scans its text once, by the scan
// numecho's reads use, and converts the description as they do; textToLong reads its text by
// the integer grammar numecho's and xortable's reads use (numio/wrappingInteger.h).

#include "numio/textNumber.h"

#include "characters/characters.h"
#include "numio/wrappingInteger.h"

std::int32_t textToLong(const char* begin, const char* end) {
    return static_cast<std::int32_t>(scanWrappingInteger(skipWhitespace(begin, end), end).value);
}
