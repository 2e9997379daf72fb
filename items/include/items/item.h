#ifndef ITEMS_ITEM_H
#define ITEMS_ITEM_H

// A node of a circular doubly linked ring with no head node. A node is either alone
// (a ring of one: next and prev both point to the node itself) or linked (in a ring
// with at least one other node). Ring membership is not ownership: a node never
// creates, deletes or frees another node.
//
// The class comes in two forms, built from this one source:
// - with ITEM_TEXT_ACCESSOR defined, it also declares the `text` accessor after the
//   destructor, and is abstract: its constructor is protected, so its objects exist
//   only as parts of derived objects, which give the text;
// - without it, the destructor is its only virtual operation and it is concrete.
// The library targets set the definition for everything that links them, so one
// program only ever sees one form.

class item {
public:
    // A linked node is first taken out of its ring, as unlink does, so that the
    // nodes left behind stay a closed ring. A node alone touches no other node.
    virtual ~item();

#ifdef ITEM_TEXT_ACCESSOR
    // The item's text, a nul-terminated string, or null when it has none. Each derived
    // class gives its own. The node's version, null, is in force only while the node
    // part is being built or destroyed, and nothing asks for the text then.
    //
    // It is not pure, and the constructor's protection makes the class abstract: a pure
    // slot names the C++ runtime's handler of pure virtual calls, which ends the program
    // through std::terminate and so brings the runtime's whole exception support into a
    // program that throws nothing. g++ names the handler weakly, so a static link of the
    // runtime leaves the slot empty; clang names it strongly and links all of it in.
    virtual const char* text() const;
#endif

    // Copying a node would copy its links into a ring it is not part of.
    item(const item&) = delete;
    item& operator=(const item&) = delete;

    // Inserts this node directly after `other`, in other's ring, first taking it out
    // of the ring it is in. Returns `other`. With a null `other`, returns null and
    // changes nothing. a.link(&a) leaves a alone. Constant time.
    item* link(item* other);

    // Takes this node out of its ring, joins its former neighbours to each other and
    // leaves the node alone. Returns this node. Constant time.
    item* unlink();

    // The node that follows this one in its ring, and the one that precedes it.
    // Never null.
    item* nextItem() const { return next; }
    item* prevItem() const { return prev; }

#ifdef ITEM_TEXT_ACCESSOR
    // In the text form only a derived class makes a node: the class is abstract.
protected:
#endif
    // A new node is alone.
    item();

private:
    item* next;
    item* prev;
};

#endif
