// numconv: reads two answers as words of text, echoes each word as typed and shows what
// the text-to-number conversions make of it, a double for the first and a signed
// 32-bit integer for the second.

#include <cstddef>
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

// A word as read. Its text lies where the input stream took it, in the stream's line,
// which the stream keeps until it takes its next line (and for good when the input
// ends); or, when the word came in pieces, in a buffer of its own. Either way the text is
// followed by whitespace or a zero byte, where any number ends, so the conversions of the
// text from its start are the word's. Before the first word it is empty.
class heldWord {
public:
    virtual ~heldWord() = default;

    const char* text() const { return text_; }
    std::size_t length() const { return length_; }

    // The word is the span, which the stream keeps.
    void lieIn(textSpan span) {
        text_ = span.begin;
        length_ = span.size();
    }

    // The word is the text of `pieces`, which this now holds.
    void hold(textBuffer& pieces) {
        pieces_.swap(pieces);
        text_ = pieces_.text();
        length_ = pieces_.length();
    }

private:
    const char* text_ = "";
    std::size_t length_ = 0;
    textBuffer pieces_;
};

// Reads one whitespace-delimited word, of any length, into word. The whitespace that
// ends it stays in the input. A read that fails (the input has ended, or the stream has
// failed before) leaves word exactly as it was; so does one for whose word no memory
// was left.
wordRead readWord(heldWord& word) {
    inputStream& in = consoleIn();
    if (!in.startRead()) {
        return wordRead::failed;
    }
    textSpan part = in.takeWord();
    if (!in.runMayContinue()) {
        word.lieIn(part);
        return wordRead::taken;
    }
    // The word goes on past the bytes of its line (a zero byte cut the line, or memory
    // ran out): only a copy holds it whole.
    textBuffer pieces;
    for (; !part.empty(); part = in.takeWord()) {
        if (!pieces.append(part.begin, part.size())) {
            in.setFailed();
            return wordRead::noMemory;
        }
    }
    word.hold(pieces);
    return wordRead::taken;
}

void writeEntry(outputStream& out, const heldWord& word) {
    out.write("Original entry: ");
    out.write(word.text(), word.length());
    out.write("\n");
}

}  // namespace

int main() {
    outputStream& out = consoleOut();

    // One word for both reads, not cleared between them: a read that fails leaves the
    // word before it.
    heldWord word;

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
