// decimalNumber: the description a number's pieces build, whatever spans they come in;
// its conversion, and each of the conversion's ways on the cases that way finds hard,
// against the exact reference; the table of powers of five and the wide multiplication
// under them, against big-integer arithmetic done here.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numio/decimalConversion.h"
#include "numio/decimalNumber.h"
#include "numio/powersOfFive.h"
#include "support/exactReference.h"
#include "support/machine.h"

namespace {

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

struct pieces {
    std::string integer;
    std::string fraction;
    bool exponentNegative = false;
    std::string exponent;
};

std::string textOf(const pieces& p) {
    return p.integer + "." + p.fraction + "e" + (p.exponentNegative ? "-" : "+") +
           (p.exponent.empty() ? "0" : p.exponent);
}

// Builds the description from `text`, which is textOf(p) and outlives it (the kept digits
// are read again there), each piece's digits fed in spans cut every `step` digits.
decimalNumber build(const pieces& p, const std::string& text, std::size_t step) {
    decimalNumber number;
    auto feed = [step, &number](const char* digits, std::size_t size,
                                const char* (decimalNumber::*take)(const char*, const char*)) {
        for (std::size_t i = 0; i < size; i += step) {
            const std::size_t n = size - i < step ? size - i : step;
            const char* end = digits + i + n;
            EXPECT_EQ((number.*take)(digits + i, end), end) << "a span of digits is taken whole";
        }
    };
    const char* integer = text.data();
    const char* fraction = integer + p.integer.size() + 1;
    const char* exponent = fraction + p.fraction.size() + 2;
    feed(integer, p.integer.size(), &decimalNumber::takeIntegerDigits);
    feed(fraction, p.fraction.size(), &decimalNumber::takeFractionDigits);
    number.setExponentNegative(p.exponentNegative);
    feed(exponent, p.exponent.size(), &decimalNumber::takeExponentDigits);
    return number;
}

// The kept digits past the mantissa's, read again where the description says they lie.
std::string keptTail(const decimalNumber& n) {
    std::string kept;
    const auto count = std::min<std::int64_t>(n.significantCount(), keptDigitsMax);
    for (const char* p = n.keptDigits(); static_cast<std::int64_t>(kept.size()) < count; ++p) {
        if (*p != '.') {
            kept += *p;
        }
    }
    return kept.size() > mantissaDigitsMax ? kept.substr(mantissaDigitsMax) : "";
}

TEST(DecimalNumber, DescribesMantissaTailAndScale) {
    const std::string many(keptDigitsMax, '7');
    const std::string tail(keptDigitsMax - mantissaDigitsMax, '7');
    struct row {
        const char* name;
        pieces number;
        std::uint64_t mantissa;
        std::int64_t count;
        std::string tail;
        bool droppedNonZero;
        std::int64_t scale;
    };
    // Tables of cases stay one row a line, as written: the formatter would pack several
    // rows on a line or spread one row over many.
    // clang-format off
    const row rows[] = {
        {"Integer", {"00120", "", false, ""}, 120, 3, "", false, 0},
        {"FractionLeadingZeros", {"0", "000345", false, ""}, 345, 3, "", false, -6},
        {"BothParts", {"12", "50", false, "3"}, 1250, 4, "", false, 1},
        {"NegativeExponent", {"", "5", true, "2"}, 5, 1, "", false, -3},
        {"Zero", {"000", "000", false, "999"}, 0, 0, "", false, 996},
        {"NineteenDigits", {"1234567890123456789", "", false, ""}, 1234567890123456789u, 19, "", false, 0},
        {"TwentiethDigitToTheTail", {"12345678901234567890", "", false, ""}, 1234567890123456789u, 20, "0", false, 1},
        {"TailAcrossThePoint", {"1234567890", "1234567890123", false, ""}, 1234567890123456789u, 23, "0123", false, -9},
        {"DroppedZeros", {many + "000", "", false, ""}, 7777777777777777777u, 803, tail, false, 803 - 19},
        {"DroppedNonZeroFarOut", {many, std::string(5000, '0') + "1", false, ""}, 7777777777777777777u, 5801, tail, true, 800 - 19},
        {"DroppedInTheFraction", {"", std::string(10, '0') + many + "0004", true, "5"}, 7777777777777777777u, 804, tail, true, -15 - 19},
        {"ExponentSaturates", {"1", "", false, std::string(40, '9')}, 1, 1, "", false, exponentBound},
        {"NegativeExponentSaturates", {"1", "", true, "0000" + std::string(30, '9')}, 1, 1, "", false, -exponentBound},
    };
    // clang-format on
    for (const row& r : rows) {
        for (std::size_t step :
             {std::size_t{1}, std::size_t{3}, std::size_t{799}, std::size_t{100000}}) {
            const std::string text = textOf(r.number);
            const decimalNumber n = build(r.number, text, step);
            EXPECT_EQ(n.mantissa(), r.mantissa) << r.name << ", spans of " << step;
            EXPECT_EQ(n.significantCount(), r.count) << r.name << ", spans of " << step;
            EXPECT_EQ(keptTail(n), r.tail) << r.name << ", spans of " << step;
            EXPECT_EQ(n.droppedNonZero(), r.droppedNonZero) << r.name << ", spans of " << step;
            EXPECT_EQ(n.scale(), r.scale) << r.name << ", spans of " << step;
        }
    }
}

TEST(DecimalNumber, TakesStopAtTheFirstByteThatIsNoDigit) {
    const std::string text = "0012x";
    decimalNumber n;
    EXPECT_EQ(n.takeIntegerDigits(text.data(), text.data() + text.size()), text.data() + 4);
    EXPECT_EQ(n.mantissa(), 12u);
    const std::string exponent = "45.";
    EXPECT_EQ(n.takeExponentDigits(exponent.data(), exponent.data() + exponent.size()),
              exponent.data() + 2);
    EXPECT_EQ(n.scale(), 45);
    // A bounded span ends the run before a digit that lies past it.
    const std::string fraction = "987";
    EXPECT_EQ(n.takeFractionDigits(fraction.data(), fraction.data() + 2), fraction.data() + 2);
    EXPECT_EQ(n.mantissa(), 1298u);
    EXPECT_EQ(n.scale(), 43);
}

// Whatever the spans, the conversion agrees with the exact reference on the whole text.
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
        const std::string text = textOf(p);
        const double expected = exactReference::nearestDouble(text);
        const std::size_t step = 1 + below(900);
        const double got = toDouble(build(p, text, step));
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
        const std::string text = textOf(r.number);
        EXPECT_EQ(bits(toDouble(build(r.number, text, 7))), bits(r.value))
            << textOf(r.number).substr(0, 60);
    }
}

// ---------------------------------------------------------------------------
// The conversion's ways, each on its hard cases

std::string textOf(std::uint64_t mantissa, std::int64_t scale) {
    return std::to_string(mantissa) + "e" + std::to_string(scale);
}

// Where a way decides, it must decide right; `decided` counts how often it did.
void expectExactWhereDecided(bool (*way)(std::uint64_t, std::int64_t, double&),
                             std::uint64_t mantissa, std::int64_t scale, int& decided) {
    double value = -1.0;
    if (way(mantissa, scale, value)) {
        ++decided;
        const std::string text = textOf(mantissa, scale);
        ASSERT_EQ(bits(value), bits(exactReference::nearestDouble(text))) << text;
    }
}

struct shortCase {
    std::uint64_t mantissa;
    std::int64_t scale;
    bool midpoint;  // exactly halfway between two neighbouring doubles
};

// The exact midpoints of random neighbouring doubles, when their decimal digits fit 19
// (the binary exponent is then small), and the numbers one unit of the last digit either
// side of them, with as many digits and with one more.
std::vector<shortCase> shortMidpointsAndNeighbours() {
    std::vector<shortCase> cases;
    std::mt19937_64 random(5);
    for (int i = 0; cases.size() < 3000 && i < 2000000; ++i) {
        const auto e = static_cast<int>(random() % 16) - 4;
        const std::uint64_t m = (random() >> 11) | (std::uint64_t{1} << 52);
        const exactReference::decimalExpansion x = exactReference::expandDyadic(2 * m + 1, e - 1);
        if (x.digits.size() > mantissaDigitsMax) {
            continue;
        }
        const std::uint64_t mantissa = std::stoull(x.digits);
        const std::int64_t scale = x.pointPosition - static_cast<std::int64_t>(x.digits.size());
        cases.push_back({mantissa, scale, true});
        cases.push_back({mantissa - 1, scale, false});
        cases.push_back({mantissa + 1, scale, false});
        if (mantissa <= 1844674407370955161u) {  // one more digit still fits 64 bits
            cases.push_back({mantissa * 10 - 1, scale - 1, false});
            cases.push_back({mantissa * 10 + 1, scale - 1, false});
        }
    }
    return cases;
}

// The one operation is correctly rounded by the floating-point unit, by the library's
// routines where the machine has none (armel), and not at all in a wider format (x87): the
// row's name says which this machine has.
class ExactOperandsOnThisMachine : public ::testing::TestWithParam<const char*> {};

TEST_P(ExactOperandsOnThisMachine, ExactOperandsOnMidpointsAndTheirNeighbours) {
    int decided = 0;
    for (const shortCase& c : shortMidpointsAndNeighbours()) {
        expectExactWhereDecided(decimalConversion::exactOperands, c.mantissa, c.scale, decided);
    }
    // The ends of the way: the largest exact mantissa and powers, and just past them.
    for (std::int64_t scale = -23; scale <= 23; ++scale) {
        for (std::uint64_t mantissa :
             {std::uint64_t{1}, std::uint64_t{9007199254740991}, std::uint64_t{9007199254740992},
              std::uint64_t{9007199254740993}}) {
            expectExactWhereDecided(decimalConversion::exactOperands, mantissa, scale, decided);
        }
    }
    // Where doubles are computed in a wider format (32-bit x86's x87 unit) the product
    // would be rounded twice, so this way must decide nothing there.
    if constexpr (FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1) {
        EXPECT_GT(decided, 0);
    } else {
        EXPECT_EQ(decided, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(DecimalConversion, ExactOperandsOnThisMachine,
                         ::testing::Values(machine::doubleArithmetic), machine::rowName);

TEST(DecimalConversion, ProductOfPowerOfFiveOnMidpointsAndTheirNeighbours) {
    int decided = 0;
    int midpoints = 0;
    for (const shortCase& c : shortMidpointsAndNeighbours()) {
        expectExactWhereDecided(decimalConversion::productOfPowerOfFive, c.mantissa, c.scale,
                                decided);
        if (c.midpoint) {
            // Its bits under the kept ones are all zero, within the product's error of a
            // boundary: an exact halfway case is left to the exact path.
            ++midpoints;
            double value = 0.0;
            EXPECT_FALSE(decimalConversion::productOfPowerOfFive(c.mantissa, c.scale, value))
                << textOf(c.mantissa, c.scale);
        }
    }
    EXPECT_GT(midpoints, 100);
    EXPECT_GT(decided, 0);
}

TEST(DecimalConversion, ProductOfPowerOfFiveAcrossTheRangeAndAtItsEnds) {
    std::mt19937_64 random(17);
    int decided = 0;
    int tried = 0;
    for (std::int64_t scale = -342; scale <= 308; ++scale) {
        for (int i = 0; i < 12; ++i) {
            // Every mantissa length, the largest one, and powers of ten themselves.
            std::uint64_t mantissa = random() >> (random() % 64);
            if (i == 0) mantissa = 1;
            if (i == 1) mantissa = ~std::uint64_t{0};
            if (i == 2) mantissa = 10000000000000000000u;
            if (mantissa == 0) mantissa = 7;
            ++tried;
            expectExactWhereDecided(decimalConversion::productOfPowerOfFive, mantissa, scale,
                                    decided);
        }
    }
    // The subnormal edge and the top of the range, digit by digit around each boundary.
    const std::pair<std::uint64_t, std::int64_t> edges[] = {
        {24703282292062327u, -340}, {24703282292062328u, -340}, {49406564584124654u, -340},
        {22250738585072011u, -324}, {22250738585072014u, -324}, {17976931348623157u, 292},
        {17976931348623158u, 292},  {17976931348623159u, 292},  {1797693134862315807u, 290},
    };
    for (const auto& [mantissa, scale] : edges) {
        for (std::uint64_t d = 0; d < 40; ++d) {
            ++tried;
            expectExactWhereDecided(decimalConversion::productOfPowerOfFive, mantissa - 20 + d,
                                    scale, decided);
        }
    }
    // Nearly every case is decided by the product; the exact path takes only the rest.
    EXPECT_GT(decided, tried * 9 / 10);
}

// ---------------------------------------------------------------------------
// The table and the wide multiplication

// A big unsigned integer, least significant 32-bit limb first.
using bigInteger = std::vector<std::uint32_t>;

void multiplySmall(bigInteger& x, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : x) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) x.push_back(static_cast<std::uint32_t>(carry));
}

bigInteger multiply(const bigInteger& a, const bigInteger& b) {
    bigInteger result(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::uint64_t t = std::uint64_t{a[i]} * b[j] + result[i + j] + carry;
            result[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        result[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    while (result.size() > 1 && result.back() == 0) result.pop_back();
    return result;
}

std::size_t bitLength(const bigInteger& x) {
    return 32 * (x.size() - 1) + (32 - static_cast<std::size_t>(std::countl_zero(x.back())));
}

bool bit(const bigInteger& x, std::size_t i) {
    return i / 32 < x.size() && ((x[i / 32] >> (i % 32)) & 1) != 0;
}

// a <=> b.
int compare(const bigInteger& a, const bigInteger& b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = n; i-- > 0;) {
        const std::uint32_t x = i < a.size() ? a[i] : 0;
        const std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bigInteger powerOf5(int n) {
    bigInteger x{1};
    for (int i = 0; i < n; ++i) multiplySmall(x, 5);
    return x;
}

bigInteger fromEntry(const powerOfFive& p) {
    return {static_cast<std::uint32_t>(p.low), static_cast<std::uint32_t>(p.low >> 32),
            static_cast<std::uint32_t>(p.high), static_cast<std::uint32_t>(p.high >> 32)};
}

TEST(PowersOfFive, EachEntryIsTheLeadingBitsWithinOneUnit) {
    for (int q = firstPowerOfFive; q <= lastPowerOfFive; ++q) {
        const powerOfFive& entry = leadingBitsOfPowerOfFive(q);
        ASSERT_NE(entry.high >> 63, 0u) << "5^" << q << " is normalised";
        const bigInteger t = fromEntry(entry);
        const bigInteger five = powerOf5(q < 0 ? -q : q);
        if (q >= 0) {
            // The top 128 bits of 5^q, cut off.
            const std::size_t length = bitLength(five);
            for (std::size_t i = 0; i < 128; ++i) {
                const bool expected = length >= 128 - i ? bit(five, length - 128 + i) : false;
                ASSERT_EQ(bit(t, i), expected) << "bit " << i << " of 5^" << q;
            }
            ASSERT_EQ(floorLog2PowerOfTen(q), static_cast<int>(length) - 1 + q) << q;
        } else {
            // The least 128-bit t with t x 5^-q above a power of two: 2^b < t x 5^-q <= 2^b + 5^-q.
            bigInteger product = multiply(t, five);
            const std::size_t b = bitLength(product) - 1;
            product[b / 32] &= ~(std::uint32_t{1} << (b % 32));  // minus 2^b
            while (product.size() > 1 && product.back() == 0) product.pop_back();
            ASSERT_TRUE(compare(product, bigInteger{0}) > 0 && compare(product, five) <= 0)
                << "5^" << q;
            // floor(q log2 10) = -(bits of 10^-q), as 10^-q is no power of two.
            ASSERT_EQ(floorLog2PowerOfTen(q), q - static_cast<int>(bitLength(five))) << q;
        }
    }
}

// floor(e log10 2) over every exponent of a double's leading bit, by exact integers: the
// k with 10^k <= 2^e < 10^(k + 1).
TEST(PowersOfFive, FloorLog10OfEveryPowerOfTwo) {
    for (int e = -1074; e <= 1023; ++e) {
        const int k = floorLog10PowerOfTwo(e);
        auto atMost = [](int tenExponent, int twoExponent) {
            // 10^t <= 2^w, as 5^t x 2^t <= 2^w with each power moved to where it is whole.
            const int t = tenExponent;
            const int w = twoExponent;
            bigInteger left = powerOf5(t < 0 ? 0 : t);
            bigInteger right = powerOf5(t < 0 ? -t : 0);
            const int twos = w - t;  // 2^w / 2^t
            for (int i = 0; i < (twos > 0 ? twos : 0); ++i) multiplySmall(right, 2);
            for (int i = 0; i < (twos < 0 ? -twos : 0); ++i) multiplySmall(left, 2);
            return compare(left, right) <= 0;
        };
        ASSERT_TRUE(atMost(k, e)) << "2^" << e << ": 10^" << k << " is above it";
        ASSERT_FALSE(atMost(k + 1, e)) << "2^" << e << ": 10^" << k + 1 << " is not above it";
    }
}

// multiplyWide is the compiler's 128-bit product where there is one and the portable form
// elsewhere (32-bit ARM and x86): the row's name says which this machine took.
class WideMultiplicationOnThisMachine : public ::testing::TestWithParam<const char*> {};

TEST_P(WideMultiplicationOnThisMachine, PortableFormAgreesWithBigIntegers) {
    std::mt19937_64 random(3);
    const std::uint64_t edges[] = {
        0, 1, 0xffffffffu, 0x100000000u, ~std::uint64_t{0}, std::uint64_t{1} << 63};
    // Every pair of edges, then random pairs.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs(std::size(edges) * std::size(edges));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = {edges[i / std::size(edges)], edges[i % std::size(edges)]};
    }
    for (int i = 0; i < 10000; ++i) pairs.emplace_back(random(), random());
    for (const auto& [a, b] : pairs) {
        const bigInteger expected =
            multiply({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32)},
                     {static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)});
        for (const wideProduct p : {multiplyWidePortable(a, b), multiplyWide(a, b)}) {
            const bigInteger got = multiply(
                {static_cast<std::uint32_t>(p.low), static_cast<std::uint32_t>(p.low >> 32),
                 static_cast<std::uint32_t>(p.high), static_cast<std::uint32_t>(p.high >> 32)},
                bigInteger{1});
            ASSERT_EQ(compare(got, expected), 0) << a << " x " << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WideMultiplication, WideMultiplicationOnThisMachine,
                         ::testing::Values(machine::wideProductForm), machine::rowName);

}  // namespace
