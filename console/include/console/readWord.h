#ifndef CONSOLE_READWORD_H
#define CONSOLE_READWORD_H

// The read of a whole word from an input stream, and the word it gives, held for as long
// as the reader wants it, however long the word is and however its line arrived.

#include <cstddef>
#include <cstdlib>

#include "console/console.h"
#include "console/textBuffer.h"

class heldWord;

// What a word read did: took a word, failed (the input had ended, or the stream had
// failed before), or found no memory to hold its word.
enum class wordRead { taken, failed, noMemory };

// After the common start of a read (startRead), takes every byte up to the next
// whitespace or the end of input into `word`; the whitespace that ends the word stays in
// the input. A read that fails leaves `word` as it was. When no memory is left to hold
// the word, the stream is put into the failed state and `word` is left empty.
wordRead readWord(inputStream& in, heldWord& word);

// A word given by readWord. It lies where the stream took it, in the stream's line, for
// as long as the stream keeps that line, and costs no copy there. It is copied into a
// buffer of its own only when it came in pieces (a zero byte cut its line, or memory for
// the line ran out), or before a read that may take the stream's next line without
// giving a word in place of this one. Either way the word's bytes are followed by a byte
// that is no part of it: whitespace, or a zero byte. Empty before the first word.
//
// The word stays valid across later readWord calls on its stream; a read of another kind
// may take the stream's next line, and with it a word that lies in the line.
class heldWord {
public:
    // Copies of the word grow through `grow`.
    explicit heldWord(reallocator grow = std::realloc);
    virtual ~heldWord() = default;

    heldWord(const heldWord&) = delete;
    heldWord& operator=(const heldWord&) = delete;

    const char* begin() const { return begin_; }
    const char* end() const { return end_; }
    std::size_t length() const { return static_cast<std::size_t>(end_ - begin_); }

private:
    friend wordRead readWord(inputStream& in, heldWord& word);

    void lieIn(textSpan span);
    bool holdPieces(inputStream& in, textSpan first);
    bool keepApart();
    void hold(textBuffer& copy);
    void clear();

    reallocator grow_;
    const char* begin_;
    const char* end_;
    bool inStream_ = false;  // the word lies in the stream's line
    textBuffer copy_;        // the word's own bytes, when it does not lie in the line
};

#endif
