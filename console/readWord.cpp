// readWord and heldWord: a word found in place in the stream's line, then copied into the
// word's own buffer, so that no later read of the stream can take it away.

#include "console/readWord.h"

#include "characters/characters.h"

wordRead readWord(inputStream& in, heldWord& word) {
    const textSpan rest = in.startReadInPlace();
    if (rest.empty()) {
        return in.outOfMemory() ? wordRead::noMemory : wordRead::failed;
    }
    const char* end = findWhitespace(rest.begin, rest.end);
    if (!word.hold(rest.begin, end)) {
        in.setFailed();
        return wordRead::noMemory;
    }
    in.takeTo(end);
    return wordRead::taken;
}

heldWord::heldWord(reallocator grow) : grow_(grow), text_(grow) {}

// The word becomes the text in [begin, end); false, with the word as it was, when no
// memory was left for it.
bool heldWord::hold(const char* begin, const char* end) {
    textBuffer copy(grow_);
    if (!copy.append(begin, static_cast<std::size_t>(end - begin))) {
        return false;
    }
    text_.swap(copy);
    return true;
}
