// numecho: asks for a floating-point value and an integer value and echoes each one as
// it was read, to show what the console reads make of typed numbers.

#include <cstdint>

#include "console/console.h"
#include "numberStreams/numberStreams.h"

namespace {

// Reads one decimal integer: an optional sign and at least one digit, accumulated in
// 32 bits that wrap modulo 2^32 and read as two's complement.
bool readLong(std::int32_t& value) {
    std::uint32_t bits = 0;
    if (!readWrappingInteger(consoleIn(), bits)) {
        return false;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

}  // namespace

int main() {
    outputStream& out = consoleOut();

    // A read that fails stores nothing, so a value never read is echoed as 0.
    double floatingValue = 0.0;
    std::int32_t integerValue = 0;

    out.write("Enter a floating point value: ");
    readDouble(consoleIn(), floatingValue);
    out.write("Value entered is: ");
    writeDouble(floatingValue);
    out.write("\n");

    out.write("Enter an integer value: ");
    readLong(integerValue);
    out.write("Value entered is: ");
    writeLong(integerValue);
    out.write("\n");
    return 0;
}
