// The long exactness check: the number code against the slow exact reference of the tests
// (support/exactReference.h) on far more cases than the unit tests can afford.
//
//   longCheck formatting <run>   formatDouble, the general format numecho and numconv
//                                write, on every float bit pattern of one slice of the
//                                2^32, widened to double: the patterns whose magnitude is
//                                <run> modulo sliceCount, each with both signs
//   longCheck texts <run>        a few million hard texts (hardTexts.h), drawn from the
//                                seed <run>, through numconv's textToDouble and numecho's
//                                readDouble on an input stream: each value must be the
//                                correctly rounded one, and the read must accept or fail,
//                                and consume, as numecho's rule says
//
// The build passes the commit count of the source tree when it was configured as <run>,
// so that successive commits format successive slices (every pattern once sliceCount
// commits have passed) and read texts drawn from seeds of their own. The whole check is
// one command after the release build:
//
//   ctest --preset long
//
// It runs both parts as two tests (label `long`, which the other test presets leave out).
// A failure prints each case it found wrong (the first few of each kind) and the run
// number; the same run is replayed by hand with
//
//   build/release/tests/longCheck/longCheck formatting <run>   (or texts <run>)
//
// Exit status: 0 when every case agrees, 1 when one does not, 2 for a wrong command line.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "hardTexts.h"
#include "numberStreams/numberStreams.h"
#include "numio/numio.h"
#include "numio/textNumber.h"
#include "support/exactReference.h"

namespace {

// The slices of the float patterns: one slice, with the texts, takes about a minute on
// one core of the release build.
constexpr std::uint32_t sliceCount = 32;

// The hard texts each run reads, in batches fed to one stream each.
constexpr std::size_t textCount = 3000000;
constexpr std::size_t batchSize = 4096;

// The mismatches of one kind printed in full; the rest are counted.
constexpr int shownMismatches = 10;

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// "0x1.8p+1 (3, bits 4008000000000000)".
std::string describe(double value) {
    char text[96];
    (void)std::snprintf(text, sizeof text, "%a (%.17g, bits %016llx)", value, value,
                        static_cast<unsigned long long>(bits(value)));
    return text;
}

// Counts mismatches by kind and prints the first few of each.
class mismatchReport {
public:
    virtual ~mismatchReport() = default;

    void add(const char* kind, const std::string& detail) {
        ++total_;
        int& count = countOf(kind);
        if (++count <= shownMismatches) {
            std::printf("MISMATCH (%s): %s\n", kind, detail.c_str());
        } else if (count == shownMismatches + 1) {
            std::printf("MISMATCH (%s): more of this kind, not shown\n", kind);
        }
    }
    std::uint64_t total() const { return total_; }

private:
    int& countOf(const char* kind) {
        for (auto& [name, count] : kinds_) {
            if (name == kind) return count;
        }
        kinds_.emplace_back(kind, 0);
        return kinds_.back().second;
    }

    std::uint64_t total_ = 0;
    std::vector<std::pair<std::string, int>> kinds_;
};

// ---------------------------------------------------------------------------
// Formatting

int checkFormatting(std::uint64_t run) {
    const auto slice = static_cast<std::uint32_t>(run % sliceCount);
    constexpr std::uint64_t magnitudes = std::uint64_t{1} << 31;
    std::printf(
        "formatting: run %llu, slice %u of %u: the float patterns whose magnitude is %u "
        "modulo %u, both signs (%llu patterns)\n",
        static_cast<unsigned long long>(run), slice, sliceCount, slice, sliceCount,
        static_cast<unsigned long long>(2 * magnitudes / sliceCount));
    (void)std::fflush(stdout);
    mismatchReport report;
    std::array<char, doubleTextMax> buffer{};
    auto check = [&](std::uint32_t pattern, double value, const std::string& expected) {
        const std::size_t length = formatDouble(value, buffer.data());
        const std::string_view got(buffer.data(), std::min(length, doubleTextMax));
        if (length > doubleTextMax || got != expected) {
            char hex[16];
            (void)std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(pattern));
            report.add("formatDouble", std::string("float pattern ") + hex + ", " +
                                           describe(value) + ": formatDouble writes \"" +
                                           std::string(got) + "\", exact is \"" + expected + "\"");
        }
    };
    for (std::uint64_t magnitude = slice; magnitude < magnitudes; magnitude += sliceCount) {
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        const auto value = static_cast<double>(std::bit_cast<float>(pattern));
        const std::string expected = exactReference::format(value);
        check(pattern, value, expected);
        // The reference writes a negative value as "-" and its magnitude's text, and a
        // zero or a not-a-number of either sign as the positive one.
        const bool signless = value == 0 || std::isnan(value);
        check(pattern | 0x80000000u, -value, signless ? expected : "-" + expected);
    }
    std::printf("formatting: %llu patterns, %llu mismatches\n",
                static_cast<unsigned long long>(2 * magnitudes / sliceCount),
                static_cast<unsigned long long>(report.total()));
    return report.total() == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Reading

// Whether value is the text's correctly rounded double, by the reference: the sign the
// text gives (zero's too), and a magnitude whose rounding interval holds the text's value.
bool correctlyRounded(const exactReference::decimalValue& exact, double value) {
    if (std::signbit(value) != exact.negative || std::isnan(value)) return false;
    const std::uint64_t magnitude = bits(std::fabs(value));
    if (exact.digits.empty()) return magnitude == 0;
    return exactReference::placeAgainst(exact, magnitude) == 0;
}

std::string describeCase(const hardTexts::numberCase& c) {
    std::string text = "text \"" + c.text + "\"";
    if (c.cutAt != hardTexts::numberCase::noCut) {
        text += ", its line cut by a zero byte after " + std::to_string(c.cutAt) + " bytes";
    }
    return text + ", nearest double " + describe(exactReference::nearestDouble(c.text));
}

// The batch's lines, a case a line, as the stream sees them.
std::string linesOf(const std::vector<hardTexts::numberCase>& cases,
                    std::vector<std::size_t>& lineStarts) {
    std::string bytes;
    lineStarts.clear();
    for (const hardTexts::numberCase& c : cases) {
        lineStarts.push_back(bytes.size());
        if (c.cutAt == hardTexts::numberCase::noCut) {
            bytes += c.text;
        } else {
            bytes.append(c.text, 0, c.cutAt).append(1, '\0').append("cut away\n");
            bytes.append(c.text, c.cutAt);
        }
        bytes += '\n';
    }
    return bytes;
}

// Reads a batch of cases through readDouble from a file of their lines, and converts each
// text with textToDouble. A failed read leaves the stream failed for good, so the next
// case is read by a new stream from its own line.
class textCheck {
public:
    explicit textCheck(mismatchReport& report) : report_(report) {}
    virtual ~textCheck() {
        if (file_ != nullptr) (void)std::fclose(file_);
    }
    textCheck(const textCheck&) = delete;
    textCheck& operator=(const textCheck&) = delete;

    bool open() {
        file_ = std::tmpfile();
        return file_ != nullptr;
    }

    void check(const std::vector<hardTexts::numberCase>& cases) {
        const int fd = fileno(file_);
        const std::string bytes = linesOf(cases, lineStarts_);
        if (ftruncate(fd, 0) != 0 ||
            pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
            report_.add("harness", "the batch file cannot be written");
            return;
        }
        std::optional<inputStream> in;
        bool fresh = false;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (!in || !fresh) {
                (void)lseek(fd, static_cast<off_t>(lineStarts_[i]), SEEK_SET);
                in.emplace(fd, nullptr);
            }
            fresh = checkCase(cases[i], *in);
        }
    }

private:
    // Checks one case; false when the stream cannot go on to the next line as it is.
    bool checkCase(const hardTexts::numberCase& c, inputStream& in) {
        const exactReference::decimalValue exact = exactReference::readDecimal(c.text);
        const double converted = textToDouble(c.text.data(), c.text.data() + c.text.size());
        const bool convertedRight = correctlyRounded(exact, converted);
        if (!convertedRight) {
            report_.add("textToDouble",
                        describeCase(c) + ": textToDouble gives " + describe(converted));
        }

        constexpr double untouched = -12345.0;
        double value = untouched;
        const bool read = readDouble(in, value);
        bool streamGoesOn = true;
        if (read != c.read || in.failed() != !c.read) {
            report_.add("readDouble outcome", describeCase(c) + ": readDouble " +
                                                  (read ? "reads " : "fails") +
                                                  (read ? describe(value) : "") + ", the stream " +
                                                  (in.failed() ? "failed" : "not failed") +
                                                  "; it should " + (c.read ? "read" : "fail"));
            streamGoesOn = false;
        } else if (read ? !((bits(value) == bits(converted) && convertedRight) ||
                            correctlyRounded(exact, value))
                        : bits(value) != bits(untouched)) {
            report_.add("readDouble value",
                        describeCase(c) +
                            (read ? ": readDouble gives " : ": readDouble fails but stores ") +
                            describe(value));
        }
        // The rest of the line: what the read left of the text.
        std::string rest;
        int next = in.peek();
        for (; next != inputStream::endOfInput && next != '\n'; next = in.peek()) {
            rest += static_cast<char>(next);
            in.take();
        }
        if (rest != std::string_view(c.text).substr(c.taken) || next != '\n') {
            report_.add("readDouble consumed",
                        describeCase(c) + ": readDouble leaves \"" + rest + "\" on the line");
            streamGoesOn = false;
        }
        return streamGoesOn && !in.failed();
    }

    mismatchReport& report_;
    std::FILE* file_ = nullptr;
    std::vector<std::size_t> lineStarts_;
};

int checkTexts(std::uint64_t run) {
    std::printf("texts: run %llu, %zu hard texts drawn from seed %llu\n",
                static_cast<unsigned long long>(run), textCount,
                static_cast<unsigned long long>(run));
    (void)std::fflush(stdout);
    mismatchReport report;
    textCheck texts(report);
    if (!texts.open()) {
        std::printf("texts: no temporary file for the stream's input\n");
        return 1;
    }
    hardTexts::generator draw(run);
    std::vector<hardTexts::numberCase> batch;
    std::size_t done = 0;
    std::size_t rejected = 0;
    while (done < textCount) {
        batch.clear();
        while (batch.size() < batchSize) draw.draw(batch);
        if (batch.size() > textCount - done) batch.resize(textCount - done);
        rejected += static_cast<std::size_t>(std::count_if(
            batch.begin(), batch.end(), [](const hardTexts::numberCase& c) { return !c.read; }));
        texts.check(batch);
        done += batch.size();
    }
    std::printf("texts: %zu texts (%zu of them rejected by the read), %llu mismatches\n", done,
                rejected, static_cast<unsigned long long>(report.total()));
    return report.total() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: longCheck formatting|texts <run number>\n";
    if (argc != 3) {
        (void)std::fputs(usage, stderr);
        return 2;
    }
    char* end = nullptr;
    const unsigned long long run = std::strtoull(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0') {
        (void)std::fputs(usage, stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "formatting") == 0) return checkFormatting(run);
    if (std::strcmp(argv[1], "texts") == 0) return checkTexts(run);
    (void)std::fputs(usage, stderr);
    return 2;
}
