// Every read over a line joined across a zero byte: a zero byte, the rest of its line and
// its line end are dropped and the line goes on with the next, so each reader (a
// character, a word, an integer, a number) must read the same values wherever the cut
// stands, as if the line had come whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/readWord.h"
#include "numberStreams/numberStreams.h"
#include "support/cases.h"
#include "support/posix/streamSources.h"

namespace {

using transcript = std::vector<std::string>;

// What one reader makes of a stream: each value it reads, as text, until a read fails.
using reader = transcript (*)(inputStream& in);

transcript characters(inputStream& in) {
    transcript read;
    while (in.startRead()) {
        read.emplace_back(1, static_cast<char>(in.peek()));
        in.take();
    }
    return read;
}

transcript words(inputStream& in) {
    transcript read;
    heldWord word;
    while (readWord(in, word) == wordRead::taken) {
        read.emplace_back(word.begin(), word.end());
    }
    return read;
}

transcript integers(inputStream& in) {
    transcript read;
    for (std::uint32_t value = 0; readWrappingInteger(in, value);) {
        read.push_back(std::to_string(value));
    }
    return read;
}

transcript numbers(inputStream& in) {
    transcript read;
    for (double value = 0; readDouble(in, value);) {
        char text[32];
        (void)std::snprintf(text, sizeof text, "%a", value);
        read.emplace_back(text);
    }
    return read;
}

struct joinedCase {
    const char* name;
    reader read;
    std::string line;  // with its line end
    transcript expected;
};

void PrintTo(const joinedCase& row, std::ostream* out) { *out << row.name; }

transcript readAll(const joinedCase& row, const std::string& bytes) {
    pipeInput source(bytes);
    inputStream in(source.readFd(), nullptr, false);
    transcript read = row.read(in);
    read.push_back(in.atEnd() ? "(end)" : "(failed)");
    return read;
}

class JoinedLine : public ::testing::TestWithParam<joinedCase> {};

TEST_P(JoinedLine, ReadsTheSameWhereverAZeroByteCutsIt) {
    const joinedCase& row = GetParam();
    const std::string after = "7\n";  // the next line, whose value follows
    transcript expected = readAll(row, row.line + after);
    ASSERT_EQ(transcript(expected.begin(), expected.end() - 2), row.expected)
        << "the line whole, without the value after it";
    // A short rest of the cut line, and one longer than a read of the stream.
    for (const std::string& cutAway : {std::string("cut away"), std::string(70000, 'x')}) {
        for (std::size_t at = 0; at <= row.line.size(); ++at) {
            const std::string bytes =
                row.line.substr(0, at) + '\0' + cutAway + "\n" + row.line.substr(at) + after;
            ASSERT_EQ(readAll(row, bytes), expected)
                << "cut at byte " << at << ", " << cutAway.size() << " bytes cut away";
        }
    }
}

const std::string longDigits = std::string(300, '9') + "1";  // longer than a short line

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, JoinedLine,
    ::testing::Values(
        joinedCase{"Characters", characters, "  y\tn 7\n", {"y", "n", "7"}},
        joinedCase{"Words", words, "3.5 abc\t-12e3x\n", {"3.5", "abc", "-12e3x"}},
        joinedCase{"LongWord", words, " " + longDigits + " z\n", {longDigits, "z"}},
        joinedCase{"Integers", integers, "-1 +89 4294967297\n", {"4294967295", "89", "1"}},
        joinedCase{"LongInteger", integers, longDigits + " 2\n", {"4294967287", "2"}},
        joinedCase{"Numbers", numbers, "3.25 -1e-3 .5 7e+2\n", {"0x1.ap+1", "-0x1.0624dd2f1a9fcp-10", "0x1p-1", "0x1.5ep+9"}},
        joinedCase{"LongNumber", numbers, "0." + longDigits + " 1\n", {"0x1p+0", "0x1p+0"}}),
    testingSupport::caseName());
// clang-format on

}  // namespace
