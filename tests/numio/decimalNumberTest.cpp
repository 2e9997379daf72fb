// decimalNumber: the description a number's pieces build, whatever spans they come
// in, and its conversion at the edge of the kept digits, against the C library's
// correctly rounding strtod on the same text.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "numio/decimalNumber.h"

namespace {

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

struct pieces {
    std::string integer;
    std::string fraction;
    bool exponentNegative = false;
    std::string exponent;
};

// Builds the description, each piece's digits fed in spans cut every `step` digits.
decimalNumber build(const pieces& p, std::size_t step) {
    decimalNumber number;
    auto feed = [step, &number](const std::string& digits,
                                void (decimalNumber::*add)(const char*, const char*)) {
        for (std::size_t i = 0; i < digits.size(); i += step) {
            const std::size_t n = digits.size() - i < step ? digits.size() - i : step;
            (number.*add)(digits.data() + i, digits.data() + i + n);
        }
    };
    feed(p.integer, &decimalNumber::addIntegerDigits);
    feed(p.fraction, &decimalNumber::addFractionDigits);
    number.setExponentNegative(p.exponentNegative);
    feed(p.exponent, &decimalNumber::addExponentDigits);
    return number;
}

std::string textOf(const pieces& p) {
    return p.integer + "." + p.fraction + "e" + (p.exponentNegative ? "-" : "+") +
           (p.exponent.empty() ? "0" : p.exponent);
}

TEST(DecimalNumber, DescribesSignificantDigitsDroppedDigitsAndExponent) {
    const std::string many(keptDigitsMax, '7');
    struct row {
        const char* name;
        pieces number;
        std::string digits;
        std::int64_t dropped;
        bool droppedNonZero;
        std::int64_t exponent;
    };
    // Tables of cases stay one row a line, as written: the formatter would pack several
    // rows on a line or spread one row over many.
    // clang-format off
    const row rows[] = {
        {"Integer", {"00120", "", false, ""}, "120", 0, false, 3},
        {"FractionLeadingZeros", {"0", "000345", false, ""}, "345", 0, false, -3},
        {"BothParts", {"12", "50", false, "3"}, "1250", 0, false, 5},
        {"NegativeExponent", {"", "5", true, "2"}, "5", 0, false, -2},
        {"Zero", {"000", "", false, "999"}, "", 0, false, 999},
        {"DroppedZeros", {many + "000", "", false, ""}, many, 3, false, 803},
        {"DroppedNonZeroFarOut", {many, std::string(5000, '0') + "1", false, ""}, many, 5001, true, 800},
        {"DroppedInTheFraction", {"", std::string(10, '0') + many + "0004", true, "5"}, many, 4, true, -15},
        {"ExponentSaturates", {"1", "", false, std::string(40, '9')}, "1", 0, false, 1 + exponentBound},
        {"NegativeExponentSaturates", {"1", "", true, "0000" + std::string(30, '9')}, "1", 0, false, 1 - exponentBound},
    };
    // clang-format on
    for (const row& r : rows) {
        for (std::size_t step :
             {std::size_t{1}, std::size_t{3}, std::size_t{799}, std::size_t{100000}}) {
            const decimalNumber n = build(r.number, step);
            EXPECT_EQ(std::string(n.digits(), n.digitCount()), r.digits)
                << r.name << ", spans of " << step;
            EXPECT_EQ(n.droppedCount(), r.dropped) << r.name << ", spans of " << step;
            EXPECT_EQ(n.droppedNonZero(), r.droppedNonZero) << r.name << ", spans of " << step;
            EXPECT_EQ(n.exponent(), r.exponent) << r.name << ", spans of " << step;
        }
    }
}

// Whatever the spans, the conversion agrees with strtod on the whole text.
TEST(DecimalNumber, ConversionAgreesWithTheReferenceWhateverTheSpans) {
    std::mt19937_64 random(31);
    auto digits = [&random](std::size_t count) {
        std::string s(count, '0');
        std::generate(s.begin(), s.end(),
                      [&random] { return static_cast<char>('0' + random() % 10); });
        return s;
    };
    // A count below n, as a size on every machine (the generator's values are 64 bits).
    auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int round = 0; round < 3000; ++round) {
        pieces p;
        const std::size_t scale = round % 4 == 0 ? 1700 : 25;
        p.integer = digits(below(scale));
        p.fraction = std::string(below(5) == 0 ? below(400) : 0, '0') + digits(below(scale));
        p.exponentNegative = random() % 2 == 0;
        p.exponent = std::to_string(random() % 400);
        const double expected = std::strtod(textOf(p).c_str(), nullptr);
        const std::size_t step = 1 + below(900);
        const double got = toDouble(build(p, step));
        ASSERT_EQ(bits(got), bits(expected))
            << textOf(p).substr(0, 60) << "... in spans of " << step;
    }
}

TEST(DecimalNumber, SignAndRangeEnds) {
    decimalNumber negativeZero;
    negativeZero.setNegative(true);
    EXPECT_EQ(bits(toDouble(negativeZero)), bits(-0.0));

    const struct {
        pieces number;
        double value;
    } rows[] = {
        {{"1", "", false, "308"}, 1e308},
        {{"2", "", false, "308"}, std::numeric_limits<double>::infinity()},
        {{"1", "", false, std::string(30, '9')}, std::numeric_limits<double>::infinity()},
        {{"", std::string(400, '0') + "1", false, "8"}, 0.0},
        {{"1", "", true, std::string(30, '9')}, 0.0},
        {{"4", "94065645841246544", true, "324"}, std::numeric_limits<double>::denorm_min()},
        {{"2", "4703282292062328", true, "324"},
         std::numeric_limits<double>::denorm_min()},    // above the midpoint
        {{"2", "4703282292062327", true, "324"}, 0.0},  // below it
    };
    for (const auto& r : rows) {
        EXPECT_EQ(bits(toDouble(build(r.number, 7))), bits(r.value))
            << textOf(r.number).substr(0, 60);
    }
}

}  // namespace
