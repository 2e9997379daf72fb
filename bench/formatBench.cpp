// formatDouble against snprintf("%.6e") and std::to_chars(scientific, 6), each
// formatting the same random doubles, and, where installed, against the libraries a
// user might pick instead: {fmt} ("{:.6e}") and double-conversion (ToExponential with
// six decimals). Two sets: random bit patterns (finite ones: nearly all in the
// exponential form) and random values between 1e-4 and 1e7 (the fixed form).

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "numio/numio.h"

#ifdef HAVE_FMT
#include <fmt/format.h>
#endif
#ifdef HAVE_DOUBLE_CONVERSION
#include <double-conversion/double-to-string.h>
#endif

namespace {

// Each benchmark hands a small formatting callable to one shared timing loop, which runs it over a
// set of doubles chosen by the benchmark's argument. The sets are built once and shared, so the
// formatters differ only in the callable.
constexpr std::size_t valueCount = 4096;

// The fixed seed gives the same values on every run.
std::vector<double> randomBitPatterns() {
    std::mt19937_64 random(1);
    std::vector<double> values;
    while (values.size() < valueCount) {
        const double value = std::bit_cast<double>(random());
        // Infinities and NaNs are dropped and drawn again, so the set still reaches its full
        // count.
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

std::vector<double> fixedFormValues() {
    std::mt19937_64 random(2);
    // Drawing the exponent gives each decade an equal share; drawing the value itself would put
    // about 90% of the set between 1e6 and 1e7.
    std::uniform_real_distribution<double> decimalExponent(-4.0, 7.0);
    std::vector<double> values;
    while (values.size() < valueCount) {
        const double value = std::pow(10.0, decimalExponent(random));
        // With seven significant digits, 9999999.5 already rounds up to 1.000000e+07, outside the
        // fixed range.
        if (value < 9999999.5) values.push_back(value);
    }
    return values;
}

// Both sets are built on the first call, which run makes before its timed loop.
const std::vector<double>& valueSet(std::int64_t which) {
    static const std::vector<double> bits = randomBitPatterns();
    static const std::vector<double> fixed = fixedFormValues();
    return which == 0 ? bits : fixed;
}

// The callable must stay within 64 bytes and return the length written.
template <class Format>
void run(benchmark::State& state, Format format) {
    const std::vector<double>& values = valueSet(state.range(0));
    state.SetLabel(state.range(0) == 0 ? "random bit patterns" : "1e-4 to 1e7");
    char buffer[64];
    for (auto _ : state) {
        for (double value : values) {
            const std::size_t length = format(value, buffer);
            benchmark::DoNotOptimize(length);
            // Without this the compiler could drop the writes to the buffer as unused.
            benchmark::DoNotOptimize(buffer);
        }
    }
    // One iteration formats the whole set, so 10 iterations count as 40960 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void formatDoubleBench(benchmark::State& state) {
    run(state, [](double value, char* buffer) { return formatDouble(value, buffer); });
}

void snprintfBench(benchmark::State& state) {
    run(state, [](double value, char* buffer) {
        return static_cast<std::size_t>(std::snprintf(buffer, 64, "%.6e", value));
    });
}

void toCharsBench(benchmark::State& state) {
    run(state, [](double value, char* buffer) {
        const auto result =
            std::to_chars(buffer, buffer + 64, value, std::chars_format::scientific, 6);
        // to_chars writes no terminating zero; the length comes from its end pointer.
        return static_cast<std::size_t>(result.ptr - buffer);
    });
}

#ifdef HAVE_FMT
void fmtBench(benchmark::State& state) {
    run(state, [](double value, char* buffer) {
        return fmt::format_to_n(buffer, 64, "{:.6e}", value).size;
    });
}
#endif

#ifdef HAVE_DOUBLE_CONVERSION
void doubleConversionBench(benchmark::State& state) {
    run(state, [](double value, char* buffer) {
        double_conversion::StringBuilder builder(buffer, 64);
        double_conversion::DoubleToStringConverter::EcmaScriptConverter().ToExponential(value, 6,
                                                                                        &builder);
        // The position is read before the builder's destructor adds the terminating zero.
        return static_cast<std::size_t>(builder.position());
    });
}
#endif

}  // namespace

// Argument 0 selects the bit patterns, 1 the fixed-form values.
BENCHMARK(formatDoubleBench)->Arg(0)->Arg(1);
BENCHMARK(snprintfBench)->Arg(0)->Arg(1);
BENCHMARK(toCharsBench)->Arg(0)->Arg(1);
#ifdef HAVE_FMT
BENCHMARK(fmtBench)->Arg(0)->Arg(1);
#endif
#ifdef HAVE_DOUBLE_CONVERSION
BENCHMARK(doubleConversionBench)->Arg(0)->Arg(1);
#endif
