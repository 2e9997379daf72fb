// xortable end to end: worked tables written out, typed input to the three values the
// rows show (against an independent reference), and the dialogue on a pipe and a terminal.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "support/cases.h"
#include "support/posix/dialogue.h"
#include "support/posix/lineEnds.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;
using namespace std::chrono_literals;

// The reference rows the tables are checked against, pinned to rows written out in full.
TEST(XortableReference, MatchesRowsWrittenOut) {
    EXPECT_EQ(xortableRow("      ", 1234), "       1234  0x04d2  0000010011010010\n");
    EXPECT_EQ(xortableRow("XOR   ", 15), "XOR      15  0x000f  0000000000001111\n");
    EXPECT_EQ(xortableRow("      ", 0), "          0  000000  0000000000000000\n");
    EXPECT_EQ(xortableRow("      ", 65535), "      65535  0xffff  1111111111111111\n");
}

// Worked examples: the whole output written out, from a pipe, so the first row follows
// the prompt on the same line.
struct wholeOutputCase {
    const char* name;
    std::string input;
    std::string output;
};

void PrintTo(const wholeOutputCase& c, std::ostream* os) {
    *os << c.name << ": input " << shown(c.input) << ", output " << shown(c.output);
}

class XortableWholeOutput : public ::testing::TestWithParam<wholeOutputCase> {};

TEST_P(XortableWholeOutput, IsExact) {
    runResult r = runProgram("xortable", GetParam().input);
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(GetParam().output)));
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Worked, XortableWholeOutput,
    ::testing::Values(
        wholeOutputCase{"PromptExample", "1234 15\n",
                        xortablePrompt + "       1234  0x04d2  0000010011010010\n"
                        "XOR      15  0x000f  0000000000001111\n"
                        "=====================================\n"
                        "       1245  0x04dd  0000010011011101\n"},
        wholeOutputCase{"Zeros", "0 0\n",
                        xortablePrompt + "          0  000000  0000000000000000\n"
                        "XOR       0  000000  0000000000000000\n"
                        "=====================================\n"
                        "          0  000000  0000000000000000\n"},
        wholeOutputCase{"AllOnesAndOne", "65535 1\n",
                        xortablePrompt + "      65535  0xffff  1111111111111111\n"
                        "XOR       1  0x0001  0000000000000001\n"
                        "=====================================\n"
                        "      65534  0xfffe  1111111111111110\n"},
        wholeOutputCase{"BothReduced", "-1 70000\n",
                        xortablePrompt + "      65535  0xffff  1111111111111111\n"
                        "XOR    4464  0x1170  0001000101110000\n"
                        "=====================================\n"
                        "      61071  0xee8f  1110111010001111\n"}),
    caseName());
// clang-format on

// Typed input -> the three values the rows show. A read that fails stores nothing, and
// both operands start at 0, so a failed operand shows 0.
struct valuesCase {
    const char* name;
    std::string input;
    std::uint16_t first;
    std::uint16_t second;
    std::uint16_t result;
};

void PrintTo(const valuesCase& c, std::ostream* os) {
    *os << c.name << ": input " << shown(c.input) << ", values " << c.first << " " << c.second
        << " " << c.result;
}

class XortableValues : public ::testing::TestWithParam<valuesCase> {};

TEST_P(XortableValues, WholeOutputShowsThem) {
    const valuesCase& c = GetParam();
    runResult r = runProgram("xortable", c.input);
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(xortableOutput(c.first, c.second, c.result))));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Reading, XortableValues,
    ::testing::Values(
        // Reduction modulo 65536, signs, digits.
        valuesCase{"WrapPastTheTop", "65536 65537\n", 0, 1, 1},
        valuesCase{"PlusSevenMinusZero", "+7 -0\n", 7, 0, 7},
        valuesCase{"LeadingZerosAreNotOctal", "012 010\n", 12, 10, 6},
        valuesCase{"SignEndsANumber", "5-3\n", 5, 65533, 65528},
        valuesCase{"LongNumbers", "99999 123456789012\n", 34463, 6676, 40075},
        valuesCase{"HalfwayPoint", "32768 32767\n", 32768, 32767, 65535},
        valuesCase{"NegativeHalfAndAlmostAll", "-32768 -65535\n", 32768, 1, 32769},
        valuesCase{"WrapAt32Bits", "4294967296 4294967297\n", 0, 1, 1},
        valuesCase{"NegateTheLargest32BitNumber", "4294967295 -4294967295\n", 65535, 1, 65534},
        valuesCase{"FortyDigits", "9999999999999999999999999999999999999999 1\n", 65535, 1, 65534},
        valuesCase{"ManyLeadingZeros", "00000000000000000000000000000001 0002\n", 1, 2, 3},
        valuesCase{"NumberLongerThanManyReads", std::string(300000, '0') + "65537 2\n", 1, 2, 3},
        // Where the numbers stand.
        valuesCase{"NumbersOnTwoLines", "1234\n15\n", 1234, 15, 1245},
        valuesCase{"BlankLinesAndTab", "\n\n  1234\t15\n", 1234, 15, 1245},
        valuesCase{"EveryWhitespaceByte", " \t\v\f\r\n1\r\n\v\f2\n", 1, 2, 3},
        valuesCase{"RestOfLineIgnored", "1 2 3 junk\nmore\n", 1, 2, 3},
        valuesCase{"NoFinalLineEnd", "8 9", 8, 9, 1},
        valuesCase{"DecimalPointEndsTheNumber", "1.5 2\n", 1, 0, 1},
        valuesCase{"ExponentEndsTheNumber", "3e2 7\n", 3, 0, 3},
        // Failed reads: the failed operand and every later one stay 0.
        valuesCase{"TextFirst", "abc 5\n", 0, 0, 0},
        valuesCase{"TextAfterDigits", "12abc 5\n", 12, 0, 12},
        valuesCase{"HexPrefixIsZeroThenText", "0x1F 3\n", 0, 0, 0},
        valuesCase{"LoneSignThenNumberOnNextLine", "-\n9\n", 0, 0, 0},
        valuesCase{"SignThenBlank", "- 5 3\n", 0, 0, 0},
        valuesCase{"TwoSigns", "+-5 3\n", 0, 0, 0},
        valuesCase{"SecondNumberIsText", "6 x7\n", 6, 0, 6},
        valuesCase{"ByteAbove127IsNotWhitespace", "\xa0" "5 3\n", 0, 0, 0},
        valuesCase{"EmptyInput", "", 0, 0, 0},
        valuesCase{"OnlyWhitespace", "  \n\t\n", 0, 0, 0},
        valuesCase{"EndOfInputBetweenTheNumbers", "7\n", 7, 0, 7},
        valuesCase{"EndOfInputRightAfterTheFirstNumber", "7", 7, 0, 7},
        valuesCase{"EndOfInputAfterASign", "4 -", 4, 0, 4},
        // A zero byte drops the rest of its line, line end included.
        valuesCase{"ZeroByteHidesTheRestOfTheLine", std::string("1234 \0 99\n15\n", 13), 1234, 15, 1245},
        valuesCase{"ZeroByteJoinsDigitsAcrossLines", std::string("12\0 99\n34 5\n", 12), 1234, 5, 1239},
        valuesCase{"ZeroByteFirstOnTheLine", std::string("\0 1 2\n3 4\n", 10), 3, 4, 7},
        valuesCase{"ZeroByteOnTheLastLine", std::string("5 \0 6\n", 6), 5, 0, 5},
        // The cut holds for the whole line when it arrives in several reads.
        valuesCase{"ZeroByteEarlyInALongLine", std::string("1\0", 2) + std::string(70000, 'x') + " 5\n7 2\n", 17, 2, 19}),
    caseName());
// clang-format on

// Interactive runs, on a pipe and on a terminal: the prompt is visible before any input,
// and a line holding one number leaves the program waiting without a new prompt.
// clang-format off
const std::vector<dialogue> dialogues = {
    {"PromptArrivesBeforeAnyInput",
     "xortable",
     {expect(xortablePrompt), expectWaiting(), send("1234 15\n"), expect(xortableTable(1234, 15, 1245))},
     0},
    {"OneNumberPerLineWaitsWithoutANewPrompt",
     "xortable",
     {expect(xortablePrompt), send("\n"),
      expectWaiting(),  // a blank line is passed over
      send("1234\n"),
      expectWaiting(),  // waiting for the second number
      send("15\n"),
      // The table comes without the input having ended.
      expect(xortableTable(1234, 15, 1245))},
     0},
    {"FailedReadStillWaitsForTheNextLine",
     "xortable",
     {expect(xortablePrompt), send("-\n"),
      expectWaiting(),  // the second read skips the line end and waits
      send("9\n"), expect(xortableTable(0, 0, 0))},
     0},
    {"TextFailsBothReadsWithoutWaiting",
     "xortable",
     {expect(xortablePrompt), send("abc 5\n"), expect(xortableTable(0, 0, 0))},
     0},
    {"EndOfInputBetweenTheNumbers",
     "xortable",
     {expect(xortablePrompt), send("7\n"), expectWaiting(), endInput(), expect(xortableTable(7, 0, 7))},
     0},
};
// clang-format on

// A person at a terminal sees their numbers, then the table.
const std::vector<dialogue> echoed = {
    {"PersonSeesTheirNumbersThenTheTable",
     "xortable",
     {expect(xortablePrompt), send("1234 15\n"),
      expect("1234 15\n"
             "       1234  0x04d2  0000010011010010\n"
             "XOR      15  0x000f  0000000000001111\n"
             "=====================================\n"
             "       1245  0x04dd  0000010011011101\n")},
     0,
     true},
};

class XortableDialogue : public ::testing::TestWithParam<dialogueRun> {};

TEST_P(XortableDialogue, FollowsTheSteps) { runDialogue(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Consoles, XortableDialogue,
                         ::testing::ValuesIn(on(consoles::both, dialogues)), caseName());
INSTANTIATE_TEST_SUITE_P(Echo, XortableDialogue,
                         ::testing::ValuesIn(on(consoles::terminal, echoed)), caseName());

// Each bit position on its own, against the reference, so that a digit slipped or
// swapped in the hexadecimal or binary field shows.
TEST(Xortable, EachSingleBitAgainstAllOnes) {
    for (unsigned bit = 0; bit < 16; ++bit) {
        std::uint16_t v = static_cast<std::uint16_t>(1u << bit);
        runResult r = runProgram("xortable", std::to_string(v) + " 65535\n");
        EXPECT_TRUE(sameBytes(r.output, expectedText(xortableOutput(
                                            v, 65535, static_cast<std::uint16_t>(v ^ 65535u)))))
            << "bit " << bit;
    }
}

}  // namespace
