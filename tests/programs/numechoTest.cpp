// numecho end to end: what the two number reads make of typed input, the values both
// number programs agree on, what a failed read consumes, and the dialogue on a pipe and
// a terminal.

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

// Input from a pipe, the two values echoed.
struct echoCase {
    const char* name;
    std::string input;
    std::string first;
    std::string second;
};

void PrintTo(const echoCase& c, std::ostream* os) {
    *os << c.name << ": input " << shown(c.input) << ", echoes " << shown(c.first) << " and "
        << shown(c.second);
}

class NumechoEchoes : public ::testing::TestWithParam<echoCase> {};

TEST_P(NumechoEchoes, BothValuesAsRead) {
    runResult r = runProgram("numecho", GetParam().input);
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(
        sameBytes(r.output, expectedText(numechoOutput(GetParam().first, GetParam().second))));
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WorkedDialogues, NumechoEchoes,
    ::testing::Values(echoCase{"Pi", "3.14159\n42\n", "3.14159", "42"},
                      echoCase{"Negatives", "-2.5e3\n-17\n", "-2500", "-17"},
                      echoCase{"LargeValues", "123456789\n2147483648\n", "1.234568e+008", "-2147483648"},
                      echoCase{"SmallAndWrapping", "0.00001234\n99999999999\n", "1.234e-005", "1215752191"},
                      echoCase{"PowerAndPlusSign", "1e10\n+007\n", "1e+010", "7"},
                      echoCase{"OneLineAnswersBoth", "3.5 7\n", "3.5", "7"},
                      echoCase{"PointAloneAndZero", ".\n0\n", "0", "0"},
                      echoCase{"LeadingBlanksAndMinusZero", "  +.5e-2\n-0\n", "0.005", "0"},
                      echoCase{"CrLfLines", "3.5\r\n7\r\n", "3.5", "7"}),
    testingSupport::caseName());
// clang-format on

// The integer read: an optional sign, digits, 32 bits that wrap.
// clang-format off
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
    testingSupport::caseName());
// clang-format on

// What ends a number stays in the input for the integer read.
// clang-format off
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
                      // The cut holds for the whole line when it arrives in several reads.
                      echoCase{"ZeroByteEarlyInALongLine", std::string("1\0", 2) + std::string(70000, 'x') + " 5\n7\n", "17", "0"},
                      echoCase{"HighByteEndsTheNumber", "4\xb5 6\n", "4", "0"}),
    testingSupport::caseName());
// clang-format on

// The end of input fails the read that meets it and every read after it; a number
// ended by the end of input is still stored.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, NumechoEchoes,
    ::testing::Values(echoCase{"NoInput", "", "0", "0"},
                      echoCase{"WhitespaceOnly", "  \n\t\n", "0", "0"},
                      echoCase{"NumberWithoutLineEnd", "5", "5", "0"},
                      echoCase{"ExponentWithoutLineEnd", "2.5e-3", "0.0025", "0"},
                      echoCase{"BothWithoutLineEnd", "3.5 7", "3.5", "7"},
                      echoCase{"OnlyTheFirstLine", "6.25\n", "6.25", "0"},
                      echoCase{"SignThenEnd", "-", "0", "0"}),
    testingSupport::caseName());
// clang-format on

// Every text the two programs agree on, read as the floating-point value. The integer
// after it shows that the whole text was taken and the line end left.
class NumechoSharedTexts : public ::testing::TestWithParam<numberTexts::numberText> {};

TEST_P(NumechoSharedTexts, EchoTheCorrectlyRoundedValue) {
    runResult r = runProgram("numecho", GetParam().text + "\n-17\n");
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(numechoOutput(GetParam().written, "-17"))));
}

INSTANTIATE_TEST_SUITE_P(Table, NumechoSharedTexts,
                         ::testing::ValuesIn(numberTexts::sharedNumberTexts()),
                         testingSupport::caseName());

// A failed first read echoes 0 and leaves the stream failed, so the second echoes 0 as
// well. What the failed read consumed shows in whether the second read has to wait for
// another line: when only whitespace is left of the line it waits, and when the
// offending character is still there it fails at once.
struct failureCase {
    const char* name;
    const char* line;
    bool waitsForAnotherLine;
};

void PrintTo(const failureCase& c, std::ostream* os) {
    *os << c.name << ": line " << shown(c.line)
        << (c.waitsForAnotherLine ? ", waits for another line" : "");
}

// The steps of one row: the line, the second prompt, then either another line read
// past or the end at once.
std::vector<dialogueStep> failedReadSteps(const failureCase& c) {
    std::vector<dialogueStep> steps = {expect(firstNumberPrompt), send(std::string(c.line) + "\n"),
                                       expect(numechoEcho("0") + secondNumberPrompt)};
    if (c.waitsForAnotherLine) {
        steps.push_back(expectWaiting());
        steps.push_back(send("42\n"));  // read past, then the read fails anyway
    }
    steps.push_back(expect(numechoEcho("0")));
    return steps;
}

class NumechoFailedRead : public ::testing::TestWithParam<failureCase> {};

TEST_P(NumechoFailedRead, ConsumesWhatItTookAndFailsTheNextRead) {
    // The input stays open: a second read that waited when it should not would hang
    // here and fail at the time limit.
    runDialogue({GetParam().name,
                 {GetParam().name, "numecho", failedReadSteps(GetParam()), 0},
                 programSession::console::pipe});
}

// clang-format off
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
    testingSupport::caseName());
// clang-format on

// A number's text has no length limit: a million digits are read and rounded.
TEST(Numecho, MillionDigitNumber) {
    std::string digits(1000000, '9');
    runResult r = runProgram("numecho", "0." + digits + "e+1 -8\n");
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(numechoOutput("10", "-8"))));
}

// On a pipe and at a terminal: each prompt is visible while the program waits, blank
// lines are passed over without a new prompt, and a line that holds both numbers
// answers both prompts without waiting.
// clang-format off
const std::vector<dialogue> dialogues = {
    {"PromptsArriveBeforeInput",
     "numecho",
     {expect(firstNumberPrompt), expectWaiting(), send("   \n\n"), expectWaiting(), send("2.5\n"),
      expect(numechoEcho("2.5") + secondNumberPrompt), expectWaiting(), send("-9\n"), expect(numechoEcho("-9"))},
     0},
    {"OneLineAnswersBothPrompts",
     "numecho",
     // No more input and the input left open: the second read must not wait.
     {expect(firstNumberPrompt), send("3.5 7\n"), expect(numechoEcho("3.5") + secondNumberPrompt + numechoEcho("7"))},
     0},
    {"EndOfInputAtTheFirstPrompt", "numecho", {expect(firstNumberPrompt), endInput(), expect(numechoEcho("0") + secondNumberPrompt + numechoEcho("0"))}, 0},
};
// clang-format on

// clang-format off
const std::vector<dialogue> echoed = {
    {"PersonSeesTheirAnswersAfterThePrompts",
     "numecho",
     {expect(firstNumberPrompt), send("6.02e23\n"), expect("6.02e23\n" + numechoEcho("6.02e+023") + secondNumberPrompt),
      send("99999999999\n"), expect("99999999999\n" + numechoEcho("1215752191"))},
     0,
     true},
};
// clang-format on

// On a pipe a line can arrive in parts, with the program waiting between them: a zero
// byte in the first part cuts the rest of the line, the later parts included.
// clang-format off
const std::vector<dialogue> pipeOnly = {
    {"ZeroByteCutHoldsAcrossAPause",
     "numecho",
     {expect(firstNumberPrompt), send(std::string("1\0ab", 4)), expectWaiting(), send("c 5\n7\n"),
      expect(numechoEcho("17") + secondNumberPrompt), expectWaiting(), endInput(), expect(numechoEcho("0"))},
     0},
};
// clang-format on

class NumechoDialogue : public ::testing::TestWithParam<dialogueRun> {};

TEST_P(NumechoDialogue, FollowsTheSteps) { runDialogue(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Consoles, NumechoDialogue,
                         ::testing::ValuesIn(on(consoles::both, dialogues)), caseName());
INSTANTIATE_TEST_SUITE_P(Pipe, NumechoDialogue, ::testing::ValuesIn(on(consoles::pipe, pipeOnly)),
                         caseName());
INSTANTIATE_TEST_SUITE_P(Echo, NumechoDialogue, ::testing::ValuesIn(on(consoles::terminal, echoed)),
                         caseName());

// A long number is read where it lies in its line: three million digits, held once, are
// read and rounded under a small address-space limit.
TEST(NumechoOutOfMemory, ThreeMillionDigitsUnderASmallAddressSpace) {
    if (const char* why = whyNoAddressLimit()) {
        GTEST_SKIP() << why;
    }
    runOptions options;
    options.addressSpaceLimit = smallAddressSpace;
    runResult r = runProgram("numecho", "0." + std::string(3000000, '3') + " 5\n", options);
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(numechoOutput("0.333333", "5"))));
}

}  // namespace
