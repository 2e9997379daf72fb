// numconv: reads two answers as words of text, echoes each word as typed and shows what
// the text-to-number conversions make of it, a double for the first and a signed
// 32-bit integer for the second.

#include <cstdint>

#include "console/console.h"
#include "console/readWord.h"
#include "numberStreams/numberStreams.h"
#include "numio/textNumber.h"

namespace {

// The status when no memory is left for a word: the program cannot echo it, so it
// writes nothing more.
constexpr int statusNoMemory = 1;

void writeEntry(outputStream& out, const heldWord& word) {
    out.write("Original entry: ");
    out.write(word.begin(), word.length());
    out.write("\n");
}

}  // namespace

int main() {
    outputStream& out = consoleOut();
    inputStream& in = consoleIn();

    // One word for both reads, not cleared between them: a read that fails leaves the
    // word before it.
    heldWord word;

    out.write("Enter a floating point value: ");
    if (readWord(in, word) == wordRead::noMemory) {
        return statusNoMemory;
    }
    writeEntry(out, word);
    const double floatingValue = textToDouble(word.begin(), word.end());
    out.write("After converting to double: ");
    writeDouble(floatingValue);
    out.write("\n");

    out.write("Enter an integer value: ");
    if (readWord(in, word) == wordRead::noMemory) {
        return statusNoMemory;
    }
    writeEntry(out, word);
    const std::int32_t integerValue = textToLong(word.begin(), word.end());
    out.write("After converting to long: ");
    writeLong(integerValue);
    out.write("\n");
    return 0;
}
