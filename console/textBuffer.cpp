// textBuffer: growth by doubling, with large-page advice once the text is long, and the
// failed state that ends all further growth.

#include "console/textBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/system.h"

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

// Room for `length` more bytes and the terminator. The capacity at least doubles at
// each growth, so that appending byte by byte costs linear time.
bool textBuffer::makeRoom(std::size_t length) {
    if (failed_) {
        return false;
    }
    if (length < capacity_ - length_) {
        return true;
    }
    std::size_t wanted = capacity_ == 0 ? firstCapacity : capacity_;
    while (wanted - length_ <= length) {
        if (wanted > static_cast<std::size_t>(-1) / 2) {
            failed_ = true;  // no size could hold the text
            return false;
        }
        wanted *= 2;
    }
    char* grown = static_cast<char*>(grow_(data_, wanted));
    if (grown == nullptr) {
        failed_ = true;
        return false;
    }
    data_ = grown;
    capacity_ = wanted;
    consoleSystem::adviseGrownBuffer(data_, capacity_);
    return true;
}

void textBuffer::swap(textBuffer& other) {
    std::swap(grow_, other.grow_);
    std::swap(data_, other.data_);
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
    std::swap(failed_, other.failed_);
}
