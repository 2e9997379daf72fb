// Every program when its allocations fail, made to fail by the preloaded failing
// allocator: from each allocation of the process on (the first is the C++ runtime's or
// the C library's own, made before main), and at the allocations a behaviour depends on.
// Each program then writes what it promises and ends with its status, never by a signal:
// textitems the error line after two blank lines and status 1, itemlife the steps done so
// far and status 1; the programs that read lines take a line they cannot hold as the end
// of their input, and numconv ends with status 1 when it cannot hold its word.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "support/cases.h"
#include "support/posix/failedAllocations.h"
#include "support/posix/lineEnds.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;

// Where textitems's own allocations are among those of its run: each item and its text
// copy in turn (an item's size is whatever the compiler makes it, the same for all
// three; a copy is the text's length and its terminator), and last the copy made at the
// assignment. Between the third copy and the last come only allocations the program can
// do without (its output buffer).
struct textitemsAllocations {
    bool found = false;
    unsigned long firstItem = 0;  // position, from 1
    unsigned long thirdCopy = 0;
    unsigned long last = 0;
};

textitemsAllocations findTextitemsAllocations(const allocationReport& report) {
    const std::vector<std::size_t>& sizes = report.sizes;
    textitemsAllocations found;
    if (sizes.size() != report.calls || sizes.empty() || sizes.back() != 15) {
        return found;
    }
    for (std::size_t i = 0; i + 6 <= sizes.size(); ++i) {
        const std::size_t item = sizes[i];
        const std::vector<std::size_t> own = {item, 15, item, 15, item, 16};
        if (std::equal(own.begin(), own.end(), sizes.begin() + static_cast<std::ptrdiff_t>(i))) {
            found.found = true;
            found.firstItem = i + 1;
            found.thirdCopy = i + 6;
            found.last = sizes.size();
            return found;
        }
    }
    return found;
}

// A preloaded library reaches only a program started directly.
template <class Base>
class startedDirectly : public Base {
protected:
    void SetUp() override {
        if (!programsRunDirectly()) {
            GTEST_SKIP() << notRunDirectly;
        }
    }
};

class OutOfMemory : public startedDirectly<::testing::Test> {};

// Whatever allocation memory runs out at, from the process's first on, textitems writes
// the lines it had finished and the error line, with status 1; only the copy at the
// assignment, and what comes after the third item is complete, come after its first three
// lines.
TEST_F(OutOfMemory, TextitemsFromEveryAllocationOn) {
    allocationReport normal = allocationsOf("textitems", "", leakCheck::off);
    ASSERT_TRUE(normal.written);
    textitemsAllocations own = findTextitemsAllocations(normal);
    ASSERT_TRUE(own.found) << "the run's allocations do not hold the items and their copies";
    for (unsigned long n = 1; n <= normal.calls + 1; ++n) {
        preloadedAllocator failing(failingFrom{n}, leakCheck::off);
        runOptions options;
        failing.addTo(options);
        runResult r = runProgram("textitems", "", options);
        std::string expected = n <= own.thirdCopy ? textitemsErrorLine
                               : n <= own.last    ? textitemsFirstThree + textitemsErrorLine
                                                  : textitemsLines;
        EXPECT_TRUE(sameBytes(r.output, expectedText(expected))) << "from allocation " << n;
        EXPECT_TRUE(r.exitedWith(n <= normal.calls ? 1 : 0))
            << describeEnd(r) << ", from allocation " << n;
        EXPECT_EQ(failing.report().failed > 0, n <= normal.calls) << "from allocation " << n;
    }
}

// One allocation alone fails. Each of textitems's own is reported; one it can do without
// (made before main, or its output buffer) costs it nothing it needs.
enum class textitemsAllocation { beforeMain, own, afterThirdCopy, last };

struct textitemsRow {
    const char* name;
    textitemsAllocation which;
    unsigned long ownIndex;  // for `own`: 0 for the first item, up to 5 for the third copy
    std::string output;
    int status;
};

void PrintTo(const textitemsRow& row, std::ostream* os) {
    *os << row.name << ": output " << shown(row.output) << ", status " << row.status;
}

class TextitemsOneFailure : public startedDirectly<::testing::TestWithParam<textitemsRow>> {};

TEST_P(TextitemsOneFailure, WritesWhatItPromises) {
    const textitemsRow& row = GetParam();
    allocationReport normal = allocationsOf("textitems", "", leakCheck::off);
    textitemsAllocations own = findTextitemsAllocations(normal);
    ASSERT_TRUE(own.found);
    std::vector<unsigned long> positions;
    switch (row.which) {
    case textitemsAllocation::beforeMain:
        for (unsigned long p = 1; p < own.firstItem; ++p) {
            positions.push_back(p);
        }
        break;
    case textitemsAllocation::own:
        positions.push_back(own.firstItem + row.ownIndex);
        break;
    case textitemsAllocation::afterThirdCopy:
        for (unsigned long p = own.thirdCopy + 1; p < own.last; ++p) {
            positions.push_back(p);
        }
        break;
    case textitemsAllocation::last:
        positions.push_back(own.last);
        break;
    }
    if (positions.empty()) {
        GTEST_SKIP() << "the run makes no such allocation";
    }
    for (unsigned long p : positions) {
        preloadedAllocator failing(std::vector<unsigned long>{p}, leakCheck::off);
        runOptions options;
        failing.addTo(options);
        runResult r = runProgram("textitems", "", options);
        EXPECT_TRUE(sameBytes(r.output, expectedText(row.output))) << "allocation " << p;
        EXPECT_TRUE(r.exitedWith(row.status)) << describeEnd(r) << ", allocation " << p;
        EXPECT_EQ(failing.report().failed, 1u) << "allocation " << p;
    }
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TextitemsOneFailure,
    ::testing::Values(textitemsRow{"BeforeMain", textitemsAllocation::beforeMain, 0, textitemsLines, 0},
                      textitemsRow{"FirstItem", textitemsAllocation::own, 0, textitemsErrorLine, 1},
                      textitemsRow{"FirstCopy", textitemsAllocation::own, 1, textitemsErrorLine, 1},
                      textitemsRow{"SecondItem", textitemsAllocation::own, 2, textitemsErrorLine, 1},
                      textitemsRow{"SecondCopy", textitemsAllocation::own, 3, textitemsErrorLine, 1},
                      textitemsRow{"ThirdItem", textitemsAllocation::own, 4, textitemsErrorLine, 1},
                      textitemsRow{"ThirdCopy", textitemsAllocation::own, 5, textitemsErrorLine, 1},
                      textitemsRow{"AfterThirdCopy", textitemsAllocation::afterThirdCopy, 0, textitemsLines, 0},
                      textitemsRow{"CopyAtAssignment", textitemsAllocation::last, 0, textitemsFirstThree + textitemsErrorLine, 1}),
    testingSupport::caseName());
// clang-format on

// The error line and status 1 whether or not the line can be written, and whatever the
// program is given.
struct conditionRow {
    const char* name;
    runOptions options;
    bool outputSeen;
};

void PrintTo(const conditionRow& row, std::ostream* os) { *os << row.name; }

class TextitemsOutOfMemoryUnder : public startedDirectly<::testing::TestWithParam<conditionRow>> {};

TEST_P(TextitemsOutOfMemoryUnder, EndsWithStatus1) {
    runOptions options = GetParam().options;
    preloadedAllocator failing(failingFrom{1}, leakCheck::off);
    failing.addTo(options);
    runResult r = runProgram("textitems", "", options);
    EXPECT_TRUE(r.exitedWith(1)) << describeEnd(r);
    if (GetParam().outputSeen) {
        EXPECT_TRUE(sameBytes(r.output, expectedText(textitemsErrorLine)));
    }
}

runOptions withOutput(outputKind output) {
    runOptions options;
    options.output = output;
    return options;
}

runOptions withInputClosed() {
    runOptions options;
    options.input = inputKind::closed;
    return options;
}

runOptions withArguments() {
    runOptions options;
    options.arguments = {"-h", "--help", "This is item B"};
    return options;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Conditions, TextitemsOutOfMemoryUnder,
    ::testing::Values(conditionRow{"AsGiven", {}, true},
                      conditionRow{"ArgumentsGiven", withArguments(), true},
                      conditionRow{"InputClosed", withInputClosed(), true},
                      conditionRow{"OutputFull", withOutput(outputKind::devFull), false},
                      conditionRow{"OutputPipeWithoutReader", withOutput(outputKind::closedPipe), false},
                      conditionRow{"OutputClosed", withOutput(outputKind::closed), false}),
    testingSupport::caseName());
// clang-format on

// itemlife's two objects are its last two allocations, of one size (the derived item adds
// no data). Memory running out at any allocation ends it with status 1 after the steps
// it had begun; the object it could not make is not announced as made.
TEST_F(OutOfMemory, ItemlifeFromEveryAllocationOn) {
    allocationReport normal = allocationsOf("itemlife", "");
    ASSERT_TRUE(normal.written);
    ASSERT_GE(normal.sizes.size(), 2u);
    ASSERT_EQ(normal.sizes[normal.sizes.size() - 1], normal.sizes[normal.sizes.size() - 2]);
    const std::string first = itemlifeFirst(1);
    const std::string second = itemlifeFirst(2);
    for (unsigned long n = 1; n <= normal.calls + 1; ++n) {
        preloadedAllocator failing(failingFrom{n});
        runOptions options;
        failing.addTo(options);
        runResult r = runProgram("itemlife", "", options);
        std::string expected = n < normal.calls ? first : n == normal.calls ? second : itemlifeText;
        EXPECT_TRUE(sameBytes(r.output, expectedText(expected))) << "from allocation " << n;
        EXPECT_TRUE(r.exitedWith(n <= normal.calls ? 1 : 0))
            << describeEnd(r) << ", from allocation " << n;
    }
}

// A program whose line buffer cannot grow for a long line: the line is lost and the read
// fails as at the end of input, so each program gives its result for input that ends
// there. Whitespace before a line is passed before the line is stored, so the length must
// come from the answer or the number itself.
struct lineRow {
    const char* name;
    const char* program;
    std::string input;
    std::string output;  // expected, with its line ends as the platform writes them
    int status;
};

void PrintTo(const lineRow& row, std::ostream* os) {
    *os << row.name << ": " << row.program << " reading " << shown(row.input);
}

class LineBufferCannotGrow : public startedDirectly<::testing::TestWithParam<lineRow>> {};

// Memory runs out at each allocation in turn, from the process's first on, and with it
// for the long line, the last allocations of the run. (numconv, which also copies its
// words, ends with status 1 for either: NumconvNoMemoryForTheWordEndsWithStatus1.)
TEST_P(LineBufferCannotGrow, FromEveryAllocationOnTheLineReadsAsTheEnd) {
    const lineRow& row = GetParam();
    allocationReport normal = allocationsOf(row.program, row.input);
    ASSERT_TRUE(normal.written);
    for (unsigned long n = 1; n <= normal.calls; ++n) {
        preloadedAllocator failing(failingFrom{n});
        runOptions options;
        failing.addTo(options);
        runResult r = runProgram(row.program, row.input, options);
        EXPECT_TRUE(r.exitedWith(row.status)) << describeEnd(r) << ", from allocation " << n;
        EXPECT_TRUE(sameBytes(r.output, expectedText(row.output))) << "from allocation " << n;
        EXPECT_GT(failing.report().failed, 0u) << "from allocation " << n;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, LineBufferCannotGrow,
    ::testing::Values(lineRow{"YesnoLongYes", "yesno", "  " + std::string(100000, 'y') + "\n", yesnoPrompt, 0},
                      lineRow{"XortableLongNumber", "xortable", std::string(300000, '0') + "65537 2\n", xortableOutput(0, 0, 0), 0},
                      lineRow{"NumechoLongNumber", "numecho", "  " + std::string(100000, '3') + " 7\n", numechoOutput("0", "0"), 0}),
    testingSupport::caseName());
// clang-format on

// The allocations of a run that ask for at least `size` bytes, by position.
std::vector<unsigned long> positionsOfAtLeast(const allocationReport& report, std::size_t size) {
    std::vector<unsigned long> positions;
    for (std::size_t i = 0; i < report.sizes.size(); ++i) {
        if (report.sizes[i] >= size) {
            positions.push_back(i + 1);
        }
    }
    return positions;
}

// No memory for a word: numconv writes nothing more after the prompt and ends with
// status 1, rather than echo an empty word and report success.
TEST_F(OutOfMemory, NumconvNoMemoryForTheWordEndsWithStatus1) {
    const std::string input = std::string(100000, '7') + "\n5\n";
    allocationReport normal = allocationsOf("numconv", input);
    std::vector<unsigned long> large = positionsOfAtLeast(normal, 4096);
    ASSERT_FALSE(large.empty()) << "the word was held without a large allocation";
    // numconv with an allocator preloaded that fails as `failing` says: it writes the first
    // prompt and nothing more, and ends with status 1.
    const auto endsAfterThePrompt = [&input](const preloadedAllocator& failing) {
        runOptions options;
        failing.addTo(options);
        runResult r = runProgram("numconv", input, options);
        EXPECT_TRUE(r.exitedWith(1)) << describeEnd(r);
        EXPECT_TRUE(sameBytes(r.output, expectedText(firstNumberPrompt)));
    };
    preloadedAllocator failing(failingFrom{large.front()});
    endsAfterThePrompt(failing);
    EXPECT_GT(failing.report().failed, 0u);

    // The last large allocation alone: the word's own copy, made once its line is held.
    preloadedAllocator copyFails(std::vector<unsigned long>{large.back()});
    endsAfterThePrompt(copyFails);
    EXPECT_EQ(copyFails.report().failed, 1u);
}

}  // namespace
