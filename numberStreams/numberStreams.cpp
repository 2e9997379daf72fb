// The reads and writes of numbers on the console streams: each read scans the rest of
// the stream's line in place by numio's grammar and takes what the number used; each
// write formats into a buffer of its own and sends the text to standard output.

#include "numberStreams/numberStreams.h"

#include "characters/characters.h"
#include "console/console.h"
#include "numio/decimalConversion.h"
#include "numio/numberScan.h"
#include "numio/numio.h"
#include "numio/wrappingInteger.h"

namespace {

// numecho's rule: a mantissa with a digit, or a "." alone, is a number; any other ending
// fails the read, with what the scan took consumed.
constexpr bool readsAsNumber(numberEnd ending) {
    return ending == numberEnd::complete || ending == numberEnd::pointAlone;
}

// The rest of a line as the integer grammar's source: its run of digits is handed out
// whole, and the next run asked for is empty.
struct lineDigits {
    const char* p;
    const char* end;

    int peek() const { return p == end ? -1 : static_cast<unsigned char>(*p); }
    void take() { ++p; }
    textSpan takeDigits() {
        const char* from = p;
        p = skipDigits(p, end);
        return {from, p};
    }
};

}  // namespace

bool readDouble(inputStream& in, double& value) {
    const textSpan rest = in.startReadInPlace();
    if (rest.empty()) {
        return false;
    }
    const textScan scan = scanText(rest.begin, rest.end);
    in.takeTo(scan.stop);
    if (!readsAsNumber(scan.ending)) {
        in.setFailed();
        return false;
    }
    // The description's kept digits lie in the line, which stays until the next line.
    value = toDouble(scan.number);
    return true;
}

bool readWrappingInteger(inputStream& in, std::uint32_t& value) {
    const textSpan rest = in.startReadInPlace();
    if (rest.empty()) {
        return false;
    }
    lineDigits source{rest.begin, rest.end};
    std::uint32_t read = 0;
    const bool anyDigit = scanWrappingInteger(source, read);
    in.takeTo(source.p);
    if (!anyDigit) {
        in.setFailed();
        return false;
    }
    value = read;
    return true;
}

void writeDouble(double value) {
    char text[doubleTextMax];
    consoleOut().write(text, formatDouble(value, text));
}

void writeLong(std::int32_t value) {
    char text[longTextMax];
    consoleOut().write(text, formatLong(value, text));
}
