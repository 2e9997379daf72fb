// textitems: creates three text items on the heap, prints their texts, gives the third
// item a copy of the first item's text and prints the result. The items are never
// deleted; their storage goes back with the process.

#include "console/console.h"
#include "items/allocation.h"
#include "items/errorReport.h"
#include "items/textItem.h"

namespace {

// A new text item holding a copy of `source`. When the heap has no room for the item
// itself, the reporter ends the program, as for a failed text copy (this program never
// makes reports quiet).
textItem* newTextItem(const char* source) {
    textItem* created = new (noThrow) textItem(source);
    if (created == nullptr) {
        reportError(ERR_NO_MEMORY, nullptr);
    }
    return created;
}

void writeLine(const char* text) {
    consoleOut().write(text);
    consoleOut().put('\n');
}

}  // namespace

int main() {
    item* a = newTextItem("This is item A");
    item* b = newTextItem("Another item B");
    textItem* c = newTextItem("One more item C");

    writeLine(a->text());
    writeLine(b->text());
    writeLine(c->text());

    c->setText(a->text());
    consoleOut().write("After assigning a to c, c == ");
    writeLine(c->text());
    return 0;
}
