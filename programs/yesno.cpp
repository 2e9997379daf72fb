// yesno: asks a yes/no question and hands the answer to the caller as the exit status,
// 1 for yes and 0 for anything else, so that a command script can branch on it.

#include "console/console.h"

namespace {

constexpr int statusYes = 1;
constexpr int statusNo = 0;

// Only the ASCII letters change; every other byte, those above 127 included, stays.
int toUpperAscii(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

int main() {
    consoleOut().write("Type Y for yes, N for no: ");

    // The first character after any whitespace is the answer; the rest is ignored.
    // Input that ends before any answer is no answer, and no answer is not a yes.
    inputStream& in = consoleIn();
    if (!in.startRead()) {
        return statusNo;
    }
    return toUpperAscii(in.peek()) == 'Y' ? statusYes : statusNo;
}
