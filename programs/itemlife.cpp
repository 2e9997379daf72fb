// itemlife: shows the life of two ring nodes on the heap. It creates an item and a
// derivedItem, links them into one ring, takes the derived item out again, deletes
// both, and announces each stage, so that the order of construction, linking,
// unlinking and destruction can be seen. Every message begins with its own line end.

#include "console/console.h"
#include "items/allocation.h"
#include "items/item.h"

namespace {

// The status when one of the two objects cannot be created.
constexpr int statusNoMemory = 1;

// An item that announces its construction and destruction. Its item part is complete
// before the constructor's message, and is destroyed (leaving any ring) only after
// the destructor's message.
class derivedItem : public item {
public:
    derivedItem() { consoleOut().write("\n Inside derivedItem's constructor"); }
    ~derivedItem() override { consoleOut().write("\n Inside derivedItem's destructor"); }
};

void say(const char* message) { consoleOut().write(message); }

}  // namespace

int main() {
    say("\nCreating new item on the heap");
    item* newItem = new (noThrow) item;
    if (newItem == nullptr) {
        return statusNoMemory;
    }

    say("\nCreating new derivedItem on the heap");
    item* derived = new (noThrow) derivedItem;
    if (derived == nullptr) {
        delete newItem;
        return statusNoMemory;
    }

    say("\nLinking the two items together");
    newItem->link(derived);

    say("\nUnlinking derived item");
    derived->unlink();

    say("\nDeleting the new item");
    delete newItem;

    say("\nDeleting the derived item");
    delete derived;
    return 0;
}
