// yesno end to end: the exit status follows the first non-whitespace character of the
// answer, the prompt is the whole output, and the dialogue on a pipe and a terminal.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/cases.h"
#include "support/posix/dialogue.h"
#include "support/posix/lineEnds.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;

struct answerCase {
    const char* name;
    std::string input;
    int status;
};

void PrintTo(const answerCase& c, std::ostream* os) {
    *os << c.name << ": input " << shown(c.input) << ", status " << c.status;
}

class YesnoAnswers : public ::testing::TestWithParam<answerCase> {};

TEST_P(YesnoAnswers, StatusFollowsTheFirstNonWhitespaceCharacter) {
    runResult r = runProgram("yesno", GetParam().input);
    EXPECT_TRUE(r.exitedWith(GetParam().status)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(yesnoPrompt)));
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, YesnoAnswers,
    ::testing::Values(
        answerCase{"LowerY", "y\n", 1},
        answerCase{"UpperY", "Y\n", 1},
        answerCase{"YWithoutLineEnd", "Y", 1},
        answerCase{"LowerN", "n\n", 0},
        answerCase{"UpperN", "N\n", 0},
        answerCase{"BlankLineThenY", "\nY\n", 1},
        answerCase{"BlanksThenY", "   y\n", 1},
        answerCase{"AllWhitespaceThenY", "\t\v\f\r \n\n y\n", 1},
        answerCase{"Yes", "yes\n", 1},
        answerCase{"No", "no\n", 0},
        answerCase{"OtherWordStartingWithY", "Yikes, no\n", 1},
        answerCase{"OnlyFirstCharacterCounts", "ny\n", 0},
        answerCase{"LaterLinesIgnored", "x\ny\n", 0},
        answerCase{"LetterX", "x\n", 0},
        answerCase{"Digit", "1\n", 0},
        answerCase{"Question", "?\n", 0},
        answerCase{"HighByte", "\xd9\n", 0},         // 'Y' + 128 is not a yes
        answerCase{"HighByteY", "\xf9y\n", 0},       // 'y' + 128 neither
        answerCase{"ZeroByteCutsTheLine", std::string("\0y\nn\n", 5), 0},
        answerCase{"ZeroByteAfterBlanks", std::string("  \0n\ny\n", 7), 1},
        // The cut holds for the whole line when it arrives in several reads.
        answerCase{"ZeroByteEarlyInALongLine", std::string("\0", 1) + std::string(70000, 'y') + "\nn\n", 0},
        answerCase{"EmptyInput", "", 0},
        answerCase{"WhitespaceOnly", "  \n\t\n", 0},
        answerCase{"CrLfLine", "y\r\n", 1},
        // Where line ends are CR LF the byte 26 ends the input before the yes; elsewhere
        // the zero byte cuts it away and the next line answers.
        answerCase{"EndMarkAfterAZeroByte", std::string("\0\x1a\ny\n", 5), crlfLineEnds() ? 0 : 1}),
    caseName());
// clang-format on

TEST(Yesno, AnswerAfterAHundredMegabytesOfBlanks) {
    if (hugeInputsSkipped()) {
        GTEST_SKIP() << "inputs of 100 MB are left out of runs under a checking tool (too slow)";
    }
    std::string input(100u << 20, ' ');
    input += "y and the rest\n";
    runResult r = runProgram("yesno", input);
    EXPECT_TRUE(r.exitedWith(1)) << describeEnd(r);
    EXPECT_TRUE(sameBytes(r.output, expectedText(yesnoPrompt)));
}

// The prompt is visible while the program waits, and the answer is taken only once its
// line is complete.
const std::vector<dialogue> dialogues = {
    {"AnswerWaitsForTheLineEnd",
     "yesno",
     {expect(yesnoPrompt), expectWaiting(), send("   \n"),
      expectWaiting(),  // a blank line is passed over, without a new prompt
      send("y"),
      expectWaiting(),  // still waiting for the line end
      send("es\n")},
     1},
    {"EndOfInputAtThePromptIsNo", "yesno", {expect(yesnoPrompt), endInput()}, 0},
};

// A person at a terminal sees the prompt and their own answer; the program adds nothing.
const std::vector<dialogue> echoed = {
    {"PersonSeesTheirAnswer", "yesno", {expect(yesnoPrompt), send("n\n"), expect("n\n")}, 0, true},
};

class YesnoDialogue : public ::testing::TestWithParam<dialogueRun> {};

TEST_P(YesnoDialogue, FollowsTheSteps) { runDialogue(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Consoles, YesnoDialogue,
                         ::testing::ValuesIn(on(consoles::both, dialogues)), caseName());
INSTANTIATE_TEST_SUITE_P(Echo, YesnoDialogue, ::testing::ValuesIn(on(consoles::terminal, echoed)),
                         caseName());

}  // namespace
