// The wrapping integer rules: digits accumulated modulo 2^32 against a digit-by-digit
// model, fed whole and in two spans cut anywhere, and the sign applied as two's complement.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "numio/wrappingInteger.h"

namespace {

// value * 10 + digit, one digit at a time, modulo 2^32.
std::uint32_t modelAccumulate(std::uint32_t value, const std::string& digits) {
    for (char c : digits) {
        value = static_cast<std::uint32_t>(
            (std::uint64_t{value} * 10 + static_cast<unsigned>(c - '0')) % (1ull << 32));
    }
    return value;
}

TEST(WrappingInteger, AccumulationWrapsModuloTwoToThe32AndSplitsAnywhere) {
    std::mt19937 random(5);
    for (int round = 0; round < 5000; ++round) {
        std::string digits(random() % 90, '0');
        std::generate(digits.begin(), digits.end(),
                      [&random] { return static_cast<char>('0' + random() % 10); });
        const std::uint32_t start = round % 3 == 0 ? 0u : static_cast<std::uint32_t>(random());
        const std::uint32_t expected = modelAccumulate(start, digits);
        const char* begin = digits.data();
        const char* end = begin + digits.size();
        ASSERT_EQ(accumulateWrapping(start, begin, end), expected) << digits;
        // The same run fed in two spans, cut at a random place.
        const std::size_t cut = digits.empty() ? 0 : random() % (digits.size() + 1);
        ASSERT_EQ(
            accumulateWrapping(accumulateWrapping(start, begin, begin + cut), begin + cut, end),
            expected)
            << digits << " cut at " << cut;
    }
}

TEST(WrappingInteger, AccumulationOfKnownValues) {
    struct row {
        std::string digits;
        std::uint32_t value;
    };
    const row rows[] = {
        {"", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"4294967297", 1u},
        {"99999999999", 1215752191u},
        {"12345678901234567890123456789", 1849262357u},
        {std::string(10000, '0') + "123", 123u},
        {"9999999999999999", static_cast<std::uint32_t>(9999999999999999ull % (1ull << 32))},
    };
    for (const row& r : rows) {
        EXPECT_EQ(accumulateWrapping(0, r.digits.data(), r.digits.data() + r.digits.size()),
                  r.value)
            << r.digits;
    }
    EXPECT_EQ(signedWrapping(2147483648u, false), INT32_MIN);
    EXPECT_EQ(signedWrapping(2147483648u, true), INT32_MIN);
    EXPECT_EQ(signedWrapping(5u, true), -5);
    EXPECT_EQ(signedWrapping(0u, true), 0);
}

}  // namespace
