// readWord and heldWord: a word taken as a span of the stream's line, and copied only when
// the line cannot hold it whole or may be replaced while the word is still wanted.

#include "console/readWord.h"

namespace {

// What an empty word points at: a zero byte, as after any word.
constexpr char noWord[] = "";

}  // namespace

wordRead readWord(inputStream& in, heldWord& word) {
    // A failed stream's read fails and leaves the word, but its pass over whitespace may
    // still take the next line, the one the word lies in going with it: the word is
    // copied aside first. Once the input has ended, the stream takes no other line.
    if (in.failed() && !in.atEnd() && !word.keepApart()) {
        word.clear();
        return wordRead::noMemory;
    }
    if (!in.startRead()) {
        return wordRead::failed;
    }
    const textSpan first = in.takeWord();
    if (!in.runMayContinue()) {
        word.lieIn(first);
        return wordRead::taken;
    }
    if (!word.holdPieces(in, first)) {
        in.setFailed();
        word.clear();
        return wordRead::noMemory;
    }
    return wordRead::taken;
}

heldWord::heldWord(reallocator grow) : grow_(grow), begin_(noWord), end_(noWord), copy_(grow) {}

// The word is the span, in the stream's line; a copy held before is let go.
void heldWord::lieIn(textSpan span) {
    textBuffer none(grow_);
    copy_.swap(none);
    begin_ = span.begin;
    end_ = span.end;
    inStream_ = true;
}

// The word goes on past the bytes of its line: its pieces, from `first` on, are gathered
// into a copy. False when no memory was left for them.
bool heldWord::holdPieces(inputStream& in, textSpan first) {
    textBuffer pieces(grow_);
    for (textSpan part = first; !part.empty(); part = in.takeWord()) {
        if (!pieces.append(part.begin, part.size())) {
            return false;
        }
    }
    hold(pieces);
    return true;
}

// Copies a word that lies in the stream's line into a buffer of its own. False, with the
// word where it was, when no memory was left for the copy.
bool heldWord::keepApart() {
    if (!inStream_) {
        return true;
    }
    textBuffer copy(grow_);
    if (!copy.append(begin_, length())) {
        return false;
    }
    hold(copy);
    return true;
}

// The word is the text of `copy`, which this now holds.
void heldWord::hold(textBuffer& copy) {
    copy_.swap(copy);
    begin_ = copy_.text();
    end_ = begin_ + copy_.length();
    inStream_ = false;
}

void heldWord::clear() {
    lieIn(textSpan{noWord, noWord});
    inStream_ = false;
}
