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

std::string echo(const std::string& value) { return "Value entered is: " + value + "\n"; }

// Everything the program writes when it echoes these two values.
std::string dialogue(const std::string& first, const std::string& second) {
    return firstPrompt + echo(first) + secondPrompt + echo(second);
}

bool endedNormally(const runResult& r) { return r.termSignal == 0 && !r.timedOut && r.exitStatus >= 0; }

// Input from a pipe, the two values echoed.
struct echoCase {
    const char* name;
    std::string input;
    std::string first;
    std::string second;
};

class NumechoEchoes : public ::testing::TestWithParam<echoCase> {};

TEST_P(NumechoEchoes, BothValuesAsRead) {
    runResult r = runProgram(NUMECHO_PATH, GetParam().input);
    EXPECT_TRUE(endedNormally(r)) << "status " << r.exitStatus << " signal " << r.termSignal;
    EXPECT_EQ(r.output, dialogue(GetParam().first, GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedDialogues, NumechoEchoes,
    ::testing::Values(echoCase{"Pi", "3.14159\n42\n", "3.14159", "42"},
                      echoCase{"Negatives", "-2.5e3\n-17\n", "-2500", "-17"},
                      echoCase{"LargeValues", "123456789\n2147483648\n", "1.234568e+008", "-2147483648"},
                      echoCase{"SmallAndWrapping", "0.00001234\n99999999999\n", "1.234e-005", "1215752191"},
                      echoCase{"PowerAndPlusSign", "1e10\n+007\n", "1e+010", "7"},
                      echoCase{"OneLineAnswersBoth", "3.5 7\n", "3.5", "7"},
                      echoCase{"PointAloneAndZero", ".\n0\n", "0", "0"},
                      echoCase{"LeadingBlanksAndMinusZero", "  +.5e-2\n-0\n", "0.005", "0"}),
    testing_support::caseName());

// The integer read: an optional sign, digits, 32 bits that wrap.
INSTANTIATE_TEST_SUITE_P(
    IntegerValues, NumechoEchoes,
    ::testing::Values(echoCase{"TwoToThe32PlusOne", "1\n4294967297\n", "1", "1"},
                      echoCase{"TwoToThe32", "1\n4294967296\n", "1", "0"},
                      echoCase{"Smallest", "1\n-2147483648\n", "1", "-2147483648"},
                      echoCase{"Largest", "1\n2147483647\n", "1", "2147483647"},
                      echoCase{"BelowSmallestWraps", "1\n-2147483649\n", "1", "2147483647"},
                      echoCase{"LeadingZeros", "1\n007\n", "1", "7"},
                      echoCase{"TwentyNineDigits", "1\n12345678901234567890123456789\n", "1", "1849262357"},
                      echoCase{"PointEndsTheInteger", "1\n3.9\n", "1", "3"},
                      echoCase{"ExponentIsNoPart", "1\n2e5\n", "1", "2"},
                      echoCase{"TwoMinusSigns", "1\n--5\n", "1", "0"},
                      echoCase{"SignAlone", "1\n+\n", "1", "0"},
                      echoCase{"LetterFirst", "1\nx1\n", "1", "0"},
                      echoCase{"BlankAfterSign", "1\n- 5\n", "1", "0"},
                      echoCase{"PlusMinus", "1\n+-1\n", "1", "0"}),
    testing_support::caseName());

// What ends a number stays in the input for the integer read.
INSTANTIATE_TEST_SUITE_P(
    EndingCharacterStays, NumechoEchoes,
    ::testing::Values(echoCase{"SecondPoint", "1.2.3\n", "1.2", "0"},
                      echoCase{"LetterAfterExponent", "1e5x\n", "100000", "0"},
                      echoCase{"LettersAfterFraction", "12.5abc\n", "12.5", "0"},
                      echoCase{"SignOfTheNextNumber", "-5-3\n", "-5", "-3"},
                      echoCase{"SecondExponent", "7e2e3\n", "700", "0"},
                      echoCase{"PointAfterExponent", "2.5e2.5\n", "250", "0"},
                      echoCase{"DigitsAfterExponentSign", "5e-1+8\n", "0.5", "8"},
                      echoCase{"BlankThenInteger", "5e3 7\n", "5000", "7"},
                      echoCase{"TabThenInteger", "5.\t9\n", "5", "9"},
                      echoCase{"CarriageReturnIsWhitespace", "3.5\r\n7\r\n", "3.5", "7"},
                      echoCase{"OtherWhitespace", "\v\f2.5\v\f\t-4\n", "2.5", "-4"},
                      echoCase{"BlankLinesBetween", "\n\n  \n1.5\n\n\t\n8\n", "1.5", "8"},
                      // A zero byte cuts its line: the rest, line end included, never
                      // reaches the reads, so a number cut there runs on into the next line.
                      echoCase{"ZeroByteCutsTheLine", std::string("1.5 \0 9\n2\n", 10), "1.5", "2"},
                      echoCase{"ZeroByteJoinsTheNextLine", std::string("12\0" "34\n5\n", 8), "125", "0"},
                      echoCase{"HighByteEndsTheNumber", "4\xb5 6\n", "4", "0"}),
    testing_support::caseName());

// The end of input fails the read that meets it and every read after it; a number
// ended by the end of input is still stored.
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, NumechoEchoes,
    ::testing::Values(echoCase{"NoInput", "", "0", "0"},
                      echoCase{"WhitespaceOnly", "  \n\t\n", "0", "0"},
                      echoCase{"NumberWithoutLineEnd", "5", "5", "0"},
                      echoCase{"ExponentWithoutLineEnd", "2.5e-3", "0.0025", "0"},
                      echoCase{"BothWithoutLineEnd", "3.5 7", "3.5", "7"},
                      echoCase{"OnlyTheFirstLine", "6.25\n", "6.25", "0"},
                      echoCase{"SignThenEnd", "-", "0", "0"}),
    testing_support::caseName());

// Every text the two programs agree on, read as the floating-point value. The integer
// after it shows that the whole text was taken and the line end left.
class NumechoSharedTexts : public ::testing::TestWithParam<numtext::numberText> {};

TEST_P(NumechoSharedTexts, EchoTheCorrectlyRoundedValue) {
    runResult r = runProgram(NUMECHO_PATH, GetParam().text + "\n-17\n");
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue(GetParam().written, "-17"));
}

INSTANTIATE_TEST_SUITE_P(Table, NumechoSharedTexts, ::testing::ValuesIn(numtext::sharedNumberTexts()),
                         testing_support::caseName());

// A failed first read echoes 0 and leaves the stream failed, so the second echoes 0 as
// well. What the failed read consumed shows in whether the second read has to wait for
// another line: when only whitespace is left of the line it waits, and when the
// offending character is still there it fails at once.
struct failureCase {
    const char* name;
    const char* line;
    bool waitsForAnotherLine;
};

class NumechoFailedRead : public ::testing::TestWithParam<failureCase> {};

TEST_P(NumechoFailedRead, ConsumesWhatItTookAndFailsTheNextRead) {
    programSession s(NUMECHO_PATH, programSession::console::pipe);
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s));
    s.send(std::string(GetParam().line) + "\n");
    ASSERT_TRUE(s.waitFor(secondPrompt, 10s)) << "seen: " << s.output();
    if (GetParam().waitsForAnotherLine) {
        EXPECT_TRUE(s.staysQuiet(300ms)) << "seen: " << s.output();
        s.send("42\n");  // read past, then the read fails anyway
    }
    runResult r = s.finish(10s);
    EXPECT_TRUE(endedNormally(r)) << "still waiting? seen: " << r.output;
    EXPECT_EQ(r.output, dialogue("0", "0"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumechoFailedRead,
    ::testing::Values(failureCase{"Letters", "abc", false},
                      failureCase{"LetterThenDigit", "x1", false},
                      failureCase{"TwoMinusSigns", "--5", false},
                      failureCase{"PlusMinus", "+-1", false},
                      failureCase{"ExponentFirst", "e5", false},
                      failureCase{"PointThenExponent", ".e5", false},
                      failureCase{"SignPointThenExponent", "-.e1", false},
                      // The offending character is the last of its line and stays.
                      failureCase{"LetterAlone", "x", false},
                      failureCase{"SignThenLetter", "-x", false},
                      failureCase{"PointThenExponentLetter", ".e", false},
                      failureCase{"SignPointThenExponentLetter", "+.E", false},
                      failureCase{"SignAlone", "-", true},
                      failureCase{"PlusAlone", "+", true},
                      failureCase{"ExponentWithoutDigits", "1e", true},
                      failureCase{"ExponentSignWithoutDigits", "5e+", true},
                      failureCase{"ExponentPlusAlone", "1e+", true},
                      failureCase{"ExponentThenLetter", "1ex", false},
                      failureCase{"ExponentSignThenLetter", "1e-x", false}),
    testing_support::caseName());

TEST(Numecho, ArgumentsAreIgnored) {
    runOptions options;
    options.arguments = {"--help", "-5", "1e3"};
    runResult r = runProgram(NUMECHO_PATH, "2.5\n3\n", options);
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("2.5", "3"));
}

TEST(Numecho, ClosedStandardInputFailsBothReads) {
    runOptions options;
    options.input = inputKind::closed;
    runResult r = runProgram(NUMECHO_PATH, "", options);
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("0", "0"));
}

// A number's text has no length limit: a million digits are read and rounded.
TEST(Numecho, MillionDigitNumber) {
    std::string digits(1000000, '9');
    runResult r = runProgram(NUMECHO_PATH, "0." + digits + "e+1 -8\n");
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("10", "-8"));
}

class NumechoOutputFailure : public ::testing::TestWithParam<outputKind> {};

TEST_P(NumechoOutputFailure, EndsNormally) {
    runOptions options;
    options.output = GetParam();
    runResult r = runProgram(NUMECHO_PATH, "1.5\n2\n", options);
    EXPECT_TRUE(endedNormally(r)) << "status " << r.exitStatus << " signal " << r.termSignal;
}

INSTANTIATE_TEST_SUITE_P(Outputs, NumechoOutputFailure,
                         ::testing::Values(outputKind::devFull, outputKind::closedPipe, outputKind::closed));

// On a pipe and at a terminal: each prompt is visible while the program waits, blank
// lines are passed over without a new prompt, and a line that holds both numbers
// answers both prompts without waiting.
class NumechoConsole : public ::testing::TestWithParam<programSession::console> {};

TEST_P(NumechoConsole, PromptsArriveBeforeInput) {
    programSession s(NUMECHO_PATH, GetParam());
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s)) << "seen: " << s.output();
    EXPECT_TRUE(s.staysQuiet(200ms));
    s.send("   \n\n");
    EXPECT_TRUE(s.staysQuiet(200ms));
    EXPECT_EQ(s.output(), firstPrompt);
    s.send("2.5\n");
    ASSERT_TRUE(s.waitFor(firstPrompt + echo("2.5") + secondPrompt, 10s)) << "seen: " << s.output();
    EXPECT_TRUE(s.staysQuiet(200ms));
    s.send("-9\n");
    runResult r = s.finish();
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("2.5", "-9"));
}

TEST_P(NumechoConsole, OneLineAnswersBothPrompts) {
    programSession s(NUMECHO_PATH, GetParam());
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s));
    s.send("3.5 7\n");
    runResult r = s.finish(10s);  // no more input: the second read must not wait
    EXPECT_TRUE(endedNormally(r)) << "seen: " << r.output;
    EXPECT_EQ(r.output, dialogue("3.5", "7"));
}

TEST_P(NumechoConsole, EndOfInputAtTheFirstPrompt) {
    programSession s(NUMECHO_PATH, GetParam());
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s));
    s.endInput();
    runResult r = s.finish(10s);
    EXPECT_TRUE(endedNormally(r));
    EXPECT_EQ(r.output, dialogue("0", "0"));
}

INSTANTIATE_TEST_SUITE_P(Consoles, NumechoConsole,
                         ::testing::Values(programSession::console::pipe, programSession::console::terminal),
                         [](const ::testing::TestParamInfo<programSession::console>& row) {
                             return std::string(row.param == programSession::console::pipe ? "Pipe" : "Terminal");
                         });

TEST(Numecho, PersonAtATerminalSeesTheirAnswersAfterThePrompts) {
    programSession s(NUMECHO_PATH, programSession::console::terminal, true);
    ASSERT_TRUE(s.waitFor(firstPrompt, 10s));
    s.send("6.02e23\n");
    ASSERT_TRUE(s.waitFor(secondPrompt, 10s));
    s.send("99999999999\n");
    runResult r = s.finish();
    EXPECT_EQ(r.output, firstPrompt + "6.02e23\n" + echo("6.02e+023") + secondPrompt + "99999999999\n" +
                            echo("1215752191"));
}

}  // namespace
