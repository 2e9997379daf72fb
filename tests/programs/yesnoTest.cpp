#include <gtest/gtest.h>

#include <string>

#include "support/cases.h"
#include "support/posix/runner.h"

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

const std::string prompt = "Type Y for yes, N for no: ";

struct answerCase {
    const char* name;
    std::string input;
    int status;
};

class YesnoAnswers : public ::testing::TestWithParam<answerCase> {};

TEST_P(YesnoAnswers, StatusFollowsTheFirstNonWhitespaceCharacter) {
    runResult r = runProgram(YESNO_PATH, GetParam().input);
    EXPECT_TRUE(r.exitedWith(GetParam().status)) << "status " << r.exitStatus << " signal " << r.termSignal;
    EXPECT_EQ(r.output, prompt);
}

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
        answerCase{"EmptyInput", "", 0},
        answerCase{"WhitespaceOnly", "  \n\t\n", 0}),
    testing_support::caseName());

TEST(Yesno, AnswerAfterAHundredMegabytesOfBlanks) {
    std::string input(100u << 20, ' ');
    input += "y and the rest\n";
    runResult r = runProgram(YESNO_PATH, input);
    EXPECT_TRUE(r.exitedWith(1));
    EXPECT_EQ(r.output, prompt);
}

TEST(Yesno, ArgumentsAreIgnored) {
    runOptions options;
    options.arguments = {"-n", "--help", "N"};
    runResult r = runProgram(YESNO_PATH, "y\n", options);
    EXPECT_TRUE(r.exitedWith(1));
    EXPECT_EQ(r.output, prompt);
}

TEST(Yesno, ClosedStandardInputIsNoAnswer) {
    runOptions options;
    options.input = inputKind::closed;
    runResult r = runProgram(YESNO_PATH, "", options);
    EXPECT_TRUE(r.exitedWith(0));
    EXPECT_EQ(r.output, prompt);
}

// A script that throws the prompt away, or whose reader has gone, still gets the answer.
struct failedOutputCase {
    const char* name;
    outputKind output;
};

class YesnoOutputFailure : public ::testing::TestWithParam<failedOutputCase> {};

TEST_P(YesnoOutputFailure, StatusIsStillTheAnswer) {
    runOptions options;
    options.output = GetParam().output;
    runResult yes = runProgram(YESNO_PATH, "y\n", options);
    EXPECT_TRUE(yes.exitedWith(1)) << "status " << yes.exitStatus << " signal " << yes.termSignal;
    runResult no = runProgram(YESNO_PATH, "n\n", options);
    EXPECT_TRUE(no.exitedWith(0)) << "status " << no.exitStatus << " signal " << no.termSignal;
}

INSTANTIATE_TEST_SUITE_P(Outputs, YesnoOutputFailure,
                         ::testing::Values(failedOutputCase{"DevFull", outputKind::devFull},
                                           failedOutputCase{"PipeWithoutReader", outputKind::closedPipe},
                                           failedOutputCase{"ClosedStdout", outputKind::closed}),
                         testing_support::caseName());

// The prompt is visible while the program waits, and the answer is taken only once its
// line is complete.
class YesnoConsole : public ::testing::TestWithParam<programSession::console> {};

TEST_P(YesnoConsole, PromptArrivesBeforeAnyInputAndAnswerWaitsForTheLineEnd) {
    programSession s(YESNO_PATH, GetParam());
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitFor(prompt, 10s)) << "seen: " << s.output();
    EXPECT_TRUE(s.staysQuiet(200ms));
    s.send("   \n");
    EXPECT_TRUE(s.staysQuiet(200ms));  // a blank line is passed over, without a new prompt
    s.send("y");
    EXPECT_TRUE(s.staysQuiet(200ms));  // still waiting for the line end
    s.send("es\n");
    runResult r = s.finish();
    EXPECT_TRUE(r.exitedWith(1));
    EXPECT_EQ(r.output, prompt);
}

TEST_P(YesnoConsole, EndOfInputAtThePromptIsNo) {
    programSession s(YESNO_PATH, GetParam());
    ASSERT_TRUE(s.waitFor(prompt, 10s));
    s.endInput();
    runResult r = s.finish();
    EXPECT_TRUE(r.exitedWith(0));
    EXPECT_EQ(r.output, prompt);
}

INSTANTIATE_TEST_SUITE_P(Consoles, YesnoConsole,
                         ::testing::Values(programSession::console::pipe, programSession::console::terminal),
                         [](const ::testing::TestParamInfo<programSession::console>& row) {
                             return std::string(row.param == programSession::console::pipe ? "Pipe" : "Terminal");
                         });

TEST(Yesno, PersonAtATerminalSeesThePromptAndTheirOwnAnswer) {
    programSession s(YESNO_PATH, programSession::console::terminal, true);
    ASSERT_TRUE(s.waitFor(prompt, 10s));
    s.send("n\n");
    runResult r = s.finish();
    EXPECT_TRUE(r.exitedWith(0));
    EXPECT_EQ(r.output, prompt + "n\n");  // the terminal's echo; the program adds nothing
}

}  // namespace
