// The error reporter in this process: its line for each code and message, the longest
// line it prints, the built-in messages and quiet recording. What a program sees (the
// bytes written and the exit status) is in reporterProbeTest.cpp.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "items/errorReport.h"
#include "support/cases.h"

namespace {

using namespace testingSupport;

// Read before any test runs: no report has been made yet.
const std::int16_t codeAtStart = lastError(0);

TEST(ErrorReport, NothingRecordedBeforeAnyReport) { EXPECT_EQ(codeAtStart, 0); }

// ---------------------------------------------------------------------------
// The line, formatted in a buffer.

struct lineRow {
    const char* name;
    std::int16_t code;
    std::string message;
    std::string line;  // empty: too long to print
};

// Test lists show a row by its name rather than by its bytes.
void PrintTo(const lineRow& row, std::ostream* os) {
    *os << row.name << ": code " << row.code << ", message " << shown(row.message) << ", line "
        << shown(row.line);
}

class ErrorLine : public ::testing::TestWithParam<lineRow> {};

TEST_P(ErrorLine, FormatsOrRefuses) {
    const lineRow& row = GetParam();
    char buffer[maxErrorLineLength + 1];
    std::size_t length = formatErrorLine(buffer, row.code, row.message.c_str());
    EXPECT_EQ(std::string(buffer, length), row.line);
}

const std::string longest(243, 'm');  // with a one-digit code, the line is 255

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorLine,
    ::testing::Values(
        lineRow{"OneDigit", 1, "Out of memory", "\n\nERROR 1: Out of memory\n"},
        lineRow{"Negative", -3, "Unknown cause", "\n\nERROR -3: Unknown cause\n"},
        lineRow{"Zero", 0, "Unknown cause", "\n\nERROR 0: Unknown cause\n"},
        lineRow{"Smallest", INT16_MIN, "m", "\n\nERROR -32768: m\n"},
        lineRow{"Largest", INT16_MAX, "m", "\n\nERROR 32767: m\n"},
        lineRow{"EmptyMessage", 5, "", "\n\nERROR 5: \n"},
        lineRow{"PercentInMessage", 5, "%d%s%n", "\n\nERROR 5: %d%s%n\n"},
        lineRow{"Longest", 1, longest, "\n\nERROR 1: " + longest + "\n"},
        lineRow{"OneTooLong", 1, longest + "m", ""},
        lineRow{"LongestWithTwoDigits", 10, longest.substr(1), "\n\nERROR 10: " + longest.substr(1) + "\n"},
        lineRow{"OneTooLongWithTwoDigits", 10, longest, ""},
        lineRow{"LongestNegative", -3, longest.substr(1), "\n\nERROR -3: " + longest.substr(1) + "\n"},
        lineRow{"OneTooLongNegative", -3, longest, ""},
        lineRow{"FarTooLong", 1, std::string(5000, 'm'), ""}),
    testingSupport::caseName());
// clang-format on

TEST(ErrorReport, BuiltInMessages) {
    EXPECT_STREQ(builtInMessage(ERR_NO_MEMORY), "Out of memory");
    EXPECT_STREQ(builtInMessage(ERR_WINDOW_CLASS), "Window class not initialized");
    for (std::int16_t code :
         std::initializer_list<std::int16_t>{0, 3, 7, -1, -3, 256, 257, INT16_MIN, INT16_MAX}) {
        EXPECT_STREQ(builtInMessage(code), "Unknown cause") << code;
    }
}

// ---------------------------------------------------------------------------
// Quiet recording, in this process: a quiet report returns.

class QuietReports : public ::testing::Test {
protected:
    void SetUp() override { quietErrors = 1; }
    void TearDown() override {
        quietErrors = 0;
        lastError(1);
    }
};

TEST_F(QuietReports, RecordAndReturn) {
    reportError(7, nullptr);
    EXPECT_EQ(lastError(0), 7) << "read without clearing";
    EXPECT_EQ(lastError(0), 7) << "still there";
    EXPECT_EQ(lastError(1), 7) << "read and cleared";
    EXPECT_EQ(lastError(0), 0);
}

TEST_F(QuietReports, TheLastReportWins) {
    reportError(ERR_WINDOW_CLASS, "first");
    reportError(-3, nullptr);
    EXPECT_EQ(lastErrorCode, -3);
    EXPECT_EQ(lastError(5), -3) << "any non-zero clear clears";
    EXPECT_EQ(lastErrorCode, 0);
}

TEST_F(QuietReports, AnyNonZeroValueIsQuiet) {
    quietErrors = -1;
    reportError(ERR_NO_MEMORY, nullptr);
    EXPECT_EQ(lastError(1), ERR_NO_MEMORY);
}

TEST_F(QuietReports, AFarTooLongMessageIsOnlyRecorded) {
    std::string message(1000, 'm');
    reportError(9, message.c_str());
    EXPECT_EQ(lastError(1), 9);
}

}  // namespace
