// Fuzzes numecho's readDouble against textToDouble on the same bytes. The first input byte
// chooses how the stream gets the text (whole; cut across two lines by a zero byte at a
// place the second byte chooses, which joins them; or with no memory for a longer line),
// the rest up to a line end or zero byte is the text. Whether the read succeeds and how
// many bytes it takes are worked out here by the read's rules, apart from the code under
// test: a read that succeeds must give textToDouble's value of the text, bit for bit, one
// that fails must store nothing, and either must leave exactly the rest of the text. A
// stream without memory may instead lose the line; the read then fails as at the end of
// input, storing nothing.

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "numberStreams/numberStreams.h"
#include "numio/textNumber.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The read's rules on a text: after whitespace, an optional sign; a digit or "." must
// follow; digits, one "." and digits; an "e" only after a digit, then an optional sign
// and at least one digit. `taken` is what the read consumes either way.
bool expectedRead(const std::string& text, std::size_t& taken) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    taken = i;
    if (i == text.size() || (!isDigit(text[i]) && text[i] != '.')) return false;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) anyDigit = true;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) anyDigit = true;
    }
    taken = i;
    if (i == text.size() || (text[i] != 'e' && text[i] != 'E')) return true;
    if (!anyDigit) return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    taken = i;
    if (i == text.size() || !isDigit(text[i])) return false;
    while (i < text.size() && isDigit(text[i])) ++i;
    taken = i;
    return true;
}

[[noreturn]] void mismatch(const std::string& text, const char* how, const std::string& detail) {
    std::fprintf(stderr, "readDouble differs on \"%s\" (%s): %s\n", text.c_str(), how,
                 detail.c_str());
    std::abort();
}

void* noMoreMemory(void*, std::size_t) { return nullptr; }

void check(const std::string& text, const std::string& bytes, const char* how, bool noMemory) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    // The pipe holds the whole input, so no writer is needed beside the reader.
    if (write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    close(fds[1]);
    {
        inputStream in(fds[0], nullptr, false, noMemory ? noMoreMemory : std::realloc);
        constexpr double untouched = -7.25;
        double value = untouched;
        const bool read = readDouble(in, value);
        if (in.outOfMemory()) {
            if (!noMemory || read || value != untouched || !in.atEnd()) {
                mismatch(text, how, "a lost line did not fail as the end of input");
            }
            close(fds[0]);
            return;
        }
        std::size_t taken = 0;
        const bool expected = expectedRead(text, taken);
        if (read != expected) {
            mismatch(text, how, read ? "read, expected to fail" : "failed, expected to read");
        }
        const double wanted =
            read ? textToDouble(text.data(), text.data() + text.size()) : untouched;
        if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(wanted)) {
            char detail[96];
            std::snprintf(detail, sizeof detail, "value %.17g, textToDouble %.17g", value, wanted);
            mismatch(text, how, detail);
        }
        std::string rest;
        for (int c = in.peek(); c != inputStream::endOfInput && c != '\n'; c = in.peek()) {
            rest += static_cast<char>(c);
            in.take();
        }
        if (rest != text.substr(taken < text.size() ? taken : text.size())) {
            mismatch(text, how, "left \"" + rest + "\"");
        }
    }
    close(fds[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t headerSize = 2;
    constexpr std::size_t textMax = 30000;  // with its cut, well within a pipe's 64 KiB
    if (size < headerSize) {
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data) + headerSize;
    std::size_t length = 0;
    while (length < size - headerSize && length < textMax && bytes[length] != '\n' &&
           bytes[length] != '\0') {
        ++length;
    }
    const std::string text(bytes, length);
    switch (data[0] % 3) {
    case 0:
        check(text, text + "\n", "whole", false);
        break;
    case 1: {
        const std::size_t at = data[1] % (length + 1);
        const std::string cut =
            text.substr(0, at) + std::string(1, '\0') + "gone\n" + text.substr(at) + "\n";
        check(text, cut, "cut by a zero byte", false);
        break;
    }
    default:
        check(text, text + "\n", "without memory for a longer line", true);
        break;
    }
    return 0;
}
