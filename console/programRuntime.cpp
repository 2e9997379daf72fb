// A piece of the C++ runtime replaced in the programs linked with the static runtime: the
// name demangler, which only the runtime's message for an uncaught exception calls. These
// programs throw nothing; the demangler is about 45 KB of code and tables, some 40% of
// the image of the programs without number conversions, and even pages of the image that a
// run never touches cost it time.

#include <cxxabi.h>

#include <cstddef>

// Reports every name as not demangleable: a message for an uncaught exception, should one
// ever be written, names the type as the compiler mangled it.
char* abi::__cxa_demangle(const char* /*mangled*/, char* /*buffer*/, std::size_t* /*length*/,
                          int* status) {
    constexpr int notAMangledName = -2;
    if (status != nullptr) {
        *status = notAMangledName;
    }
    return nullptr;
}
