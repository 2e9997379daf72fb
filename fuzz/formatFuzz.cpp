// Format fuzzer: every 8-byte group of the input, and a shorter tail padded with zero
// bytes, is taken as the bits of a double; formatDouble's text of each is checked against
// the exact decimal reference. So is the seven-digit rounding with the exact comparison
// taken on every value, which the formatter takes only where its product leaves the
// rounding open. A difference or a text longer than doubleTextMax stops the run.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numio/numio.h"
#include "numio/sevenDigits.h"
#include "support/exactReference.h"

namespace {

void checkFormat(double value) {
    char* buffer = new char[doubleTextMax];  // exact size: the sanitizer sees an overrun
    const std::size_t length = formatDouble(value, buffer);
    if (length > doubleTextMax) {
        std::fprintf(stderr, "%a: formatDouble wrote %zu bytes\n", value, length);
        std::abort();
    }
    const std::string actual(buffer, length);
    delete[] buffer;

    const std::string expected = exactReference::format(value);
    if (actual != expected) {
        std::fprintf(stderr, "%a: formatDouble gives \"%s\", exact is \"%s\"\n", value,
                     actual.c_str(), expected.c_str());
        std::abort();
    }
}

void checkExactRounding(double value) {
    const double magnitude = value < 0 ? -value : value;
    if (magnitude == 0 || !std::isfinite(magnitude)) return;
    const sevenDigitCandidate candidate = sevenDigitCandidateOf(magnitude);
    const bool up = reachesHalf(magnitude, candidate.scale, candidate.digits);
    if (!candidate.open && candidate.roundUp != up) {
        std::fprintf(stderr, "%a: the product rounds %s, the exact way %s\n", magnitude,
                     candidate.roundUp ? "up" : "down", up ? "up" : "down");
        std::abort();
    }
    const sevenDigitRounding rounded = roundCandidate(candidate, up);
    const exactReference::sevenDigits expected =
        exactReference::roundToSevenDigits(exactReference::expand(magnitude));
    if (std::to_string(rounded.digits) != expected.digits ||
        rounded.exponent != expected.exponent) {
        std::fprintf(stderr, "%a: the exact way gives %ue%d, exact is %se%d\n", magnitude,
                     rounded.digits, rounded.exponent, expected.digits.c_str(), expected.exponent);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t offset = 0; offset < size; offset += sizeof(double)) {
        unsigned char bits[sizeof(double)] = {};
        const std::size_t left = size - offset;
        std::memcpy(bits, data + offset, left < sizeof bits ? left : sizeof bits);
        double value = 0;
        std::memcpy(&value, bits, sizeof value);
        checkFormat(value);
        checkExactRounding(value);
    }
    return 0;
}
