// exactInteger against arithmetic done apart from it: a decimal big integer in base 10^9
// here, known constants written out in decimal, and identities such as 10^n = 5^n x 2^n.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numio/exactInteger.h"
#include "support/exactIntegerLimbs.h"

namespace {

// A big integer in base 10^9, least significant limb first: the reference.
class decimalInteger {
public:
    explicit decimalInteger(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % base));
            value /= base;
        } while (value != 0);
    }

    // *this = *this x factor + addend, for factor and addend below 2^32.
    void multiplyAdd(std::uint64_t factor, std::uint64_t addend) {
        std::uint64_t carry = addend;
        for (auto& limb : limbs_) {
            // below 10^9 x 2^32 + carry, and the carry stays below 2^33: no overflow
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % base);
            carry = product / base;
        }
        for (; carry != 0; carry /= base) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % base));
        }
    }

    std::string text() const {
        std::string s = std::to_string(limbs_.back());
        for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string limb = std::to_string(limbs_[i]);
            s += std::string(9 - limb.size(), '0') + limb;
        }
        return s;
    }

private:
    static constexpr std::uint64_t base = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

// The decimal text of x, worked out from its 32-bit limbs by the reference.
std::string decimalText(const exactInteger& x) {
    decimalInteger d(0);
    for (std::size_t i = exactInteger::capacityBits / 32; i-- > 0;) {
        d.multiplyAdd(std::uint64_t{1} << 16, 0);
        d.multiplyAdd(std::uint64_t{1} << 16, exactIntegerLimbs::limb(x, i));
    }
    return d.text();
}

// The digits, then `zeros` zeros (built in place: GCC 12 warns falsely on "1" + string).
std::string digitsThenZeros(const std::string& digits, std::size_t zeros) {
    std::string s = digits;
    s.resize(digits.size() + zeros, '0');
    return s;
}

// 1 x 5^fives x 2^twos, or a failure when it does not fit.
::testing::AssertionResult power(exactInteger& x, std::uint32_t fives, std::uint32_t twos) {
    x = exactInteger(1);
    if (!x.multiplyByPowerOfFive(fives) || !x.shiftLeft(twos)) {
        return ::testing::AssertionFailure() << "5^" << fives << " x 2^" << twos << " did not fit";
    }
    return ::testing::AssertionSuccess();
}

TEST(ExactInteger, KnownConstants) {
    exactInteger x;
    EXPECT_EQ(decimalText(x), "0");
    EXPECT_TRUE(isZero(x));

    x = exactInteger(~std::uint64_t{0});
    ASSERT_TRUE(x.multiplyAdd(4294967295u, 4294967295u));
    ASSERT_TRUE(x.multiplyAdd(10, 9));
    ASSERT_TRUE(x.multiplyAdd(1000000000, 123456789));
    EXPECT_EQ(decimalText(x), "792281624958175935198343987209123456789");

    ASSERT_TRUE(power(x, 27, 0));
    EXPECT_EQ(decimalText(x), "7450580596923828125");  // the first power of five past 2^64
    ASSERT_TRUE(power(x, 100, 0));
    EXPECT_EQ(decimalText(x),
              "7888609052210118054117285652827862296732064351090230047702789306640625");
    ASSERT_TRUE(power(x, 0, 256));
    EXPECT_EQ(decimalText(x),
              "115792089237316195423570985008687907853269984665640564039457584007913129639936");
    ASSERT_TRUE(power(x, 80, 200));
    EXPECT_EQ(decimalText(x), digitsThenZeros("1329227995784915872903807060280344576", 80));

    x = exactInteger(3);
    ASSERT_TRUE(multiplyByPowerOfTen(x, 100));
    ASSERT_TRUE(x.multiplyAdd(1, 12345));
    EXPECT_EQ(decimalText(x), digitsThenZeros("3", 95) + "12345");
}

// 10^n = 5^n x 2^n = ten multiplied in n times, and 10^n + 1 lies above them all.
TEST(ExactInteger, PowersOfTenThreeWays) {
    exactInteger stepByStep(1);
    for (std::uint32_t n = 0; n <= 1200; ++n) {
        exactInteger byTens(1);
        ASSERT_TRUE(multiplyByPowerOfTen(byTens, n));
        exactInteger byFivesAndTwos;
        ASSERT_TRUE(power(byFivesAndTwos, n, n));
        ASSERT_EQ(compare(byTens, stepByStep), 0) << "10^" << n;
        ASSERT_EQ(compare(byFivesAndTwos, stepByStep), 0) << "10^" << n;
        exactInteger onePast = stepByStep;
        ASSERT_TRUE(onePast.multiplyAdd(1, 1));
        ASSERT_EQ(compare(stepByStep, onePast), -1) << "10^" << n;
        ASSERT_EQ(compare(onePast, stepByStep), 1) << "10^" << n;
        ASSERT_TRUE(stepByStep.multiplyAdd(10, 0));
    }
    EXPECT_EQ(decimalText(stepByStep), digitsThenZeros("1", 1201));
}

// Random chains of the operations, each step checked against the reference.
TEST(ExactInteger, AgreesWithTheReferenceOnRandomChains) {
    std::mt19937_64 random(2024);
    for (int chain = 0; chain < 300; ++chain) {
        const std::uint64_t start = random() >> (random() % 64);
        exactInteger x(start);
        decimalInteger expected(start);
        for (int step = 0; step < 40 && bitLength(x) < 3600; ++step) {
            const auto kind = random() % 4;
            const auto n = static_cast<std::uint32_t>(random() % 90);
            if (kind == 0) {
                const auto factor = static_cast<std::uint32_t>(random());
                const auto addend = static_cast<std::uint32_t>(random());
                ASSERT_TRUE(x.multiplyAdd(factor, addend));
                expected.multiplyAdd(factor, addend);
            } else if (kind == 1) {
                ASSERT_TRUE(x.multiplyByPowerOfFive(n));
                for (std::uint32_t i = 0; i < n; ++i) expected.multiplyAdd(5, 0);
            } else if (kind == 2) {
                ASSERT_TRUE(x.shiftLeft(n));
                for (std::uint32_t i = 0; i < n; ++i) expected.multiplyAdd(2, 0);
            } else {
                ASSERT_TRUE(multiplyByPowerOfTen(x, n));
                for (std::uint32_t i = 0; i < n; ++i) expected.multiplyAdd(10, 0);
            }
            ASSERT_EQ(decimalText(x), expected.text()) << "chain " << chain << ", step " << step;
        }
    }
}

TEST(ExactInteger, BitLength) {
    EXPECT_EQ(bitLength(exactInteger()), 0u);
    EXPECT_EQ(bitLength(exactInteger(1)), 1u);
    EXPECT_EQ(bitLength(exactInteger(~std::uint64_t{0})), 64u);
    for (std::uint32_t n : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 1000u, 4095u}) {
        exactInteger x;
        ASSERT_TRUE(power(x, 0, n));
        EXPECT_EQ(bitLength(x), n + 1) << "2^" << n;
        ASSERT_TRUE(x.multiplyAdd(1, 0));
        EXPECT_EQ(bitLength(x), n + 1) << "2^" << n << " + 0";
    }
    exactInteger x;
    ASSERT_TRUE(power(x, 1763, 0));
    EXPECT_EQ(bitLength(x), 4094u);  // 5^1763
}

// Comparison looks at every limb: lengths first, then from the top down.
TEST(ExactInteger, ComparesAtEveryLimb) {
    const struct {
        const char* name;
        std::uint32_t aShift;  // a = (2^64 - 1) x 2^aShift + aAdd
        std::uint32_t aAdd;
        std::uint32_t bShift;
        std::uint32_t bAdd;
        int order;
    } rows[] = {
        {"Equal", 100, 5, 100, 5, 0},
        {"LowestLimbDiffers", 100, 5, 100, 6, -1},
        {"LongerIsLarger", 101, 0, 100, 4000000000u, 1},
        {"TopBitOfTheSameLength", 96, 0, 95, 0, 1},
        {"ZeroShift", 0, 0, 0, 1, -1},
    };
    for (const auto& row : rows) {
        exactInteger a(~std::uint64_t{0});
        exactInteger b(~std::uint64_t{0});
        ASSERT_TRUE(a.shiftLeft(row.aShift) && a.multiplyAdd(1, row.aAdd)) << row.name;
        ASSERT_TRUE(b.shiftLeft(row.bShift) && b.multiplyAdd(1, row.bAdd)) << row.name;
        EXPECT_EQ(compare(a, b), row.order) << row.name;
        EXPECT_EQ(compare(b, a), -row.order) << row.name;
    }
    EXPECT_EQ(compare(exactInteger(), exactInteger(0)), 0);
    EXPECT_EQ(compare(exactInteger(), exactInteger(1)), -1);
}

// The one exact comparison of reading and formatting, digits x 10^scale against
// significand x 2^exponent, on values whose order is known from their decimal expansions.
TEST(ExactInteger, ComparesDecimalWithBinary) {
    const struct {
        const char* name;
        std::uint64_t digits;
        std::int64_t scale;
        std::uint64_t significand;
        int exponent;
        int order;
    } rows[] = {
        {"One", 1, 0, 1, 0, 0},
        {"HalfBothWays", 5, -1, 1, -1, 0},
        {"TenthBelowAnEighth", 1, -1, 1, -3, -1},
        {"TenthAboveThreeThirtySeconds", 1, -1, 3, -5, 1},
        {"TenToTheTwentyTwoAsFivesAndTwos", 1, 22, 2384185791015625, 22, 0},
        {"TenToTheTwentyTwoPlusAUnit", 1, 22, 2384185791015625 + 1, 22, -1},
        {"LargestDoubleAboveTenToThe308", 1, 308, (std::uint64_t{1} << 53) - 1, 971, -1},
        // 2^-1074 = 4.9406564584124654417656879...e-324
        {"SmallestSubnormalAboveItsDigits", 494065645841246544, -341, 1, -1074, -1},
        {"SmallestSubnormalBelowTheNextDigit", 494065645841246545, -341, 1, -1074, 1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(compareDecimalWithBinary(exactInteger(row.digits), row.scale, row.significand,
                                           row.exponent),
                  row.order)
            << row.name;
    }
}

// Every operation that would pass the capacity says so; up to it, every one works.
TEST(ExactInteger, CapacityIsTheLimit) {
    exactInteger x;
    EXPECT_TRUE(power(x, 0, exactInteger::capacityBits - 1));
    EXPECT_FALSE(x.shiftLeft(1));
    EXPECT_TRUE(power(x, 0, exactInteger::capacityBits - 1));
    EXPECT_FALSE(x.multiplyAdd(2, 0));
    EXPECT_TRUE(power(x, 0, exactInteger::capacityBits - 1));
    EXPECT_TRUE(x.multiplyAdd(1, 4294967295u));  // no carry out of the top
    EXPECT_TRUE(power(x, 0, exactInteger::capacityBits - 64));
    EXPECT_FALSE(x.shiftLeft(64));

    EXPECT_TRUE(power(x, 1764, 0)) << "5^1764 has 4096 bits";
    EXPECT_FALSE(x.multiplyByPowerOfFive(1));
    x = exactInteger(1);
    EXPECT_FALSE(multiplyByPowerOfTen(x, 1300));  // about 4319 bits
    x = exactInteger();
    EXPECT_TRUE(x.shiftLeft(100000)) << "zero shifted stays zero";
    EXPECT_TRUE(isZero(x));
}

}  // namespace
