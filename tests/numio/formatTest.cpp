// The general number format and the decimal integer format: a table of known
// texts, then formatDouble compared with the exact reference over random and
// constructed hard cases.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "numio/numio.h"
#include "numio/sevenDigits.h"
#include "support/cases.h"
#include "support/exactReference.h"

namespace {

using testingSupport::caseName;

// Formats into a heap buffer of exactly doubleTextMax bytes, so that the
// sanitizer build catches a write past the promised size.
class doubleFormatter {
public:
    std::string operator()(double value) {
        const std::size_t length = formatDouble(value, buffer_.get());
        EXPECT_LE(length, doubleTextMax) << "for " << describe(value);
        return std::string(buffer_.get(), length);
    }

    static std::string describe(double value) {
        char text[64];  // holds any text of the format: the length it returns is not needed
        (void)std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
        return text;
    }

private:
    std::unique_ptr<char[]> buffer_{new char[doubleTextMax]};
};

// Compares formatDouble with the reference on each value; stops the test after a
// handful of differences so a broken build does not print a million lines.
class referenceComparison {
public:
    void check(double value) {
        const std::string expected = exactReference::format(value);
        const std::string actual = format_(value);
        if (actual != expected && ++mismatches_ <= reportLimit) {
            ADD_FAILURE() << doubleFormatter::describe(value) << ": formatDouble gives \"" << actual
                          << "\", exact is \"" << expected << "\"";
        }
    }
    void checkAround(double value, int ulps) {
        double below = value;
        double above = value;
        check(value);
        for (int i = 0; i < ulps; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
            check(below);
            check(above);
        }
    }
    bool tooManyMismatches() const { return mismatches_ > reportLimit; }

private:
    static constexpr int reportLimit = 10;
    doubleFormatter format_;
    int mismatches_ = 0;
};

// Under the sanitizers the reference's big-integer arithmetic runs about fifteen
// times slower, and the full million random patterns alone take most of a minute.
// A quarter of the random cases there still meets each of the 2046 binary
// exponents over a hundred times; the constructed cases are never reduced.
#if defined(__SANITIZE_ADDRESS__)
constexpr int randomScale = 4;
#else
constexpr int randomScale = 1;
#endif

struct doubleRow {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const doubleRow& row, std::ostream* out) { *out << row.name; }

const doubleRow doubleRows[] = {
    {"two", 2, "2"},
    {"oneTenth", 0.1, "0.1"},
    {"oneMillion", 1000000, "1000000"},
    {"sevenDigitInteger", 1234567, "1234567"},
    {"tenMillion", 10000000, "1e+007"},
    {"eightDigitsRounded", 12345678, "1.234568e+007"},
    {"nineDigitsRounded", 123456789, "1.234568e+008"},
    {"justBelowCarry", 9999999.4, "9999999.4"},
    {"carryToTenMillion", 9999999.5, "1e+007"},
    {"tenThousandth", 0.0001, "0.0001"},
    {"hundredThousandth", 0.00001, "1e-005"},
    {"smallWithDigits", 0.00001234, "1.234e-005"},
    {"belowFixedRange", 0.00009999996, "9.999996e-005"},
    {"twoThirds", 2.0 / 3.0, "0.666667"},
    {"negativeSmall", -0.0005, "-0.0005"},
    {"negativeInteger", -2500, "-2500"},
    {"avogadro", 6.02e23, "6.02e+023"},
    {"googol", 1e100, "1e+100"},
    {"halfwayAtSixDecimals", 0.0078125, "0.007813"},
    {"halfwayAtSevenDigits", 10000005, "1.000001e+007"},
    {"halfwayAtSevenDigitsNegative", -10000005, "-1.000001e+007"},
    {"halfwayCarriesIntoExponent", 99999995, "1e+008"},
    {"halfwayRoundsUpFromEven", 10000025, "1.000003e+007"},
    {"halfInFixedForm", 1000000.5, "1000000.5"},
    {"piFromInput", 3.14159, "3.14159"},
    {"fixedKeepsSixDecimals", 123.456789, "123.456789"},
    {"fixedRoundsAfresh", 1234567.891, "1234567.891"},
    {"fixedDropsSeventhDecimal", 0.0001234567, "0.000123"},
    {"positiveZero", 0.0, "0"},
    {"negativeZero", -0.0, "0"},
    {"largest", std::numeric_limits<double>::max(), "1.797693e+308"},
    {"smallestNormal", std::numeric_limits<double>::min(), "2.225074e-308"},
    {"smallestSubnormal", std::numeric_limits<double>::denorm_min(), "4.940656e-324"},
    {"negativeSubnormal", -std::numeric_limits<double>::denorm_min(), "-4.940656e-324"},
    {"infinity", std::numeric_limits<double>::infinity(), "inf"},
    {"negativeInfinity", -std::numeric_limits<double>::infinity(), "-inf"},
    {"notANumber", std::numeric_limits<double>::quiet_NaN(), "nan"},
    {"negativeNotANumber", -std::numeric_limits<double>::quiet_NaN(), "nan"},
};

class FormatDoubleTexts : public ::testing::TestWithParam<doubleRow> {};

// Each row holds for the formatting code and for the reference alike, so the
// reference is shown right on the known texts before it judges the rest.
TEST_P(FormatDoubleTexts, FormatDoubleAndTheReferenceGiveTheText) {
    const doubleRow& row = GetParam();
    doubleFormatter format;
    EXPECT_EQ(format(row.value), row.text);
    EXPECT_EQ(exactReference::format(row.value), row.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatDoubleTexts, ::testing::ValuesIn(doubleRows), caseName());

struct longRow {
    const char* name;
    std::int32_t value;
    const char* text;
};

void PrintTo(const longRow& row, std::ostream* out) { *out << row.name; }

const longRow longRows[] = {
    {"zero", 0, "0"},
    {"small", 42, "42"},
    {"negative", -17, "-17"},
    {"largest", 2147483647, "2147483647"},
    {"smallest", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    {"powerOfTen", 1000000000, "1000000000"},
};

class FormatLongTexts : public ::testing::TestWithParam<longRow> {};

TEST_P(FormatLongTexts, FormatLongGivesTheText) {
    const longRow& row = GetParam();
    std::unique_ptr<char[]> buffer(new char[longTextMax]);
    const std::size_t length = formatLong(row.value, buffer.get());
    EXPECT_EQ(std::string(buffer.get(), length), row.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatLongTexts, ::testing::ValuesIn(longRows), caseName());

TEST(ExactReference, ExpandsEveryDigit) {
    const auto tenth = exactReference::expand(0.1);
    EXPECT_EQ(tenth.digits, "1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(tenth.pointPosition, 0);

    const auto big = exactReference::expand(0x1p70);
    EXPECT_EQ(big.digits, "1180591620717411303424");
    EXPECT_EQ(big.pointPosition, 22);

    const auto tiny = exactReference::expand(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(tiny.digits.size(), 751u);
    EXPECT_EQ(tiny.digits.substr(0, 20), "49406564584124654417");
    EXPECT_EQ(tiny.digits.substr(tiny.digits.size() - 10), "3447265625");
    EXPECT_EQ(tiny.pointPosition, -323);
}

TEST(FormatDoubleExactness, RandomBitPatterns) {
    referenceComparison compare;
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 1000000 / randomScale && !compare.tooManyMismatches(); ++i) {
        compare.check(std::bit_cast<double>(random()));
    }
}

// Random significands with binary exponents from just below 1e-4 to just above 1e7,
// where the fixed form and its own rounding are used.
TEST(FormatDoubleExactness, RandomValuesAroundTheFixedForm) {
    referenceComparison compare;
    std::mt19937_64 random(77);
    std::uniform_int_distribution<int> binaryExponent(-15, 24);
    std::uniform_int_distribution<std::uint64_t> significand(0, (std::uint64_t{1} << 53) - 1);
    for (int i = 0; i < 500000 / randomScale && !compare.tooManyMismatches(); ++i) {
        const double value =
            std::ldexp(static_cast<double>(significand(random) | (std::uint64_t{1} << 52)),
                       binaryExponent(random) - 52);
        compare.check(i % 2 == 0 ? value : -value);
    }
}

// The two ends of the fixed form, every power of ten, the ends of the range and
// the subnormals, each with its nearest neighbours.
TEST(FormatDoubleExactness, BoundariesAndPowersOfTen) {
    referenceComparison compare;
    compare.checkAround(9999999.5, 64);
    compare.checkAround(9.9999995e-5, 64);
    for (int e = -323; e <= 308; ++e) {
        compare.checkAround(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr), 3);
    }
    compare.checkAround(std::numeric_limits<double>::max(), 8);
    compare.checkAround(std::numeric_limits<double>::min(), 8);
    compare.checkAround(std::numeric_limits<double>::denorm_min() * 2, 1);
    for (int i = 1; i < 4096; ++i) {
        compare.check(std::numeric_limits<double>::denorm_min() * i);
    }
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000 / randomScale; ++i) {
        compare.check(std::bit_cast<double>(random() & ((std::uint64_t{1} << 52) - 1)));
    }
}

// Values closest to d.dddddd5 x 10^E at every decimal exponent: the nearest
// double lies within an ulp of the halfway point of the seven-digit rounding, on
// one side or the other.
TEST(FormatDoubleExactness, NearSevenDigitHalfwayPoints) {
    referenceComparison compare;
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> digits(1000000, 9999999);
    for (int e = -324; e <= 308; ++e) {
        for (int i = 0; i < 40; ++i) {
            const std::string text = std::to_string(digits(random)) + "5e" + std::to_string(e - 7);
            compare.checkAround(std::strtod(text.c_str(), nullptr), 1);
        }
    }
}

// Exact halfway cases of the seven-digit rounding, k.5 x 10^q for seven-digit k, at every
// q where a double can hold one: (2k+1) x 5 x 10^(q-1) = n x 5^q x 2^(q-1) with n = 2k+1.
// For q >= 1 that needs n x 5^q below 2^53 (q up to 13); for q <= 0 it is exact in binary
// only when 5^-q divides n (q down to -10), and is then j x 2^(q-1) with j = n / 5^-q.
// Each q also gets the one halfway case that carries into a new exponent, 9999999.5 x 10^q,
// where it fits. These are the values nearest a rounding boundary (at it), and so the ones
// the product cannot decide.
std::vector<double> exactSevenDigitHalfwayCases(std::uint64_t seed, int perExponent) {
    constexpr std::uint64_t significandLimit = std::uint64_t{1} << 53;
    constexpr std::uint64_t lowestOdd = 2 * 1000000 + 1;
    constexpr std::uint64_t highestOdd = 2 * 9999999 + 1;
    std::mt19937_64 random(seed);
    std::vector<double> values;
    for (int q = -10; q <= 13; ++q) {
        std::uint64_t fiveToAbsQ = 1;
        for (int i = 0; i < (q < 0 ? -q : q); ++i) fiveToAbsQ *= 5;
        std::uniform_int_distribution<std::uint64_t> half(lowestOdd / 2, highestOdd / 2);
        for (int i = 0; i < perExponent; ++i) {
            const std::uint64_t odd = 2 * half(random) + 1;
            if (q >= 1) {
                if (odd > (significandLimit - 1) / fiveToAbsQ) continue;
                values.push_back(std::ldexp(static_cast<double>(odd * fiveToAbsQ), q - 1));
            } else {
                // Round odd to a multiple of 5^-q that is still odd and in range.
                std::uint64_t j = odd / fiveToAbsQ;
                if (j % 2 == 0) ++j;
                if (j * fiveToAbsQ < lowestOdd || j * fiveToAbsQ > highestOdd) continue;
                values.push_back(std::ldexp(static_cast<double>(j), q - 1));
            }
        }
        if (q >= 1 && highestOdd <= (significandLimit - 1) / fiveToAbsQ) {
            values.push_back(std::ldexp(static_cast<double>(highestOdd * fiveToAbsQ), q - 1));
        }
    }
    return values;
}

TEST(FormatDoubleExactness, ExactSevenDigitHalfwayCases) {
    referenceComparison compare;
    for (const double value : exactSevenDigitHalfwayCases(3, 2000)) {
        // The construction is right: exactly eight significant digits, the last a 5.
        const auto exact = exactReference::expand(value);
        ASSERT_EQ(exact.digits.size(), 8u) << doubleFormatter::describe(value);
        ASSERT_EQ(exact.digits.back(), '5') << doubleFormatter::describe(value);
        compare.check(value);
        compare.check(-value);
    }
}

// The seven-digit rounding on its own, by its two steps: the product's candidate and the
// exact way. The exact way is checked on values of every kind, not only on the few the
// formatter hands it.

// Compares a rounding with the reference's; a short message for the first differences.
class roundingComparison {
public:
    void check(double magnitude, const sevenDigitRounding& rounded) {
        const exactReference::sevenDigits expected =
            exactReference::roundToSevenDigits(exactReference::expand(magnitude));
        const std::string digits = std::to_string(rounded.digits);
        if ((digits != expected.digits || rounded.exponent != expected.exponent) &&
            ++mismatches_ <= reportLimit) {
            ADD_FAILURE() << doubleFormatter::describe(magnitude) << ": " << digits << "e"
                          << rounded.exponent << ", exact is " << expected.digits << "e"
                          << expected.exponent;
        }
    }
    bool tooManyMismatches() const { return mismatches_ > reportLimit; }

private:
    static constexpr int reportLimit = 10;
    int mismatches_ = 0;
};

// Positive finite magnitudes of every kind: random bit patterns, every power of ten with
// its neighbours, the ends of the range, subnormals.
std::vector<double> magnitudesOfEveryKind(int randomCount) {
    std::vector<double> values;
    std::mt19937_64 random(21);
    while (static_cast<int>(values.size()) < randomCount) {
        const double value = std::fabs(std::bit_cast<double>(random()));
        if (value > 0 && value <= std::numeric_limits<double>::max()) values.push_back(value);
    }
    auto around = [&values](double value, int ulps) {
        double below = value;
        double above = value;
        values.push_back(value);
        for (int i = 0; i < ulps; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
            if (below > 0) values.push_back(below);
            if (above <= std::numeric_limits<double>::max()) values.push_back(above);
        }
    };
    for (int e = -323; e <= 308; ++e) {
        around(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr), 2);
    }
    around(std::numeric_limits<double>::max(), 4);
    around(std::numeric_limits<double>::min(), 4);
    for (int i = 1; i < 1024; ++i) {
        values.push_back(std::numeric_limits<double>::denorm_min() * i);
    }
    return values;
}

// The exact answer for a candidate.
bool exactlyUp(double magnitude, const sevenDigitCandidate& candidate) {
    return reachesHalf(magnitude, candidate.scale, candidate.digits);
}

// The exact way on every value, whether the product left it open or not, against the
// reference; and wherever the product answered, its answer is the exact one.
TEST(SevenDigitRounding, ExactWayOnEveryValueMatchesTheReference) {
    roundingComparison compare;
    std::vector<double> values = magnitudesOfEveryKind(200000 / randomScale);
    for (const double halfway : exactSevenDigitHalfwayCases(17, 200)) {
        values.push_back(halfway);
        values.push_back(std::nextafter(halfway, 0.0));
        values.push_back(std::nextafter(halfway, 1e300));
    }
    for (std::size_t i = 0; i < values.size() && !compare.tooManyMismatches(); ++i) {
        const sevenDigitCandidate candidate = sevenDigitCandidateOf(values[i]);
        const bool up = exactlyUp(values[i], candidate);
        if (!candidate.open) {
            ASSERT_EQ(candidate.roundUp, up) << doubleFormatter::describe(values[i]);
        }
        compare.check(values[i], roundCandidate(candidate, up));
    }
}

// Many more values than the reference has time for: the product's rounding, wherever it
// decides by itself, is the exact way's.
TEST(SevenDigitRounding, ProductAgreesWithTheExactWay) {
    std::mt19937_64 random(1234);
    int differences = 0;
    int values = 0;
    int leftOpen = 0;
    for (int i = 0; i < 4000000 / randomScale && differences < 10; ++i) {
        const double magnitude = std::fabs(std::bit_cast<double>(random()));
        if (!(magnitude > 0 && magnitude <= std::numeric_limits<double>::max())) continue;
        const sevenDigitCandidate candidate = sevenDigitCandidateOf(magnitude);
        const sevenDigitRounding byFormatter = roundToSevenDigits(magnitude);
        ++values;
        leftOpen += candidate.open ? 1 : 0;
        const sevenDigitRounding exact = roundCandidate(candidate, exactlyUp(magnitude, candidate));
        if (byFormatter.digits != exact.digits || byFormatter.exponent != exact.exponent) {
            ++differences;
            ADD_FAILURE() << doubleFormatter::describe(magnitude) << ": product "
                          << byFormatter.digits << "e" << byFormatter.exponent << ", exact "
                          << exact.digits << "e" << exact.exponent;
        }
    }
    std::printf("random values: %d, %d left open by the product\n", values, leftOpen);
}

// Values at a rounding boundary and an ulp to either side. Every exact halfway case must
// reach the exact way (the product, within two units of its last bit, cannot tell one
// from its neighbours); the count of values that did is printed.
TEST(SevenDigitRounding, HalfwayCasesTakeTheExactWay) {
    roundingComparison compare;
    int halfwayCount = 0;
    int neighbourCount = 0;
    int neighboursDecidedExactly = 0;
    for (const double halfway : exactSevenDigitHalfwayCases(5, 2000)) {
        ++halfwayCount;
        EXPECT_TRUE(sevenDigitCandidateOf(halfway).open) << doubleFormatter::describe(halfway);
        compare.check(halfway, roundToSevenDigits(halfway));
        for (const double neighbour :
             {std::nextafter(halfway, 0.0), std::nextafter(halfway, 1e300)}) {
            ++neighbourCount;
            neighboursDecidedExactly += sevenDigitCandidateOf(neighbour).open ? 1 : 0;
            compare.check(neighbour, roundToSevenDigits(neighbour));
        }
    }
    std::printf(
        "exact halfway cases: %d, all decided exactly; their neighbours: %d, "
        "%d decided exactly\n",
        halfwayCount, neighbourCount, neighboursDecidedExactly);
}

// Exact halfway cases of the six-decimal rounding: odd multiples of 2^-7 over the
// whole fixed form, each with seven decimals ending in 5.
TEST(FormatDoubleExactness, ExactSixDecimalHalfwayCases) {
    referenceComparison compare;
    std::mt19937_64 random(9);
    const auto lowest = static_cast<std::uint64_t>(std::ceil(1e-4 * 128));
    const auto highest = static_cast<std::uint64_t>(9999999.5 * 128);
    std::uniform_int_distribution<std::uint64_t> numerator(lowest, highest);
    for (int i = 0; i < 200000 / randomScale; ++i) {
        compare.check(std::ldexp(static_cast<double>(numerator(random) | 1), -7));
    }
    // The top of the fixed form: 9999999.4921875 and its odd neighbours below.
    for (std::uint64_t n = highest | 1; n > highest - 64; n -= 2) {
        if (n <= highest) compare.check(std::ldexp(static_cast<double>(n), -7));
    }
}

}  // namespace
