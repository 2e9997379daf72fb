// The ring node: its constructor, the destructor that takes a linked node out of its
// ring, link and unlink, and in the form with the text accessor the node's own text,
// which is none.

#include "items/item.h"

item::item() : next(this), prev(this) {}

item::~item() {
    if (next != this) {
        unlink();
    }
}

#ifdef ITEM_TEXT_ACCESSOR
const char* item::text() const { return nullptr; }
#endif

item* item::link(item* other) {
    if (other == nullptr) {
        return nullptr;
    }
    if (next != this) {
        unlink();
    }
    // This node is alone now. When `other` is the node itself, other->next is this
    // node too, so the writes below set both links back to the node: it stays alone.
    prev = other;
    next = other->next;
    next->prev = this;
    other->next = this;
    return other;
}

item* item::unlink() {
    // For a node alone both neighbour writes store the node's own links back into
    // itself, so unlinking a node that is alone changes nothing.
    next->prev = prev;
    prev->next = next;
    prev = this;
    next = this;
    return this;
}
