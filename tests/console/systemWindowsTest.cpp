// The Windows platform calls under the console streams, on pipes and the NUL device made
// in the test: bytes pass untranslated, the end of input and a reader that has gone are
// seen as such, and only a console counts as a console.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <io.h>

#include "console/system.h"

namespace {

// Both ends of a C runtime pipe, closed when the test ends.
struct pipeEnds {
    int read = -1;
    int write = -1;

    explicit pipeEnds(int mode) {
        int fds[2];
        if (_pipe(fds, 1 << 16, mode) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~pipeEnds() {
        closeRead();
        closeWrite();
    }
    pipeEnds(const pipeEnds&) = delete;
    pipeEnds& operator=(const pipeEnds&) = delete;

    void closeRead() {
        if (read >= 0) {
            _close(read);
            read = -1;
        }
    }
    void closeWrite() {
        if (write >= 0) {
            _close(write);
            write = -1;
        }
    }
};

// Everything readable from fd until its end.
std::string readAll(int fd) {
    std::string all;
    char chunk[4096];
    while (std::size_t n = consoleSystem::readSome(fd, chunk, sizeof chunk)) {
        all.append(chunk, n);
    }
    return all;
}

// Bytes the C runtime's text mode would change, in both directions.
const std::string textModeBytes(
    "a\nb\r\nc\rd\x1a"
    "e\0f\n",
    14);

TEST(WindowsSystem, BytesPassUntranslatedEvenOnTextModeDescriptors) {
    // The runtime's text mode would turn LF into CR LF on the way in and CR LF into LF
    // and 26 into the end on the way out; the calls go past it.
    pipeEnds pipe(_O_TEXT);
    ASSERT_GE(pipe.read, 0);
    consoleSystem::writeAll(pipe.write, textModeBytes.data(), textModeBytes.size());
    pipe.closeWrite();
    EXPECT_EQ(readAll(pipe.read), textModeBytes);
}

TEST(WindowsSystem, ALargeWriteArrivesWholeThroughAFullPipe) {
    pipeEnds pipe(_O_BINARY);
    ASSERT_GE(pipe.read, 0);
    std::string block;
    for (int i = 0; i < 1 << 20; ++i) {
        block += static_cast<char>('a' + i % 26);
    }
    std::string received;
    std::thread reader([&] { received = readAll(pipe.read); });
    consoleSystem::writeAll(pipe.write, block.data(), block.size());
    pipe.closeWrite();
    reader.join();
    EXPECT_EQ(received.size(), block.size());
    EXPECT_TRUE(received == block);
}

TEST(WindowsSystem, EndOfInputAndUnopenedDescriptorsReadNothing) {
    pipeEnds pipe(_O_BINARY);
    ASSERT_GE(pipe.read, 0);
    consoleSystem::writeAll(pipe.write, "xy", 2);
    pipe.closeWrite();
    char data[8];
    EXPECT_EQ(consoleSystem::readSome(pipe.read, data, sizeof data), 2u);
    EXPECT_EQ(consoleSystem::readSome(pipe.read, data, sizeof data), 0u);
    EXPECT_EQ(consoleSystem::readSome(pipe.read, data, sizeof data), 0u) << "the end stays the end";
    EXPECT_EQ(consoleSystem::readSome(-1, data, sizeof data), 0u);
    EXPECT_EQ(consoleSystem::readSome(9999, data, sizeof data), 0u);
}

TEST(WindowsSystem, WritesWithoutAReaderAreDroppedAndTheProgramGoesOn) {
    pipeEnds gone(_O_BINARY);
    ASSERT_GE(gone.write, 0);
    gone.closeRead();
    // None of these may end the process or wait.
    consoleSystem::writeAll(gone.write, "lost\n", 5);
    consoleSystem::writeAll(gone.write, "lost too\n", 9);
    consoleSystem::writeAll(-1, "nowhere\n", 8);
    consoleSystem::writeAll(9999, "nowhere\n", 8);
    // Writing elsewhere still works afterwards.
    pipeEnds live(_O_BINARY);
    ASSERT_GE(live.read, 0);
    consoleSystem::writeAll(live.write, "after", 5);
    live.closeWrite();
    EXPECT_EQ(readAll(live.read), "after");
}

TEST(WindowsSystem, OnlyAConsoleIsAConsole) {
    pipeEnds pipe(_O_BINARY);
    ASSERT_GE(pipe.read, 0);
    EXPECT_FALSE(consoleSystem::isConsole(pipe.read));
    EXPECT_FALSE(consoleSystem::isConsole(pipe.write));
    EXPECT_FALSE(consoleSystem::isConsole(-1));
    // The runtime's own test calls every character device a terminal, NUL included.
    int nul = _open("NUL", _O_WRONLY);
    ASSERT_GE(nul, 0);
    EXPECT_NE(_isatty(nul), 0) << "the runtime no longer mistakes NUL for a terminal";
    EXPECT_FALSE(consoleSystem::isConsole(nul));
    _close(nul);
}

TEST(WindowsSystem, PreparingPutsStandardInputAndOutputIntoBinaryMode) {
    std::fflush(stdout);
    const int inputMode = _setmode(0, _O_TEXT);
    const int outputMode = _setmode(1, _O_TEXT);
    consoleSystem::prepareStandardStreams();
    EXPECT_EQ(_setmode(0, inputMode), _O_BINARY);
    EXPECT_EQ(_setmode(1, outputMode), _O_BINARY);
}

}  // namespace
