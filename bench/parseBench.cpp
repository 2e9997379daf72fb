// Text-to-double: textToDouble (the conversion of numconv's words and of numecho's
// number reads) against glibc's strtod and std::from_chars, and, where installed,
// against fast_float and double-conversion, each converting the same texts. Run
// single-threaded; compare the times of one run.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "numberStreams/numberStreams.h"
#include "numio/textNumber.h"

#ifdef HAVE_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif
#ifdef HAVE_DOUBLE_CONVERSION
#include <double-conversion/string-to-double.h>
#endif

namespace {

constexpr std::size_t textCount = 4096;

enum class textKind {
    roundTrip,  // random doubles of every magnitude with 17 significant digits
    typed,      // values as a person types them: a few digits, sometimes an exponent
    longDigits  // 25 to 40 significant digits, beyond what 64 bits hold
};

std::vector<std::string> makeTexts(textKind kind) {
    std::mt19937_64 random(42);
    std::vector<std::string> texts;
    char text[64];
    while (texts.size() < textCount) {
        switch (kind) {
        case textKind::roundTrip: {
            double value = std::bit_cast<double>(random());
            if (!std::isfinite(value)) {
                continue;
            }
            std::snprintf(text, sizeof text, "%.17g", value);
            break;
        }
        case textKind::typed: {
            double value = static_cast<double>(random() % 2000000) / 1000.0 - 1000.0;
            if (random() % 4 == 0) {
                std::snprintf(text, sizeof text, "%.3ge%d", value,
                              static_cast<int>(random() % 41) - 20);
            } else {
                std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 4), value);
            }
            break;
        }
        case textKind::longDigits: {
            int digits = 25 + static_cast<int>(random() % 16);
            std::string s;
            for (int i = 0; i < digits; ++i) {
                s += static_cast<char>('0' + (i == 0 ? 1 + random() % 9 : random() % 10));
            }
            s.insert(1, 1, '.');
            s += 'e';
            s += std::to_string(static_cast<int>(random() % 600) - 300);
            texts.push_back(s);
            continue;
        }
        }
        texts.emplace_back(text);
    }
    return texts;
}

const std::vector<std::string>& textSet(textKind kind) {
    static const std::vector<std::string> sets[] = {makeTexts(textKind::roundTrip),
                                                    makeTexts(textKind::typed),
                                                    makeTexts(textKind::longDigits)};
    return sets[static_cast<int>(kind)];
}

template <class Convert>
void convertAll(benchmark::State& state, Convert convert) {
    const std::vector<std::string>& set = textSet(static_cast<textKind>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& text : set) {
            benchmark::DoNotOptimize(convert(text));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(set.size()));
}

void textToDoubleBench(benchmark::State& state) {
    convertAll(state, [](const std::string& text) {
        return textToDouble(text.data(), text.data() + text.size());
    });
}

void strtodBench(benchmark::State& state) {
    convertAll(state, [](const std::string& text) { return std::strtod(text.c_str(), nullptr); });
}

void fromCharsBench(benchmark::State& state) {
    convertAll(state, [](const std::string& text) {
        double value = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    });
}

// numecho's read of the same texts from a file through the input stream, the texts
// ending in `separator`: the stream's line reading, the whitespace before each number and
// the scan of the line in place, then the same description and conversion. With a line
// end after each text every read takes a new line; with a blank, the reads go along one
// line, and what is left beside the conversion is the read's own road. The file holds the
// set `passes` times over, and is opened and read anew for each iteration, so that
// opening it costs little per number.
void streamRead(benchmark::State& state, char separator) {
    const std::vector<std::string>& set = textSet(static_cast<textKind>(state.range(0)));
    char path[] = "/tmp/parseBenchXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    constexpr std::size_t passes = 16;
    std::string lines;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (const std::string& text : set) {
            lines += text;
            lines += separator;
        }
    }
    lines += '\n';
    if (write(fd, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) {
        state.SkipWithError("temporary file not written");
    }
    close(fd);
    for (auto _ : state) {
        const int input = open(path, O_RDONLY);
        auto in = std::make_unique<inputStream>(input, nullptr, false);
        double value = 0.0;
        for (std::size_t i = 0; i < passes * set.size(); ++i) {
            readDouble(*in, value);
            benchmark::DoNotOptimize(value);
        }
        in.reset();
        close(input);
    }
    unlink(path);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(passes * set.size()));
}

void streamReadBench(benchmark::State& state) { streamRead(state, '\n'); }
void streamReadOneLineBench(benchmark::State& state) { streamRead(state, ' '); }

#ifdef HAVE_FAST_FLOAT
void fastFloatBench(benchmark::State& state) {
    convertAll(state, [](const std::string& text) {
        double value = 0.0;
        fast_float::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    });
}
#endif

#ifdef HAVE_DOUBLE_CONVERSION
void doubleConversionBench(benchmark::State& state) {
    const double_conversion::StringToDoubleConverter converter(
        double_conversion::StringToDoubleConverter::ALLOW_LEADING_SPACES, 0.0, 0.0, nullptr,
        nullptr);
    convertAll(state, [&converter](const std::string& text) {
        int used = 0;
        return converter.StringToDouble(text.data(), static_cast<int>(text.size()), &used);
    });
}
#endif

// Argument: 0 round-trip texts, 1 typed texts, 2 long texts.
BENCHMARK(textToDoubleBench)->Name("textToDouble")->ArgName("kind")->DenseRange(0, 2);
BENCHMARK(streamReadBench)->Name("numecho stream read")->ArgName("kind")->DenseRange(0, 2);
BENCHMARK(streamReadOneLineBench)
    ->Name("numecho stream read(one line)")
    ->ArgName("kind")
    ->DenseRange(0, 2);
BENCHMARK(strtodBench)->Name("strtod")->ArgName("kind")->DenseRange(0, 2);
BENCHMARK(fromCharsBench)->Name("from_chars")->ArgName("kind")->DenseRange(0, 2);
#ifdef HAVE_FAST_FLOAT
BENCHMARK(fastFloatBench)->Name("fast_float")->ArgName("kind")->DenseRange(0, 2);
#endif
#ifdef HAVE_DOUBLE_CONVERSION
BENCHMARK(doubleConversionBench)->Name("double-conversion")->ArgName("kind")->DenseRange(0, 2);
#endif

}  // namespace
