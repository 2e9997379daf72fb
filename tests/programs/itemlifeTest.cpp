// itemlife end to end: its fixed text on a terminal, and what it does when one of its
// two objects cannot be created (a failure injected by a preloaded allocator). Its text
// whatever it is given is a row of the shared conditions table.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "items/item.h"
#include "support/cases.h"
#include "support/lineEnds.h"
#include "support/posix/dialogue.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testing_support;

TEST(Itemlife, TheTextIs236CharactersWithEightLineEnds) {
    ASSERT_EQ(itemlifeText.size(), 236u);
    EXPECT_EQ(std::count(itemlifeText.begin(), itemlifeText.end(), '\n'), 8);
}

// On a terminal the text arrives whole, its last line left open, without any input.
const std::vector<dialogue> dialogues = {
    {"TheLastLineStaysOpen", "itemlife", {expect(itemlifeText)}, 0},
};

class ItemlifeDialogue : public ::testing::TestWithParam<dialogueRun> {};

TEST_P(ItemlifeDialogue, FollowsTheSteps) { runDialogue(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Consoles, ItemlifeDialogue,
                         ::testing::ValuesIn(on(consoles::terminal, dialogues)), caseName());

// The plain item and the derived item have the same size (the derived one adds no
// data), so the first allocation of that size is the item, the second the derived one.
struct failRow {
    const char* name;
    int occurrence;
    std::string output;
    int status;
};

void PrintTo(const failRow& row, std::ostream* os) {
    *os << row.name << ": item allocation number " << row.occurrence << " fails, output "
        << shown(row.output) << ", status " << row.status;
}

class ItemlifeOutOfMemory : public ::testing::TestWithParam<failRow> {};

TEST_P(ItemlifeOutOfMemory, WritesNothingMoreAndEndsWithStatus1) {
    if (!programsRunDirectly()) {
        GTEST_SKIP() << notRunDirectly;
    }
    runOptions options;
    // Under the sanitizer the preloaded allocator comes before its runtime, which it
    // forwards to; leaks are still looked for, also on the failure path.
    options.environment = {
        {"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:verify_asan_link_order=0"},
        {"LD_PRELOAD", FAILALLOC_PATH},
        {"FAIL_NEW_SIZE", std::to_string(sizeof(item))},
        {"FAIL_NEW_OCCURRENCE", std::to_string(GetParam().occurrence)}};
    runResult r = runProgram("itemlife", "", options);
    EXPECT_TRUE(sameBytes(r.output, expectedText(GetParam().output)));
    EXPECT_TRUE(r.exitedWith(GetParam().status)) << describeEnd(r);
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ItemlifeOutOfMemory,
    ::testing::Values(
        failRow{"NewItem", 1, itemlifeFirst(1), 1},
        failRow{"DerivedItem", 2, itemlifeFirst(2), 1},
        // A failure chosen for an allocation that never comes changes nothing: the
        // injection is selective.
        failRow{"NeverReached", 3, itemlifeText, 0}),
    testing_support::caseName());
// clang-format on

}  // namespace
