// readDouble on the texts textToDouble is held to, read from a real stream fed in every
// way a number can be split: whole, in reads of every size, and cut across two lines by a
// zero byte at every place, which joins them. Each read must give textToDouble's value or
// fail by numecho's rule, and leave exactly the rest of the text in the input. Without
// memory for a longer line, a read either does all that or fails as at the end of input.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "numberStreams/numberStreams.h"
#include "numio/textNumber.h"
#include "support/cases.h"
#include "support/numberTexts.h"
#include "support/posix/streamSources.h"

namespace {

// What readDouble must do with a text.
struct readCase {
    std::string name;
    std::string text;
    double value;       // when read
    bool read;          // or the read fails
    std::size_t taken;  // bytes of the text consumed either way
};

void PrintTo(const readCase& row, std::ostream* os) {
    *os << row.name << ": text " << testingSupport::shown(row.text);
}

std::vector<readCase> readCases() {
    std::vector<readCase> rows;
    // Two tables into one list: a loop for each reads plainer than a transform.
    for (const numberTexts::numberText& row : numberTexts::sharedNumberTexts()) {
        // cppcheck-suppress useStlAlgorithm
        rows.push_back({row.name, row.text, row.value, true, row.text.size()});
    }
    for (const numberTexts::partialNumberText& row : numberTexts::partialNumberTexts()) {
        // cppcheck-suppress useStlAlgorithm
        rows.push_back({row.name, row.text, row.value, row.read, row.taken});
    }
    return rows;
}

void* noMoreMemory(void*, std::size_t) { return nullptr; }

constexpr double untouched = -12345.0;

// Reads one number from the stream and checks the result, the value, the stream's state
// and the bytes left on the line against the row.
void expectRead(const readCase& row, int fd, const std::string& how,
                reallocator grow = std::realloc) {
    inputStream in(fd, nullptr, false, grow);
    double value = untouched;
    const bool read = readDouble(in, value);
    const std::string where = row.name + ", " + how;
    if (in.outOfMemory()) {
        // The line was lost: the read fails as at the end of input, and stores nothing.
        EXPECT_FALSE(read) << where;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(untouched))
            << where;
        EXPECT_TRUE(in.atEnd()) << where;
        EXPECT_EQ(in.peek(), inputStream::endOfInput) << where;
        return;
    }
    ASSERT_EQ(read, row.read) << where;
    const double expected = row.read ? row.value : untouched;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
        << where << ": got " << value << ", expected " << expected;
    EXPECT_EQ(in.failed(), !row.read) << where;
    std::string rest;
    for (int c = in.peek(); c != inputStream::endOfInput && c != '\n'; c = in.peek()) {
        rest += static_cast<char>(c);
        in.take();
    }
    EXPECT_TRUE(testingSupport::sameBytes(rest, row.text.substr(row.taken))) << where;
    // The value was the line's: nothing else stands on it. A text of whitespace alone
    // leaves nothing but the end of input.
    const bool onlyWhitespace = row.text.find_first_not_of(" \t\v\f\r") == std::string::npos;
    EXPECT_EQ(in.peek(), onlyWhitespace ? inputStream::endOfInput : '\n') << where;
}

// The places to split a text at: every one in a short text; in a long one those near its
// ends and near the digit counts where the scan changes its ways.
std::vector<std::size_t> splitPlaces(std::size_t length) {
    std::vector<std::size_t> places;
    for (std::size_t at = 0; at <= length; ++at) {
        const bool nearAnEnd = at <= 40 || length - at <= 40;
        const bool nearAStep = (at >= 250 && at <= 260) || (at >= 795 && at <= 805);
        if (length <= 100 || nearAnEnd || nearAStep || at % 997 == 0) {
            places.push_back(at);
        }
    }
    return places;
}

class ReadDouble : public ::testing::TestWithParam<readCase> {};

TEST_P(ReadDouble, WholeLine) {
    const readCase& row = GetParam();
    expectRead(row, pipeInput(row.text + "\n").readFd(), "in one read");
    // Blank lines and blanks before it are passed over first.
    readCase after = row;
    after.text = " \t" + row.text;
    after.taken += 2;
    expectRead(after, pipeInput("\n\n" + after.text + "\n").readFd(), "after blank lines");
    // The same text's conversion agrees where the read reads.
    if (row.read) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(
                      textToDouble(row.text.data(), row.text.data() + row.text.size())),
                  std::bit_cast<std::uint64_t>(row.value))
            << row.name << ": the table disagrees with textToDouble";
    }
}

TEST_P(ReadDouble, InReadsOfEverySize) {
    const readCase& row = GetParam();
    const std::string line = row.text + "\n";
    for (std::size_t size : splitPlaces(line.size())) {
        if (size == 0) {
            continue;
        }
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < line.size(); at += size) {
            pieces.push_back(line.substr(at, size));
        }
        expectRead(row, pieceInput(pieces).readFd(),
                   "in reads of " + std::to_string(size) + " bytes");
        if (HasFailure()) {
            return;
        }
    }
}

// A zero byte cuts the rest of its line away: the number goes on in the next line.
TEST_P(ReadDouble, CutAcrossTwoLinesAnywhere) {
    const readCase& row = GetParam();
    for (std::size_t at : splitPlaces(row.text.size())) {
        const std::string bytes = row.text.substr(0, at) + std::string(1, '\0') + "cut away\n" +
                                  row.text.substr(at) + "\n";
        expectRead(row, pipeInput(bytes).readFd(), "cut at byte " + std::to_string(at));
        if (HasFailure()) {
            return;
        }
    }
}

// Without memory for a longer line, a line the stream holds in its own room is read as
// ever, and a longer one is lost as the input's end.
TEST_P(ReadDouble, WithoutMemoryForALongerLine) {
    const readCase& row = GetParam();
    expectRead(row, pipeInput(row.text + "\n").readFd(), "with no memory to grow the line",
               noMoreMemory);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadDouble, ::testing::ValuesIn(readCases()),
                         testingSupport::caseName());

// Without memory, a short number is read from the stream's own room; a long one is lost,
// and so is everything after it.
TEST(ReadDoubleStream, WithoutMemoryAShortNumberIsReadAndALongOneLost) {
    // Within a pipe's room: the stream reads no more after the lost line.
    pipeInput input("2.5\n" + std::string(30000, '7') + " 3\n4\n");
    inputStream in(input.readFd(), nullptr, false, noMoreMemory);
    double value = untouched;
    EXPECT_TRUE(readDouble(in, value));
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(in.outOfMemory());
    EXPECT_FALSE(readDouble(in, value));
    EXPECT_EQ(value, 2.5);
    EXPECT_TRUE(in.outOfMemory());
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(readDouble(in, value));
}

// A number ended by the end of input is read; the next read fails without waiting.
TEST(ReadDoubleStream, NumberAtTheEndOfInputIsReadThenReadsFail) {
    for (const std::string& bytes :
         {std::string("2.5"), std::string("1\0x", 3), std::string("."), std::string("17e3")}) {
        pipeInput input(bytes);
        inputStream in(input.readFd(), nullptr, false);
        double value = untouched;
        EXPECT_TRUE(readDouble(in, value)) << testingSupport::shown(bytes);
        EXPECT_EQ(value, textToDouble(bytes.data(), bytes.data() + bytes.size()))
            << testingSupport::shown(bytes);
        EXPECT_FALSE(readDouble(in, value)) << testingSupport::shown(bytes);
        EXPECT_TRUE(in.atEnd());
    }
}

// After a failed read every later one fails and stores nothing, though a number follows:
// on the next line, or after one blank on the same line, where the read starts in line.
TEST(ReadDoubleStream, FailedStateIsKept) {
    for (const char* bytes : {"1e+\n5\n", "1e+ 5\n", "- 5 6\n", "x 5\n"}) {
        pipeInput input(bytes);
        inputStream in(input.readFd(), nullptr, false);
        double value = untouched;
        EXPECT_FALSE(readDouble(in, value)) << testingSupport::shown(bytes);
        EXPECT_FALSE(readDouble(in, value)) << testingSupport::shown(bytes);
        EXPECT_EQ(value, untouched) << testingSupport::shown(bytes);
    }
}

// Every read flushes the output tied to its stream: the one that takes the line, and the one
// that finds its number after a blank on the line already taken.
TEST(ReadDoubleStream, EveryReadFlushesTheTiedOutput) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(fcntl(out[0], F_SETFL, O_NONBLOCK), 0);
    // What the output has handed to the pipe so far: nothing waits for more.
    auto written = [&out] {
        char bytes[64];
        const ssize_t n = read(out[0], bytes, sizeof bytes);
        return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
    };
    pipeInput input("1.5 2.5\n");
    outputStream prompt(out[1], outputStream::buffering::full, false);
    inputStream in(input.readFd(), &prompt, false);
    double value = untouched;
    for (const std::string text : {"first: ", "second: "}) {
        prompt.write(text.c_str());
        EXPECT_EQ(written(), "") << "fully buffered until the read";
        EXPECT_TRUE(readDouble(in, value));
        EXPECT_EQ(written(), text);
    }
    EXPECT_EQ(value, 2.5);
    close(out[0]);
    close(out[1]);
}

// Several numbers on a line are read one after the other, whatever stands between them.
TEST(ReadDoubleStream, NumbersOneAfterAnother) {
    pipeInput input("3.5 7\t-2e-3\n\n  .25\n");
    inputStream in(input.readFd(), nullptr, false);
    std::vector<double> values;
    for (double value = 0; readDouble(in, value);) {
        values.push_back(value);
    }
    EXPECT_EQ(values, (std::vector<double>{3.5, 7.0, -0.002, 0.25}));
}

}  // namespace
