#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "support/cases.h"

namespace {

// A pipe whose write end holds the given bytes and is then closed, so that the
// stream over the read end sees exactly those bytes and then the end of input.
class pipeInput {
public:
    explicit pipeInput(const std::string& bytes, bool closeAfter = true) {
        EXPECT_EQ(pipe(fds_), 0);
        writer_ = std::thread([this, bytes, closeAfter] {
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                ssize_t n = write(fds_[1], bytes.data() + sent, bytes.size() - sent);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            if (closeAfter) closeWriter();
        });
    }
    virtual ~pipeInput() {
        writer_.join();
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
    int fds_[2] = {-1, -1};
    std::thread writer_;
};

// Whatever can be read from fd within `wait` without blocking longer.
std::string readAvailable(int fd, int waitMs = 100) {
    std::string got;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, waitMs) > 0) {
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
        waitMs = 20;
    }
    return got;
}

// Reads whitespace-separated words the way the programs read values: each word starts
// with startRead and ends at the next whitespace, which stays in the input.
std::vector<std::string> readWords(inputStream& in) {
    std::vector<std::string> words;
    while (in.startRead()) {
        std::string word;
        for (int c = in.peek(); c != inputStream::endOfInput && !isWhitespace(c); c = in.peek()) {
            word.push_back(static_cast<char>(in.get()));
        }
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> wordsOf(const std::string& bytes, bool crlf = false) {
    pipeInput source(bytes);
    inputStream in(source.readFd(), nullptr, crlf);
    return readWords(in);
}

using words = std::vector<std::string>;

TEST(Whitespace, IsExactlyTheSixControlAndBlankBytes) {
    for (int c = 0; c < 256; ++c) {
        bool expected = c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32;
        EXPECT_EQ(isWhitespace(c), expected) << "byte " << c;
    }
    EXPECT_FALSE(isWhitespace(inputStream::endOfInput));
}

struct wordCase {
    const char* name;
    std::string input;
    words expected;
};

class InputWords : public ::testing::TestWithParam<wordCase> {};

TEST_P(InputWords, ReadsAsExpected) { EXPECT_EQ(wordsOf(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Lines, InputWords,
    ::testing::Values(
        wordCase{"SeveralOnOneLine", "12 34\t56\n", {"12", "34", "56"}},
        wordCase{"BlankLinesSkipped", "\n\n   \n\t\n7\n", {"7"}},
        wordCase{"AllSixWhitespaceBytes", "\t\n\v\f\r a\v\fb\r\n", {"a", "b"}},
        wordCase{"HighBytesAreNotWhitespace", "\xa0x\x85 \xff\n", {"\xa0x\x85", "\xff"}},
        wordCase{"LastLineWithoutLineEnd", "1\n2", {"1", "2"}},
        wordCase{"ZeroByteCutsRestOfLine", std::string("12\0xx\n34\n", 9), {"1234"}},
        wordCase{"ZeroByteAtLineStart", std::string("\0abc\n5\n", 7), {"5"}},
        wordCase{"ZeroByteBeforeLineEndOnly", std::string("ab\0\ncd\n", 7), {"abcd"}},
        wordCase{"ZeroByteOnLastLine", std::string("9 8\0 7", 6), {"9", "8"}},
        wordCase{"OnlyWhitespace", " \n\t\n", {}},
        wordCase{"Empty", "", {}}),
    testing_support::caseName());

TEST(InputStream, EndOfInputSetsFailedAndAtEnd) {
    pipeInput source("");
    inputStream in(source.readFd(), nullptr, false);
    EXPECT_FALSE(in.startRead());
    EXPECT_TRUE(in.failed());
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.peek(), inputStream::endOfInput);
}

TEST(InputStream, ValueEndedByEndOfInputIsReadThenNextReadFails) {
    pipeInput source("5");
    inputStream in(source.readFd(), nullptr, false);
    ASSERT_TRUE(in.startRead());
    EXPECT_EQ(in.get(), '5');
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(in.peek(), inputStream::endOfInput);
    EXPECT_TRUE(in.failed());
    EXPECT_FALSE(in.startRead());
}

TEST(InputStream, FailedStateIsKeptButWhitespaceIsStillSkipped) {
    pipeInput source("x \n\n  y z\n");
    inputStream in(source.readFd(), nullptr, false);
    ASSERT_TRUE(in.startRead());
    in.setFailed();
    in.take();
    EXPECT_FALSE(in.startRead());
    EXPECT_EQ(in.peek(), 'y');  // skipped across the blank line, took nothing else
    EXPECT_FALSE(in.atEnd());
    in.take();
    EXPECT_FALSE(in.startRead());
    EXPECT_EQ(in.peek(), 'z');
}

TEST(InputStream, CharacterEndingAValueStaysForTheNextRead) {
    pipeInput source("ab\ncd");
    inputStream in(source.readFd(), nullptr, false);
    ASSERT_TRUE(in.startRead());
    EXPECT_EQ(in.get(), 'a');
    EXPECT_EQ(in.get(), 'b');
    EXPECT_EQ(in.peek(), '\n');
    EXPECT_EQ(in.peek(), '\n');
    ASSERT_TRUE(in.startRead());
    EXPECT_EQ(in.get(), 'c');
}

TEST(InputStream, ClosedDescriptorCountsAsEndOfInput) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    close(fds[1]);
    inputStream in(fds[0], nullptr, false);
    EXPECT_FALSE(in.startRead());
    EXPECT_TRUE(in.atEnd());
}

TEST(InputStream, HundredMegabyteLineIsReadWhole) {
    const std::size_t size = 100u << 20;
    std::string line(size, 'a');
    line[size / 2] = ' ';
    line += " tail\n";
    pipeInput source(line);
    inputStream in(source.readFd(), nullptr, false);
    std::vector<std::size_t> lengths;
    while (in.startRead()) {
        std::size_t n = 0;
        for (int c = in.peek(); c != inputStream::endOfInput && !isWhitespace(c); c = in.peek()) {
            in.take();
            ++n;
        }
        lengths.push_back(n);
    }
    EXPECT_EQ(lengths, (std::vector<std::size_t>{size / 2, size - size / 2 - 1, 4}));
}

TEST(InputStream, ReadFlushesTiedOutputBeforeTakingInput) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pipeInput source("", false);  // input stays open: a read would wait
    outputStream prompt(out[1], false, false);
    inputStream in(source.readFd(), &prompt, false);
    prompt.write("Prompt: ");
    EXPECT_EQ(readAvailable(out[0], 50), "");  // fully buffered until the read
    std::thread reader([&] { EXPECT_TRUE(in.startRead()); EXPECT_EQ(in.peek(), 'k'); });
    EXPECT_EQ(readAvailable(out[0], 2000), "Prompt: ");  // visible while the reader waits
    ASSERT_EQ(write(source.writeFd(), "k\n", 2), 2);
    reader.join();
    close(out[0]);
    close(out[1]);
}

TEST(InputStream, NothingWaitsOnceTheEndHasBeenMet) {
    // A terminal can deliver more after its end-of-file key; the stream must not ask.
    int master = -1;
    int slave = -1;
    termios settings{};
    cfmakeraw(&settings);
    settings.c_lflag = ICANON;
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VMIN] = 1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, &settings, nullptr), 0);
    ASSERT_EQ(write(master, "\x04", 1), 1);
    inputStream in(slave, nullptr, false);
    EXPECT_FALSE(in.startRead());
    ASSERT_EQ(write(master, "more\n", 5), 5);
    EXPECT_FALSE(in.startRead());  // would hang here if it read again
    EXPECT_EQ(in.peek(), inputStream::endOfInput);
    close(master);
    close(slave);
}

TEST(OutputStream, FullyBufferedOnAPipe) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        outputStream out(fds[1]);
        EXPECT_FALSE(out.lineBuffered());
        out.write("line\n");
        EXPECT_EQ(readAvailable(fds[0], 50), "");
        out.flush();
        EXPECT_EQ(readAvailable(fds[0]), "line\n");
        out.write("at the end");
    }
    EXPECT_EQ(readAvailable(fds[0]), "at the end");  // the destructor flushes
    close(fds[0]);
    close(fds[1]);
}

TEST(OutputStream, LineBufferedOnATerminal) {
    int master = -1;
    int slave = -1;
    termios settings{};
    cfmakeraw(&settings);
    ASSERT_EQ(openpty(&master, &slave, nullptr, &settings, nullptr), 0);
    outputStream out(slave);
    EXPECT_TRUE(out.lineBuffered());
    out.write("no line end yet");
    EXPECT_EQ(readAvailable(master, 50), "");
    out.write(" and now\nrest");
    EXPECT_EQ(readAvailable(master), "no line end yet and now\nrest");
    out.put('x');
    EXPECT_EQ(readAvailable(master, 50), "");
    out.flush();
    EXPECT_EQ(readAvailable(master), "x");
    close(master);
    close(slave);
}

TEST(OutputStream, LargeWritesArriveIntactAndInOrder) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string expected;
    std::string got;
    std::thread reader([&] {
        char buffer[65536];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(n));
    });
    {
        outputStream out(fds[1], false, false);
        for (int i = 0; i < 2000; ++i) {
            std::string piece(static_cast<std::size_t>(i * 7 % 20000), static_cast<char>('a' + i % 26));
            piece += std::to_string(i);
            out.write(piece.data(), piece.size());
            out.put('\n');
            expected += piece + "\n";
        }
    }
    close(fds[1]);
    reader.join();
    close(fds[0]);
    EXPECT_EQ(got, expected);
}

// The rules of a CR LF platform, switched on by hand: a Windows build turns them on
// by default.
TEST(TextMode, CrLfInputDropsCarriageReturnsAndStopsAtTheEndMark) {
    EXPECT_EQ(wordsOf("a\r\nb\rc\r\n\x1a" "d e\n", true), (words{"a", "bc"}));
    EXPECT_EQ(wordsOf("x y\x1az\n", true), (words{"x", "y"}));
    EXPECT_EQ(wordsOf("a\r\nb\x1a", false), (words{"a", "b\x1a"}));  // CR is only whitespace here
}

TEST(TextMode, CrLfOutputWritesEachLineEndAsAPair) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        outputStream out(fds[1], false, true);
        out.write("one\ntwo\n\nthree");
    }
    EXPECT_EQ(readAvailable(fds[0]), "one\r\ntwo\r\n\r\nthree");
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
