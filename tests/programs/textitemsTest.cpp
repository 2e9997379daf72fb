// textitems end to end: the error line with status 1 when a text copy or an item
// object cannot be allocated (failures injected by a preloaded allocator). Its four
// lines whatever it is given are rows of the shared conditions table.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "items/textItem.h"
#include "support/cases.h"
#include "support/lineEnds.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testing_support;

// The program leaks its three items by design, so leak detection is off for its runs.
// The sanitizer's runtime normally insists on being first in the library list; a
// preloaded allocator comes before it, and forwards to it.
const std::string sanitizerOptions = "detect_leaks=0:abort_on_error=1:verify_asan_link_order=0";

runOptions withEnvironment(std::vector<std::pair<std::string, std::string>> extra) {
    runOptions options;
    options.environment = {{"ASAN_OPTIONS", sanitizerOptions}};
    for (auto& variable : extra) {
        options.environment.push_back(std::move(variable));
    }
    return options;
}

// One allocation made to fail, picked by its size and its place among those of that
// size: the text copies are strlen + 1 bytes, the items sizeof(textItem).
struct failRow {
    const char* name;
    std::size_t size;
    int occurrence;
    std::string output;
};

void PrintTo(const failRow& row, std::ostream* os) {
    *os << row.name << ": allocation of " << row.size << " bytes number " << row.occurrence
        << " fails, output " << shown(row.output);
}

std::size_t copySize(const char* text) { return std::strlen(text) + 1; }

class TextitemsOutOfMemory : public ::testing::TestWithParam<failRow> {};

TEST_P(TextitemsOutOfMemory, EndsWithTheErrorLineAndStatus1) {
    if (!programsRunDirectly()) {
        GTEST_SKIP() << notRunDirectly;
    }
    const failRow& row = GetParam();
    runOptions options = withEnvironment({{"LD_PRELOAD", FAILALLOC_PATH},
                                          {"FAIL_NEW_SIZE", std::to_string(row.size)},
                                          {"FAIL_NEW_OCCURRENCE", std::to_string(row.occurrence)}});
    runResult r = runProgram("textitems", "", options);
    EXPECT_TRUE(sameBytes(r.output, expectedText(row.output)));
    EXPECT_TRUE(r.exitedWith(1)) << describeEnd(r);
}

// "This is item A" and "Another item B" have the same length: their copies are the
// first, second and (at the assignment) third allocation of that size.
// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TextitemsOutOfMemory,
    ::testing::Values(failRow{"FirstCopy", copySize("This is item A"), 1, textitemsErrorLine},
                      failRow{"SecondCopy", copySize("Another item B"), 2, textitemsErrorLine},
                      failRow{"ThirdCopy", copySize("One more item C"), 1, textitemsErrorLine},
                      failRow{"CopyAtAssignment", copySize("This is item A"), 3, textitemsFirstThree + textitemsErrorLine},
                      failRow{"FirstItem", sizeof(textItem), 1, textitemsErrorLine},
                      failRow{"SecondItem", sizeof(textItem), 2, textitemsErrorLine},
                      failRow{"ThirdItem", sizeof(textItem), 3, textitemsErrorLine}),
    testing_support::caseName());
// clang-format on

// The injection itself must be selective, or the failures above could come from
// anywhere: an allocation of that size that never happens fails nothing.
TEST(TextitemsOutOfMemory, NoFailureWhenTheChosenAllocationNeverComes) {
    if (!programsRunDirectly()) {
        GTEST_SKIP() << notRunDirectly;
    }
    runOptions options =
        withEnvironment({{"LD_PRELOAD", FAILALLOC_PATH},
                         {"FAIL_NEW_SIZE", std::to_string(copySize("This is item A"))},
                         {"FAIL_NEW_OCCURRENCE", "4"}});
    runResult r = runProgram("textitems", "", options);
    EXPECT_TRUE(sameBytes(r.output, expectedText(textitemsLines)));
    EXPECT_TRUE(r.exitedWith(0)) << describeEnd(r);
}

}  // namespace
