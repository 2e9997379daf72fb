// The ring operations over rings of one, two and several nodes, each case ending in a
// check of every ring left. Built into the test binary of each form of the node.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>

#include "items/item.h"
#include "ringCheck.h"
#include "support/cases.h"

namespace {

using namespace ringCheck;

#ifdef ITEM_TEXT_ACCESSOR
// In this form the node is abstract, made only as part of a derived object; the
// smallest derived node stands in for it.
static_assert(!std::is_constructible_v<item>, "a node alone can be made in the text form");
class testNode : public item {
public:
    const char* text() const override { return "node"; }
};
#else
static_assert(std::is_constructible_v<item>, "the plain form cannot make a node alone");
using testNode = item;
#endif

constexpr std::size_t nodeCount = 5;

// Five nodes a to e on the heap, alone at the start. A case may delete one.
class RingCase;

struct ringRow {
    const char* name;
    // Arranges the nodes and returns the result of the operation under test.
    const item* (*act)(RingCase&);
    char result;        // node name, '0' for null
    const char* rings;  // every ring left, each from its first member in next order
};

class RingCase : public ::testing::TestWithParam<ringRow> {
public:
    item& n(char name) { return *nodes[index(name)]; }

    // Deletes a node while it is wherever the case has put it.
    void remove(char name) {
        delete nodes[index(name)];
        nodes[index(name)] = nullptr;
    }

    namedNodes<item> live() const {
        namedNodes<item> named;
        for (std::size_t i = 0; i < nodeCount; ++i) {
            if (nodes[i] != nullptr) {
                named.emplace_back(nodes[i], static_cast<char>('a' + i));
            }
        }
        return named;
    }

    const item* node(char name) const { return name == '0' ? nullptr : nodes[index(name)]; }

protected:
    void SetUp() override {
        for (auto& slot : nodes) {
            slot = new testNode;
        }
    }

    void TearDown() override {
        for (item* slot : nodes) {
            delete slot;
        }
    }

private:
    static std::size_t index(char name) { return static_cast<std::size_t>(name - 'a'); }

    std::array<item*, nodeCount> nodes{};
};

// A ring of three read as a, c, b: b after a, then c after a.
void ringACB(RingCase& fixture) {
    fixture.n('b').link(&fixture.n('a'));
    fixture.n('c').link(&fixture.n('a'));
}

TEST_P(RingCase, LeavesExactlyTheExpectedRings) {
    const ringRow& row = GetParam();
    const item* result = row.act(*this);
    EXPECT_EQ(result, node(row.result)) << "result should be " << row.result;

    namedNodes<item> named = live();
    std::set<char> covered;
    std::istringstream rings(row.rings);
    for (std::string ring; rings >> ring;) {
        ringWalk walk = walkRing(named, node(ring[0]));
        EXPECT_EQ(walk.fault, "") << "ring " << ring;
        EXPECT_EQ(walk.forward, ring) << "next order";
        EXPECT_EQ(walk.backward, backwardsOrder(ring)) << "prev order";
        covered.insert(ring.begin(), ring.end());
    }
    EXPECT_EQ(covered.size(), named.size()) << "every node left is in one of the rings";
}

// Test lists show a row by its name rather than by its bytes.
void PrintTo(const ringRow& row, std::ostream* os) { *os << row.name; }

// Tables of cases stay one row a line, as written: the formatter would pack several
// rows on a line or spread one row over many.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RingCase,
    ::testing::Values(
        ringRow{"FreshNodesAreAlone", [](RingCase&) -> const item* { return nullptr; }, '0',
                "a b c d e"},
        ringRow{"TwoAloneMakeARingOfTwo",
                [](RingCase& fixture) -> const item* { return fixture.n('a').link(&fixture.n('b')); }, 'b',
                "ab c d e"},
        ringRow{"InsertedDirectlyAfterOther",
                [](RingCase& fixture) -> const item* {
                    fixture.n('b').link(&fixture.n('a'));
                    return fixture.n('c').link(&fixture.n('a'));
                },
                'a', "acb d e"},
        ringRow{"LinkNullAlone", [](RingCase& fixture) -> const item* { return fixture.n('a').link(nullptr); },
                '0', "a b c d e"},
        ringRow{"LinkNullInARingStaysThere",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    return fixture.n('b').link(nullptr);
                },
                '0', "acb d e"},
        ringRow{"MoveToAnotherRing",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    fixture.n('e').link(&fixture.n('d'));
                    return fixture.n('c').link(&fixture.n('d'));
                },
                'd', "ab dce"},
        ringRow{"MoveWithinRing",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    fixture.n('d').link(&fixture.n('b'));
                    return fixture.n('c').link(&fixture.n('b'));
                },
                'b', "abcd e"},
        ringRow{"MoveAfterOwnNext",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    return fixture.n('a').link(&fixture.n('c'));
                },
                'c', "abc d e"},
        ringRow{"LinkAfterOwnPrevKeepsThePlace",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    return fixture.n('c').link(&fixture.n('a'));
                },
                'a', "acb d e"},
        ringRow{"InRingOfTwoLinkAfterTheOther",
                [](RingCase& fixture) -> const item* {
                    fixture.n('a').link(&fixture.n('b'));
                    return fixture.n('b').link(&fixture.n('a'));
                },
                'a', "ab c d e"},
        ringRow{"SelfLinkAlone", [](RingCase& fixture) -> const item* { return fixture.n('a').link(&fixture.n('a')); },
                'a', "a b c d e"},
        ringRow{"SelfLinkLeavesTheRing",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    return fixture.n('c').link(&fixture.n('c'));
                },
                'c', "ab c d e"},
        ringRow{"UnlinkMemberOfThree",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    return fixture.n('c').unlink();
                },
                'c', "ab c d e"},
        ringRow{"UnlinkMemberOfTwo",
                [](RingCase& fixture) -> const item* {
                    fixture.n('a').link(&fixture.n('b'));
                    return fixture.n('a').unlink();
                },
                'a', "a b c d e"},
        ringRow{"UnlinkAlone", [](RingCase& fixture) -> const item* { return fixture.n('a').unlink(); }, 'a',
                "a b c d e"},
        ringRow{"DeleteMemberOfThree",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    fixture.remove('c');
                    return nullptr;
                },
                '0', "ab d e"},
        ringRow{"DeleteMemberOfTwo",
                [](RingCase& fixture) -> const item* {
                    fixture.n('a').link(&fixture.n('b'));
                    fixture.remove('b');
                    return nullptr;
                },
                '0', "a c d e"},
        ringRow{"DeleteAloneTouchesNoOther",
                [](RingCase& fixture) -> const item* {
                    ringACB(fixture);
                    fixture.remove('d');
                    return nullptr;
                },
                '0', "acb e"}),
    testingSupport::caseName());
// clang-format on

// A node whose links a test sets by hand, to show that the checker sees broken rings;
// without that the table above would prove nothing.
struct fakeNode {
    fakeNode* next = this;
    fakeNode* prev = this;
    fakeNode* nextItem() const { return next; }
    fakeNode* prevItem() const { return prev; }
};

struct brokenRing {
    const char* name;
    void (*breakIt)(fakeNode& a, fakeNode& b, fakeNode& c, fakeNode& outside);
    const char* fault;
};

class RingChecker : public ::testing::TestWithParam<brokenRing> {};

TEST_P(RingChecker, NamesTheFirstNodeWhoseNeighboursDisagree) {
    fakeNode a;
    fakeNode b;
    fakeNode c;
    fakeNode outside;
    // A sound ring a -> b -> c -> a first.
    a.next = &b;
    b.next = &c;
    c.next = &a;
    a.prev = &c;
    b.prev = &a;
    c.prev = &b;
    namedNodes<fakeNode> named{{&a, 'a'}, {&b, 'b'}, {&c, 'c'}};
    ASSERT_EQ(walkRing(named, &a).fault, "");
    GetParam().breakIt(a, b, c, outside);
    EXPECT_EQ(walkRing(named, static_cast<const fakeNode*>(&a)).fault, GetParam().fault);
}

void PrintTo(const brokenRing& row, std::ostream* os) { *os << row.name; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RingChecker,
    ::testing::Values(
        brokenRing{"PrevOfNextWrong", [](fakeNode&, fakeNode& b, fakeNode&, fakeNode&) { b.prev = &b; },
                   "node a: the prev of its next is not the node"},
        brokenRing{"NextOfPrevWrong", [](fakeNode&, fakeNode&, fakeNode& c, fakeNode&) { c.next = &c; },
                   "node a: the next of its prev is not the node"},
        brokenRing{"LaterNodeWrong", [](fakeNode&, fakeNode&, fakeNode& c, fakeNode&) { c.prev = &c; },
                   "node b: the prev of its next is not the node"},
        brokenRing{"LinkLeavesTheSet",
                   [](fakeNode&, fakeNode& b, fakeNode&, fakeNode& outside) { b.next = &outside; },
                   "node b: next is a node outside the set"},
        brokenRing{"PrevLeavesTheSet",
                   [](fakeNode& a, fakeNode&, fakeNode&, fakeNode& outside) { a.prev = &outside; },
                   "node a: prev is a node outside the set"}),
    testingSupport::caseName());
// clang-format on

}  // namespace
