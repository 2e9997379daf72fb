// numconv: reads two answers as words of text, echoes each word as typed and shows what
// the text-to-number conversions make of it, a double for the first and a signed
// 32-bit integer for the second.

#include <cstdint>

#include "console/console.h"
#include "console/textBuffer.h"
#include "numio/numio.h"
#include "numio/textNumber.h"

namespace {

// The status when no memory is left for a word: the program cannot echo it, so it
// writes nothing more.
constexpr int statusNoMemory = 1;

enum class wordRead { taken, failed, noMemory };

// Reads one whitespace-delimited word, of any length, into word. The whitespace that
// ends it stays in the input. A read that fails (the input has ended, or the stream has
// failed before) leaves word exactly as it was; so does one for whose word no memory
// was left.
wordRead readWord(textBuffer& word) {
    inputStream& in = consoleIn();
    if (!in.startRead()) {
        return wordRead::failed;
    }
    textBuffer next;
    for (textSpan part = in.takeWord(); !part.empty(); part = in.takeWord()) {
        if (!next.append(part.begin, part.size())) {
            in.setFailed();
            return wordRead::noMemory;
        }
    }
    word.swap(next);
    return wordRead::taken;
}

void writeEntry(outputStream& out, const textBuffer& word) {
    out.write("Original entry: ");
    out.write(word.text(), word.length());
    out.write("\n");
}

}  // namespace

int main() {
    outputStream& out = consoleOut();

    // One buffer for both words, not cleared between them: a read that fails leaves the
    // word before it. Before the first word it is empty.
    textBuffer word;

    out.write("Enter a floating point value: ");
    if (readWord(word) == wordRead::noMemory) {
        return statusNoMemory;
    }
    writeEntry(out, word);
    double floatingValue = textToDouble(word.text());
    out.write("After converting to double: ");
    writeDouble(floatingValue);
    out.write("\n");

    out.write("Enter an integer value: ");
    if (readWord(word) == wordRead::noMemory) {
        return statusNoMemory;
    }
    writeEntry(out, word);
    std::int32_t integerValue = textToLong(word.text());
    out.write("After converting to long: ");
    writeLong(integerValue);
    out.write("\n");
    return 0;
}
