// The console streams: the buffered output stream, the line-taking input stream with
// its bulk reads, and the program's own two streams over standard output and input.
// Every call into the operating system goes through console/system.h.

#include "console/console.h"

#include <cstdlib>
#include <cstring>

#include "console/system.h"

namespace {

constexpr int standardInput = 0;
constexpr int standardOutput = 1;

}  // namespace

// ---------------------------------------------------------------------------
// outputStream

outputStream::outputStream(int fd, bool crlfText)
    : outputStream(fd, consoleSystem::isConsole(fd), crlfText) {}

outputStream::outputStream(int fd, bool lineBuffered, bool crlfText)
    : fd_(fd), lineBuffered_(lineBuffered), crlfText_(crlfText) {}

outputStream::~outputStream() {
    flush();
    std::free(buffer_);
}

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
        consoleSystem::writeAll(fd_, buffer_, used_);
        used_ = 0;
    }
}

void outputStream::append(const char* text, std::size_t length) {
    if (length == 0) {
        return;
    }
    if (!bufferTried_) {
        // Left uninitialised: only its first used_ bytes are ever read, each written first.
        bufferTried_ = true;
        buffer_ = static_cast<char*>(std::malloc(bufferSize));
        capacity_ = buffer_ != nullptr ? bufferSize : 0;
    }
    if (length > capacity_ - used_) {
        flush();
        if (length >= capacity_) {
            consoleSystem::writeAll(fd_, text, length);
            return;
        }
    }
    std::memcpy(buffer_ + used_, text, length);
    used_ += length;
}

// ---------------------------------------------------------------------------
// inputStream

// The inline line and the chunks are left uninitialised: only the bytes below lineLength_
// and chunkLength_ are read, each written first. Clearing the 64 KB chunk would touch
// sixteen pages at every start, most of which a short input never reaches.
// cppcheck-suppress uninitMemberVar ; inlineLine_ and inlineChunk_, see above
inputStream::inputStream(int fd, outputStream* tied, bool crlfText)
    : fd_(fd), tied_(tied), crlfText_(crlfText), line_(inlineLine_) {}

inputStream::~inputStream() {
    if (line_ != inlineLine_) {
        std::free(line_);
    }
    if (chunk_ != inlineChunk_) {
        std::free(chunk_);
    }
}

// Allocates the chunk at the first call.
void inputStream::haveChunk() {
    if (chunk_ == nullptr) {
        chunk_ = static_cast<char*>(std::malloc(chunkSize));
        chunkCapacity_ = chunkSize;
        if (chunk_ == nullptr) {
            chunk_ = inlineChunk_;
            chunkCapacity_ = sizeof inlineChunk_;
        }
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
    while (lineHasByte(true)) {
        const char* end = line_ + lineLength_;
        const char* stop = ::skipWhitespace(line_ + linePos_, end);
        linePos_ = static_cast<std::size_t>(stop - line_);
        if (stop != end) {
            return;
        }
    }
}

textSpan inputStream::takeDigits() { return takeRun(skipDigits); }

textSpan inputStream::takeWord() { return takeRun(findWhitespace); }

// Takes the run of bytes from the current position to where runEnd says it stops,
// within the current part of the line.
textSpan inputStream::takeRun(const char* (*runEnd)(const char*, const char*)) {
    if (!lineHasByte()) {
        return {};
    }
    const char* begin = line_ + linePos_;
    const char* end = runEnd(begin, line_ + lineLength_);
    linePos_ = static_cast<std::size_t>(end - line_);
    return {begin, end};
}

int inputStream::peek() {
    if (!lineHasByte()) {
        return endOfInput;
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

// Whether a byte is waiting in the line buffer, taking new lines while the current one
// is used up. Meeting the end of input puts the stream into the failed state. When the
// caller is skipping whitespace, the lines taken need not keep their leading whitespace.
bool inputStream::lineHasByte(bool skippingWhitespace) {
    while (linePos_ == lineLength_) {
        if (!fillLine(skippingWhitespace)) {
            atEnd_ = true;
            failed_ = true;
            return false;
        }
    }
    return true;
}

// Replaces the used-up line buffer with the next line of input, up to and including its
// line end, or up to the end of input. Returns false only when no byte at all could be
// had because the input has ended. A line may come out empty (one cut at its first byte
// by a zero byte); the caller then asks again.
//
// A line taken for a reader that is skipping whitespace does not store the whitespace
// it starts with: the reader would pass over it at once, and nothing can go back to it,
// so a long run of blanks costs no memory. The line is still taken whole before the
// reader looks at it.
bool inputStream::fillLine(bool skippingWhitespace) {
    lineLength_ = 0;
    linePos_ = 0;
    for (;;) {
        if (chunkPos_ == chunkLength_) {
            // A long line is read straight into the line buffer, so that its bytes are
            // not copied on the way; the start of a line, and a line that memory does
            // not let grow, go through the chunk.
            if (lineLength_ > 0 && !sourceEnded_ && roomToReadIntoLine()) {
                if (readIntoLine()) {
                    return true;
                }
                continue;
            }
            if (!readChunk()) {
                return lineLength_ > 0;
            }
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
            if (skippingWhitespace && lineLength_ == 0) {
                kept = static_cast<std::size_t>(::skipWhitespace(start, start + keep) - start);
            }
            while (kept < keep) {
                std::size_t room = lineCapacity_ - lineLength_;
                if (room == 0 && !growLine(lineLength_ + (keep - kept))) {
                    // No memory for a longer line: hand out what is there; the rest of
                    // the line follows as the next part, so no byte is lost.
                    chunkPos_ += kept;
                    return true;
                }
                room = lineCapacity_ - lineLength_;
                std::size_t part = keep - kept < room ? keep - kept : room;
                appendToLine(start + kept, part);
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

// Copies bytes of one input line into the line buffer, which has room for them,
// dropping carriage returns when the CR LF rules are on.
void inputStream::appendToLine(const char* data, std::size_t length) {
    lineLength_ += keepLineBytes(line_ + lineLength_, data, length);
}

// Moves `length` bytes from `from` to `to` (which may be the same place or lower) as
// they belong in a line, and returns how many there are then: carriage returns are
// dropped when the CR LF rules are on.
std::size_t inputStream::keepLineBytes(char* to, const char* from, std::size_t length) const {
    if (!crlfText_) {
        std::memmove(to, from, length);
        return length;
    }
    const char* end = from + length;
    char* out = to;
    while (from < end) {
        const void* cr =
            std::memchr(from, textMode::carriageReturn, static_cast<std::size_t>(end - from));
        const char* stop = cr != nullptr ? static_cast<const char*>(cr) : end;
        std::size_t run = static_cast<std::size_t>(stop - from);
        std::memmove(out, from, run);
        out += run;
        from = cr != nullptr ? stop + 1 : end;
    }
    return static_cast<std::size_t>(out - to);
}

// Whether the line buffer has room for a whole chunk after its bytes, growing it if
// needed.
bool inputStream::roomToReadIntoLine() {
    return lineCapacity_ - lineLength_ >= chunkSize || growLine(lineLength_ + chunkSize);
}

// Reads up to a chunk of bytes from the descriptor straight after the line's bytes, and
// makes them part of the line as fillLine does: up to the line end, less any cut by a
// zero byte, less carriage returns under the CR LF rules. What follows the line end goes
// to the chunk for the lines after it. True when the line end arrived; false when more
// is to come or the input has ended.
bool inputStream::readIntoLine() {
    if (tied_ != nullptr) {
        tied_->flush();
    }
    haveChunk();
    // No more than the chunk holds: what follows the line end is kept there.
    char* start = line_ + lineLength_;
    std::size_t length = consoleSystem::readSome(fd_, start, chunkCapacity_);
    if (crlfText_) {
        const void* mark = std::memchr(start, textMode::endOfFileMark, length);
        if (mark != nullptr) {
            length = static_cast<std::size_t>(static_cast<const char*>(mark) - start);
            sourceEnded_ = true;
        }
    }
    if (length == 0) {
        sourceEnded_ = true;
        return false;
    }
    const void* end = std::memchr(start, textMode::lineEnd, length);
    const std::size_t segment =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - start) + 1
                       : length;
    chunkPos_ = 0;
    chunkLength_ = length - segment;
    std::memcpy(chunk_, start + segment, chunkLength_);
    if (!discarding_) {
        const void* zero = std::memchr(start, '\0', segment);
        const std::size_t keep =
            zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - start)
                            : segment;
        lineLength_ += keepLineBytes(start, start, keep);
        discarding_ = zero != nullptr;
    }
    if (end != nullptr) {
        discarding_ = false;
        return true;
    }
    return false;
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
    consoleSystem::adviseGrownBuffer(line_, lineCapacity_);
    return true;
}

// Reads the next chunk of bytes from the descriptor, flushing the tied output first so
// that a prompt is visible before the program waits. False at the end of input, which
// includes a closed or unreadable descriptor. With the CR LF rules on, the byte stream
// itself ends at the first byte 26: the chunk stops before it and the descriptor is
// read no more.
bool inputStream::readChunk() {
    chunkPos_ = chunkLength_ = 0;
    if (sourceEnded_) {
        return false;
    }
    if (tied_ != nullptr) {
        tied_->flush();
    }
    haveChunk();
    chunkLength_ = consoleSystem::readSome(fd_, chunk_, chunkCapacity_);
    if (crlfText_) {
        const void* mark = std::memchr(chunk_, textMode::endOfFileMark, chunkLength_);
        if (mark != nullptr) {
            chunkLength_ = static_cast<std::size_t>(static_cast<const char*>(mark) - chunk_);
            sourceEnded_ = true;
        }
    }
    if (chunkLength_ == 0) {
        sourceEnded_ = true;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The program's own streams

outputStream& consoleOut() {
    static const bool prepared = (consoleSystem::prepareStandardStreams(), true);
    static outputStream out(standardOutput);
    (void)prepared;
    return out;
}

inputStream& consoleIn() {
    static inputStream in(standardInput, &consoleOut());
    return in;
}
