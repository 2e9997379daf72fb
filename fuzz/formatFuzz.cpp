// Takes 8 bytes as the bits of a double and checks formatDouble against the exact
// decimal reference; a difference or a text longer than doubleTextMax stops the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numio/numio.h"
#include "tests/numio/exactReference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != sizeof(double)) return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);

    char* buffer = new char[doubleTextMax];  // exact size: the sanitizer sees an overrun
    const std::size_t length = formatDouble(value, buffer);
    if (length > doubleTextMax) std::abort();
    const std::string actual(buffer, length);
    delete[] buffer;

    const std::string expected = exactReference::format(value);
    if (actual != expected) {
        std::fprintf(stderr, "%a: formatDouble gives \"%s\", exact is \"%s\"\n", value,
                     actual.c_str(), expected.c_str());
        std::abort();
    }
    return 0;
}
