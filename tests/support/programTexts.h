#ifndef TESTS_SUPPORT_PROGRAMTEXTS_H
#define TESTS_SUPPORT_PROGRAMTEXTS_H

// Every text the six programs write, as their users see it: the prompts, the fixed lines
// and how the answers are put together. Shared by each program's own tests, the table of
// conditions that every program is run under and the manual-page test, so that a text is
// written down once. Line ends are "\n"; expectedText (posix/lineEnds.h) makes them the
// platform's.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testingSupport {

// yesno writes its prompt and nothing else.
inline const std::string yesnoPrompt = "Type Y for yes, N for no: ";

// xortable: the prompt, then three rows of a value in decimal, hexadecimal and binary, the
// second labelled XOR and the last under a rule.
inline const std::string xortablePrompt = "Enter values to OR exclusively: (ex: 1234 15) ";
inline const std::string xortableRule = "=====================================\n";

// One row of xortable's table, made apart from the program: the C library's decimal and
// alternate-form hexadecimal conversions, and the binary digits spelled out bit by bit.
inline std::string xortableRow(const char* label, std::uint16_t v) {
    char head[32];  // holds any text of the format: the length it returns is not needed
    (void)std::snprintf(head, sizeof head, "%s%5u  %#06x  ", label, static_cast<unsigned>(v),
                        static_cast<unsigned>(v));
    std::string row = head;
    for (int bit = 15; bit >= 0; --bit) {
        row += ((static_cast<unsigned>(v) >> bit) & 1u) != 0 ? '1' : '0';
    }
    return row + "\n";
}

// The table for operands a and b with result r, without the prompt.
inline std::string xortableTable(std::uint16_t a, std::uint16_t b, std::uint16_t r) {
    return xortableRow("      ", a) + xortableRow("XOR   ", b) + xortableRule +
           xortableRow("      ", r);
}

// Everything xortable writes for operands a and b with result r, prompt included.
inline std::string xortableOutput(std::uint16_t a, std::uint16_t b, std::uint16_t r) {
    return xortablePrompt + xortableTable(a, b, r);
}

// numecho and numconv ask with the same two prompts.
inline const std::string firstNumberPrompt = "Enter a floating point value: ";
inline const std::string secondNumberPrompt = "Enter an integer value: ";

// numecho: each value echoed on a line of its own, after this label.
inline const std::string numechoValueLabel = "Value entered is: ";

inline std::string numechoEcho(const std::string& value) {
    return numechoValueLabel + value + "\n";
}

// Everything numecho writes when it echoes these two values.
inline std::string numechoOutput(const std::string& first, const std::string& second) {
    return firstNumberPrompt + numechoEcho(first) + secondNumberPrompt + numechoEcho(second);
}

// numconv: each word echoed, then its conversion, each on a line of its own after its label.
inline const std::string numconvEntryLabel = "Original entry: ";
inline const std::string numconvDoubleLabel = "After converting to double: ";
inline const std::string numconvLongLabel = "After converting to long: ";

inline std::string numconvEntry(const std::string& word) { return numconvEntryLabel + word + "\n"; }
inline std::string numconvDouble(const std::string& value) {
    return numconvDoubleLabel + value + "\n";
}
inline std::string numconvLong(const std::string& value) { return numconvLongLabel + value + "\n"; }

// Everything numconv writes for these two words and what they convert to.
inline std::string numconvOutput(const std::string& firstWord, const std::string& asDouble,
                                 const std::string& secondWord, const std::string& asLong) {
    return firstNumberPrompt + numconvEntry(firstWord) + numconvDouble(asDouble) +
           secondNumberPrompt + numconvEntry(secondWord) + numconvLong(asLong);
}

// textitems: the three items' texts, then the third's after the assignment.
inline const std::string textitemsFirstThree = "This is item A\nAnother item B\nOne more item C\n";
inline const std::string textitemsLines =
    textitemsFirstThree + "After assigning a to c, c == This is item A\n";

// What textitems writes, after anything it wrote before, when memory runs out.
inline const std::string textitemsErrorLine = "\n\nERROR 1: Out of memory\n";

// itemlife: 236 characters, each message opened by its line end, none after the last.
inline const std::vector<std::string> itemlifeMessages = {
    "Creating new item on the heap",
    "Creating new derivedItem on the heap",
    " Inside derivedItem's constructor",
    "Linking the two items together",
    "Unlinking derived item",
    "Deleting the new item",
    "Deleting the derived item",
    " Inside derivedItem's destructor",
};

// The first `count` of itemlife's messages as it writes them.
inline std::string itemlifeFirst(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < itemlifeMessages.size(); ++i) {
        text += "\n" + itemlifeMessages[i];
    }
    return text;
}

inline const std::string itemlifeText = itemlifeFirst(itemlifeMessages.size());

}  // namespace testingSupport

#endif
