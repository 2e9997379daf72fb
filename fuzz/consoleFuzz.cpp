// Differential fuzzer of the console input stream: the fuzz bytes become the standard
// input of an inputStream, and the words it yields, with its failed and end states, are
// compared against a small model of the input rules written here independently:
//   - lines end at LF;
//   - a zero byte drops the rest of its line, the LF included, and the line goes on with
//     the next;
//   - in CR LF text mode, CR bytes are dropped, and the first byte 26 ends the input
//     wherever it stands, also in the dropped rest of a line after a zero byte:
//     nothing after it is read;
//   - whitespace is exactly the bytes 9 to 13 and 32.
// Any difference aborts with a description of it.
//
// Input layout: byte 0 holds flags, byte 1 the number of words after which the reader
// puts the stream into the failed state itself, bytes 2 to 5 the sizes of the pieces in
// which the input is delivered, and, with flagFailGrowth only, byte 6 the number of
// growths of the line buffer that succeed before every later one fails; the rest is the
// standard input. The pieces go through a sequenced-packet socket, so that every read of
// the stream receives exactly one piece and a line, a zero byte or a discarded tail can be
// split across reads. A failed growth loses the line that needed it and ends the input
// there: the words read must then be the model's first ones, and the stream must say it
// ran out of memory.
//
// Words are read character by character with peek (and take), or, with flagInPlace, in
// place as the programs read values: from the rest of the line that startReadInPlace
// gives, which must hold the whole word, end at a zero byte and be taken up to the word's
// end. With flagWordRead, words are read by readWord, as numconv reads them: each must be
// the model's, followed by a zero byte, and once a read fails (at the end of the input,
// or after the reader failed the stream) the word must stay the last one taken through
// every later read, whatever lines those reads take meanwhile.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/readWord.h"
#include "console/textBuffer.h"

namespace {

constexpr std::size_t headerSize = 6;
constexpr std::size_t growthByte = 6;  // present with flagFailGrowth
constexpr std::size_t pieceSizeCount = 4;
constexpr std::size_t largestPiece = 32768;  // below the stream's read size, so no piece is cut

enum flag : std::uint8_t {
    flagCrlfText = 1,       // the stream applies the CR LF text-mode rules
    flagOnePiece = 2,       // deliver the input in pieces of largestPiece
    flagPeekTwice = 4,      // peek twice before each character, both must agree
    flagPeekAfterTake = 8,  // peek again after each take, which must not move back
    flagStartTwice = 16,    // start each read twice: the second must agree and take nothing
    flagInPlace = 32,       // read words in place
    flagFailGrowth = 64,    // the line buffer's growth fails after byte 6's count
    flagWordRead = 128,     // read words with readWord
};

// The line buffer's allocation: std::realloc for the first `growthsLeft` calls, then
// failure.
int growthsLeft = 0;

void* failingGrowth(void* block, std::size_t size) {
    if (growthsLeft == 0) {
        return nullptr;
    }
    --growthsLeft;
    return std::realloc(block, size);
}

[[noreturn]] void mismatch(const char* what, std::size_t word) {
    std::fprintf(stderr, "consoleFuzz: %s (word %zu)\n", what, word);
    std::abort();
}

void check(bool ok, const char* what, std::size_t word) {
    if (!ok) {
        mismatch(what, word);
    }
}

bool modelWhitespace(unsigned char c) { return c == 32 || (c >= 9 && c <= 13); }

// The bytes that reach the reader, by the rules above.
std::string modelVisible(const std::uint8_t* data, std::size_t size, bool crlfText) {
    if (crlfText && size > 0) {
        // The end mark ends the input before any line rule applies.
        const void* mark = std::memchr(data, 26, size);
        if (mark != nullptr) {
            size = static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - data);
        }
    }
    std::string seen;
    std::size_t lineStart = 0;
    while (lineStart < size) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < size && data[lineEnd] != '\n') {
            ++lineEnd;
        }
        if (lineEnd < size) {
            ++lineEnd;  // the LF belongs to its line
        }
        for (std::size_t i = lineStart; i < lineEnd; ++i) {
            if (data[i] == 0) {
                break;  // the rest of the line, LF included, is dropped
            }
            if (crlfText && data[i] == '\r') {
                continue;
            }
            seen.push_back(static_cast<char>(data[i]));
        }
        lineStart = lineEnd;
    }
    return seen;
}

std::vector<std::string> modelWords(const std::string& seen) {
    std::vector<std::string> words;
    std::string word;
    for (char c : seen) {
        if (modelWhitespace(static_cast<unsigned char>(c))) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// Sends the input one piece per packet, then ends it. A reader that stops early (the
// text-mode end mark) closes its side, and the remaining sends fail without a signal.
void deliver(int fd, const std::uint8_t* data, std::size_t size, const std::size_t* pieceSizes) {
    std::size_t sent = 0;
    for (std::size_t k = 0; sent < size; ++k) {
        std::size_t piece = pieceSizes[k % pieceSizeCount];
        if (piece > size - sent) {
            piece = size - sent;
        }
        if (send(fd, data + sent, piece, MSG_NOSIGNAL) != static_cast<ssize_t>(piece)) {
            break;
        }
        sent += piece;
    }
    close(fd);
}

// After the stream lost a line for want of memory: that is allowed only when growth was
// made to fail, and the stream must be at its end.
void checkLostLine(const inputStream& in, bool failGrowth, std::size_t w) {
    check(failGrowth, "a line was lost with memory to spare", w);
    check(in.atEnd() && in.failed(), "a lost line did not end the input", w);
}

// Reads every word a character at a time or in place, as the flags choose, and checks
// each against the model.
void checkReads(inputStream& in, std::uint8_t flags, const std::vector<std::string>& words,
                std::size_t failAfter, bool lastWordEndsInput, bool failGrowth) {
    bool failedExpected = false;
    for (std::size_t w = 0;; ++w) {
        const bool more = w < words.size();
        const bool ready = in.startRead();
        check(ready == (more && !failedExpected), "startRead result", w);
        if ((flags & flagStartTwice) != 0) {
            check(in.startRead() == ready, "a second startRead disagrees", w);
        }
        if (!more) {
            check(in.failed(), "not failed after the last word", w);
            check(in.atEnd(), "not at end after the last word", w);
            check(in.peek() == inputStream::endOfInput, "peek past the end", w);
            check(!in.startRead(), "startRead past the end", w);
            break;
        }
        check(!in.atEnd(), "at end before a word", w);
        check(in.failed() == failedExpected, "failed state before a word", w);

        std::string got;
        if ((flags & flagInPlace) != 0 && !failedExpected) {
            const textSpan rest = in.startReadInPlace();
            if (in.outOfMemory()) {
                checkLostLine(in, failGrowth, w);
                break;
            }
            check(*rest.end == '\0', "the rest of a line not ended by a zero byte", w);
            const char* end = rest.begin;
            while (end != rest.end && !modelWhitespace(static_cast<unsigned char>(*end))) {
                ++end;
            }
            got.assign(rest.begin, end);
            in.takeTo(end);
        } else {
            // A failed stream reads no value in place, but its characters can still be seen.
            for (;;) {
                int c = in.peek();
                check(c == inputStream::endOfInput || (c >= 0 && c <= 255), "peek out of range", w);
                if (c == inputStream::endOfInput && in.outOfMemory()) {
                    checkLostLine(in, failGrowth, w);
                    return;
                }
                if ((flags & flagPeekTwice) != 0) {
                    check(in.peek() == c, "two peeks disagree", w);
                }
                if (c == inputStream::endOfInput ||
                    modelWhitespace(static_cast<unsigned char>(c))) {
                    break;
                }
                got.push_back(static_cast<char>(c));
                in.take();
                if ((flags & flagPeekAfterTake) != 0 && got.size() < words[w].size()) {
                    check(in.peek() == static_cast<unsigned char>(words[w][got.size()]),
                          "peek after a take", w);
                }
            }
        }
        check(got == words[w], "word differs", w);

        const bool endsInput = w + 1 == words.size() && lastWordEndsInput;
        if (endsInput) {
            in.peek();  // the end, met where the word ends
        }
        check(in.atEnd() == endsInput, "end state after a word", w);
        if (endsInput) {
            check(in.failed(), "not failed at the end of input", w);
            failedExpected = true;
        }
        if (w + 1 == failAfter) {
            in.setFailed();
            check(in.failed(), "setFailed did not stick", w);
            failedExpected = true;
        }
    }
}

std::string textOf(const heldWord& word) { return std::string(word.begin(), word.length()); }

// Reads every word with readWord and checks each against the model, and the word kept by
// the reads that fail once the input has ended or the reader has failed the stream.
void checkWordReads(inputStream& in, const std::vector<std::string>& words, std::size_t failAfter,
                    bool failGrowth) {
    heldWord word;
    std::string last;
    bool failedExpected = false;
    for (std::size_t w = 0;; ++w) {
        const bool more = w < words.size();
        const wordRead result = readWord(in, word);
        if (result == wordRead::noMemory) {
            check(in.outOfMemory(), "no memory for a word", w);
            checkLostLine(in, failGrowth, w);
            check(textOf(word) == last, "a lost line changed the word", w);
            return;
        }
        if (!more || failedExpected) {
            check(result == wordRead::failed, "readWord took a word after the last", w);
            check(textOf(word) == last, "a failed read changed the word", w);
            const int next = in.peek();
            if (in.outOfMemory()) {
                checkLostLine(in, failGrowth, w);
                return;
            }
            check(more ? next == static_cast<unsigned char>(words[w][0])
                       : next == inputStream::endOfInput,
                  "a failed read took more than whitespace", w);
            check(readWord(in, word) == wordRead::failed, "a second read did not fail", w);
            check(textOf(word) == last, "a second failed read changed the word", w);
            check(in.failed(), "not failed after a failed read", w);
            return;
        }
        check(result == wordRead::taken, "readWord failed before the last word", w);
        last = textOf(word);
        check(last == words[w], "word differs", w);
        check(*word.end() == '\0', "a word is not ended by a zero byte", w);
        if (w + 1 == failAfter) {
            in.setFailed();
            failedExpected = true;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t header[headerSize + 1] = {0, 0, 0, 0, 0, 0, 0};
    const bool failGrowth = size > 0 && (data[0] & flagFailGrowth) != 0;
    const std::size_t headerUsed = std::min(size, headerSize + (failGrowth ? 1 : 0));
    std::memcpy(header, data, headerUsed);
    const std::uint8_t* input = data + headerUsed;
    const std::size_t inputSize = size - headerUsed;
    growthsLeft = header[growthByte];

    const std::uint8_t flags = header[0];
    const bool crlfText = (flags & flagCrlfText) != 0;
    const std::size_t failAfter = header[1];
    std::size_t pieceSizes[pieceSizeCount];
    for (std::size_t k = 0; k < pieceSizeCount; ++k) {
        pieceSizes[k] = (flags & flagOnePiece) != 0 ? largestPiece
                                                    : static_cast<std::size_t>(header[2 + k]) + 1;
    }

    const std::string seen = modelVisible(input, inputSize, crlfText);
    const std::vector<std::string> words = modelWords(seen);
    const bool lastWordEndsInput =
        !seen.empty() && !modelWhitespace(static_cast<unsigned char>(seen.back()));

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) {
        std::perror("socketpair");
        std::abort();
    }
    std::thread writer(deliver, fds[1], input, inputSize, pieceSizes);

    {
        inputStream in(fds[0], nullptr, crlfText, failGrowth ? failingGrowth : std::realloc);
        if ((flags & flagWordRead) != 0) {
            checkWordReads(in, words, failAfter, failGrowth);
        } else {
            checkReads(in, flags, words, failAfter, lastWordEndsInput, failGrowth);
        }
    }
    close(fds[0]);
    writer.join();
    return 0;
}
