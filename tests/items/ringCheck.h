#ifndef TESTS_ITEMS_RINGCHECK_H
#define TESTS_ITEMS_RINGCHECK_H

// A ring checker for tests: walks a ring both ways over a set of named nodes and
// reports the first node whose neighbours disagree with it. Only nodes of the set are
// ever dereferenced, so a link to a deleted or unknown node is reported, not followed.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ringCheck {

// Any node with nextItem() and prevItem(): the ring node itself, or a test's fake
// node whose links can be set wrong on purpose.
template <class Node>
using namedNodes = std::vector<std::pair<const Node*, char>>;

struct ringWalk {
    std::string forward;   // names met following next from the start, the start first
    std::string backward;  // names met following prev from the start, the start first
    std::string fault;     // empty when every node met agrees with its neighbours
};

template <class Node>
const char* nameOf(const namedNodes<Node>& nodes, const Node* node, char& name) {
    for (const auto& [known, knownName] : nodes) {
        if (known == node) {
            name = knownName;
            return nullptr;
        }
    }
    return "a node outside the set";
}

// Checks one node: its neighbours are known and point back at it.
template <class Node>
std::string checkNode(const namedNodes<Node>& nodes, const Node* node, char name) {
    char ignored = 0;
    if (nameOf(nodes, node->nextItem(), ignored) != nullptr) {
        return std::string("node ") + name + ": next is a node outside the set";
    }
    if (nameOf(nodes, node->prevItem(), ignored) != nullptr) {
        return std::string("node ") + name + ": prev is a node outside the set";
    }
    if (node->nextItem()->prevItem() != node) {
        return std::string("node ") + name + ": the prev of its next is not the node";
    }
    if (node->prevItem()->nextItem() != node) {
        return std::string("node ") + name + ": the next of its prev is not the node";
    }
    return {};
}

// Follows one direction from `start` until it is back at `start`, checking each node.
template <class Node>
std::string walkOneWay(const namedNodes<Node>& nodes, const Node* start, bool forward,
                       std::string& names) {
    const Node* node = start;
    for (std::size_t steps = 0; steps <= nodes.size(); ++steps) {
        char name = 0;
        if (nameOf(nodes, node, name) != nullptr) {
            return "walk reached a node outside the set";
        }
        std::string fault = checkNode(nodes, node, name);
        if (!fault.empty()) {
            return fault;
        }
        names += name;
        node = forward ? node->nextItem() : node->prevItem();
        if (node == start) {
            return {};
        }
    }
    return std::string("walk from ") + names.front() + " does not return to it";
}

template <class Node>
ringWalk walkRing(const namedNodes<Node>& nodes, const Node* start) {
    ringWalk walk;
    walk.fault = walkOneWay(nodes, start, true, walk.forward);
    if (walk.fault.empty()) {
        walk.fault = walkOneWay(nodes, start, false, walk.backward);
    }
    return walk;
}

// The order of a ring read backwards from its first member: "acb" gives "abc".
inline std::string backwardsOrder(const std::string& forward) {
    std::string backward = forward.substr(0, 1);
    backward.append(forward.rbegin(), forward.rend() - 1);
    return backward;
}

}  // namespace ringCheck

#endif
