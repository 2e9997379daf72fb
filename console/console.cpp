// The console streams: the buffered output stream, the line-taking input stream with
// its bulk reads, and the program's own two streams over standard output and input.
// Every call into the operating system goes through console/system.h.

#include "console/console.h"

#include <cstdlib>
#include <cstring>

#include "console/characters.h"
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

bool inputStream::startRead() {
    if (tied_ != nullptr) {
        tied_->flush();
    }
    passWhitespace();
    return !failed_;
}

void inputStream::passWhitespace() {
    while (lineHasByte(true)) {
        const char* end = line_ + lineLength_;
        const char* stop = skipWhitespace(line_ + linePos_, end);
        linePos_ = static_cast<std::size_t>(stop - line_);
        if (stop != end) {
            return;
        }
    }
}

textSpan inputStream::takeDigits() { return takeRun(skipDigits); }

textSpan inputStream::takeWord() { return takeRun(findWhitespace); }

textSpan inputStream::startReadInPlace() {
    if (!startRead()) {
        return {};
    }
    // Past the whitespace, a byte is waiting in the line: startRead met no end.
    return {line_ + linePos_, line_ + lineLength_};
}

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

// Whether a byte is waiting in the line buffer, taking the next line when the current
// one is used up. Meeting the end of input puts the stream into the failed state.
bool inputStream::lineHasByte(bool skippingWhitespace) {
    if (linePos_ == lineLength_ && !fillLine(skippingWhitespace)) {
        atEnd_ = true;
        failed_ = true;
        return false;
    }
    return true;
}

// Replaces the used-up line buffer with the next line of input, from its first byte the
// reader keeps up to and including its line end, or up to the end of input; the line
// taken has at least one byte. Before the line, the rest of a line cut by a zero byte,
// lines cut at their first byte, carriage returns under the CR LF rules and, for a reader
// that is skipping whitespace, all whitespace and line ends are passed over in the chunk,
// where they arrive, without touching the line buffer. Returns false, with the line buffer
// as it was, when the input ends first.
bool inputStream::fillLine(bool skippingWhitespace) {
    bool started = false;
    for (;;) {
        if (chunkPos_ == chunkLength_) {
            // The rest of a long line is read straight into the line buffer, so that its
            // bytes are not copied on the way; the start of a line, and a line that
            // memory does not let grow, go through the chunk.
            if (started && !sourceEnded_ && growLine(lineLength_ + chunkCapacity_ + 1)) {
                if (readIntoLine()) {
                    break;
                }
                continue;
            }
            if (!readChunk()) {
                if (!started) {
                    return false;
                }
                break;
            }
        }
        if (!started && !discarding_) {
            // Bytes that would not stay in the line do not start it: whitespace for a reader
            // that is skipping it, and carriage returns under the CR LF rules.
            const char* from = chunk_ + chunkPos_;
            const char* end = chunk_ + chunkLength_;
            const char* stop = skippingWhitespace ? skipWhitespace(from, end) : from;
            while (crlfText_ && stop != end && *stop == textMode::carriageReturn) {
                ++stop;
            }
            chunkPos_ = static_cast<std::size_t>(stop - chunk_);
            if (chunkPos_ == chunkLength_) {
                continue;
            }
        }
        const char* start = chunk_ + chunkPos_;
        const lineSegment segment = segmentOf(start, chunkLength_ - chunkPos_);
        if (!started) {
            if (segment.kept == 0) {
                chunkPos_ += segment.length;
                passSegment(segment);
                continue;
            }
            started = true;
            lineLength_ = 0;
            linePos_ = 0;
        }
        const std::size_t stored = storeInLine(start, segment.kept);
        if (stored < segment.kept) {
            // No memory for a longer line: hand out what is there; the rest of the line
            // follows as the next part, so no byte is lost.
            chunkPos_ += stored;
            break;
        }
        chunkPos_ += segment.length;
        passSegment(segment);
        if (segment.endsLine) {
            break;
        }
    }
    endLine();
    return true;
}

// The part of the `length` bytes at `data`, the next bytes of input, that belongs to the
// current line (up to and including its line end), and how many of them the reader
// keeps: those before a zero byte, none once a zero byte has cut the line.
inputStream::lineSegment inputStream::segmentOf(const char* data, std::size_t length) const {
    lineSegment segment{};
    const void* end = std::memchr(data, textMode::lineEnd, length);
    segment.endsLine = end != nullptr;
    segment.length = segment.endsLine
                         ? static_cast<std::size_t>(static_cast<const char*>(end) - data) + 1
                         : length;
    if (discarding_) {
        segment.cut = true;
    } else {
        const void* zero = std::memchr(data, '\0', segment.length);
        segment.cut = zero != nullptr;
        segment.kept = segment.cut ? static_cast<std::size_t>(static_cast<const char*>(zero) - data)
                                   : segment.length;
    }
    return segment;
}

// Carries a cut by a zero byte on to the next bytes of its line, once the segment has
// been passed; its line end ends the cut.
void inputStream::passSegment(const lineSegment& segment) {
    discarding_ = segment.cut && !segment.endsLine;
}

// Appends bytes of the line to the line buffer, growing it as needed, and returns how
// many of them it took: fewer than `length` only when no memory was left for more.
std::size_t inputStream::storeInLine(const char* data, std::size_t length) {
    std::size_t stored = 0;
    while (stored < length) {
        if (lineLength_ + 1 == lineCapacity_ && !growLine(lineLength_ + (length - stored) + 1)) {
            break;
        }
        const std::size_t room = lineCapacity_ - 1 - lineLength_;
        const std::size_t part = length - stored < room ? length - stored : room;
        lineLength_ += keepLineBytes(line_ + lineLength_, data + stored, part);
        stored += part;
    }
    return stored;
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

// Reads the next chunk of bytes from the descriptor. False at the end of input.
bool inputStream::readChunk() {
    haveChunk();
    chunkPos_ = 0;
    chunkLength_ = readSource(chunk_);
    return chunkLength_ > 0;
}

// Reads up to a chunk of bytes from the descriptor straight after the line's bytes (the
// line buffer has room for them), and makes them part of the line as the chunk's bytes
// are: up to the line end, less any cut by a zero byte, less carriage returns under the
// CR LF rules. What follows the line end goes to the chunk for the lines after it. True
// when the line is complete: its line end arrived, or the input has ended.
bool inputStream::readIntoLine() {
    char* start = line_ + lineLength_;
    const std::size_t length = readSource(start);
    if (length == 0) {
        return true;
    }
    const lineSegment segment = segmentOf(start, length);
    chunkPos_ = 0;
    chunkLength_ = length - segment.length;
    std::memcpy(chunk_, start + segment.length, chunkLength_);
    lineLength_ += keepLineBytes(start, start, segment.kept);
    passSegment(segment);
    return segment.endsLine;
}

// Reads up to a chunk of bytes (what the chunk holds) from the descriptor into `into`,
// flushing the tied output
// first so that a prompt is visible before the program waits. Returns 0 at the end of
// input, which includes a closed or unreadable descriptor, and reads no more after it.
// With the CR LF rules on, the byte stream itself ends at its first byte 26: the bytes
// stop before it and the descriptor is read no more.
std::size_t inputStream::readSource(char* into) {
    if (sourceEnded_) {
        return 0;
    }
    if (tied_ != nullptr) {
        tied_->flush();
    }
    // No more than the chunk holds: what follows a line end read straight into the line
    // is kept there.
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
