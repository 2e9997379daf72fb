// numecho: asks for a floating-point value and an integer value and echoes each one as
// it was read, to show what the console reads make of typed numbers.

#include <cstdint>

#include "console/console.h"
#include "numberStreams/numberStreams.h"

int main() {
    outputStream& out = consoleOut();
    inputStream& in = consoleIn();

    // A read that fails stores nothing, so a value never read is echoed as 0. The integer
    // is read as the 32 bits that wrap, and echoed as their two's complement.
    double floatingValue = 0.0;
    std::uint32_t integerBits = 0;

    out.write("Enter a floating point value: ");
    readDouble(in, floatingValue);
    out.write("Value entered is: ");
    writeDouble(floatingValue);
    out.write("\n");

    out.write("Enter an integer value: ");
    readWrappingInteger(in, integerBits);
    out.write("Value entered is: ");
    writeLong(static_cast<std::int32_t>(integerBits));
    out.write("\n");
    return 0;
}
