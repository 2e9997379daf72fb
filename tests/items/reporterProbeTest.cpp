// The error reporter seen from outside, through a probe program: the exact bytes on
// standard output and the exit status the caller sees for each report.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/cases.h"
#include "support/posix/runner.h"

namespace {

using namespace testingSupport;
// End to end through a probe program: exact bytes on standard output and the status.

struct runRow {
    const char* name;
    std::vector<std::string> steps;
    std::string output;
    int status;
};

void PrintTo(const runRow& row, std::ostream* os) {
    *os << row.name << ": steps " << shown(row.steps) << ", output " << shown(row.output)
        << ", status " << row.status;
}

class ReporterRun : public ::testing::TestWithParam<runRow> {};

TEST_P(ReporterRun, WritesAndEnds) {
    const runRow& row = GetParam();
    // The probe's path after the launcher's prefix (a cross-built probe runs under the
    // emulator), then the steps.
    std::vector<std::string> command = launcher().prefix;
    command.emplace_back(REPORTERPROBE_PATH);
    command.insert(command.end(), row.steps.begin(), row.steps.end());
    runResult r = runCommand(command, "");
    EXPECT_TRUE(sameBytes(r.output, row.output));
    EXPECT_TRUE(r.exitedWith(row.status)) << describeEnd(r);
}

const std::string earlier = "written earlier\n";

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ReporterRun,
    ::testing::Values(
        runRow{"NoMemory", {"r=1"}, "\n\nERROR 1: Out of memory\n", 1},
        runRow{"WindowClass", {"r=2"}, "\n\nERROR 2: Window class not initialized\n", 2},
        runRow{"OtherCode", {"r=7"}, "\n\nERROR 7: Unknown cause\n", 7},
        runRow{"CodeZero", {"r=0"}, "\n\nERROR 0: Unknown cause\n", 0},
        runRow{"NegativeCode", {"r=-3"}, "\n\nERROR -3: Unknown cause\n", 253},
        runRow{"MinusOne", {"r=-1"}, "\n\nERROR -1: Unknown cause\n", 255},
        runRow{"Code256", {"r=256"}, "\n\nERROR 256: Unknown cause\n", 0},
        runRow{"Code257", {"r=257"}, "\n\nERROR 257: Unknown cause\n", 1},
        runRow{"OwnMessage", {"r=7=Disk on fire"}, "\n\nERROR 7: Disk on fire\n", 7},
        runRow{"OwnMessageForCode1", {"r=1=No room"}, "\n\nERROR 1: No room\n", 1},
        runRow{"OwnMessageForCode2", {"r=2=No class"}, "\n\nERROR 2: No class\n", 2},
        runRow{"AfterEarlierOutput", {"w=" + earlier, "r=1"}, earlier + "\n\nERROR 1: Out of memory\n", 1},
        runRow{"AfterUnendedOutput", {"w=partial", "r=2"}, "partial\n\nERROR 2: Window class not initialized\n", 2},
        runRow{"LongestLine", {"w=" + earlier, "x=7=243"}, earlier + "\n\nERROR 7: " + std::string(243, 'x') + "\n", 7},
        // Too long: ends at once with status 1, and what was buffered is not flushed.
        runRow{"LineTooLong", {"w=" + earlier, "x=7=244"}, "", 1},
        runRow{"LineTooLongCodeZero", {"x=0=5000"}, "", 1},
        runRow{"QuietReportReturns",
               {"w=before\n", "q=1", "r=1", "l=0", "l=1", "l=0"},
               "before\nlast=1\nlast=1\nlast=0\n" "returned\n", 0},
        runRow{"QuietTooLongReturns", {"q=1", "x=7=300", "l=1"}, "last=7\nreturned\n", 0},
        runRow{"QuietThenLoud", {"q=1", "r=5", "q=0", "r=6"}, "\n\nERROR 6: Unknown cause\n", 6}),
    testingSupport::caseName());
// clang-format on

}  // namespace
