// The error reporter: the recorded code and the quiet switch, the built-in message of
// each code, the formatting of the report line, and the report that writes the line to
// the console output and ends the program.

#include "items/errorReport.h"

#include <cstdio>
#include <cstdlib>

#include "console/console.h"

std::int16_t lastErrorCode = 0;
std::int16_t quietErrors = 0;

namespace {

// The status of a line too long to print.
constexpr int statusLineTooLong = 1;

}  // namespace

const char* builtInMessage(std::int16_t code) {
    switch (code) {
    case ERR_NO_MEMORY:
        return "Out of memory";
    case ERR_WINDOW_CLASS:
        return "Window class not initialized";
    default:
        return "Unknown cause";
    }
}

std::size_t formatErrorLine(char* buffer, std::int16_t code, const char* message) {
    // snprintf never writes past the buffer and tells the full length the line needs,
    // so a line that does not fit is seen whatever the message's length.
    int length = std::snprintf(buffer, maxErrorLineLength + 1, "\n\nERROR %d: %s\n",
                               static_cast<int>(code), message);
    if (length < 0 || static_cast<std::size_t>(length) > maxErrorLineLength) {
        return 0;
    }
    return static_cast<std::size_t>(length);
}

void reportError(std::int16_t code, const char* message) {
    lastErrorCode = code;
    if (quietErrors != 0) {
        return;
    }
    if (message == nullptr) {
        message = builtInMessage(code);
    }
    char line[maxErrorLineLength + 1];
    std::size_t length = formatErrorLine(line, code, message);
    if (length == 0) {
        // Ends at once: no exit handlers, no flush of what the program wrote before.
        std::_Exit(statusLineTooLong);
    }
    consoleOut().write(line, length);
    // std::exit runs the same clean-up as a return from main, which flushes the
    // console output. The status is the low eight bits of the code, which is what a
    // caller sees on a POSIX system anyway; on Windows the whole value would reach it.
    std::exit(code & 0xFF);
}

std::int16_t lastError(std::int16_t clear) {
    std::int16_t code = lastErrorCode;
    if (clear != 0) {
        lastErrorCode = 0;
    }
    return code;
}
