// Text-to-number conversion: textToDouble (in the header) scans its text once, by the scan
// numecho's reads use, and converts the description as they do; textToLong reads its text by
// the integer grammar numecho's and xortable's reads use (numio/wrappingInteger.h).

#include "numio/textNumber.h"

#include "characters/characters.h"
#include "numio/wrappingInteger.h"

namespace {

// A text in [p, end) as the integer grammar's source: its run of digits is handed out whole,
// and the next run asked for is empty.
struct integerText {
    struct digitRun {
        const char* begin;
        const char* end;
        bool empty() const { return begin == end; }
    };

    const char* p;
    const char* end;

    int peek() const { return p == end ? -1 : static_cast<unsigned char>(*p); }
    void take() { ++p; }
    digitRun takeDigits() {
        const char* from = p;
        p = skipDigits(p, end);
        return {from, p};
    }
};

}  // namespace

std::int32_t textToLong(const char* begin, const char* end) {
    integerText source{skipWhitespace(begin, end), end};
    std::uint32_t value = 0;
    scanWrappingInteger(source, value);
    return static_cast<std::int32_t>(value);
}
