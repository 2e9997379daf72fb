// A small program for the library check's own test: built once calling the maths library
// and once throwing an exception, so that the check is seen to name each.
#include <unistd.h>

#ifdef PROBE_THROWS
#include <stdexcept>
#else
#include <cmath>
#endif

int main() {
    char line[64];
    const ssize_t length = read(0, line, sizeof line);
#ifdef PROBE_THROWS
    try {
        if (length > 0) {
            throw std::runtime_error("probe");
        }
    } catch (const std::exception&) {
        return 2;
    }
    return 0;
#else
    // A value known only at run time, so that the call stays a call into the library.
    return std::cos(static_cast<double>(length)) > 0.5 ? 1 : 0;
#endif
}
