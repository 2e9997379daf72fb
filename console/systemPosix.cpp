// The platform calls under the console streams on POSIX systems: SIGPIPE ignored,
// isatty, read and write loops that retry interrupted calls and wait on a descriptor
// left non-blocking.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/system.h"

namespace {

// Waits until fd is ready for `events`; used when a descriptor was left non-blocking
// by whoever started the program.
void waitReady(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

namespace consoleSystem {

void prepareStandardStreams() {
    // A write to a pipe whose reader has gone then fails with EPIPE, and the failure is
    // dropped like any other write failure.
    (void)std::signal(SIGPIPE, SIG_IGN);
}

bool isConsole(int fd) { return isatty(fd) == 1; }

std::size_t readSome(int fd, char* data, std::size_t length) {
    for (;;) {
        ssize_t n = ::read(fd, data, length);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        if (wouldBlock()) {
            waitReady(fd, POLLIN);
            continue;
        }
        return 0;
    }
}

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && wouldBlock()) {
            waitReady(fd, POLLOUT);
        } else {
            return;
        }
    }
}

}  // namespace consoleSystem
