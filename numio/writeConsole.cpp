// writeDouble and writeLong: the pure formatting of numio/writeNumber.cpp, written to the
// program's standard output.

#include "console/console.h"
#include "numio/numio.h"

void writeDouble(double value) {
    char text[doubleTextMax];
    consoleOut().write(text, formatDouble(value, text));
}

void writeLong(std::int32_t value) {
    char text[longTextMax];
    consoleOut().write(text, formatLong(value, text));
}
