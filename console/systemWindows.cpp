// The platform calls under the console streams on Windows: binary standard streams,
// console detection, and reads and writes straight on the descriptors' handles.

#include "console/system.h"

#include <cstdint>

#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace consoleSystem {

namespace {

// One ReadFile or WriteFile moves at most this many bytes, well inside a DWORD.
constexpr std::size_t maxTransfer = std::size_t{1} << 30;

// The handle under a C runtime descriptor; INVALID_HANDLE_VALUE when fd is not open or
// (the runtime's -2) a standard descriptor the process was started without.
HANDLE handleOf(int fd) {
    std::intptr_t handle = _get_osfhandle(fd);
    return handle < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(handle);
}

DWORD transferSize(std::size_t length) {
    return static_cast<DWORD>(length < maxTransfer ? length : maxTransfer);
}

}  // namespace

void prepareStandardStreams() {
    // The C runtime opens the standard descriptors in its text mode, which would write
    // each LF as CR LF and read CR LF as LF and byte 26 as the end. The streams read and
    // write the handles themselves, past that translation, and apply their own text-mode
    // rules; binary mode makes sure no byte that still goes through the runtime's
    // descriptors is translated a second time.
    // Windows raises no signal for a pipe without reader; such a write simply fails.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

bool isConsole(int fd) {
    // Only a console handle has a console mode. (_isatty answers non-zero, not always 1,
    // and also for other character devices such as NUL, which are not consoles.)
    HANDLE handle = handleOf(fd);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::size_t readSome(int fd, char* data, std::size_t length) {
    HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE || length == 0) {
        return 0;
    }
    for (;;) {
        DWORD got = 0;
        if (ReadFile(handle, data, transferSize(length), &got, nullptr) != 0) {
            // Zero bytes: the end of a file, or the end key on a console.
            return got;
        }
        if (GetLastError() == ERROR_NO_DATA) {
            // A pipe left in non-waiting mode and empty for now: give up the time
            // slice and ask again.
            Sleep(1);
            continue;
        }
        // A pipe whose writer has gone (ERROR_BROKEN_PIPE) or an unreadable handle.
        return 0;
    }
}

void writeAll(int fd, const char* data, std::size_t length) {
    HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    while (length > 0) {
        DWORD written = 0;
        if (WriteFile(handle, data, transferSize(length), &written, nullptr) == 0 || written == 0) {
            // A pipe without reader, a full device or a closed handle: the rest is
            // dropped and the program carries on.
            return;
        }
        data += written;
        length -= written;
    }
}

}  // namespace consoleSystem
