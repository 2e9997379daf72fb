#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "numio/decimalNumber.h"
#include "numio/textNumber.h"
#include "support/cases.h"
#include "support/exactReference.h"
#include "support/halfwayTexts.h"
#include "support/numberTexts.h"

namespace {

using numberTexts::numberText;
using numberTexts::repeated;

// Doubles compared bit for bit, so that a negative zero is not a zero.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

std::string describe(double value) {
    char text[64];  // holds any text of the format: the length it returns is not needed
    (void)std::snprintf(text, sizeof text, "%.17g (bits %016llx)", value,
                        static_cast<unsigned long long>(bits(value)));
    return text;
}

#define EXPECT_SAME_DOUBLE(actual, expected, text)                                \
    EXPECT_EQ(bits(actual), bits(expected))                                       \
        << "text \"" << (text) << "\": got " << describe(actual) << ", expected " \
        << describe(expected)

// The exact reference: the double whose neighbouring midpoints enclose the text's value.
double reference(const std::string& text) { return exactReference::nearestDouble(text); }

// textToDouble over the whole of a text.
double converted(const std::string& text) {
    return textToDouble(text.data(), text.data() + text.size());
}

// textToDouble over a text that a digit follows in memory: nothing past the text's end may
// change the value ("1e" followed by "7" is still 1).
double convertedBeforeADigit(const std::string& text) {
    const std::string bytes = text + "7";
    return textToDouble(bytes.data(), bytes.data() + text.size());
}

// ---------------------------------------------------------------------------
// The texts numecho and numconv agree on

class SharedNumberTexts : public ::testing::TestWithParam<numberText> {};

TEST_P(SharedNumberTexts, ConvertToTheCorrectlyRoundedDouble) {
    const numberText& row = GetParam();
    EXPECT_SAME_DOUBLE(converted(row.text), row.value, row.text);
    EXPECT_SAME_DOUBLE(convertedBeforeADigit(row.text), row.value, row.text)
        << " (followed by a digit)";
    EXPECT_SAME_DOUBLE(reference(row.text), row.value, row.text) << " (the table itself is wrong)";
}

TEST_P(SharedNumberTexts, IgnoreLeadingWhitespaceAndWhatFollows) {
    const numberText& row = GetParam();
    std::string text = std::string(" \t\n\v\f\r") + row.text + "x9";
    EXPECT_SAME_DOUBLE(converted(text), row.value, text);
}

INSTANTIATE_TEST_SUITE_P(Table, SharedNumberTexts,
                         ::testing::ValuesIn(numberTexts::sharedNumberTexts()),
                         testingSupport::caseName());

// ---------------------------------------------------------------------------
// Texts that are only partly, or not at all, a number

class TextToDoublePrefix : public ::testing::TestWithParam<numberTexts::partialNumberText> {};

TEST_P(TextToDoublePrefix, TakesTheLongestLeadingNumber) {
    const std::string& text = GetParam().text;
    EXPECT_SAME_DOUBLE(converted(text), GetParam().value, text);
    EXPECT_SAME_DOUBLE(convertedBeforeADigit(text), GetParam().value, text)
        << " (followed by a digit)";
    EXPECT_SAME_DOUBLE(reference(text), GetParam().value, text) << " (the table itself is wrong)";
}

INSTANTIATE_TEST_SUITE_P(Table, TextToDoublePrefix,
                         ::testing::ValuesIn(numberTexts::partialNumberTexts()),
                         testingSupport::caseName());

// The bounded entry reads nothing at or past its end, whatever follows there: eight-digit
// steps included.
TEST(TextToDouble, BoundedTextEndsAtItsEnd) {
    const struct {
        std::string text;
        std::size_t length;
        double value;
    } rows[] = {
        {"1234567890123456789", 3, 123.0},
        {"12345678901234567890", 16, 1234567890123456.0},
        {"0.12345678912345678", 10, 0.12345678},
        {"1.5e300", 5, 1500.0},
        {"1.5e-300", 4, 1.5},
        {"-", 0, 0.0},
        {"   7", 2, 0.0},
        {"9.", 2, 9.0},
        {"00000000000000000000001", 20, 0.0},
    };
    for (const auto& row : rows) {
        EXPECT_SAME_DOUBLE(textToDouble(row.text.data(), row.text.data() + row.length), row.value,
                           row.text.substr(0, row.length));
    }
}

// ---------------------------------------------------------------------------
// Texts far outside the range of a double, and exponents of many digits

TEST(TextToDouble, ExponentsOfAnyLengthAreTakenByValue) {
    std::string zeros = repeated('0', 10000);
    const struct {
        std::string text;
        double value;
    } rows[] = {
        {std::string("1e") + zeros + "7", 1e7},
        {std::string("1e-") + zeros + "7", 1e-7},
        {std::string("1e") + zeros, 1.0},
        {std::string("5e-") + repeated('9', 400), 0.0},
        {std::string("-5e+") + repeated('9', 400), -std::numeric_limits<double>::infinity()},
        // A mantissa whose 20,000 leading zeros cancel most of an exponent of 20,005.
        {std::string("0.") + repeated('0', 20000) + "25e20005", 25000.0},
        // An exponent past a million, cancelled as exactly by the zeros before the digits.
        {std::string("0.") + repeated('0', 1500000) + "5e1500003", 500.0},
        {repeated('4', 1500000) + "e-1500001", 0.044444444444444446},
        {repeated('7', 20000) + "e-20000", 0.7777777777777778},
        // Out of range either way: where the zeros stand decides which.
        {repeated('0', 400) + "1e-330", 0.0},
        {std::string("0.") + repeated('0', 400) + "1e+70", 0.0},
        {std::string("1") + repeated('0', 400) + "e-80", std::numeric_limits<double>::infinity()},
        {std::string("0.") + repeated('0', 1500000) + "1e+1500500",
         std::numeric_limits<double>::infinity()},
    };
    for (const auto& row : rows) {
        EXPECT_SAME_DOUBLE(converted(row.text), row.value, row.text.substr(0, 40) + "...");
        EXPECT_SAME_DOUBLE(reference(row.text), row.value, row.text.substr(0, 40) + "...");
    }
}

// Short numbers whose value is one multiplication or division of the mantissa by an
// exact power of ten, where that one operation lands close to halfway between two
// doubles: rounded first to a wider format and then to double (as 32-bit x86 computes
// by default, here and in the C++ library's from_chars), each comes out one unit off.
// The compiler's own conversion of the same text is the exact value.
TEST(TextToDouble, ShortNumbersAreRoundedOnce) {
    // clang-format off
    const struct {
        const char* text;
        double value;
    } rows[] = {
        {"162237702e18", 162237702e18},
        {"572129475e16", 572129475e16},
        {"444293879e21", 444293879e21},
        {"66346584e-6", 66346584e-6},
        {"548308624e-8", 548308624e-8},
        {"499496120e-15", 499496120e-15},
        {"3.3948242e-02", 3.3948242e-02},
        {"-157.2283963", -157.2283963},
    };
    // clang-format on
    for (const auto& row : rows) {
        EXPECT_SAME_DOUBLE(converted(row.text), row.value, row.text);
    }
}

// ---------------------------------------------------------------------------
// Halfway cases built exactly: the midpoint of two neighbouring doubles goes to the
// even one, and any digit beyond it decides.

struct neighbours {
    double low;
    double high;  // the next double up; may be infinity
};

void checkHalfway(const neighbours& n) {
    std::string exact = halfwayTexts::midpointText(n.low, n.high);
    // Just below: the last non-zero digit one less, then nines; just above: a 1 far
    // past the last digit.
    std::size_t e = exact.find('e');
    std::string mantissa = exact.substr(0, e);
    std::string exponent = exact.substr(e);
    std::string below = mantissa;
    std::size_t last = below.find_last_of("123456789");
    below[last] = static_cast<char>(below[last] - 1);
    below += repeated('9', 40) + exponent;
    std::string above = mantissa + repeated('0', 40) + std::string("1") + exponent;

    double even = (bits(n.low) & 1) == 0 ? n.low : n.high;
    EXPECT_SAME_DOUBLE(converted(exact), even, exact);
    EXPECT_SAME_DOUBLE(converted(below), n.low, below);
    EXPECT_SAME_DOUBLE(converted(above), n.high, above);
    std::string negated = std::string("-") + exact;
    EXPECT_SAME_DOUBLE(converted(negated), -even, negated);
    for (const std::string& text : {exact, below, above}) {
        EXPECT_SAME_DOUBLE(reference(text), converted(text), text) << " (reference)";
    }
}

TEST(TextToDouble, HalfwayCasesAtTheEndsOfTheRange) {
    constexpr double max = std::numeric_limits<double>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    // clang-format off
    const neighbours cases[] = {
        {0.0, tiny},                                                  // ties to zero
        {tiny, 2 * tiny},                                             // ties up to even
        {std::numeric_limits<double>::min() - tiny, std::numeric_limits<double>::min()},
        {1.0, std::nextafter(1.0, 2.0)},
        {std::nextafter(1.0, 0.0), 1.0},
        {9007199254740992.0, 9007199254740994.0},
        // 5e22 = 5^23 x 2^22 itself lies halfway (5^23 = 11920928955078125 is odd and above
        // 2^53), between 5960464477539062 and 5960464477539063 x 2^23; its text has one digit.
        {std::ldexp(5960464477539062.0, 23), std::ldexp(5960464477539063.0, 23)},
        {std::nextafter(max, 0.0), max},
        {max, inf},  // halfway to 2^1024 rounds to infinity
    };
    // clang-format on
    for (const neighbours& n : cases) {
        checkHalfway(n);
    }
}

// The conversion keeps only the first keptDigitsMax significant digits: a midpoint
// followed by zeros past that cut still ties to even, and the same followed by a single
// non-zero digit past the cut rounds up; one just below the midpoint, whose deciding
// nines run on past the cut, rounds down.
TEST(TextToDouble, HalfwayCasesDecidedBeyondTheKeptDigits) {
    // clang-format off
    const neighbours cases[] = {
        {1.0, std::nextafter(1.0, 2.0)},
        {9007199254740992.0, 9007199254740994.0},
        // The midpoint with the most significant digits: about 767 of them.
        {std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min(),
         std::numeric_limits<double>::min()},
        {std::numeric_limits<double>::denorm_min(), 2 * std::numeric_limits<double>::denorm_min()},
        {std::nextafter(std::numeric_limits<double>::max(), 0.0), std::numeric_limits<double>::max()},
    };
    // clang-format on
    for (const neighbours& n : cases) {
        const std::string exact = halfwayTexts::midpointText(n.low, n.high);
        const std::size_t e = exact.find('e');
        const std::string mantissa = exact.substr(0, e);  // "d.ddd..."
        const std::string exponent = exact.substr(e);
        const std::size_t significant = mantissa.size() - 1;
        ASSERT_LT(significant, keptDigitsMax);
        for (std::size_t past : {std::size_t{1}, std::size_t{2}, std::size_t{5000}}) {
            // Zeros up to the cut and `past` digits beyond it.
            const std::string zeros = repeated('0', keptDigitsMax - significant + past - 1);
            const std::string onlyZeros = mantissa + zeros + "0" + exponent;
            const std::string thenOne = mantissa + zeros + "1" + exponent;
            std::string below = mantissa;
            const std::size_t last = below.find_last_of("123456789");
            below[last] = static_cast<char>(below[last] - 1);
            below += repeated('9', keptDigitsMax - significant + past) + exponent;

            const double even = (bits(n.low) & 1) == 0 ? n.low : n.high;
            EXPECT_SAME_DOUBLE(converted(onlyZeros), even, onlyZeros.substr(0, 30) + "...");
            EXPECT_SAME_DOUBLE(converted(thenOne), n.high, thenOne.substr(0, 30) + "...");
            EXPECT_SAME_DOUBLE(converted(below), n.low, below.substr(0, 30) + "...");
            for (const std::string& text : {onlyZeros, thenOne, below}) {
                EXPECT_SAME_DOUBLE(reference(text), converted(text), text.substr(0, 30) + "...")
                    << " (reference)";
            }
        }
    }
}

TEST(TextToDouble, HalfwayCasesOfRandomDoubles) {
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 3000; ++i) {
        // Every binary exponent: positive finite bit patterns below the largest double.
        std::uint64_t pattern = random() % bits(std::numeric_limits<double>::max());
        double low = std::bit_cast<double>(pattern);
        checkHalfway({low, std::nextafter(low, std::numeric_limits<double>::infinity())});
        if (HasFailure()) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Differential checks against the reference on random texts

// A random text of the conversion's grammar, with at least one mantissa digit, whose
// value falls anywhere from far below the smallest subnormal to beyond the largest
// double. Digit counts vary from one to hundreds, with runs of leading zeros.
std::string randomDecimalText(std::mt19937_64& random) {
    auto below = [&random](std::uint64_t n) { return static_cast<std::size_t>(random() % n); };
    auto digits = [&](std::size_t count) {
        std::string s;
        for (std::size_t i = 0; i < count; ++i) {
            s += static_cast<char>('0' + below(10));
        }
        return s;
    };
    std::size_t lengthScale = below(10) == 0 ? 800 : 22;
    std::string integer = digits(below(lengthScale));
    std::string fraction = digits(below(lengthScale));
    if (below(4) == 0) {
        integer = repeated('0', below(30)) + integer;
    }
    if (below(4) == 0) {
        fraction = repeated('0', below(400)) + fraction;
    }
    if (integer.empty() && fraction.empty()) {
        integer = digits(1 + below(17));
    }

    std::string text;
    switch (below(3)) {
    case 0:
        text += '-';
        break;
    case 1:
        text += '+';
        break;
    default:
        break;
    }
    text += integer;
    bool point = !fraction.empty() || below(2) == 0;
    if (point) {
        text += '.';
        text += fraction;
    }
    if (below(5) != 0) {
        // An exponent that puts the value anywhere between 1e-345 and 1e+320.
        long target = static_cast<long>(below(666)) - 345;
        long exponent = target - static_cast<long>(integer.size());
        text += below(2) == 0 ? 'e' : 'E';
        if (exponent < 0) {
            text += '-';
        } else if (below(2) == 0) {
            text += '+';
        }
        text += repeated('0', below(3));
        text += std::to_string(std::labs(exponent));
    }
    return text;
}

TEST(TextToDouble, AgreesWithTheReferenceOnRandomTexts) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        std::string text = randomDecimalText(random);
        double got = converted(text);
        double expected = reference(text);
        if (bits(got) != bits(expected)) {
            EXPECT_SAME_DOUBLE(got, expected, text);
            return;
        }
        // The bounded entry, cut anywhere, reads the number in the part before the cut.
        const auto cut = static_cast<std::size_t>(random() % (text.size() + 1));
        const std::string part = text.substr(0, cut);
        if (bits(textToDouble(text.data(), text.data() + cut)) != bits(reference(part))) {
            EXPECT_SAME_DOUBLE(textToDouble(text.data(), text.data() + cut), reference(part), part)
                << " (bounded)";
            return;
        }
    }
}

// Random bit patterns of every magnitude, written with 17 significant digits (enough to
// come back exactly) and with fewer and more digits than that.
TEST(TextToDouble, AgreesWithTheReferenceOnWrittenDoubles) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) {
            continue;
        }
        char text[64];
        (void)std::snprintf(text, sizeof text, "%.17g", value);
        double got = converted(text);
        if (bits(got) != bits(value)) {
            EXPECT_SAME_DOUBLE(got, value, text) << " (round trip)";
            return;
        }
        for (int precision : {1, 7, 15, 16, 25}) {
            (void)std::snprintf(text, sizeof text, "%.*e", precision, value);
            if (bits(converted(text)) != bits(reference(text))) {
                EXPECT_SAME_DOUBLE(converted(text), reference(text), text);
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// textToLong

struct longCase {
    const char* name;
    std::string text;
    std::int32_t value;
};

class TextToLong : public ::testing::TestWithParam<longCase> {};

TEST_P(TextToLong, TakesTheLeadingDigitsWrappedToThirtyTwoBits) {
    const std::string& text = GetParam().text;
    EXPECT_EQ(textToLong(text.data(), text.data() + text.size()), GetParam().value)
        << "text \"" << text << "\"";
    // Nothing past the text's end is read: a digit there changes nothing.
    const std::string bytes = text + "7";
    EXPECT_EQ(textToLong(bytes.data(), bytes.data() + text.size()), GetParam().value)
        << "text \"" << text << "\" followed by a digit";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, TextToLong,
    ::testing::Values(
        longCase{"Plain", "42", 42},
        longCase{"Negative", "-17", -17},
        longCase{"PlusSign", "+5", 5},
        longCase{"LeadingZeros", "007", 7},
        longCase{"Zero", "0", 0},
        longCase{"NegativeZero", "-0", 0},
        longCase{"Largest", "2147483647", 2147483647},
        longCase{"Smallest", "-2147483648", -2147483647 - 1},
        longCase{"OnePastLargestWraps", "2147483648", -2147483647 - 1},
        longCase{"OneBelowSmallestWraps", "-2147483649", 2147483647},
        longCase{"AllOnes", "4294967295", -1},
        longCase{"TwoToThe32", "4294967296", 0},
        longCase{"TwoToThe32PlusOne", "4294967297", 1},
        longCase{"ElevenNines", "99999999999", 1215752191},
        longCase{"NegativeElevenNines", "-99999999999", -1215752191},
        longCase{"TenToThe20", "100000000000000000000", 1661992960},
        longCase{"TwoToThe64", "18446744073709551616", 0},
        longCase{"TwentyNineDigits", "12345678901234567890123456789", 1849262357},
        longCase{"PointEnds", "3.99", 3},
        longCase{"ExponentIsNoPart", "1.5e3", 1},
        longCase{"TrailingLetters", "12abc", 12},
        longCase{"LeadingWhitespace", " \t\n\v\f\r-12x", -12},
        longCase{"Empty", "", 0},
        longCase{"Letters", "xyz", 0},
        longCase{"BlankAfterSign", "- 5", 0},
        longCase{"TwoSigns", "--5", 0},
        longCase{"PlusMinus", "+-1", 0},
        longCase{"Hexadecimal", "0x1A", 0},
        longCase{"HighByteIsNotWhitespace", "\xa0" "5", 0},
        longCase{"TenThousandZerosThenDigits", repeated('0', 10000) + "123", 123}),
    testingSupport::caseName());
// clang-format on

}  // namespace
