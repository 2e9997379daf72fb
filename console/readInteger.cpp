// readWrappingInteger: a sign and a run of digits, taken span by span from the stream.

#include "console/readInteger.h"

#include "console/characters.h"

bool readWrappingInteger(inputStream& in, std::uint32_t& value) {
    if (!in.startRead()) {
        return false;
    }
    const bool negative = takeSign(in);
    std::uint32_t magnitude = 0;
    bool anyDigit = false;
    for (textSpan digits = in.takeDigits(); !digits.empty(); digits = in.takeDigits()) {
        magnitude = accumulateWrapping(magnitude, digits.begin, digits.end);
        anyDigit = true;
    }
    if (!anyDigit) {
        in.setFailed();
        return false;
    }
    value = static_cast<std::uint32_t>(signedWrapping(magnitude, negative));
    return true;
}
