// textBuffer, and the growth by doubling that every growable buffer of the console layer
// shares; the failed state that ends a textBuffer's growth.

#include "console/textBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

textBuffer::textBuffer() : textBuffer(std::realloc) {}

textBuffer::textBuffer(reallocator grow) : grow_(grow) {}

textBuffer::~textBuffer() { std::free(data_); }

bool textBuffer::append(char c) { return append(&c, 1); }

bool textBuffer::append(const char* data, std::size_t length) {
    if (!makeRoom(length)) {
        return false;
    }
    std::memcpy(data_ + length_, data, length);
    length_ += length;
    data_[length_] = '\0';
    return true;
}

char* growBlock(reallocator grow, char* block, std::size_t& capacity, std::size_t needed) {
    std::size_t wanted = capacity;
    while (wanted < needed) {
        if (wanted > static_cast<std::size_t>(-1) / 2) {
            return nullptr;  // no size could hold it
        }
        wanted *= 2;
    }
    char* grown = static_cast<char*>(grow(block, wanted));
    if (grown == nullptr) {
        return nullptr;
    }
    capacity = wanted;
    return grown;
}

// Room for `length` more bytes and the terminator.
bool textBuffer::makeRoom(std::size_t length) {
    if (failed_) {
        return false;
    }
    if (length < capacity_ - length_) {
        return true;
    }
    std::size_t capacity = capacity_ == 0 ? firstCapacity : capacity_;
    char* grown = length < static_cast<std::size_t>(-1) - length_
                      ? growBlock(grow_, data_, capacity, length_ + length + 1)
                      : nullptr;
    if (grown == nullptr) {
        failed_ = true;
        return false;
    }
    data_ = grown;
    capacity_ = capacity;
    return true;
}

void textBuffer::swap(textBuffer& other) {
    std::swap(grow_, other.grow_);
    std::swap(data_, other.data_);
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
    std::swap(failed_, other.failed_);
}
