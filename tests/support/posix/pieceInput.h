#ifndef TESTS_SUPPORT_POSIX_PIECEINPUT_H
#define TESTS_SUPPORT_POSIX_PIECEINPUT_H

// Input that arrives in chosen pieces: the pieces are sent as packets of a
// sequenced-packet socket, so that each read of a stream over readFd() receives exactly
// one piece, whatever the timing (a piece longer than largestPacket goes as several
// packets of that size, so that no packet is longer than a read). The writer end closes
// after the last piece: the reader then meets the end of input.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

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
    pieceInput(const pieceInput&) = delete;
    pieceInput& operator=(const pieceInput&) = delete;

    int readFd() const { return fds_[0]; }

    static constexpr std::size_t largestPacket = 32768;

private:
    int fds_[2] = {-1, -1};
    std::thread writer_;
};

#endif
