// numconv end to end: each word echoed as typed and converted, words of any bytes and
// length, the values both number programs agree on, and the dialogue on a pipe and a
// terminal.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/cases.h"
#include "support/numberTexts.h"
#include "support/posix/dialogue.h"
#include "support/posix/lineEnds.h"
#include "support/posix/memoryLimits.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;
using namespace std::chrono_literals;

// Input from a pipe; the two words echoed and converted.
struct conversionCase {
    const char* name;
    std::string input;
    std::string firstWord;
    std::string asDouble;
    std::string secondWord;
    std::string asLong;
};

void PrintTo(const conversionCase& c, std::ostream* os) {
    *os << c.name << ": input " << shown(c.input) << ", words " << shown(c.firstWord) << " -> "
        << shown(c.asDouble) << " and " << shown(c.secondWord) << " -> " << shown(c.asLong);
}

class NumconvConverts : public ::testing::TestWithParam<conversionCase> {};

TEST_P(NumconvConverts, EchoesEachWordAndItsConversion) {
    const conversionCase& c = GetParam();
    runResult r = runProgram("numconv", c.input);
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(
        r.output, expectedText(numconvOutput(c.firstWord, c.asDouble, c.secondWord, c.asLong))));
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WorkedDialogues, NumconvConverts,
    ::testing::Values(
        conversionCase{"Plain", "3.75\n42\n", "3.75", "3.75", "42", "42"},
        conversionCase{"NotNumbers", "abc\nxyz\n", "abc", "0", "xyz", "0"},
        conversionCase{"TrailingLetters", "-1.5e3x\n12abc\n", "-1.5e3x", "-1500", "12abc", "12"},
        conversionCase{"LargeValues", "6.02e23\n-2147483648\n", "6.02e23", "6.02e+023", "-2147483648",
                       "-2147483648"},
        conversionCase{"SmallAndWrapping", "0.000001\n99999999999\n", "0.000001", "1e-006", "99999999999",
                       "1215752191"},
        conversionCase{"ExponentWithoutDigits", "1e\n1.5e3\n", "1e", "1", "1.5e3", "1"},
        conversionCase{"OneLineAnswersBoth", "  3.5   7  \n", "3.5", "3.5", "7", "7"},
        conversionCase{"InputEndsAfterTheFirstWord", "2.5e2\n", "2.5e2", "250", "2.5e2", "2"}),
    testingSupport::caseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    MoreConversions, NumconvConverts,
    ::testing::Values(
        conversionCase{"LeadingPointAndPlusSign", ".5\n+5\n", ".5", "0.5", "+5", "5"},
        conversionCase{"NegativeZeroAndLeadingZeros", "-0\n007\n", "-0", "0", "007", "7"},
        conversionCase{"UpperCaseExponentAndHexadecimal", "1E5\n0x1A\n", "1E5", "100000", "0x1A", "0"},
        conversionCase{"SignsEverywhere", "+.25e+1\n-.\n", "+.25e+1", "2.5", "-.", "0"},
        conversionCase{"SignAloneIsZero", "-\n-\n", "-", "0", "-", "0"},
        conversionCase{"NoMantissaDigit", ".e5\ne5\n", ".e5", "0", "e5", "0"},
        conversionCase{"ExponentSignWithoutDigits", "12e+\n+-1\n", "12e+", "12", "+-1", "0"},
        conversionCase{"SecondPointEnds", "1.2.3\n3.99\n", "1.2.3", "1.2", "3.99", "3"},
        conversionCase{"CommaIsNoDecimalMark", "1,5\n2,5\n", "1,5", "1", "2,5", "2"},
        conversionCase{"SpelledInfinity", "inf\nnan\n", "inf", "0", "nan", "0"},
        conversionCase{"TwoToThe32PlusOne", "x\n4294967297\n", "x", "0", "4294967297", "1"},
        conversionCase{"OneBelowSmallestWraps", "x\n-2147483649\n", "x", "0", "-2147483649", "2147483647"}),
    testingSupport::caseName());
// clang-format on

// Words are the bytes between whitespace, whatever they are; lines and line ends are
// only whitespace between words.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Words, NumconvConverts,
    ::testing::Values(
        conversionCase{"HighBytesInsideAWord", "\xe9t\xe9\xff\n42\xb0\n", "\xe9t\xe9\xff", "0", "42\xb0", "42"},
        conversionCase{"HighByteIsNotWhitespace", "\xa0" "5\n\x85" "7\n", "\xa0" "5", "0", "\x85" "7", "0"},
        conversionCase{"EveryWhitespaceSeparates", "\t\v\f\r 3.5\r\n\v7\f\n", "3.5", "3.5", "7", "7"},
        conversionCase{"BlankLinesPassedOver", "\n\n   \n2.5\n\n\t\n-3\n", "2.5", "2.5", "-3", "-3"},
        conversionCase{"RestOfTheLineLeftOver", "1.5 2 3 4\n", "1.5", "1.5", "2", "2"},
        // A zero byte cuts its line: the rest, line end included, never reaches the
        // reads, so a word cut there runs on into the next line.
        conversionCase{"ZeroByteCutsTheLine", std::string("3.5 \0junk 9\n7\n", 14), "3.5", "3.5", "7", "7"},
        conversionCase{"ZeroByteJoinsTheNextLine", std::string("12\0" "34\n56 8\n", 10), "1256", "1256", "8",
                       "8"},
        // The cut holds for the whole line when it arrives in several reads.
        conversionCase{"ZeroByteEarlyInALongLine", std::string("1\0", 2) + std::string(70000, 'x') + " 5\n7\n", "17", "17", "17",
                       "17"},
        conversionCase{"Punctuation", "$1.5\n#2\n", "$1.5", "0", "#2", "0"}),
    testingSupport::caseName());
// clang-format on

// The buffer is not cleared between reads: a read that fails leaves the word before it.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, NumconvConverts,
    ::testing::Values(
        conversionCase{"NoInput", "", "", "0", "", "0"},
        conversionCase{"WhitespaceOnly", "  \n\t\n\n", "", "0", "", "0"},
        conversionCase{"WordWithoutLineEnd", "6.5", "6.5", "6.5", "6.5", "6"},
        conversionCase{"FirstWordThenBlankLines", "-8.25e1\n   \n\n", "-8.25e1", "-82.5", "-8.25e1", "-8"},
        conversionCase{"BothWithoutLineEnd", "1.25 -4", "1.25", "1.25", "-4", "-4"}),
    testingSupport::caseName());
// clang-format on

// Text mode, where line ends are CR LF: carriage returns are dropped from input lines
// and the first byte 26 ends the input, after a zero byte too. Elsewhere a carriage
// return is whitespace, and byte 26 is a byte like any other that a zero byte cuts away
// with the rest of its line, line end included (so the word goes on in the next line);
// each row says what either platform makes of its input.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TextMode, NumconvConverts,
    ::testing::Values(
        conversionCase{"CrLfLines", "1.5\r\n7\r\n", "1.5", "1.5", "7", "7"},
        crlfLineEnds() ? conversionCase{"LoneCrInsideAWord", "a\rb\r\n3\r\n", "ab", "0", "3", "3"}
                     : conversionCase{"LoneCrInsideAWord", "a\rb\r\n3\r\n", "a", "0", "b", "0"},
        crlfLineEnds() ? conversionCase{"EndMarkAfterAZeroByte", std::string("4\0\x1a\n5\n", 6), "4", "4", "4", "4"}
                     : conversionCase{"EndMarkAfterAZeroByte", std::string("4\0\x1a\n5\n", 6), "45", "45", "45", "45"}),
    testingSupport::caseName());
// clang-format on

// The end mark in mid-line ends the input although the pipe stays open: the program
// ends by itself, with the second read failed, and what follows the mark is never read.
TEST(NumconvTextMode, EndMarkInMidLineEndsTheInputOnAnOpenPipe) {
    if (!crlfLineEnds()) {
        GTEST_SKIP() << "byte 26 ends the input only where line ends are CR LF";
    }
    const dialogue steps{"EndMarkInMidLine",
                         "numconv",
                         {expect(firstNumberPrompt), send("2.5\0329\r\n"),
                          expect(numconvEntry("2.5") + numconvDouble("2.5") + secondNumberPrompt +
                                 numconvEntry("2.5") + numconvLong("2"))},
                         0};
    runDialogue(dialogueRun{"EndMarkInMidLineOnPipe", steps, programSession::console::pipe});
}

// Every text the two programs agree on, as the first word.
class NumconvSharedTexts : public ::testing::TestWithParam<numberTexts::numberText> {};

TEST_P(NumconvSharedTexts, ConvertToTheSameValueAsTheNumberRead) {
    const numberTexts::numberText& row = GetParam();
    runResult r = runProgram("numconv", row.text + "\n-17\n");
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(
        sameBytes(r.output, expectedText(numconvOutput(row.text, row.written, "-17", "-17"))));
}

INSTANTIATE_TEST_SUITE_P(Table, NumconvSharedTexts,
                         ::testing::ValuesIn(numberTexts::sharedNumberTexts()),
                         testingSupport::caseName());

// A word has no length limit: it is echoed whole and converted.
TEST(Numconv, LongWordsAreEchoedWholeAndConverted) {
    std::string first = std::string("1.") + std::string(9998, '5');
    std::string second = std::string(99990, '0') + "4294967297" + std::string(100000, 'x');
    runResult r = runProgram("numconv", first + "\n" + second + "\n");
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(numconvOutput(first, "1.555556", second, "1"))));
}

// A failed second read keeps a long first word intact.
TEST(Numconv, LongFirstWordIsEchoedAgainWhenTheInputEnds) {
    std::string word = std::string(50000, '3') + "e-49999";
    runResult r = runProgram("numconv", word);
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(
        sameBytes(r.output, expectedText(numconvOutput(word, "3.333333", word, "1431655765"))));
}

// On a pipe and at a terminal: each prompt is visible while the program waits, blank
// lines are passed over without a new prompt, and a line that holds two words answers
// both prompts without waiting.
// clang-format off
const std::vector<dialogue> dialogues = {
    {"PromptsArriveBeforeInput",
     "numconv",
     {expect(firstNumberPrompt), expectWaiting(), send("  \n\n"), expectWaiting(), send("abc\n"),
      expect(numconvEntry("abc") + numconvDouble("0") + secondNumberPrompt), expectWaiting(), send("\n -12x\n"),
      expect(numconvEntry("-12x") + numconvLong("-12"))},
     0},
    {"OneLineAnswersBothPrompts",
     "numconv",
     // No more input and the input left open: the second read must not wait.
     {expect(firstNumberPrompt), send("  3.5   7  \n"),
      expect(numconvEntry("3.5") + numconvDouble("3.5") + secondNumberPrompt + numconvEntry("7") + numconvLong("7"))},
     0},
    {"EndOfInputAtTheSecondPromptRepeatsTheFirstWord",
     "numconv",
     {expect(firstNumberPrompt), send("2.5e2\n"), expect(numconvEntry("2.5e2") + numconvDouble("250") + secondNumberPrompt), endInput(),
      expect(numconvEntry("2.5e2") + numconvLong("2"))},
     0},
};
// clang-format on

// clang-format off
const std::vector<dialogue> echoed = {
    {"PersonSeesTheirAnswersAfterThePrompts",
     "numconv",
     {expect(firstNumberPrompt), send("6.02e23\n"), expect("6.02e23\n" + numconvEntry("6.02e23") + numconvDouble("6.02e+023") + secondNumberPrompt),
      send("12abc\n"), expect("12abc\n" + numconvEntry("12abc") + numconvLong("12"))},
     0,
     true},
};
// clang-format on

// On a pipe a line can arrive in parts, with the program waiting between them: a zero
// byte in the first part cuts the rest of the line, the later parts included, and the word
// goes on in the next line.
// clang-format off
const std::vector<dialogue> pipeOnly = {
    {"ZeroByteCutHoldsAcrossAPause",
     "numconv",
     {expect(firstNumberPrompt), send(std::string("1\0ab", 4)), expectWaiting(), send("c 5\n7\n"),
      expect(numconvEntry("17") + numconvDouble("17") + secondNumberPrompt), expectWaiting(), endInput(),
      expect(numconvEntry("17") + numconvLong("17"))},
     0},
};
// clang-format on

class NumconvDialogue : public ::testing::TestWithParam<dialogueRun> {};

TEST_P(NumconvDialogue, FollowsTheSteps) { runDialogue(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Consoles, NumconvDialogue,
                         ::testing::ValuesIn(on(consoles::both, dialogues)), caseName());
INSTANTIATE_TEST_SUITE_P(Pipe, NumconvDialogue, ::testing::ValuesIn(on(consoles::pipe, pipeOnly)),
                         caseName());
INSTANTIATE_TEST_SUITE_P(Echo, NumconvDialogue, ::testing::ValuesIn(on(consoles::terminal, echoed)),
                         caseName());

}  // namespace
