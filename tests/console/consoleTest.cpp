// The console streams: words and states of the input stream over pipes and terminals, its
// long lines, lines joined across zero bytes and read in place, the CR LF rules, a line
// lost for want of memory, and the buffering of the output stream.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "characters/characters.h"
#include "console/console.h"
#include "failingAllocation.h"
#include "support/cases.h"
#include "support/posix/streamSources.h"

namespace {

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

// The next character, taken.
int get(inputStream& in) {
    const int c = in.peek();
    in.take();
    return c;
}

// Reads whitespace-separated words a character at a time: each word starts with
// startRead and ends at the next whitespace, which stays in the input.
std::vector<std::string> readWords(inputStream& in) {
    std::vector<std::string> words;
    while (in.startRead()) {
        std::string word;
        for (int c = in.peek(); c != inputStream::endOfInput && !isWhitespace(c); c = in.peek()) {
            word.push_back(static_cast<char>(get(in)));
        }
        words.push_back(word);
    }
    return words;
}

// Reads whitespace-separated words in place, as the programs read values: the rest of the
// line from the word's first byte, of which the word's bytes are taken.
std::vector<std::string> readWordsInPlace(inputStream& in) {
    std::vector<std::string> found;
    for (textSpan rest = in.startReadInPlace(); !rest.empty(); rest = in.startReadInPlace()) {
        const char* end = findWhitespace(rest.begin, rest.end);
        found.emplace_back(rest.begin, end);
        in.takeTo(end);
    }
    return found;
}

std::vector<std::string> wordsOf(const std::string& bytes, bool crlf = false) {
    pipeInput source(bytes);
    inputStream in(source.readFd(), nullptr, crlf);
    return readWords(in);
}

using words = std::vector<std::string>;

// A failing row of any table here is shown by its name.
template <class Row>
requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::vector<std::string> spanWordsOf(const std::string& bytes, bool crlf = false) {
    pipeInput source(bytes);
    inputStream in(source.readFd(), nullptr, crlf);
    return readWordsInPlace(in);
}

struct wordCase {
    const char* name;
    std::string input;
    words expected;
};

class InputWords : public ::testing::TestWithParam<wordCase> {};

TEST_P(InputWords, ReadsAsExpected) { EXPECT_EQ(wordsOf(GetParam().input), GetParam().expected); }

TEST_P(InputWords, ReadsTheSameInPlace) {
    EXPECT_EQ(spanWordsOf(GetParam().input), GetParam().expected);
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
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
    testingSupport::caseName());
// clang-format on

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
    EXPECT_EQ(get(in), '5');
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
    EXPECT_EQ(in.peek(), 'x');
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
    EXPECT_EQ(get(in), 'a');
    EXPECT_EQ(get(in), 'b');
    EXPECT_EQ(in.peek(), '\n');
    EXPECT_EQ(in.peek(), '\n');
    ASSERT_TRUE(in.startRead());
    EXPECT_EQ(get(in), 'c');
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
    outputStream prompt(out[1], outputStream::buffering::full, false);
    inputStream in(source.readFd(), &prompt, false);
    prompt.write("Prompt: ");
    EXPECT_EQ(readAvailable(out[0], 50), "");  // fully buffered until the read
    std::thread reader([&] {
        EXPECT_TRUE(in.startRead());
        EXPECT_EQ(in.peek(), 'k');
    });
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

TEST(OutputStream, NamedBufferingOverridesTheDevice) {
    struct modeCase {
        outputStream::buffering mode;
        bool terminal;
        bool lineBuffered;
    };
    using buffering = outputStream::buffering;
    for (const modeCase& row :
         {modeCase{buffering::byLine, false, true}, modeCase{buffering::full, true, false},
          modeCase{buffering::asDevice, false, false}, modeCase{buffering::asDevice, true, true}}) {
        int fds[2] = {-1, -1};
        if (row.terminal) {
            termios settings{};
            cfmakeraw(&settings);
            ASSERT_EQ(openpty(&fds[0], &fds[1], nullptr, &settings, nullptr), 0);
        } else {
            ASSERT_EQ(pipe(fds), 0);
        }
        {
            outputStream out(fds[1], row.mode, false);
            out.write("a line\n");
            EXPECT_EQ(readAvailable(fds[0], 50), row.lineBuffered ? "a line\n" : "")
                << "mode " << static_cast<int>(row.mode) << (row.terminal ? " on a terminal" : "");
        }
        close(fds[0]);
        close(fds[1]);
    }
}

TEST(OutputStream, LargeWritesArriveIntactAndInOrder) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string expected;
    std::string got;
    std::thread reader([&] {
        char buffer[65536];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
            got.append(buffer, static_cast<std::size_t>(n));
    });
    {
        outputStream out(fds[1], outputStream::buffering::full, false);
        for (int i = 0; i < 2000; ++i) {
            std::string piece(static_cast<std::size_t>(i * 7 % 20000),
                              static_cast<char>('a' + i % 26));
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
    EXPECT_EQ(wordsOf("a\r\nb\rc\r\n\032d e\n", true), (words{"a", "bc"}));
    EXPECT_EQ(wordsOf("x y\x1az\n", true), (words{"x", "y"}));
    EXPECT_EQ(wordsOf("a\r\nb\x1a", false), (words{"a", "b\x1a"}));  // CR is only whitespace here
}

TEST(TextMode, CrLfOutputWritesEachLineEndAsAPair) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        outputStream out(fds[1], outputStream::buffering::full, true);
        out.write("one\ntwo\n\nthree");
    }
    EXPECT_EQ(readAvailable(fds[0]), "one\r\ntwo\r\n\r\nthree");
    close(fds[0]);
    close(fds[1]);
}

// ---------------------------------------------------------------------------
// Long lines: read straight into the line buffer, with what follows their line end
// kept for the lines after them.

std::string patterned(std::size_t length, unsigned seed) {
    std::string text(length, 'a');
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>('!' + (i * 7 + seed + i / 997) % 90);  // no whitespace, no zero
    }
    return text;
}

TEST(LongLines, WordsAroundAndAfterALongLineAreIntact) {
    const std::string longWord = patterned(300000, 1);
    const std::string second = patterned(70000, 2);
    // Short lines after the long one arrive in the same reads as its end.
    std::string input =
        "a " + longWord + " " + second + "\nb c\nd\n" + std::string(5000, ' ') + "e\n";
    const words expected{"a", longWord, second, "b", "c", "d", "e"};
    EXPECT_EQ(wordsOf(input), expected);
    EXPECT_EQ(spanWordsOf(input), expected);
}

TEST(LongLines, ZeroByteAndCarriageReturnsInsideALongLine) {
    const std::string head = patterned(200000, 3);
    const std::string cut = std::string("12") + '\0' + patterned(100000, 4) + " x y\n";
    EXPECT_EQ(spanWordsOf(head + cut + "next\n"), (words{head + "12next"}));
    // Under the CR LF rules the carriage returns of a long line go, wherever they are.
    std::string withReturns;
    std::string without;
    for (std::size_t i = 0; i < 150000; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        withReturns += c;
        without += c;
        if (i % 1000 == 999) {
            withReturns += '\r';
        }
    }
    EXPECT_EQ(spanWordsOf(withReturns + "\r\nz\r\n", true), (words{without, "z"}));
}

TEST(LongLines, LongRunOfWhitespaceBeforeAWord) {
    std::string blanks;
    for (std::size_t i = 0; i < 400000; ++i) {
        blanks += " \t\v\f\r"[i % 5];
    }
    EXPECT_EQ(spanWordsOf(blanks + "y" + blanks + "n\n" + blanks + "\n\n" + blanks),
              (words{"y", "n"}));
    EXPECT_EQ(wordsOf(blanks + std::string("\0y\nq", 4)), (words{"q"}));
}

// ---------------------------------------------------------------------------
// The reads in place: the rest of the line from the value's first byte, followed by a zero
// byte, of which a reader takes what it used; a line cut by zero bytes comes joined to the
// lines after it, in one piece.

TEST(InPlace, RestOfTheLineFromTheValueAndTakenUpToWhereTheReaderStops) {
    pipeInput source("  123x45 6\n7");
    inputStream in(source.readFd(), nullptr, false);
    textSpan rest = in.startReadInPlace();
    ASSERT_EQ(std::string(rest.begin, rest.size()), "123x45 6\n");
    EXPECT_EQ(*rest.end, '\0');
    in.takeTo(rest.begin + 3);
    EXPECT_EQ(in.peek(), 'x');
    in.take();
    rest = in.startReadInPlace();  // no whitespace to pass: the rest from "45"
    EXPECT_EQ(std::string(rest.begin, rest.size()), "45 6\n");
    in.takeTo(rest.end);
    rest = in.startReadInPlace();  // the last line, ended by the end of input
    EXPECT_EQ(std::string(rest.begin, rest.size()), "7");
    in.takeTo(rest.end);
    EXPECT_FALSE(in.failed());
    EXPECT_TRUE(in.startReadInPlace().empty());
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(in.failed());
    EXPECT_FALSE(in.outOfMemory());
}

TEST(InPlace, CutLinesComeJoinedInOnePiece) {
    pipeInput source(std::string("12\0junk\n34\0\n\n5 7", 16));
    inputStream in(source.readFd(), nullptr, false);
    textSpan rest = in.startReadInPlace();
    EXPECT_EQ(std::string(rest.begin, rest.size()), "1234\n");
    in.takeTo(rest.end);
    rest = in.startReadInPlace();
    EXPECT_EQ(std::string(rest.begin, rest.size()), "5 7");
}

// ---------------------------------------------------------------------------
// The end mark of the CR LF rules belongs to the byte stream: the input ends at the
// first byte 26 wherever it stands, a zero byte before it included, and nothing after
// it is taken.

struct endMarkCase {
    const char* name;
    std::string input;
    words expected;
};

class EndMark : public ::testing::TestWithParam<endMarkCase> {};

TEST_P(EndMark, InputEndsAtTheFirstMark) {
    EXPECT_EQ(wordsOf(GetParam().input, true), GetParam().expected);
    EXPECT_EQ(spanWordsOf(GetParam().input, true), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, EndMark,
    ::testing::Values(
        endMarkCase{"AfterAZeroByte", std::string("a\0\x1a\nb\n", 6), {"a"}},
        endMarkCase{"AfterAZeroByteAtLineStart", std::string("\0\x1a\ny\n", 5), {}},
        endMarkCase{"AfterAZeroByteOnALaterLine", std::string("p\nq\0zz\x1a\nr\n", 10), {"p", "q"}},
        endMarkCase{"InMidWord", "ab\032cd\n", {"ab"}},
        endMarkCase{"AtLineStart", "x\r\n\032y\r\n", {"x"}},
        endMarkCase{"FirstByte", "\032abc", {}},
        endMarkCase{"InsideALongLine", patterned(200000, 5) + "\x1a" + "tail\n", {patterned(200000, 5)}},
        endMarkCase{"AfterZeroInALongLine", patterned(100000, 6) + std::string("\0", 1) + patterned(100000, 7) + "\x1a\nq\n",
                    {patterned(100000, 6)}}),
    testingSupport::caseName());
// clang-format on

TEST(EndMarkStream, NoWaitAndNothingReadAfterTheMark) {
    // The writer stays open: a stream that read on after the mark would wait here.
    pipeInput source(std::string("2.5\0\x1a\r\n", 7), false);
    std::atomic<bool> done{false};
    std::vector<std::string> found;
    std::thread reader([&] {
        inputStream in(source.readFd(), nullptr, true);
        found = readWords(in);
        done = true;
    });
    for (int i = 0; i < 1000 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool finished = done;
    if (!finished) {
        // Release the reader before failing.
        ASSERT_EQ(write(source.writeFd(), "\n", 1), 1);
        source.closeWriter();
    }
    reader.join();
    ASSERT_TRUE(finished) << "the stream waited for input after the end mark";
    EXPECT_EQ(found, (words{"2.5"}));
    // Bytes written once the stream has met its end are still in the pipe.
    ASSERT_EQ(write(source.writeFd(), "later", 5), 5);
    EXPECT_EQ(readAvailable(source.readFd()), "later");
}

// ---------------------------------------------------------------------------
// A line that arrives in several reads (pieceInput: each read of the stream receives
// exactly one piece). A zero byte's cut must reach from the read that holds it to the one
// that holds its line end, through the chunk and through the reads straight into a long
// line.

struct piecesCase {
    const char* name;
    std::vector<std::string> pieces;
    words expected;
    bool crlf = false;
};

class LineInPieces : public ::testing::TestWithParam<piecesCase> {};

TEST_P(LineInPieces, ZeroByteCutReachesTheLineEnd) {
    const piecesCase& row = GetParam();
    {
        pieceInput source(row.pieces);
        inputStream in(source.readFd(), nullptr, row.crlf);
        EXPECT_EQ(readWords(in), row.expected) << "read a character at a time";
    }
    pieceInput source(row.pieces);
    inputStream in(source.readFd(), nullptr, row.crlf);
    EXPECT_EQ(readWordsInPlace(in), row.expected) << "read in place";
}

std::string zero(const char* before, const char* after) {
    return std::string(before) + '\0' + after;
}

const std::string longRun(70000, 'x');  // longer than a read: the rest goes straight into the line

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, LineInPieces,
    ::testing::Values(
        piecesCase{"CutThenLineEndInTheNextRead", {zero("1", "ab"), "c 5\n7\n"}, {"17"}},
        piecesCase{"CutThenTwoReadsBeforeTheLineEnd", {zero("ab", "c"), "dd dd", "e\nf g\n"}, {"abf", "g"}},
        piecesCase{"ZeroByteFirstInItsRead", {"12", zero("", "x"), "y\n34\n"}, {"1234"}},
        piecesCase{"ZeroByteLastInItsRead", {zero("5", ""), "\n6\n"}, {"56"}},
        piecesCase{"LineCutAtItsFirstByte", {zero("", "a"), "b\nc\n"}, {"c"}},
        piecesCase{"CutBeforeALongRest", {zero("1", "") + longRun + " 5\n7\n"}, {"17"}},
        piecesCase{"CutLineArrivingInSmallPieces", {zero("1", "a"), "b", " ", "5", "\n", "7\n"}, {"17"}},
        piecesCase{"CutInsideALongLineReadStraightIn", {longRun, zero("1", "a"), "b c\n", "7\n"}, {longRun + "17"}},
        piecesCase{"CutThenEndMark", {zero("a", "b"), "c\x1a\nd\n"}, {"a"}, true},
        piecesCase{"CutThenCrLfEndInTheNextRead", {zero("4", "\r"), "\r\n2\r\n"}, {"42"}, true},
        piecesCase{"CutThenOnlyCarriageReturnsBeforeTheEndMark", {zero("H", "x"), "\n", "\r", "\r\x1a", "\r\n"}, {"H"}, true}),
    testingSupport::caseName());
// clang-format on

// ---------------------------------------------------------------------------
// Whitespace and line ends before a value are passed where they arrive, and the next line
// is taken only when a reader asks for its bytes: the line last taken, and the spans
// handed out of it, stay in place through every startRead, and for good when the input
// ends first.

struct keptSpanCase {
    const char* name;
    std::vector<std::string> pieces;
    std::string word;  // the first word, read in place
    bool secondRead;   // whether a second startRead finds a value
};

class KeptSpan : public ::testing::TestWithParam<keptSpanCase> {};

TEST_P(KeptSpan, SpanStaysUntilTheNextLineIsTaken) {
    const keptSpanCase& row = GetParam();
    pieceInput source(row.pieces);
    inputStream in(source.readFd(), nullptr, false);
    const textSpan rest = in.startReadInPlace();
    const char* end = findWhitespace(rest.begin, rest.end);
    ASSERT_EQ(std::string(rest.begin, end), row.word);
    in.takeTo(end);
    EXPECT_EQ(in.startRead(), row.secondRead);
    EXPECT_EQ(in.atEnd(), !row.secondRead);
    EXPECT_EQ(std::string(rest.begin, end), row.word) << "startRead moved the line";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, KeptSpan,
    ::testing::Values(
        keptSpanCase{"EndedByALineEnd", {"abc\n"}, "abc", false},
        keptSpanCase{"EndedByTheEndOfInput", {"abc"}, "abc", false},
        keptSpanCase{"BlankLinesThenTheEnd", {"abc\n", "\n\n", " \t\n", "\n"}, "abc", false},
        keptSpanCase{"LinesCutAtTheirFirstByteThenTheEnd", {"abc\n", zero("", "zz\n"), zero("", "")}, "abc", false},
        keptSpanCase{"LongWordThenTheEnd", {longRun, longRun}, longRun + longRun, false},
        keptSpanCase{"CutByAZeroByteAndJoined", {zero("ab", "x\n"), "cd\n"}, "abcd", false},
        keptSpanCase{"SecondWordOnTheSameLine", {"ab cd\n"}, "ab", true},
        keptSpanCase{"SecondWordAfterBlankLines", {"ab\n", "\n\n\n", "  cd\n"}, "ab", true},
        keptSpanCase{"SecondWordOnALongLine", {"ab\n", longRun, " cd\n"}, "ab", true}),
    testingSupport::caseName());
// clang-format on

TEST(KeptSpanStream, ManyEmptyLinesBeforeAValue) {
    const std::string empty(3u << 20, '\n');
    pieceInput source({"first\n", empty.substr(0, 60000), empty.substr(60000), "\n y\n"});
    inputStream in(source.readFd(), nullptr, false);
    const textSpan first = in.startReadInPlace();
    EXPECT_EQ(std::string(first.begin, first.size()), "first\n");
    in.takeTo(first.end);
    ASSERT_TRUE(in.startRead());
    EXPECT_EQ(get(in), 'y');
    EXPECT_EQ(get(in), '\n');
    EXPECT_FALSE(in.startRead());
}

// ---------------------------------------------------------------------------
// No memory for a line: the line is lost and the stream ends there, as at the end of
// input, and tells that memory ran out; the lines before it are read as ever.

// The inputs fit in a pipe: the stream reads no more after the lost line, so a writer
// beside it would wait for ever.
TEST(LineGrowthFails, StreamEndsAtTheLineItCannotHold) {
    // The first line fits the stream's own room; the second needs one growth, the third
    // another.
    const std::string medium = patterned(1000, 7);
    const std::string longWord = patterned(30000, 8);
    for (int successes : {0, 1}) {
        failingAllocation::allow(successes);
        pipeInput source("a b\n" + medium + "\n" + longWord + " c\nd\n");
        inputStream in(source.readFd(), nullptr, false, failingAllocation::grow);
        const words expected = successes == 0 ? words{"a", "b"} : words{"a", "b", medium};
        EXPECT_EQ(readWordsInPlace(in), expected) << successes << " growths";
        EXPECT_GT(failingAllocation::calls, successes) << "the line never asked to grow";
        EXPECT_TRUE(in.atEnd());
        EXPECT_TRUE(in.failed());
        EXPECT_TRUE(in.outOfMemory());
        // Nothing more is read: the next line, which would fit, never comes.
        EXPECT_EQ(in.peek(), inputStream::endOfInput);
        EXPECT_FALSE(in.startRead());
    }
}

TEST(LineGrowthFails, CharacterReadEndsThereToo) {
    const std::string longWord = patterned(30000, 9);
    failingAllocation::allow(0);
    pipeInput source("x y\n" + longWord + "\nz\n");
    inputStream in(source.readFd(), nullptr, false, failingAllocation::grow);
    // startRead passes the whitespace before the long line and sees its first byte; the
    // character read then meets the end where the line was lost.
    EXPECT_EQ(readWords(in), (words{"x", "y", ""}));
    EXPECT_TRUE(in.outOfMemory());
}

// Whitespace before a line needs no memory: it is passed where it arrives.
TEST(LineGrowthFails, LongWhitespaceBeforeAShortLineNeedsNoMemory) {
    failingAllocation::allow(0);
    pipeInput source(std::string(300000, ' ') + std::string(300000, '\n') + "  ok\n");
    inputStream in(source.readFd(), nullptr, false, failingAllocation::grow);
    EXPECT_EQ(readWordsInPlace(in), (words{"ok"}));
    EXPECT_FALSE(in.outOfMemory());
    EXPECT_EQ(failingAllocation::calls, 0);
}

}  // namespace
