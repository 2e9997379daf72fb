// What every program does in the conditions no dialogue depends on: arguments given
// (ignored), standard input closed (the end of input), and standard output that cannot
// be written (/dev/full, a pipe whose reader has gone, a closed descriptor): a write
// failure is never reported, never ends a program by signal and never changes its exit
// status. One table of program runs, crossed with the conditions.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/cases.h"
#include "support/posix/lineEnds.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;

// One program run: its input on a pipe and what it writes and ends with, and what it
// writes and ends with when its standard input is closed instead.
struct programRow {
    std::string name;
    std::string program;
    std::string input;
    std::string output;
    int status;
    std::string closedInputOutput;
    int closedInputStatus;
    std::vector<std::pair<std::string, std::string>> environment;
};

void PrintTo(const programRow& row, std::ostream* os) {
    *os << row.name << ": " << row.program << " with input " << shown(row.input) << " writes "
        << shown(row.output) << ", status " << row.status << "; with input closed writes "
        << shown(row.closedInputOutput) << ", status " << row.closedInputStatus;
}

enum class condition {
    asGiven,
    argumentsGiven,
    inputClosed,
    outputFull,
    outputPipeWithoutReader,
    outputClosed
};

struct conditionRow {
    std::string name;
    condition what;
};

void PrintTo(const conditionRow& row, std::ostream* os) { *os << row.name; }

// textitems leaks its three items by design: no leak detection for its runs under the
// sanitizer.
const std::pair<std::string, std::string> textitemsSanitizer = {"ASAN_OPTIONS",
                                                                "detect_leaks=0:abort_on_error=1"};

std::vector<programRow> programRows() {
    // Tables of cases stay one row a line, as written: the formatter would pack several
    // rows on a line or spread one row over many.
    // clang-format off
    return {
        {"YesnoYes", "yesno", "y\n", yesnoPrompt, 1, yesnoPrompt, 0, {}},
        {"YesnoNo", "yesno", "n\n", yesnoPrompt, 0, yesnoPrompt, 0, {}},
        {"Xortable", "xortable", "1234 15\n", xortableOutput(1234, 15, 1245), 0, xortableOutput(0, 0, 0), 0, {}},
        {"Numecho", "numecho", "2.5\n3\n", numechoOutput("2.5", "3"), 0, numechoOutput("0", "0"), 0, {}},
        {"Numconv", "numconv", "2.5 3\n", numconvOutput("2.5", "2.5", "3", "3"), 0,
         numconvOutput("", "0", "", "0"), 0, {}},
        {"TextitemsNoInput", "textitems", "", textitemsLines, 0, textitemsLines, 0, {textitemsSanitizer}},
        {"TextitemsInputIgnored", "textitems", "a\nb\n", textitemsLines, 0, textitemsLines, 0, {textitemsSanitizer}},
        {"ItemlifeNoInput", "itemlife", "", itemlifeText, 0, itemlifeText, 0, {}},
        {"ItemlifeInputIgnored", "itemlife", "y\n42\n", itemlifeText, 0, itemlifeText, 0, {}},
        // More input than a pipe holds, never read: the test's writes meet a pipe whose
        // reader has gone, whichever process runs first.
        {"ItemlifeMegabyteIgnored", "itemlife", std::string(1u << 20, 'x'), itemlifeText, 0, itemlifeText, 0, {}},
    };
    // clang-format on
}

const std::vector<conditionRow> conditions = {
    {"AsGiven", condition::asGiven},
    {"ArgumentsGiven", condition::argumentsGiven},
    {"InputClosed", condition::inputClosed},
    {"OutputFull", condition::outputFull},
    {"OutputPipeWithoutReader", condition::outputPipeWithoutReader},
    {"OutputClosed", condition::outputClosed},
};

// Arguments that would mean something to some program, if any read them.
const std::vector<std::string> arguments = {"-h", "--help", "-n", "-x",
                                            "7",  "9",      "N",  "This is item B"};

class ProgramConditions : public ::testing::TestWithParam<std::tuple<programRow, conditionRow>> {};

TEST_P(ProgramConditions, OutputAndStatus) {
    const programRow& row = std::get<0>(GetParam());
    const condition what = std::get<1>(GetParam()).what;
    runOptions options;
    options.environment = row.environment;
    std::string expectedOutput = row.output;
    int expectedStatus = row.status;
    bool outputSeen = true;
    switch (what) {
    case condition::asGiven:
        break;
    case condition::argumentsGiven:
        options.arguments = arguments;
        break;
    case condition::inputClosed:
        options.input = inputKind::closed;
        expectedOutput = row.closedInputOutput;
        expectedStatus = row.closedInputStatus;
        break;
    case condition::outputFull:
        options.output = outputKind::devFull;
        outputSeen = false;
        break;
    case condition::outputPipeWithoutReader:
        options.output = outputKind::closedPipe;
        outputSeen = false;
        break;
    case condition::outputClosed:
        options.output = outputKind::closed;
        outputSeen = false;
        break;
    }
    runResult r = runProgram(row.program,
                             what == condition::inputClosed ? std::string() : row.input, options);
    EXPECT_TRUE(r.exitedWith(expectedStatus))
        << describeEnd(r) << ", expected status " << expectedStatus;
    if (outputSeen) {
        EXPECT_TRUE(sameBytes(r.output, expectedText(expectedOutput)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramConditions,
    ::testing::Combine(::testing::ValuesIn(programRows()), ::testing::ValuesIn(conditions)),
    [](const ::testing::TestParamInfo<std::tuple<programRow, conditionRow>>& row) {
        return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
    });

}  // namespace
