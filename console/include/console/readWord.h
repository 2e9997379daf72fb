#ifndef CONSOLE_READWORD_H
#define CONSOLE_READWORD_H

// The read of a whole word from an input stream, and the word it gives: a copy of its
// own, held for as long as the reader keeps it, however long the word is.

#include <cstddef>
#include <cstdlib>

#include "console/console.h"
#include "console/textBuffer.h"

class heldWord;

// What a word read did: took a word, failed (the input had ended, or the stream had
// failed before), or found no memory for the word or its line.
enum class wordRead { taken, failed, noMemory };

// After the common start of a read (startRead), takes every byte up to the next
// whitespace or the end of input into `word`; the whitespace that ends the word stays in
// the input. A read that takes no word leaves `word` as it was; one that finds no memory
// for the word or its line also leaves the stream in the failed state.
wordRead readWord(inputStream& in, heldWord& word);

// A word given by readWord, in a buffer of its own, followed by a zero byte. It stays as
// it is until the next word read that takes a word into it. Empty before the first word.
class heldWord {
public:
    // The word's buffer grows through `grow`.
    explicit heldWord(reallocator grow = std::realloc);
    virtual ~heldWord() = default;

    heldWord(const heldWord&) = delete;
    heldWord& operator=(const heldWord&) = delete;

    const char* begin() const { return text_.text(); }
    const char* end() const { return text_.text() + text_.length(); }
    std::size_t length() const { return text_.length(); }

private:
    friend wordRead readWord(inputStream& in, heldWord& word);

    bool hold(const char* begin, const char* end);

    reallocator grow_;
    textBuffer text_;
};

#endif
