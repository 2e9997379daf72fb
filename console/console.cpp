// The console streams: the buffered output stream, the input stream that takes whole
// lines (joined across zero bytes) and passes whitespace before them where it arrives, and
// the program's own two streams over standard output and input.
// Every call into the operating system goes through console/system.h.

#include "console/console.h"

#include <cstdlib>
#include <cstring>

#include "characters/characters.h"
#include "console/system.h"

namespace {

constexpr int standardInput = 0;
constexpr int standardOutput = 1;

// Standard output, once the standard streams are prepared for their first byte.
int preparedStandardOutput() {
    consoleSystem::prepareStandardStreams();
    return standardOutput;
}

}  // namespace

// ---------------------------------------------------------------------------
// outputStream

outputStream::outputStream(int fd, buffering mode, bool crlfText)
    : fd_(fd),
      lineBuffered_(mode == buffering::byLine ||
                    (mode == buffering::asDevice && consoleSystem::isConsole(fd))),
      crlfText_(crlfText) {}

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

void outputStream::writeBuffer() {
    consoleSystem::writeAll(fd_, buffer_, used_);
    used_ = 0;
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
inputStream::inputStream(int fd, outputStream* tied, bool crlfText, reallocator grow)
    : fd_(fd), tied_(tied), crlfText_(crlfText), grow_(grow), line_(inlineLine_) {
    endLine();
}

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

// Within the line first; once the line is used up, the blanks before the next line are
// passed where they arrive, in the chunk, and the line itself is left to be taken when a
// reader asks for its bytes: a read that fails in the failed state takes no line.
void inputStream::passWhitespace() {
    const char* stop = skipWhitespace(line_ + linePos_, line_ + lineLength_);
    linePos_ = static_cast<std::size_t>(stop - line_);
    if (linePos_ == lineLength_ && !passBlanksBeforeLine()) {
        atEnd_ = true;
        failed_ = true;
    }
}

// The line buffer is used up: takes the next line, or meets the end of input, which puts
// the stream into the failed state (as does a line lost for want of memory).
bool inputStream::takeLineOrEnd() {
    if (takeLine()) {
        return true;
    }
    atEnd_ = true;
    failed_ = true;
    return false;
}

// Passes whitespace and line ends in the chunk, with whatever reachLineStart passes
// between them, up to the first byte of the next line (true) or the end of input (false).
// A blank line costs what a blank does: both are passed by the same scan, and no line is
// taken for either.
bool inputStream::passBlanksBeforeLine() {
    while (reachLineStart()) {
        if (!isWhitespace(static_cast<unsigned char>(chunk_[chunkPos_]))) {
            return true;
        }
        const char* stop = skipWhitespace(chunk_ + chunkPos_, chunk_ + chunkLength_);
        chunkPos_ = static_cast<std::size_t>(stop - chunk_);
    }
    return false;
}

// Passes, in the chunk, the bytes before the next line that would not stay in it: a line
// cut at its first byte by a zero byte and, under the CR LF rules, carriage returns. True
// with the chunk at the first byte of the line; false when the input ends first.
bool inputStream::reachLineStart() {
    for (;;) {
        if (chunkPos_ == chunkLength_ && !readChunk()) {
            return false;
        }
        const char first = chunk_[chunkPos_];
        if (discarding_ || first == '\0') {
            passCutLine();
        } else if (crlfText_ && first == textMode::carriageReturn) {
            ++chunkPos_;
        } else {
            return true;
        }
    }
}

// Passes what the chunk holds of a line that a zero byte cuts, from the zero byte or from
// where the cut went on, up to and including its line end.
void inputStream::passCutLine() {
    const char* from = chunk_ + chunkPos_;
    const void* end = std::memchr(from, textMode::lineEnd, chunkLength_ - chunkPos_);
    discarding_ = end == nullptr;
    chunkPos_ = end != nullptr
                    ? static_cast<std::size_t>(static_cast<const char*>(end) - chunk_) + 1
                    : chunkLength_;
}

// Replaces the used-up line buffer with the next line of input, from its first byte the
// reader keeps up to and including its line end, or up to the end of input; the line
// taken has at least one byte. Returns false when the input ends first (the line buffer
// as it was), or when no memory could be had for the line (the line lost, and the input
// read no more). The line's first bytes come from the chunk; the rest of a long line is
// read straight into the line buffer, so that its bytes are not copied on the way, unless
// memory does not let the line grow by a whole read.
bool inputStream::takeLine() {
    if (!reachLineStart()) {
        return false;
    }
    lineLength_ = 0;
    linePos_ = 0;
    bool complete = storeFromChunk();
    while (!complete) {
        complete = roomForARead() ? readIntoLine() : !readChunk() || storeFromChunk();
    }
    if (outOfMemory_) {
        lineLength_ = 0;
        sourceEnded_ = true;
    }
    endLine();
    return !outOfMemory_;
}

// Takes the chunk's bytes of the current line into the line buffer. True when the line is
// complete, or lost.
bool inputStream::storeFromChunk() {
    const lineBytes taken = appendLineBytes(chunk_ + chunkPos_, chunkLength_ - chunkPos_);
    chunkPos_ += taken.length;
    return taken.endsLine;
}

// Whether the next read of the descriptor can go straight into the line buffer, after
// the line's bytes: the descriptor may give more, and the line has room for a whole read.
bool inputStream::roomForARead() {
    return !sourceEnded_ && growLine(lineLength_ + chunkCapacity_ + 1);
}

// Appends to the line the bytes of `data` that belong to it, up to and including its line
// end: all but each zero byte and what follows it up to and including its line end, after
// which the line goes on; under the CR LF rules, all but carriage returns. `data` may lie
// in the line buffer just after the line's bytes (a read straight into the line): the
// bytes then only move down, and the buffer already has room for them all, so that it is
// not moved. Sets outOfMemory_ when the line cannot grow.
inputStream::lineBytes inputStream::appendLineBytes(const char* data, std::size_t length) {
    std::size_t at = 0;
    while (at < length) {
        const char* from = data + at;
        const std::size_t left = length - at;
        const void* lineEnd = std::memchr(from, textMode::lineEnd, left);
        const std::size_t segment =
            lineEnd != nullptr
                ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - from) + 1
                : left;
        if (discarding_) {
            at += segment;
            discarding_ = lineEnd == nullptr;
            continue;
        }
        const void* zero = std::memchr(from, '\0', segment);
        const std::size_t kept =
            zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - from)
                            : segment;
        if (!growLine(lineLength_ + kept + 1)) {
            outOfMemory_ = true;
            return {at, true};
        }
        lineLength_ += keepLineBytes(line_ + lineLength_, from, kept);
        if (zero != nullptr) {
            at += kept + 1;
            discarding_ = true;
        } else if (lineEnd != nullptr) {
            return {at + segment, true};
        } else {
            at += segment;
        }
    }
    return {at, false};
}

// Moves `length` bytes from `from` to `to` (which may be the same place or lower) as
// they belong in a line, and returns how many there are then: carriage returns are
// dropped when the CR LF rules are on.
std::size_t inputStream::keepLineBytes(char* to, const char* from, std::size_t length) const {
    if (!crlfText_) {
        if (to != from) {
            std::memmove(to, from, length);
        }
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

// Reads the next chunk of bytes from the descriptor. False at the end of input.
bool inputStream::readChunk() {
    haveChunk();
    chunkPos_ = 0;
    chunkLength_ = readSource(chunk_);
    return chunkLength_ > 0;
}

// Reads up to a chunk of bytes from the descriptor straight after the line's bytes (the
// line buffer has room for them), and makes those of the line part of it, as the chunk's
// bytes are. What follows the line end goes to the chunk for the lines after it, before
// the line's terminating zero byte can overwrite the first of them. True when the line is
// complete: its line end arrived, or the input has ended.
bool inputStream::readIntoLine() {
    char* start = line_ + lineLength_;
    const std::size_t length = readSource(start);
    if (length == 0) {
        return true;
    }
    const lineBytes taken = appendLineBytes(start, length);
    chunkPos_ = 0;
    chunkLength_ = length - taken.length;
    std::memcpy(chunk_, start + taken.length, chunkLength_);
    return taken.endsLine;
}

// Reads up to a chunk of bytes (what the chunk holds) from the descriptor into `into`,
// flushing the tied output first so that a prompt is visible before the program waits.
// Returns 0 at the end of input, which includes a closed or unreadable descriptor, and
// reads no more after it. With the CR LF rules on, the byte stream itself ends at its
// first byte 26: the bytes stop before it and the descriptor is read no more.
std::size_t inputStream::readSource(char* into) {
    if (sourceEnded_) {
        return 0;
    }
    if (tied_ != nullptr) {
        tied_->flush();
    }
    // No more than the chunk holds: what follows a line end read straight into the line
    // is moved there.
    std::size_t length = consoleSystem::readSome(fd_, into, chunkCapacity_);
    if (crlfText_) {
        const void* mark = std::memchr(into, textMode::endOfFileMark, length);
        if (mark != nullptr) {
            length = static_cast<std::size_t>(static_cast<const char*>(mark) - into);
            sourceEnded_ = true;
        }
    }
    if (length == 0) {
        sourceEnded_ = true;
    }
    return length;
}

// Room for `needed` bytes in the line buffer, which moves from the inline line to the
// heap on its first growth.
bool inputStream::growLine(std::size_t needed) {
    if (needed <= lineCapacity_) {
        return true;
    }
    char* onHeap = line_ != inlineLine_ ? line_ : nullptr;
    std::size_t capacity = lineCapacity_;
    char* grown = growBlock(grow_, onHeap, capacity, needed);
    if (grown == nullptr) {
        return false;
    }
    if (onHeap == nullptr) {
        std::memcpy(grown, inlineLine_, lineLength_);
    }
    line_ = grown;
    lineCapacity_ = capacity;
    return true;
}

// ---------------------------------------------------------------------------
// The program's own streams

outputStream& consoleOut() {
    static outputStream out(preparedStandardOutput());
    return out;
}

inputStream& consoleIn() {
    static inputStream in(standardInput, &consoleOut());
    return in;
}
