#include <gtest/gtest.h>

#include <string>

#include "support/numberTexts.h"
#include "support/cases.h"
#include "support/posix/runner.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

const std::string firstPrompt = "Enter a floating point value: ";
const std::string secondPrompt = "Enter an integer value: ";

std::string entry(const std::string& word) { return "Original entry: " + word + "\n"; }

// Everything the program writes for these two words and what they convert to.
std::string dialogue(const std::string& firstWord, const std::string& asDouble,
                     const std::string& secondWord, const std::string& asLong) {
    return firstPrompt + entry(firstWord) + "After converting to double: " + asDouble + "\n" + secondPrompt +
           entry(secondWord) + "After converting to long: " + asLong + "\n";
}

bool endedNormally(const runResult& r) { return r.termSignal == 0 && !r.timedOut && r.exitStatus >= 0; }

// Input from a pipe; the two words echoed and converted.
struct conversionCase {
    const char* name;
    std::string input;
    std::string firstWord;
    std::string asDouble;
    std::string secondWord;
    std::string asLong;
};

class NumconvConverts : public ::testing::TestWithParam<conversionCase> {};

TEST_P(NumconvConverts, EchoesEachWordAndItsConversion) {
    const conversionCase& c = GetParam();
    runResult r = runProgram(NUMCONV_PATH, c.input);
    EXPECT_TRUE(endedNormally(r)) << "status " << r.exitStatus << " signal " << r.termSignal;
    EXPECT_EQ(r.output, dialogue(c.firstWord, c.asDouble, c.secondWord, c.asLong));
}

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
    testing_support::caseName());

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
    testing_support::caseName());

// Words are the bytes between whitespace, whatever they are; lines and line ends are
// only whitespace between words.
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
        conversionCase{"Punctuation", "$1.5\n#2\n", "$1.5", "0", "#2", "0"}),
    testing_support::caseName());

// The buffer is not cleared between reads: a read that fails leaves the word before it.
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, NumconvConverts,
    ::testing::Values(
        conversionCase{"NoInput", "", "", "0", "", "0"},
        conversionCase{"WhitespaceOnly", "  \n\t\n\n", "", "0", "", "0"},
        conversionCase{"WordWithoutLineEnd", "6.5", "6.5", "6.5", "6.5", "6"},
        conversionCase{"FirstWordThenBlankLines", "-8.25e1\n   \n\n", "-8.25e1", "-82.5", "-8.25e1", "-8"},
        conversionCase{"BothWithoutLineEnd", "1.25 -4", "1.25", "1.25", "-4", "-4"}),
    testing_support::caseName());

// Every text the two programs agree on, as the first word.
class NumconvSharedTexts : public ::testing::TestWithParam<numtext::numberText> {};

TEST_P(NumconvSharedTexts, ConvertToTheSameValueAsTheNumberRead) {
    const numtext::numberText& row = GetParam();
    runResult r = runProgram(NUMCONV_PATH, row.text + "\n-17\n");
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue(row.text, row.written, "-17", "-17"));
}

INSTANTIATE_TEST_SUITE_P(Table, NumconvSharedTexts, ::testing::ValuesIn(numtext::sharedNumberTexts()),
                         testing_support::caseName());

// A word has no length limit: it is echoed whole and converted.
TEST(Numconv, LongWordsAreEchoedWholeAndConverted) {
    std::string first = std::string("1.") + std::string(9998, '5');
    std::string second = std::string(99990, '0') + "4294967297" + std::string(100000, 'x');
    runResult r = runProgram(NUMCONV_PATH, first + "\n" + second + "\n");
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue(first, "1.555556", second, "1"));
}

// A failed second read keeps a long first word intact.
TEST(Numconv, LongFirstWordIsEchoedAgainWhenTheInputEnds) {
    std::string word = std::string(50000, '3') + "e-49999";
    runResult r = runProgram(NUMCONV_PATH, word);
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue(word, "3.333333", word, "1431655765"));
}

TEST(Numconv, ArgumentsAreIgnored) {
    runOptions options;
    options.arguments = {"--help", "12"};
    runResult r = runProgram(NUMCONV_PATH, "2.5 3\n", options);
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("2.5", "2.5", "3", "3"));
}

TEST(Numconv, ClosedStandardInputEchoesEmptyWords) {
    runOptions options;
    options.input = inputKind::closed;
    runResult r = runProgram(NUMCONV_PATH, "", options);
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("", "0", "", "0"));
}

class NumconvOutputFailure : public ::testing::TestWithParam<outputKind> {};

TEST_P(NumconvOutputFailure, EndsNormally) {
    runOptions options;
    options.output = GetParam();
    runResult r = runProgram(NUMCONV_PATH, "1.5\n2\n", options);
    EXPECT_TRUE(endedNormally(r)) << "status " << r.exitStatus << " signal " << r.termSignal;
}

INSTANTIATE_TEST_SUITE_P(Outputs, NumconvOutputFailure,
                         ::testing::Values(outputKind::devFull, outputKind::closedPipe, outputKind::closed));

// On a pipe and at a terminal: each prompt is visible while the program waits, blank
// lines are passed over without a new prompt, and a line that holds two words answers
// both prompts without waiting.
class NumconvConsole : public ::testing::TestWithParam<programSession::console> {};

TEST_P(NumconvConsole, PromptsArriveBeforeInput) {
    programSession s(NUMCONV_PATH, GetParam());
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s)) << "seen: " << s.output();
    EXPECT_TRUE(s.staysQuiet(200ms));
    s.send("  \n\n");
    EXPECT_TRUE(s.staysQuiet(200ms));
    EXPECT_EQ(s.output(), firstPrompt);
    s.send("abc\n");
    ASSERT_TRUE(s.waitFor(secondPrompt, 10s)) << "seen: " << s.output();
    EXPECT_TRUE(s.staysQuiet(200ms));
    s.send("\n -12x\n");
    runResult r = s.finish();
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("abc", "0", "-12x", "-12"));
}

TEST_P(NumconvConsole, OneLineAnswersBothPrompts) {
    programSession s(NUMCONV_PATH, GetParam());
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s));
    s.send("  3.5   7  \n");
    runResult r = s.finish(10s);  // no more input: the second read must not wait
    EXPECT_TRUE(endedNormally(r)) << "seen: " << r.output;
    EXPECT_EQ(r.output, dialogue("3.5", "3.5", "7", "7"));
}

TEST_P(NumconvConsole, EndOfInputAtTheSecondPromptRepeatsTheFirstWord) {
    programSession s(NUMCONV_PATH, GetParam());
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s));
    s.send("2.5e2\n");
    ASSERT_TRUE(s.waitFor(secondPrompt, 10s));
    s.endInput();
    runResult r = s.finish(10s);
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("2.5e2", "250", "2.5e2", "2"));
}

INSTANTIATE_TEST_SUITE_P(Consoles, NumconvConsole,
                         ::testing::Values(programSession::console::pipe, programSession::console::terminal),
                         [](const ::testing::TestParamInfo<programSession::console>& row) {
                             return std::string(row.param == programSession::console::pipe ? "Pipe" : "Terminal");
                         });

TEST(Numconv, PersonAtATerminalSeesTheirAnswersAfterThePrompts) {
    programSession s(NUMCONV_PATH, programSession::console::terminal, true);
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s));
    s.send("6.02e23\n");
    ASSERT_TRUE(s.waitFor(secondPrompt, 10s));
    s.send("12abc\n");
    runResult r = s.finish();
    EXPECT_EQ(r.output, firstPrompt + "6.02e23\n" + entry("6.02e23") + "After converting to double: 6.02e+023\n" +
                            secondPrompt + "12abc\n" + entry("12abc") + "After converting to long: 12\n");
}

}  // namespace
