// The reads and writes of numbers on the console streams: each read scans the rest of
// the stream's line in place by numio's grammar and takes what the number used; each
// write formats into a buffer of its own and sends the text to standard output.

#include "numberStreams/numberStreams.h"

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
    const wrappingScan scan = scanWrappingInteger(rest.begin, rest.end);
    in.takeTo(scan.stop);
    if (!scan.anyDigit) {
        in.setFailed();
        return false;
    }
    value = scan.value;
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
