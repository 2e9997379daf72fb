// textItem: its own copies, cut to a maximum length, one allocation sized to the copy,
// released on every replacement and on destruction; failed copies with quiet reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "arrayAllocations.h"
#include "items/errorReport.h"
#include "items/textItem.h"
#include "ringCheck.h"
#include "support/cases.h"

namespace {

namespace alloc = arrayAllocations;

const char* const textA = "This is item A";

class TextItem : public ::testing::Test {
protected:
    void SetUp() override { alloc::reset(); }
    void TearDown() override {
        quietErrors = 0;
        lastError(1);
        alloc::reset();
    }
};

struct copyRow {
    const char* name;
    const char* source;
    std::optional<std::int16_t> maxLength;  // none: the whole-text form
    const char* expected;                   // null: no text
};

// Test lists show a row by its name rather than by its bytes.
void PrintTo(const copyRow& row, std::ostream* os) { *os << row.name; }

class TextItemCopies : public TextItem, public ::testing::WithParamInterface<copyRow> {
protected:
    // The item's text matches the row, in storage of its own, made by exactly one
    // allocation (after the first `before`) of the copied characters and a
    // terminator; or no text and no allocation at all. Any earlier text is released.
    static void expectCopy(const textItem& t, std::size_t before) {
        const copyRow& row = GetParam();
        if (row.expected == nullptr) {
            EXPECT_EQ(t.text(), nullptr);
            EXPECT_EQ(alloc::count(), before);
            EXPECT_EQ(alloc::live(), 0u);
            return;
        }
        ASSERT_NE(t.text(), nullptr);
        EXPECT_STREQ(t.text(), row.expected);
        EXPECT_NE(t.text(), row.source);
        ASSERT_EQ(alloc::count(), before + 1);
        EXPECT_EQ(alloc::size(before), std::strlen(row.expected) + 1);
        EXPECT_EQ(alloc::live(), 1u);
    }

    static std::unique_ptr<textItem> construct(const copyRow& row) {
        return row.maxLength ? std::make_unique<textItem>(row.source, *row.maxLength)
                             : std::make_unique<textItem>(row.source);
    }
};

TEST_P(TextItemCopies, Constructor) {
    std::unique_ptr<textItem> t = construct(GetParam());
    expectCopy(*t, 0);
    t.reset();
    EXPECT_EQ(alloc::live(), 0u) << "the destructor releases the text";
}

TEST_P(TextItemCopies, SetTextReplacesAnEarlierText) {
    const copyRow& row = GetParam();
    textItem t("an earlier, longer text than any of the table's");
    ASSERT_EQ(alloc::count(), 1u);
    if (row.maxLength) {
        t.setText(row.source, *row.maxLength);
    } else {
        t.setText(row.source);
    }
    expectCopy(t, 1);
}

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TextItemCopies,
    ::testing::Values(
        copyRow{"Whole", textA, std::nullopt, textA},
        copyRow{"WholeEmpty", "", std::nullopt, ""},
        copyRow{"WholeNull", nullptr, std::nullopt, nullptr},
        copyRow{"CutToFour", textA, 4, "This"},
        copyRow{"CutToOne", textA, 1, "T"},
        copyRow{"CutOneShort", textA, 13, "This is item "},
        copyRow{"MaxEqualToLength", textA, 14, textA},
        copyRow{"MaxOneLonger", textA, 15, textA},
        copyRow{"MaxFarLonger", textA, 1000, textA},
        copyRow{"MaxLargest", textA, INT16_MAX, textA},
        copyRow{"MaxZero", textA, 0, nullptr},
        copyRow{"MaxMinusOne", textA, -1, nullptr},
        copyRow{"MaxSmallest", textA, INT16_MIN, nullptr},
        copyRow{"BoundedNull", nullptr, 5, nullptr},
        copyRow{"BoundedEmpty", "", 5, ""}),
    testingSupport::caseName());
// clang-format on

TEST_F(TextItem, ManyReplacementsKeepOneLiveCopy) {
    textItem t(textA);
    for (int i = 0; i < 1000; ++i) {
        std::string text(static_cast<std::size_t>(i % 37), 'x');
        if (i % 2 == 0) {
            t.setText(text.c_str());
        } else {
            t.setText(text.c_str(), static_cast<std::int16_t>(i % 11));
        }
        ASSERT_LE(alloc::live(), 1u) << "after replacement " << i;
    }
    t.setText(nullptr);
    EXPECT_EQ(alloc::live(), 0u);
}

TEST_F(TextItem, SetTextNullReleasesTheText) {
    textItem t(textA);
    ASSERT_EQ(alloc::live(), 1u);
    t.setText(nullptr);
    EXPECT_EQ(t.text(), nullptr);
    EXPECT_EQ(alloc::live(), 0u);
}

TEST_F(TextItem, BoundedSetTextWithNoLengthReleasesTheText) {
    textItem t(textA);
    t.setText(textA, 0);
    EXPECT_EQ(t.text(), nullptr);
    EXPECT_EQ(alloc::live(), 0u);
}

TEST_F(TextItem, CopyOfAnotherItemsTextIsIndependent) {
    auto* a = new textItem(textA);
    textItem c("One more item C");
    c.setText(a->text());
    ASSERT_NE(c.text(), a->text());
    EXPECT_STREQ(c.text(), textA);
    a->setText("changed");
    EXPECT_STREQ(c.text(), textA);
    delete a;
    EXPECT_STREQ(c.text(), textA);
}

// The item's own text, or a part of it, as the source of its next text.
struct selfRow {
    const char* name;
    std::size_t offset;                     // into the item's current text
    std::optional<std::int16_t> maxLength;  // none: the whole-text form
    const char* expected;
};

void PrintTo(const selfRow& row, std::ostream* os) { *os << row.name; }

class TextItemSelfCopy : public TextItem, public ::testing::WithParamInterface<selfRow> {};

TEST_P(TextItemSelfCopy, CopiesBeforeReleasing) {
    const selfRow& row = GetParam();
    textItem t(textA);
    alloc::reset();
    const char* source = t.text() + row.offset;
    if (row.maxLength) {
        t.setText(source, *row.maxLength);
    } else {
        t.setText(source);
    }
    ASSERT_NE(t.text(), nullptr);
    EXPECT_STREQ(t.text(), row.expected);
    EXPECT_EQ(alloc::count(), 1u);
    EXPECT_EQ(alloc::size(0), std::strlen(row.expected) + 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TextItemSelfCopy,
    ::testing::Values(selfRow{"WholeOwnText", 0, std::nullopt, textA},
                      selfRow{"TailOfOwnText", 8, std::nullopt, "item A"},
                      selfRow{"OwnTextCut", 0, 4, "This"},
                      selfRow{"MiddleOfOwnText", 5, 2, "is"},
                      selfRow{"OwnTextLongerMax", 0, 100, textA},
                      selfRow{"OwnTerminator", 14, std::nullopt, ""}),
    testingSupport::caseName());
// clang-format on

// With quiet reports a failed copy returns: the old text is gone, the item has none,
// and the failure is recorded.
struct failRow {
    const char* name;
    void (*act)(textItem*& subject);
};

void PrintTo(const failRow& row, std::ostream* os) { *os << row.name; }

class TextItemFailedCopy : public TextItem, public ::testing::WithParamInterface<failRow> {};

TEST_P(TextItemFailedCopy, LeavesNoTextAndRecordsOutOfMemory) {
    quietErrors = 1;
    textItem* t = new textItem(textA);
    alloc::reset();
    alloc::failNext();
    GetParam().act(t);
    EXPECT_EQ(t->text(), nullptr);
    EXPECT_EQ(alloc::count(), 1u) << "one attempt, no retry";
    EXPECT_EQ(alloc::live(), 0u) << "the earlier text is released";
    EXPECT_EQ(lastError(1), ERR_NO_MEMORY);
    delete t;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TextItemFailedCopy,
    ::testing::Values(failRow{"SetText", [](textItem*& subject) { subject->setText("Another item B"); }},
                      failRow{"BoundedSetText", [](textItem*& subject) { subject->setText("Another item B", 7); }},
                      failRow{"SetTextOwnText", [](textItem*& subject) { subject->setText(subject->text()); }},
                      failRow{"Constructor",
                              [](textItem*& subject) {
                                  delete subject;
                                  subject = new textItem("Another item B");
                              }},
                      failRow{"BoundedConstructor",
                              [](textItem*& subject) {
                                  delete subject;
                                  subject = new textItem("Another item B", 3);
                              }}),
    testingSupport::caseName());
// clang-format on

TEST_F(TextItem, NoTextIsNotAFailure) {
    quietErrors = 1;
    textItem t(nullptr);
    t.setText(textA, 0);
    t.setText(textA, -5);
    t.setText(nullptr, 5);
    EXPECT_EQ(lastError(0), 0);
}

TEST_F(TextItem, DeletingALinkedItemReleasesItsTextAndClosesTheRing) {
    textItem a("a");
    auto* b = new textItem("b");
    textItem c("c");
    b->link(&a);
    c.link(b);  // a, b, c
    ASSERT_EQ(alloc::live(), 3u);
    delete b;
    EXPECT_EQ(alloc::live(), 2u);
    ringCheck::namedNodes<item> named{{&a, 'a'}, {&c, 'c'}};
    ringCheck::ringWalk walk = ringCheck::walkRing(named, static_cast<const item*>(&a));
    EXPECT_EQ(walk.fault, "");
    EXPECT_EQ(walk.forward, "ac");
    EXPECT_EQ(walk.backward, "ac");
}

// The call through the base reaches the item's own copy of the text: the same pointer as
// the direct call, and the bytes given, so that both calls being wrong together shows.
TEST_F(TextItem, TextThroughTheRingNode) {
    textItem t(textA);
    const item& node = t;
    ASSERT_NE(node.text(), nullptr);
    EXPECT_STREQ(node.text(), textA);
    EXPECT_NE(node.text(), textA) << "the item holds the caller's text, not a copy";
    // cppcheck-suppress knownConditionTrueFalse ; the first call is virtual, through the base
    EXPECT_EQ(node.text(), t.text());
}

}  // namespace
