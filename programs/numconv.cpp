// numconv: reads two answers as words of text, echoes each word as typed and shows what
// the text-to-number conversions make of it, a double for the first and a signed
// 32-bit integer for the second.

#include <cstdint>

#include "console/console.h"
#include "numio/numio.h"
#include "numio/textnumber.h"

namespace {

// Reads one whitespace-delimited word, of any length, into word. The whitespace that
// ends it stays in the input. A read that fails (the input has ended, the stream has
// failed before, or no memory was left for the word) leaves word exactly as it was.
bool readWord(textBuffer& word) {
    inputStream& in = consoleIn();
    if (!in.startRead()) {
        return false;
    }
    textBuffer next;
    for (int c = in.peek(); c != inputStream::endOfInput && !isWhitespace(c); c = in.peek()) {
        if (!next.append(static_cast<char>(c))) {
            in.setFailed();
            return false;
        }
        in.take();
    }
    word.swap(next);
    return true;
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
    readWord(word);
    writeEntry(out, word);
    double floatingValue = textToDouble(word.text());
    out.write("After converting to double: ");
    writeDouble(floatingValue);
    out.write("\n");

    out.write("Enter an integer value: ");
    readWord(word);
    writeEntry(out, word);
    std::int32_t integerValue = textToLong(word.text());
    out.write("After converting to long: ");
    writeLong(integerValue);
    out.write("\n");
    return 0;
}
