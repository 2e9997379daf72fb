// The platform calls under the console streams on POSIX systems: SIGPIPE ignored,
// isatty, read and write loops that retry interrupted calls and wait on a descriptor
// left non-blocking, and large-page advice for long buffers.

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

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

// Below this a buffer is left to small pages: its faults cost little, and a large page
// could add up to its own size to the buffer's resident memory.
constexpr std::size_t largeBufferSize = std::size_t{4} << 20;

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

void adviseGrownBuffer(void* block, std::size_t length) {
#ifdef MADV_HUGEPAGE
    if (length < largeBufferSize) {
        return;
    }
    // The advice is given for whole pages, so the range is widened to the pages the
    // buffer touches. A large block from malloc is a mapping of its own that starts and
    // ends in those pages: advising all of it keeps it one mapping, which realloc can
    // then still grow by moving pages rather than by copying bytes. The advice is a hint;
    // a failure changes nothing.
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    if (pageSize == 0 || (pageSize & (pageSize - 1)) != 0) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(block) & ~(pageSize - 1);
    const auto end =
        (reinterpret_cast<std::uintptr_t>(block) + length + pageSize - 1) & ~(pageSize - 1);
    (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)block;
    (void)length;
#endif
}

}  // namespace consoleSystem
