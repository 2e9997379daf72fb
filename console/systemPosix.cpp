// The platform calls under the console streams on POSIX systems.

#include "console/system.h"

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <unistd.h>

namespace consoleSystem {

namespace {

void waitReady(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

void prepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

bool isConsole(int fd) { return isatty(fd) == 1; }

std::size_t readSome(int fd, char* data, std::size_t length) {
    for (;;) {
        ssize_t n = ::read(fd, data, length);
        if (n > 0) {
            return static_cast<std::size_t>(n);
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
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
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waitReady(fd, POLLOUT);
        } else {
            return;
        }
    }
}

}  // namespace consoleSystem
