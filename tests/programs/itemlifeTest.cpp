// itemlife end to end: its fixed text, and what it does when one of its two objects
// cannot be created (a failure injected by a preloaded allocator).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "items/item.h"
#include "support/cases.h"
#include "support/posix/runner.h"

namespace {

using namespace testing_support;

const std::string lifeText =
    "\nCreating new item on the heap"
    "\nCreating new derivedItem on the heap"
    "\n Inside derivedItem's constructor"
    "\nLinking the two items together"
    "\nUnlinking derived item"
    "\nDeleting the new item"
    "\nDeleting the derived item"
    "\n Inside derivedItem's destructor";

TEST(Itemlife, TheTextIs236CharactersWithEightLineEnds) {
    ASSERT_EQ(lifeText.size(), 236u);
    EXPECT_EQ(std::count(lifeText.begin(), lifeText.end(), '\n'), 8);
}

struct plainRun {
    const char* name;
    std::string input;
    inputKind stdinKind;
    std::vector<std::string> arguments;
};

// Test lists show a row by its name rather than by its bytes.
void PrintTo(const plainRun& row, std::ostream* os) { *os << row.name; }

class ItemlifeRun : public ::testing::TestWithParam<plainRun> {};

TEST_P(ItemlifeRun, WritesTheWholeTextWhateverItIsGiven) {
    runOptions options;
    options.input = GetParam().stdinKind;
    options.arguments = GetParam().arguments;
    runResult r = runProgram(ITEMLIFE_PATH, GetParam().input, options);
    EXPECT_EQ(r.output, lifeText);
    EXPECT_TRUE(r.exitedWith(0)) << "status " << r.exitStatus << " signal " << r.termSignal;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ItemlifeRun,
    ::testing::Values(plainRun{"NoInput", "", inputKind::pipe, {}},
                      plainRun{"InputIgnored", "y\n42\n", inputKind::pipe, {}},
                      plainRun{"ClosedInput", "", inputKind::closed, {}},
                      plainRun{"ArgumentsIgnored", "", inputKind::pipe, {"--help", "x"}}),
    testing_support::caseName());

TEST(Itemlife, OnATerminalTheLastLineStaysOpen) {
    programSession session(ITEMLIFE_PATH, programSession::console::terminal);
    ASSERT_TRUE(session.started());
    runResult r = session.finish();
    EXPECT_EQ(r.output, lifeText);
    EXPECT_TRUE(r.exitedWith(0));
}

// The plain item and the derived item have the same size (the derived one adds no
// data), so the first allocation of that size is the item, the second the derived one.
struct failRow {
    const char* name;
    int occurrence;
    std::string output;
    int status;
};

void PrintTo(const failRow& row, std::ostream* os) { *os << row.name; }

class ItemlifeOutOfMemory : public ::testing::TestWithParam<failRow> {};

TEST_P(ItemlifeOutOfMemory, WritesNothingMoreAndEndsWithStatus1) {
    runOptions options;
    // Under the sanitizer the preloaded allocator comes before its runtime, which it
    // forwards to; leaks are still looked for, also on the failure path.
    options.environment = {{"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:verify_asan_link_order=0"},
                           {"LD_PRELOAD", FAILNEW_PATH},
                           {"FAIL_NEW_SIZE", std::to_string(sizeof(item))},
                           {"FAIL_NEW_OCCURRENCE", std::to_string(GetParam().occurrence)}};
    runResult r = runProgram(ITEMLIFE_PATH, "", options);
    EXPECT_EQ(r.output, GetParam().output);
    EXPECT_TRUE(r.exitedWith(GetParam().status))
        << "status " << r.exitStatus << " signal " << r.termSignal;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ItemlifeOutOfMemory,
    ::testing::Values(
        failRow{"NewItem", 1, "\nCreating new item on the heap", 1},
        failRow{"DerivedItem", 2, "\nCreating new item on the heap\nCreating new derivedItem on the heap", 1},
        // A failure chosen for an allocation that never comes changes nothing: the
        // injection is selective.
        failRow{"NeverReached", 3, lifeText, 0}),
    testing_support::caseName());

}  // namespace
