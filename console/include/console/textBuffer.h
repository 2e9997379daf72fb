#ifndef CONSOLE_TEXTBUFFER_H
#define CONSOLE_TEXTBUFFER_H

// textBuffer: a zero-terminated text that grows as bytes are appended, with no limit
// but memory, for the reads that must hold what they read.

#include <cstddef>

// The allocation behind a growable buffer, with the contract of std::realloc. Tests give
// one that fails when they choose.
using reallocator = void* (*)(void* block, std::size_t size);

// The growth every growable buffer of the console layer makes: `block` (null for none
// yet), of `capacity` bytes, becomes a block of at least `needed` bytes, the capacity
// doubling from its old value until it fits, so that growing byte by byte costs linear
// time. Returns the new block and sets `capacity`; on failure (no memory, or no size that
// large) returns null and leaves the block and `capacity` as they were.
char* growBlock(reallocator grow, char* block, std::size_t& capacity, std::size_t needed);

// Running out of memory never throws: append reports it and leaves the text as it was.
// A buffer whose growth has failed once stays failed: every later append fails at once,
// without asking for memory again, so a long read that has lost its value costs no more
// than the bytes it passes over.
class textBuffer {
public:
    using reallocator = ::reallocator;

    textBuffer();
    explicit textBuffer(reallocator grow);
    virtual ~textBuffer();

    textBuffer(const textBuffer&) = delete;
    textBuffer& operator=(const textBuffer&) = delete;

    // Appends one byte, or `length` bytes; false when no memory was left for them, now or
    // at an earlier append.
    bool append(char c);
    bool append(const char* data, std::size_t length);

    // Whether an append has failed for want of memory.
    bool failed() const { return failed_; }

    // The text so far, always zero-terminated; "" before the first append.
    const char* text() const { return data_ != nullptr ? data_ : ""; }
    std::size_t length() const { return length_; }

    // Exchanges the texts, and failed states, of the two buffers.
    void swap(textBuffer& other);

private:
    bool makeRoom(std::size_t length);

    static constexpr std::size_t firstCapacity = 64;

    reallocator grow_;
    char* data_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;  // room for bytes and the terminating zero
    bool failed_ = false;
};

#endif
