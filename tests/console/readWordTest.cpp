// The word read: words taken where they lie in the stream's line or gathered from pieces,
// each followed by a byte that ends it; a failed read leaving the word before it, also when
// the stream takes another line meanwhile; and no memory for a word or its line.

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

// A word whose line holds it whole lies there: it needs no memory of its own, and a read
// that fails at the end of input, where the stream takes no other line, copies nothing.
TEST(WordReadCopies, WordInItsLineIsNotCopied) {
    pipeInput source("first second");
    inputStream in(source.readFd(), nullptr, false);
    failingAllocation::allow(0);
    heldWord word(failingAllocation::grow);
    ASSERT_EQ(readWord(in, word), wordRead::taken);
    EXPECT_EQ(textOf(word), "first");
    ASSERT_EQ(readWord(in, word), wordRead::taken);
    EXPECT_EQ(textOf(word), "second");
    EXPECT_EQ(readWord(in, word), wordRead::failed);
    EXPECT_EQ(readWord(in, word), wordRead::failed);
    EXPECT_EQ(textOf(word), "second");
    EXPECT_EQ(failingAllocation::calls, 0);
}

// A stream put into the failed state still passes whitespace at each read, and so may take
// its next line: the word, which the failed read leaves, must not go with the line it lay
// in.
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

// No memory: for the copy a failed read needs, for the pieces of a word, and for a line,
// whose word then comes in pieces all the same.
TEST(WordReadMemory, NoMemoryForTheCopyBeforeAFailedRead) {
    pipeInput source("ab\ncd\n");
    inputStream in(source.readFd(), nullptr, false);
    failingAllocation::allow(0);
    heldWord word(failingAllocation::grow);
    ASSERT_EQ(readWord(in, word), wordRead::taken);
    in.setFailed();
    EXPECT_EQ(readWord(in, word), wordRead::noMemory);
    EXPECT_EQ(word.length(), 0u);
    EXPECT_GT(failingAllocation::calls, 0);
}

TEST(WordReadMemory, NoMemoryForPiecesFailsTheStreamAndEmptiesTheWord) {
    pipeInput source(zero("12", "\n") + "34 5\n");
    inputStream in(source.readFd(), nullptr, false);
    failingAllocation::allow(0);
    heldWord word(failingAllocation::grow);
    EXPECT_EQ(readWord(in, word), wordRead::noMemory);
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(word.length(), 0u);
    EXPECT_EQ(*word.end(), '\0');
    EXPECT_EQ(readWord(in, word), wordRead::failed);
    EXPECT_EQ(word.length(), 0u);
}

TEST(WordReadMemory, LineThatCannotGrowGivesItsWordsWhole) {
    const std::string longWord = std::string(300000, 'w') + "7";
    for (int growths : {0, 1, 2}) {
        failingAllocation::allow(growths);
        pipeInput source("a " + longWord + " b\n");
        inputStream in(source.readFd(), nullptr, false, failingAllocation::grow);
        heldWord word;
        words found;
        while (readWord(in, word) == wordRead::taken) {
            found.push_back(textOf(word));
            EXPECT_TRUE(endsAtItsEnd(word));
        }
        EXPECT_EQ(found, (words{"a", longWord, "b"})) << growths << " growths";
        EXPECT_GT(failingAllocation::calls, growths) << "the line never failed to grow";
    }
}

TEST(WordReadMemory, NoMemoryForALineOrItsWord) {
    failingAllocation::allow(0);
    pipeInput source("a " + longRun + " b\n");
    inputStream in(source.readFd(), nullptr, false, failingAllocation::grow);
    heldWord word(failingAllocation::grow);
    ASSERT_EQ(readWord(in, word), wordRead::taken);
    EXPECT_EQ(textOf(word), "a");
    EXPECT_EQ(readWord(in, word), wordRead::noMemory);
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(word.length(), 0u);
}

}  // namespace
