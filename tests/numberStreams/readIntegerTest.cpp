// readWrappingInteger on a real stream: the sign and digits of each row, the failed
// state, and numbers that go on across many reads and across a line cut by a zero byte,
// which joins it to the next.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "numberStreams/numberStreams.h"
#include "support/cases.h"
#include "support/posix/streamSources.h"

namespace {

// A failing row is shown by its name.
template <class Row>
requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

struct integerCase {
    const char* name;
    std::string input;
    bool read;            // whether the first read succeeds
    std::uint32_t value;  // its value, or what stays in the variable when it fails
    int next;             // the byte the next peek sees, or endOfInput
};

class ReadWrappingInteger : public ::testing::TestWithParam<integerCase> {};

TEST_P(ReadWrappingInteger, ReadsSignAndDigitsModuloTwoToThe32) {
    const integerCase& row = GetParam();
    pipeInput source(row.input);
    inputStream in(source.readFd(), nullptr, false);
    std::uint32_t value = 0xdeadbeef;
    EXPECT_EQ(readWrappingInteger(in, value), row.read);
    EXPECT_EQ(value, row.read ? row.value : 0xdeadbeefu);
    EXPECT_EQ(in.failed(), !row.read);
    // A number ended by the end of input leaves the end for the next look.
    EXPECT_EQ(in.peek(), row.next);
    EXPECT_EQ(in.failed(), !row.read || row.next == inputStream::endOfInput);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ReadWrappingInteger,
    ::testing::Values(
        integerCase{"Plain", "1234 15", true, 1234u, ' '},
        integerCase{"PlusSign", "+7\n", true, 7u, '\n'},
        integerCase{"MinusZero", "-0 ", true, 0u, ' '},
        integerCase{"Negative", "-1\n", true, 0xffffffffu, '\n'},
        integerCase{"LowestInt32", "-2147483648\n", true, 0x80000000u, '\n'},
        integerCase{"WrapsPastTwoToThe32", "4294967297\n", true, 1u, '\n'},
        integerCase{"ElevenNines", "99999999999\n", true, 1215752191u, '\n'},
        integerCase{"LeadingZerosAreDecimal", "012\n", true, 12u, '\n'},
        integerCase{"SignEndsANumber", "5-3\n", true, 5u, '-'},
        integerCase{"PointEndsANumber", "3.9\n", true, 3u, '.'},
        integerCase{"EndedByTheEndOfInput", "  \n 42", true, 42u, inputStream::endOfInput},
        integerCase{"TwoSignsFailWithOneTaken", "--5\n", false, 0u, '-'},
        integerCase{"SignThenBlank", "- 5\n", false, 0u, ' '},
        integerCase{"SignAtLineEnd", "+\n9\n", false, 0u, '\n'},
        integerCase{"SignAtTheEnd", "-", false, 0u, inputStream::endOfInput},
        integerCase{"Letter", "x1\n", false, 0u, 'x'},
        integerCase{"Hexadecimal", "0x1F\n", true, 0u, 'x'},
        integerCase{"Empty", "", false, 0u, inputStream::endOfInput}),
    testingSupport::caseName());
// clang-format on

TEST(ReadWrappingIntegerStream, FailedStreamStoresNothingButStillSkips) {
    pipeInput source("abc\n \n 5 6\n");
    inputStream in(source.readFd(), nullptr, false);
    std::uint32_t value = 77;
    EXPECT_FALSE(readWrappingInteger(in, value));
    EXPECT_EQ(in.peek(), 'a');
    in.take();
    in.take();
    in.take();
    EXPECT_FALSE(readWrappingInteger(in, value));  // skipped to "5", then failed
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(in.peek(), '5');
}

TEST(ReadWrappingIntegerStream, NumberLongerThanManyReadsWrapsLikeTheModel) {
    std::string digits(1000003, '0');
    std::uint64_t model = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        digits[i] = static_cast<char>('0' + (i * 7 + i / 13) % 10);
        model = (model * 10 + static_cast<unsigned>(digits[i] - '0')) % (1ull << 32);
    }
    pipeInput source("-" + digits + " 8\n");
    inputStream in(source.readFd(), nullptr, false);
    std::uint32_t value = 0;
    ASSERT_TRUE(readWrappingInteger(in, value));
    EXPECT_EQ(value, static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(model)));
    ASSERT_TRUE(readWrappingInteger(in, value));
    EXPECT_EQ(value, 8u);
}

std::string zero(const char* before, const char* after) {
    return std::string(before) + '\0' + after;
}

const std::string longRun(70000, 'x');  // longer than a read: the rest goes straight into the line

TEST(ReadWrappingIntegerStream, NumberCutByAZeroByteGoesOnInTheJoinedLine) {
    pieceInput source({zero("1", "") + longRun, " 5\n7\n"});
    inputStream in(source.readFd(), nullptr, false);
    std::uint32_t value = 0;
    ASSERT_TRUE(readWrappingInteger(in, value));
    EXPECT_EQ(value, 17u);
    EXPECT_FALSE(readWrappingInteger(in, value));
    EXPECT_TRUE(in.atEnd());
}

}  // namespace
