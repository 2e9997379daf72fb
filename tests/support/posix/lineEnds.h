#ifndef TESTS_SUPPORT_POSIX_LINEENDS_H
#define TESTS_SUPPORT_POSIX_LINEENDS_H

// The line ends the programs under test write: every expected output of the end-to-end
// tables passes through expectedText, which turns each "\n" into "\r\n" when the
// programs were built for a platform whose line end is that pair (crlfLineEnds, which the
// launch settings give). Comparisons stay exact, so a lone CR or LF never matches.

#include <string>

#include "support/posix/runner.h"

namespace testingSupport {

inline std::string expectedText(const std::string& text) {
    if (!crlfLineEnds()) {
        return text;
    }
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

}  // namespace testingSupport

#endif
