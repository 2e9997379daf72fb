#ifndef TESTS_SUPPORT_POSIX_STREAMSOURCES_H
#define TESTS_SUPPORT_POSIX_STREAMSOURCES_H

// Descriptors for an input stream to read in the tests: a pipe that holds given
// bytes, and a socket that delivers given pieces one read at a time. Used by the console
// tests and by the tests of the number read.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

// A pipe whose write end holds the given bytes and is then closed, so that the
// stream over the read end sees exactly those bytes and then the end of input.
class pipeInput {
public:
    explicit pipeInput(const std::string& bytes, bool closeAfter = true) {
        EXPECT_EQ(pipe(fds_), 0);
        // Bytes the pipe can hold are written here and now; only a longer input needs a
        // writer beside the reader. Fewer threads also keep emulated runs simple.
        const int capacity = fcntl(fds_[1], F_GETPIPE_SZ);
        if (capacity > 0 && bytes.size() <= static_cast<std::size_t>(capacity)) {
            send(bytes, closeAfter);
            return;
        }
        writer_ = std::thread([this, bytes, closeAfter] { send(bytes, closeAfter); });
    }
    virtual ~pipeInput() {
        if (writer_.joinable()) {
            writer_.join();
        }
        closeWriter();
        close(fds_[0]);
    }
    int readFd() const { return fds_[0]; }
    int writeFd() const { return fds_[1]; }
    void closeWriter() {
        if (fds_[1] >= 0) {
            close(fds_[1]);
            fds_[1] = -1;
        }
    }

private:
    void send(const std::string& bytes, bool closeAfter) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = write(fds_[1], bytes.data() + sent, bytes.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        if (closeAfter) closeWriter();
    }

    int fds_[2] = {-1, -1};
    std::thread writer_;
};

// Input sent as packets of a sequenced-packet socket, so that each read of the stream
// receives exactly one piece, whatever the timing (a piece longer than largestPacket goes
// as several packets of that size, so that no packet is longer than a read).
class pieceInput {
public:
    explicit pieceInput(const std::vector<std::string>& pieces) {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_), 0);
        writer_ = std::thread([this, pieces] {
            for (const std::string& piece : pieces) {
                for (std::size_t sent = 0; sent < piece.size(); sent += largestPacket) {
                    const std::size_t size = std::min(largestPacket, piece.size() - sent);
                    if (send(fds_[1], piece.data() + sent, size, MSG_NOSIGNAL) !=
                        static_cast<ssize_t>(size)) {
                        break;
                    }
                }
            }
            close(fds_[1]);
        });
    }
    virtual ~pieceInput() {
        writer_.join();
        close(fds_[0]);
    }
    int readFd() const { return fds_[0]; }

    static constexpr std::size_t largestPacket = 32768;

private:
    int fds_[2] = {-1, -1};
    std::thread writer_;
};

#endif
