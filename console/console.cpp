// The console streams: the buffered output stream, the line-taking input stream with
// its bulk reads, and the program's own two streams over standard output and input.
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
// passed where they arrive, in the chunk, and the line is taken from its first other byte.
void inputStream::passWhitespace() {
    for (;;) {
        const char* end = line_ + lineLength_;
        const char* stop = skipWhitespace(line_ + linePos_, end);
        linePos_ = static_cast<std::size_t>(stop - line_);
        if (stop != end) {
            return;
        }
        passBlanksBeforeLine();
        if (!lineHasByte()) {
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

// Whether a byte is waiting in the line buffer, taking the next line when the current
// one is used up. Meeting the end of input puts the stream into the failed state.
bool inputStream::lineHasByte() {
    if (linePos_ == lineLength_ && !takeLine()) {
        atEnd_ = true;
        failed_ = true;
        return false;
    }
    return true;
}

// Passes whitespace and line ends in the chunk, with whatever reachLineStart passes
// between them, up to the first byte of the next line or the end of input. A blank line
// costs what a blank does: both are passed by the same scan, and no line is taken for
// either.
void inputStream::passBlanksBeforeLine() {
    while (reachLineStart() && isWhitespace(static_cast<unsigned char>(chunk_[chunkPos_]))) {
        const char* stop = skipWhitespace(chunk_ + chunkPos_, chunk_ + chunkLength_);
        chunkPos_ = static_cast<std::size_t>(stop - chunk_);
    }
}

// Passes, in the chunk, the bytes before the next line that would not stay in it: the
// rest of a line cut by a zero byte, lines cut at their first byte and, under the CR LF
// rules, carriage returns. True with the chunk at the first byte of the line; false when
// the input ends first.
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
    const lineSegment segment = segmentOf(chunk_ + chunkPos_, chunkLength_ - chunkPos_);
    chunkPos_ += segment.length;
    passSegment(segment);
}

// Replaces the used-up line buffer with the next line of input, from its first byte the
// reader keeps up to and including its line end, or up to the end of input; the line
// taken has at least one byte. Returns false, with the line buffer as it was, when the
// input ends first. The line's first bytes come from the chunk; the rest of a long line
// is read straight into the line buffer, so that its bytes are not copied on the way,
// unless memory does not let the line grow by a whole read.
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
    endLine();
    return true;
}

// Takes the chunk's bytes of the current line into the line buffer. True when the line is
// complete: its line end was among them, or no memory was left for a longer line, in
// which case what is there is handed out and the rest of the line stays in the chunk,
// to follow as the next part, so that no byte is lost.
bool inputStream::storeFromChunk() {
    const char* start = chunk_ + chunkPos_;
    const lineSegment segment = segmentOf(start, chunkLength_ - chunkPos_);
    const std::size_t stored = storeInLine(start, segment.kept);
    if (stored < segment.kept) {
        chunkPos_ += stored;
        return true;
    }
    chunkPos_ += segment.length;
    passSegment(segment);
    return segment.endsLine;
}

// Whether the next read of the descriptor can go straight into the line buffer, after
// the line's bytes: the descriptor may give more, and the line has room for a whole read.
bool inputStream::roomForARead() {
    return !sourceEnded_ && growLine(lineLength_ + chunkCapacity_ + 1);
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
