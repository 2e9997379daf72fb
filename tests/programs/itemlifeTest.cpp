// itemlife end to end: its fixed text on a terminal. Its text whatever it is given is a
// row of the shared conditions table; what it does when one of its two objects cannot be
// created is in the out-of-memory table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/cases.h"
#include "support/posix/dialogue.h"
#include "support/posix/lineEnds.h"
#include "support/posix/runner.h"
#include "support/programTexts.h"

namespace {

using namespace testingSupport;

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

}  // namespace
