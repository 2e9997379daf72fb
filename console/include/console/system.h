#ifndef CONSOLE_SYSTEM_H
#define CONSOLE_SYSTEM_H

// The operating system under the console streams: the few calls that differ between
// platforms, so that the streams themselves hold no platform code. One source file per
// platform implements them.

#include <cstddef>

namespace consoleSystem {

// Called once, before the first byte goes through the program's standard streams:
// makes a write to a pipe whose reader has gone fail as a write instead of ending the
// program, and puts the standard streams into binary mode where the platform's C
// runtime would otherwise translate bytes itself.
void prepareStandardStreams();

// Whether fd is a console (a terminal), which makes its output stream line-buffered.
bool isConsole(int fd);

// Reads up to `length` bytes from fd into `data`, waiting for at least one. Returns the
// number of bytes read, or 0 at the end of input, which includes a closed or unreadable
// descriptor. Interrupted calls are retried, and a descriptor left non-blocking by
// whoever started the program is waited on.
std::size_t readSome(int fd, char* data, std::size_t length);

// Hands all `length` bytes to fd. A write that fails (closed descriptor, full device,
// pipe without reader) drops what is left, silently.
void writeAll(int fd, const char* data, std::size_t length);

}  // namespace consoleSystem

#endif
