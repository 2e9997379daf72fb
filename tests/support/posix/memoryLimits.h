#ifndef TESTS_SUPPORT_POSIX_MEMORYLIMITS_H
#define TESTS_SUPPORT_POSIX_MEMORYLIMITS_H

// Rows that run a program under a resource limit on its memory.

#include <cstddef>

#include "support/posix/runner.h"

namespace testingSupport {

// Why a row with an address-space limit cannot run here, or nullptr when it can.
inline const char* whyNoAddressLimit() {
    if (!programsRunDirectly()) {
        return notRunDirectly;
    }
#ifdef CONSOLE_TEST_SANITIZED
    return "the sanitizer's runtime reserves far more address space than the limit leaves";
#else
    return nullptr;
#endif
}

// An address-space limit under which a program starts and has a few megabytes to spare.
inline constexpr std::size_t smallAddressSpace = std::size_t{12000} * 1024;

}  // namespace testingSupport

#endif
