#ifndef TESTS_SUPPORT_ITEMTEXTS_H
#define TESTS_SUPPORT_ITEMTEXTS_H

// The whole output of the two programs that read nothing, as their users see it: shared by
// their own tests and the table of conditions that every program is run under.

#include <string>

namespace testing_support {

// textitems: the three items' texts, then the third's after the assignment.
inline const std::string textitemsFirstThree = "This is item A\nAnother item B\nOne more item C\n";
inline const std::string textitemsLines =
    textitemsFirstThree + "After assigning a to c, c == This is item A\n";

// What textitems writes, after anything it wrote before, when memory runs out.
inline const std::string textitemsErrorLine = "\n\nERROR 1: Out of memory\n";

// itemlife: 236 characters, each message opened by its line end, none after the last.
inline const std::string itemlifeText =
    "\nCreating new item on the heap"
    "\nCreating new derivedItem on the heap"
    "\n Inside derivedItem's constructor"
    "\nLinking the two items together"
    "\nUnlinking derived item"
    "\nDeleting the new item"
    "\nDeleting the derived item"
    "\n Inside derivedItem's destructor";

}  // namespace testing_support

#endif
