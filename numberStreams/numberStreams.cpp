// The reads and writes of numbers on the console streams.
//
// readDouble's way for a number that may go on past its line part (a zero byte cut its
// line, or memory ran out): the one scan again, over the stream itself, part by part (the
// read in place is in the header).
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

}  // namespace

bool readDoubleInParts(inputStream& in, double& value) {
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
