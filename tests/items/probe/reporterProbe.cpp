// A test-only program that drives the error reporter, so that tests see the exact
// bytes it writes and the status it ends with. Each argument is one step:
//   w=TEXT          write TEXT to the console output
//   q=N             set quietErrors to N
//   r=CODE          report CODE with the built-in message
//   r=CODE=MESSAGE  report CODE with MESSAGE
//   x=CODE=LENGTH   report CODE with a message of LENGTH letters 'x'
//   l=CLEAR         write "last=<lastError(CLEAR)>\n"
// After the last step it writes "returned\n" and ends with status 0.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/console.h"
#include "items/errorReport.h"

namespace {

constexpr int statusBadStep = 99;

// Reads a number up to '=' or the end; moves `text` past it and the '='.
bool takeNumber(const char*& text, int& value) {
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || (stop != end && *stop != '=')) {
        return false;
    }
    text = stop == end ? stop : stop + 1;
    return true;
}

bool runStep(const char* step) {
    if (std::strlen(step) < 2 || step[1] != '=') {
        return false;
    }
    const char* rest = step + 2;
    int code = 0;
    switch (step[0]) {
    case 'w':
        consoleOut().write(rest);
        return true;
    case 'q':
        if (!takeNumber(rest, code)) {
            return false;
        }
        quietErrors = static_cast<std::int16_t>(code);
        return true;
    case 'r': {
        bool hasMessage = std::strchr(rest, '=') != nullptr;
        if (!takeNumber(rest, code)) {
            return false;
        }
        reportError(static_cast<std::int16_t>(code), hasMessage ? rest : nullptr);
        return true;
    }
    case 'x': {
        int length = 0;
        if (!takeNumber(rest, code) || !takeNumber(rest, length) || length < 0) {
            return false;
        }
        std::string message(static_cast<std::size_t>(length), 'x');
        reportError(static_cast<std::int16_t>(code), message.c_str());
        return true;
    }
    case 'l': {
        if (!takeNumber(rest, code)) {
            return false;
        }
        char number[8];
        auto result = std::to_chars(number, number + sizeof number,
                                    lastError(static_cast<std::int16_t>(code)));
        consoleOut().write("last=");
        consoleOut().write(number, static_cast<std::size_t>(result.ptr - number));
        consoleOut().put('\n');
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!runStep(argv[i])) {
            consoleOut().write("bad step\n");
            return statusBadStep;
        }
    }
    consoleOut().write("returned\n");
    return 0;
}
