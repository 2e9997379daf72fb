// The word read: words taken from lines whole or joined across zero bytes, each held in a
// buffer of its own and followed by a zero byte; a failed read leaving the word before it,
// also when the stream takes another line meanwhile; and no memory for a word or its line.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "characters/characters.h"
#include "console/console.h"
#include "console/readWord.h"
#include "failingAllocation.h"
#include "support/cases.h"
#include "support/posix/streamSources.h"

namespace {

using words = std::vector<std::string>;

std::string textOf(const heldWord& word) { return std::string(word.begin(), word.length()); }

// Whether the byte after the word is one that ends it: whitespace, or a zero byte.
bool endsAtItsEnd(const heldWord& word) {
    const auto after = static_cast<unsigned char>(*word.end());
    return after == '\0' || isWhitespace(after);
}

std::string zero(const char* before, const char* after) {
    return std::string(before) + '\0' + after;
}

// Longer than a read of the stream: the rest of its line goes straight into the line.
const std::string longRun(70000, 'x');

struct wordCase {
    const char* name;
    std::vector<std::string> pieces;  // one read of the stream each
    words expected;
    bool crlf = false;
};

void PrintTo(const wordCase& row, std::ostream* out) { *out << row.name; }

class WordRead : public ::testing::TestWithParam<wordCase> {};

// Reads words until a read fails; every failed read, the first and one more, must leave
// the last word as it was.
TEST_P(WordRead, TakesEachWordAndKeepsTheLastThroughFailedReads) {
    const wordCase& row = GetParam();
    pieceInput source(row.pieces);
    inputStream in(source.readFd(), nullptr, row.crlf);
    heldWord word;
    words found;
    wordRead result = wordRead::taken;
    while ((result = readWord(in, word)) == wordRead::taken) {
        found.push_back(textOf(word));
        EXPECT_TRUE(endsAtItsEnd(word)) << "after " << textOf(word);
    }
    EXPECT_EQ(result, wordRead::failed);
    EXPECT_EQ(found, row.expected);
    EXPECT_TRUE(in.atEnd());
    const std::string last = found.empty() ? "" : found.back();
    EXPECT_EQ(textOf(word), last) << "the failed read changed the word";
    EXPECT_EQ(readWord(in, word), wordRead::failed);
    EXPECT_EQ(textOf(word), last) << "a read after the end changed the word";
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, WordRead,
    ::testing::Values(
        wordCase{"TwoOnALine", {"3.5   7\n"}, {"3.5", "7"}},
        wordCase{"BlankLinesPassed", {"\n\n  \t\n", "ab\n", "\n\n", " cd\n"}, {"ab", "cd"}},
        wordCase{"EndedByTheEndOfInput", {"x y"}, {"x", "y"}},
        wordCase{"LineInSmallReads", {"ab", "cd", " e", "\n"}, {"abcd", "e"}},
        wordCase{"LongWordAcrossReads", {longRun, longRun, " z\n"}, {longRun + longRun, "z"}},
        wordCase{"ZeroByteJoinsTheNextLine", {zero("12", "junk 5\n") + "34 x\n"}, {"1234", "x"}},
        wordCase{"ZeroByteCutAcrossReads", {zero("1", "ab"), "c 5\n", "7\n"}, {"17"}},
        wordCase{"ZeroByteThenTheEnd", {zero("4", "x\n")}, {"4"}},
        wordCase{"PiecesThenTheEnd", {zero("ab", "\n"), "cd"}, {"abcd"}},
        wordCase{"LongWordCutByAZeroByte", {longRun + zero("", "y\n"), "7 8\n"}, {longRun + "7", "8"}},
        wordCase{"OnlyWhitespace", {" \n\t\n"}, {}},
        wordCase{"Empty", {}, {}},
        wordCase{"CrLfLines", {"a\r\n\r\nb\r\n"}, {"a", "b"}, true},
        wordCase{"CrLfCarriageReturnInsideAWord", {"a\rb\r\n"}, {"ab"}, true},
        wordCase{"CrLfEndMarkInAWord", {"ab\x1a" "cd\r\n"}, {"ab"}, true}),
    testingSupport::caseName());
// clang-format on

// The word is the reader's own: reads of another kind that take the stream's next lines
// leave it as it was.
TEST(WordReadCopies, WordOutlivesTheLineItCameFrom) {
    pipeInput source("first\n" + longRun + "\nlast\n");
    inputStream in(source.readFd(), nullptr, false);
    heldWord word;
    ASSERT_EQ(readWord(in, word), wordRead::taken);
    ASSERT_TRUE(in.startRead());
    EXPECT_EQ(in.peek(), 'x');  // the long line, taken over the word's line
    EXPECT_EQ(textOf(word), "first");
    EXPECT_EQ(*word.end(), '\0');
}

// A stream put into the failed state still passes whitespace at each read, and another
// read may then take its next line: the word, which the failed read leaves, stays.
TEST(WordReadCopies, FailedReadThatTakesTheNextLineKeepsTheWord) {
    pipeInput source("ab  \n\n  cd\n");
    inputStream in(source.readFd(), nullptr, false);
    heldWord word;
    ASSERT_EQ(readWord(in, word), wordRead::taken);
    in.setFailed();
    EXPECT_EQ(readWord(in, word), wordRead::failed);
    EXPECT_EQ(in.peek(), 'c') << "the failed read did not pass the whitespace";
    EXPECT_EQ(textOf(word), "ab");
    EXPECT_EQ(*word.end(), '\0');
}

// No memory: for the word's own buffer, or for the line it stands on. Either way the read
// says so, the stream is failed, and the word before it stays.
TEST(WordReadMemory, NoMemoryForTheWordFailsTheStreamAndKeepsTheWordBefore) {
    pipeInput source("ab " + longRun + " cd\n");
    inputStream in(source.readFd(), nullptr, false);
    failingAllocation::allow(1);
    heldWord word(failingAllocation::grow);
    ASSERT_EQ(readWord(in, word), wordRead::taken);
    EXPECT_EQ(readWord(in, word), wordRead::noMemory);
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(textOf(word), "ab");
    EXPECT_EQ(readWord(in, word), wordRead::failed);
    EXPECT_EQ(textOf(word), "ab");
    EXPECT_EQ(failingAllocation::calls, 2);
}

TEST(WordReadMemory, NoMemoryForTheLineEndsTheStream) {
    // The first line fits the stream's own room; the second needs one growth, the third
    // another. Within a pipe's room: the stream reads no more after the lost line.
    const std::string medium(1000, 'm');
    for (int growths : {0, 1}) {
        failingAllocation::allow(growths);
        pipeInput source("a b\n" + medium + "\n" + longRun.substr(0, 30000) + "7 c\nd\n");
        inputStream in(source.readFd(), nullptr, false, failingAllocation::grow);
        heldWord word;
        words found;
        wordRead result = wordRead::taken;
        while ((result = readWord(in, word)) == wordRead::taken) {
            found.push_back(textOf(word));
        }
        const words expected = growths == 0 ? words{"a", "b"} : words{"a", "b", medium};
        EXPECT_EQ(result, wordRead::noMemory) << growths << " growths";
        EXPECT_EQ(found, expected) << growths << " growths";
        EXPECT_EQ(textOf(word), expected.back());
        EXPECT_TRUE(in.outOfMemory());
        EXPECT_EQ(failingAllocation::calls, growths + 1);
        // Later reads say why the stream ended, and read nothing more.
        EXPECT_EQ(readWord(in, word), wordRead::noMemory);
        EXPECT_EQ(textOf(word), expected.back());
    }
}

}  // namespace
