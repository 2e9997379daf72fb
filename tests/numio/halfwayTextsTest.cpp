// The exact texts the halfway tests are built from (support/halfwayTexts.h), held against
// values written out here and against the exact reference, which expands a value by its own
// arithmetic: a midpoint's text is exactly the midpoint and reads back as the even one of
// its two neighbours, and a double's text reads back as the double. Integer arithmetic
// alone builds them, so they run on every machine; the test's name says which long double
// the machine it ran on has.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "support/exactReference.h"
#include "support/halfwayTexts.h"
#include "support/machine.h"

namespace {

constexpr double tiny = std::numeric_limits<double>::denorm_min();
constexpr double largest = std::numeric_limits<double>::max();
constexpr double infinity = std::numeric_limits<double>::infinity();

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Exact values worked out apart (with decimal arithmetic of 2000 digits), one row a line.
TEST(HalfwayTexts, WriteTheExactValue) {
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } rows[] = {
        {"TheDoubleAfterOne", halfwayTexts::midpointText(1.0, std::nextafter(1.0, 2.0)),
         "1.00000000000000011102230246251565404236316680908203125e+0"},
        {"OneTenth", halfwayTexts::exactText(0.1),
         "1.000000000000000055511151231257827021181583404541015625e-1"},
        {"PowerOfTwoWithOneDigitAfterThePoint", halfwayTexts::exactText(0x1p-1), "5.e-1"},
        {"IntegerWithTrailingZeros", halfwayTexts::exactText(1024000.0), "1.024e+6"},
        {"MidpointThatIsFiveTimesTenToThe22",
         halfwayTexts::midpointText(std::ldexp(5960464477539062.0, 23),
                                    std::ldexp(5960464477539063.0, 23)),
         "5.e+22"},
        {"HalfTheSmallestSubnormal", halfwayTexts::midpointText(0.0, tiny),
         "2.470328229206232720882843964341106861825299013071623822127928412503377536351043759326"
         "49918180817996189898282347722858865463328355177969898199387398005390939063150356595155"
         "70226392290858392449105184435931802849936536152500319370457678249219365623669863658480"
         "75700158576926990370631192827955855133292783433840935197801553124659726357957462276646"
         "52728272200563740064854999770965994704540208281662262378573934507363390079677619305775"
         "06740176324673600968951340535537458516661134223766678604162159680461914467291840300530"
         "05753084904876539171138659164623952491262365388187963623937328042389101867234849766823"
         "50898633885879256283027559956575244555072551893136908362547791869486679949683240497058"
         "21028513185451396213837722826145437693412532098591327667236328125e-324"},
        {"HalfwayToInfinity", halfwayTexts::midpointText(largest, infinity),
         "1.797693134862315807937289714053034150799341327100378269361737789804449682927647509466"
         "49017977587207096330286416692887910946555547851940402630657488671505820681908902000708"
         "38367627385484581771153176447573027006985557136695962284291481986083493647529271907416"
         "8444365510704342711559699508093042880177904174497792e+308"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.text, row.expected) << row.name;
    }
}

// Every binary exponent, subnormals and zero included: the smallest, the largest and a
// random significand, so that a midpoint's upper neighbour also lies in the next binade
// up, as the largest double's lies at infinity.
class HalfwayTextsOnThisMachine : public ::testing::TestWithParam<const char*> {};

TEST_P(HalfwayTextsOnThisMachine, MidpointsAreExactAndTieToTheEvenNeighbour) {
    std::mt19937_64 random(1075);
    constexpr std::uint64_t fractionMask = (std::uint64_t{1} << 52) - 1;
    for (std::uint64_t exponent = 0; exponent < 0x7ff; ++exponent) {
        for (const std::uint64_t fraction :
             {std::uint64_t{0}, fractionMask, random() & fractionMask}) {
            const double low = std::bit_cast<double>(exponent << 52 | fraction);
            const double high = std::nextafter(low, infinity);
            const std::string text = halfwayTexts::midpointText(low, high);
            const halfwayTexts::dyadic m = halfwayTexts::midpoint(low, high);
            ASSERT_EQ(exactReference::compare(exactReference::readDecimal(text), m.k, m.e), 0)
                << text << " is not " << m.k << " x 2^" << m.e;
            const double even = (bits(low) & 1) == 0 ? low : high;
            ASSERT_EQ(bits(exactReference::nearestDouble(text)), bits(even)) << text;
            if (low != 0.0) {
                const std::string own = halfwayTexts::exactText(low);
                ASSERT_EQ(bits(exactReference::nearestDouble(own)), bits(low)) << own;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machine, HalfwayTextsOnThisMachine,
                         ::testing::Values(machine::longDoubleForm), machine::rowName);

}  // namespace
