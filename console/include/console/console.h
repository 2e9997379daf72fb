#ifndef CONSOLE_CONSOLE_H
#define CONSOLE_CONSOLE_H

// The console layer: one buffered output stream over standard output and one input
// stream over standard input, tied to it, and the rules by which input is read (whole
// lines, whitespace, zero bytes, CR LF text, the rest of a line handed out in place).
// Every program reads and writes through these. Beside this header: the growable text
// (console/textBuffer.h), the read of a word (console/readWord.h), the text-mode rules
// (console/textMode.h) and the calls into the operating system (console/system.h). No
// number rule lives here: numbers are numio's, and their reads on these streams are
// numberStreams'.

#include <cstddef>
#include <cstdlib>

#include "characters/characters.h"
#include "console/textBuffer.h"
#include "console/textMode.h"

// A run of bytes handed out by an input stream: [begin, end), inside the stream's line
// buffer. The line's bytes are followed by a zero byte, so `*end` can always be read and
// the text from `begin` is a zero-terminated text running to the end of the line. Valid
// until the stream takes its next line (see inputStream).
struct textSpan {
    const char* begin = nullptr;
    const char* end = nullptr;

    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    bool empty() const { return begin == end; }
};

// A buffered output stream over a file descriptor. Line-buffered (each line end
// written flushes) when asked, fully buffered otherwise. A failed write is dropped
// silently: the stream never reports it and the program carries on.
class outputStream {
public:
    // When the stream hands its bytes to the descriptor: as suits the device (line by
    // line exactly when it is a terminal), at each line end, or when the buffer is full
    // or flushed.
    enum class buffering { asDevice, byLine, full };

    explicit outputStream(int fd, buffering mode = buffering::asDevice,
                          bool crlfText = textMode::crlfText);
    virtual ~outputStream();  // flushes

    outputStream(const outputStream&) = delete;
    outputStream& operator=(const outputStream&) = delete;

    void write(const char* text, std::size_t length);
    void write(const char* text);  // a zero-terminated text
    void put(char c);
    // Every read flushes the stream tied to it: with nothing buffered, that is one test.
    void flush() {
        if (used_ > 0) {
            writeBuffer();
        }
    }

private:
    void append(const char* text, std::size_t length);
    void writeBuffer();

    static constexpr std::size_t bufferSize = 8192;

    int fd_;
    bool lineBuffered_;
    bool crlfText_;
    std::size_t used_ = 0;
    // Allocated at the first write, so that a stream costs no static storage: the
    // program's streams are statics, and what a program holds before main is what a
    // memory limit must leave room for. Without memory for it, every write goes straight
    // to the descriptor (capacity 0).
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    bool bufferTried_ = false;
};

// An input stream over a file descriptor, taken a whole line at a time into a line
// buffer that grows as needed, so that a line always lies whole, in one piece, in memory.
// A zero byte cuts its line: it, the rest of that line and its line end never reach the
// reader, and the line goes on with the next line of input, joined to it in the buffer.
// The stream has a failed state, set by a failed read (setFailed) or by meeting the end of
// input, and kept for the rest of the run. A closed or unreadable descriptor counts as the
// end of input; once the end has been met, nothing waits any more.
//
// Whitespace and line ends before a value are passed over where they arrive, a read at a
// time, without being taken as lines: a million empty lines cost what a million blanks
// do. The next line is taken, from its first byte that is no whitespace, only when a
// reader asks for its bytes (peek, startReadInPlace); the line before it, and the spans
// handed out of it, stay in place until then, and for good when the input ends first.
//
// When no memory can be had for a line, the line is lost and the stream ends there, as at
// the end of input; outOfMemory() then tells why it ended.
//
// With the CR LF rules on, carriage returns are dropped from the lines, and the input
// ends at its first byte 26, wherever it stands: nothing after it is read, and a zero
// byte before it on the same line does not hide it.
class inputStream {
public:
    static constexpr int endOfInput = -1;

    // Every read of this stream that may wait first flushes `tied` (may be null). The line
    // buffer grows through `grow`.
    inputStream(int fd, outputStream* tied, bool crlfText = textMode::crlfText,
                reallocator grow = std::realloc);
    virtual ~inputStream();

    inputStream(const inputStream&) = delete;
    inputStream& operator=(const inputStream&) = delete;

    // The common start of every read: flush the tied output, skip whitespace across
    // lines (waiting for more input when only whitespace is left), then tell whether a
    // value may be read. False when the stream is in the failed state, which includes
    // having met the end of input while skipping. Takes no line.
    bool startRead() {
        if (tied_ != nullptr) {
            tied_->flush();
        }
        passWhitespaceBeforeValue();
        return !failed_;
    }

    // startRead for a reader that scans the line in place and then takes what it used
    // (takeTo): the rest of the line from the value's first byte on, up to and including
    // its line end (none when the input ended the line), nothing of it taken. The bytes
    // are followed by a zero byte. Empty when startRead is false, or when no memory could
    // be had for the line.
    textSpan startReadInPlace() {
        if (!startRead() || !lineHasByte()) {
            return {};
        }
        return {line_ + linePos_, line_ + lineLength_};
    }

    // Take the bytes of the span startReadInPlace gave, up to `to`.
    void takeTo(const char* to) { linePos_ = static_cast<std::size_t>(to - line_); }

    // The next character (0 to 255) without taking it; endOfInput when the input has
    // ended, which also puts the stream into the failed state. Takes a new line when the
    // current one is used up.
    int peek() { return lineHasByte() ? static_cast<unsigned char>(line_[linePos_]) : endOfInput; }

    // Take the character that peek returned. Does nothing at the end of input.
    void take() {
        if (linePos_ < lineLength_) {
            ++linePos_;
        }
    }

    void setFailed() { failed_ = true; }
    bool failed() const { return failed_; }
    bool atEnd() const { return atEnd_; }
    // Whether the stream ended because no memory could be had for a line.
    bool outOfMemory() const { return outOfMemory_; }

private:
    // What appendLineBytes took of the bytes it was given.
    struct lineBytes {
        std::size_t length;  // bytes passed, kept or dropped
        bool endsLine;       // the line is complete (or lost for want of memory)
    };

    // passWhitespace, with the usual case first, where each read starts: a blank at most,
    // then the value, in the line. Here, so that a read along a line of values passes its
    // blank where it is called. The zero byte after the line's bytes is no whitespace, so
    // the step stops there at the latest.
    void passWhitespaceBeforeValue() {
        const char* p = line_ + linePos_;
        p += isWhitespace(static_cast<unsigned char>(*p)) ? 1 : 0;
        linePos_ = static_cast<std::size_t>(p - line_);
        if (linePos_ == lineLength_ || isWhitespace(static_cast<unsigned char>(*p))) {
            passWhitespace();
        }
    }
    // Whether a byte is waiting in the line buffer, taking the next line when the current
    // one is used up.
    bool lineHasByte() { return linePos_ < lineLength_ || takeLineOrEnd(); }
    void passWhitespace();
    bool takeLineOrEnd();
    bool passBlanksBeforeLine();
    bool reachLineStart();
    void passCutLine();
    bool takeLine();
    bool storeFromChunk();
    bool roomForARead();
    lineBytes appendLineBytes(const char* data, std::size_t length);
    std::size_t keepLineBytes(char* to, const char* from, std::size_t length) const;
    void haveChunk();
    bool readChunk();
    bool readIntoLine();
    std::size_t readSource(char* into);
    bool growLine(std::size_t needed);
    void endLine() { line_[lineLength_] = '\0'; }

    static constexpr std::size_t chunkSize = 65536;
    static constexpr std::size_t inlineLineSize = 256;

    int fd_;
    outputStream* tied_;
    bool crlfText_;
    bool failed_ = false;
    bool atEnd_ = false;        // the reader has met the end of input
    bool sourceEnded_ = false;  // the descriptor gave its end; read it no more
    bool outOfMemory_ = false;  // a line was lost for want of memory
    bool discarding_ = false;   // after a zero byte: dropping the rest of its line
    reallocator grow_;

    char* line_;  // lineLength_ bytes and a zero byte
    std::size_t lineCapacity_ = inlineLineSize;
    std::size_t lineLength_ = 0;
    std::size_t linePos_ = 0;
    char inlineLine_[inlineLineSize];

    std::size_t chunkLength_ = 0;
    std::size_t chunkPos_ = 0;
    // Allocated at the first read, as the output stream's buffer is; without memory for
    // it, the small inline chunk serves, and each read asks for that much.
    char* chunk_ = nullptr;
    std::size_t chunkCapacity_ = 0;
    char inlineChunk_[inlineLineSize];
};

// The program's standard output and standard input streams. Standard output is
// flushed however the program ends: when main returns or when it calls std::exit.
// A write to a closed pipe does not raise a signal that would end the program.
outputStream& consoleOut();
inputStream& consoleIn();

#endif
