// The reads and writes of numbers on the console streams.
//
// readDouble: the one scan over the rest of the stream's line part, in place, and numecho's
// rule for how the number's text ended. A number that may go on past its part (a zero byte
// cut its line, or memory ran out) is scanned again from the stream itself, part by part.
// readWrappingInteger: the integer grammar over the stream's runs of digits. The writes:
// the pure formats, sent to standard output.

#include "numberStreams/numberStreams.h"

#include <cstring>

#include "console/console.h"
#include "numio/decimalConversion.h"
#include "numio/decimalNumber.h"
#include "numio/numberScan.h"
#include "numio/numio.h"
#include "numio/wrappingInteger.h"

namespace {

// numecho's rule: a mantissa with a digit, or a "." alone, is a number; any other ending
// fails the read, with what the scan took consumed.
constexpr bool readsAsNumber(numberEnd ending) {
    return ending == numberEnd::complete || ending == numberEnd::pointAlone;
}

// The stream as the scan's source, part by part: its runs of digits are taken span by
// span, and the significant ones that the conversion may read again are copied, since a
// part's bytes go when the next part comes.
class streamSource {
public:
    // kept_ is left uninitialised: only its first keptCount_ bytes are read, each written first.
    // cppcheck-suppress uninitMemberVar ; kept_, see above
    explicit streamSource(inputStream& in) : in_(in) {}
    virtual ~streamSource() = default;

    int peek() { return in_.peek(); }
    void take() { in_.take(); }
    bool takeIntegerDigits(decimalNumber& number) {
        return takeRuns<&decimalNumber::takeIntegerDigits, true>(number);
    }
    bool takeFractionDigits(decimalNumber& number) {
        return takeRuns<&decimalNumber::takeFractionDigits, true>(number);
    }
    bool takeExponentDigits(decimalNumber& number) {
        return takeRuns<&decimalNumber::takeExponentDigits, false>(number);
    }
    const char* keptDigits() const { return kept_; }

private:
    using digitTake = const char* (decimalNumber::*)(const char*, const char*);

    // The take named at compile time, so that it is compiled into the read in parts.
    template <digitTake digits, bool significant>
    bool takeRuns(decimalNumber& number) {
        bool any = false;
        for (textSpan span = in_.takeDigits(); !span.empty(); span = in_.takeDigits()) {
            if (significant) {
                keep(span);
            }
            (number.*digits)(span.begin, span.end);
            any = true;
        }
        return any;
    }
    // The significant digits of a span, from the first one not zero, while there is room.
    void keep(textSpan span) {
        const char* p = span.begin;
        if (keptCount_ == 0) {
            while (p != span.end && *p == '0') {
                ++p;
            }
        }
        const auto run = static_cast<std::size_t>(span.end - p);
        const std::size_t room = keptDigitsMax - keptCount_;
        const std::size_t n = run < room ? run : room;
        std::memcpy(kept_ + keptCount_, p, n);
        keptCount_ += n;
    }

    inputStream& in_;
    std::size_t keptCount_ = 0;
    // Only the first keptCount_ bytes are ever read, each written first.
    char kept_[keptDigitsMax];
};

// Compiled for size: only a number that a zero byte or a want of memory cut comes here.
[[gnu::noinline, gnu::cold]] bool readInParts(inputStream& in, double& value) {
    streamSource source(in);
    decimalNumber number;
    const numberEnd ending = scanNumber(source, number);
    if (!readsAsNumber(ending)) {
        in.setFailed();
        return false;
    }
    number.setKeptDigits(source.keptDigits());
    value = toDouble(number);
    return true;
}

}  // namespace

bool readDouble(inputStream& in, double& value) {
    const textSpan part = in.startReadInPlace();
    if (part.empty()) {
        return false;
    }
    textSource source{part.begin, part.end};
    decimalNumber number;
    const numberEnd ending = scanNumber(source, number);
    // Converted before anything else is called, so that the description stays in
    // registers; a read that fails, or goes on in the next part, drops the value.
    const double converted = toDouble(number);
    if (source.p == part.end && in.partMayContinue()) {
        // Nothing is taken yet: the number is read again across the parts.
        return readInParts(in, value);
    }
    in.takeTo(source.p);
    if (!readsAsNumber(ending)) {
        in.setFailed();
        return false;
    }
    value = converted;
    return true;
}

bool readWrappingInteger(inputStream& in, std::uint32_t& value) {
    if (!in.startRead()) {
        return false;
    }
    std::uint32_t read = 0;
    if (!scanWrappingInteger(in, read)) {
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
