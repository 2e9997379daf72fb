#include "console/console.h"

#include <cstdlib>
#include <cstring>

#include "console/system.h"

// ---------------------------------------------------------------------------
// outputStream

outputStream::outputStream(int fd, bool crlfText)
    : outputStream(fd, consoleSystem::isConsole(fd), crlfText) {}

outputStream::outputStream(int fd, bool lineBuffered, bool crlfText)
    : fd_(fd), lineBuffered_(lineBuffered), crlfText_(crlfText) {}

outputStream::~outputStream() { flush(); }

void outputStream::write(const char* text, std::size_t length) {
    if (!crlfText_) {
        append(text, length);
    } else {
        // Each line end goes out as CR LF.
        std::size_t start = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (text[i] == textMode::lineEnd) {
                append(text + start, i - start);
                append(&textMode::carriageReturn, 1);
                start = i;
            }
        }
        append(text + start, length - start);
    }
    if (lineBuffered_ && std::memchr(text, textMode::lineEnd, length) != nullptr) {
        flush();
    }
}

void outputStream::write(const char* text) { write(text, std::strlen(text)); }

void outputStream::put(char c) { write(&c, 1); }

void outputStream::flush() {
    if (used_ > 0) {
        drain(buffer_, used_);
        used_ = 0;
    }
}

void outputStream::append(const char* text, std::size_t length) {
    if (length > bufferSize - used_) {
        flush();
        if (length >= bufferSize) {
            drain(text, length);
            return;
        }
    }
    std::memcpy(buffer_ + used_, text, length);
    used_ += length;
}

// Hands the bytes to the descriptor. A write that fails (closed descriptor, full
// device, pipe without reader) drops what is left: output failures are not reported.
void outputStream::drain(const char* data, std::size_t length) {
    consoleSystem::writeAll(fd_, data, length);
}

// ---------------------------------------------------------------------------
// inputStream

inputStream::inputStream(int fd, outputStream* tied, bool crlfText)
    : fd_(fd), tied_(tied), crlfText_(crlfText), line_(inlineLine_) {}

inputStream::~inputStream() {
    if (line_ != inlineLine_) {
        std::free(line_);
    }
}

bool inputStream::startRead() {
    if (tied_ != nullptr) {
        tied_->flush();
    }
    skipWhitespace();
    return !failed_;
}

void inputStream::skipWhitespace() {
    for (int c = peek(); c != endOfInput && isWhitespace(c); c = peek()) {
        take();
    }
}

int inputStream::peek() {
    while (linePos_ == lineLength_) {
        if (!fillLine()) {
            atEnd_ = true;
            failed_ = true;
            return endOfInput;
        }
    }
    return static_cast<unsigned char>(line_[linePos_]);
}

void inputStream::take() {
    if (linePos_ < lineLength_) {
        ++linePos_;
    }
}

int inputStream::get() {
    int c = peek();
    take();
    return c;
}

// Replaces the used-up line buffer with the next line of input, up to and including its
// line end, or up to the end of input. Returns false only when no byte at all could be
// had because the input has ended. A line may come out empty (one cut at its first byte
// by a zero byte); the caller then asks again.
bool inputStream::fillLine() {
    lineLength_ = 0;
    linePos_ = 0;
    for (;;) {
        if (chunkPos_ == chunkLength_ && !readChunk()) {
            return lineLength_ > 0;
        }
        const char* start = chunk_ + chunkPos_;
        std::size_t available = chunkLength_ - chunkPos_;
        const void* end = std::memchr(start, textMode::lineEnd, available);
        std::size_t segment =
            end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - start) + 1
                           : available;
        if (!discarding_) {
            const void* zero = std::memchr(start, '\0', segment);
            std::size_t keep =
                zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - start)
                                : segment;
            std::size_t kept = 0;
            while (kept < keep) {
                std::size_t room = lineCapacity_ - lineLength_;
                if (room == 0 && !growLine(lineLength_ + (keep - kept))) {
                    // No memory for a longer line: hand out what is there; the rest of
                    // the line follows as the next line, so no byte is lost.
                    chunkPos_ += kept;
                    return true;
                }
                std::size_t part = keep - kept < lineCapacity_ - lineLength_
                                       ? keep - kept
                                       : lineCapacity_ - lineLength_;
                if (!appendToLine(start + kept, part)) {
                    // The input ended inside the line (text mode's end mark).
                    return lineLength_ > 0;
                }
                kept += part;
            }
            if (zero != nullptr) {
                discarding_ = true;
            }
        }
        chunkPos_ += segment;
        if (end != nullptr) {
            discarding_ = false;
            return true;
        }
    }
}

// Copies bytes of one input line into the line buffer, which has room for them.
// Returns false when the text-mode end mark ended the input on the way.
bool inputStream::appendToLine(const char* data, std::size_t length) {
    if (!crlfText_) {
        std::memcpy(line_ + lineLength_, data, length);
        lineLength_ += length;
        return true;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (data[i] == textMode::endOfFileMark) {
            sourceEnded_ = true;
            chunkPos_ = chunkLength_ = 0;
            return false;
        }
        if (data[i] != textMode::carriageReturn) {
            line_[lineLength_++] = data[i];
        }
    }
    return true;
}

bool inputStream::growLine(std::size_t needed) {
    std::size_t capacity = lineCapacity_;
    while (capacity < needed) {
        capacity *= 2;
    }
    char* grown = nullptr;
    if (line_ == inlineLine_) {
        grown = static_cast<char*>(std::malloc(capacity));
        if (grown != nullptr) {
            std::memcpy(grown, line_, lineLength_);
        }
    } else {
        grown = static_cast<char*>(std::realloc(line_, capacity));
    }
    if (grown == nullptr) {
        return false;
    }
    line_ = grown;
    lineCapacity_ = capacity;
    return true;
}

// Reads the next chunk of bytes from the descriptor, flushing the tied output first so
// that a prompt is visible before the program waits. False at the end of input, which
// includes a closed or unreadable descriptor.
bool inputStream::readChunk() {
    chunkPos_ = chunkLength_ = 0;
    if (sourceEnded_) {
        return false;
    }
    if (tied_ != nullptr) {
        tied_->flush();
    }
    chunkLength_ = consoleSystem::readSome(fd_, chunk_, chunkSize);
    if (chunkLength_ == 0) {
        sourceEnded_ = true;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The program's own streams

outputStream& consoleOut() {
    // A write to a pipe whose reader has gone must fail as a write, not end the
    // program by signal; the failure is then dropped like any other.
    static const bool prepared = (consoleSystem::prepareStandardStreams(), true);
    static outputStream out(1);
    (void)prepared;
    return out;
}

inputStream& consoleIn() {
    static inputStream in(0, &consoleOut());
    return in;
}
