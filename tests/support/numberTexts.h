#ifndef TESTS_SUPPORT_NUMBERTEXTS_H
#define TESTS_SUPPORT_NUMBERTEXTS_H

// Texts of whole numbers on which numecho's number read and numconv's word conversion
// must agree: each is a complete number for the read (nothing of it is left in the
// input) and a word without whitespace for numconv. One table feeds the conversion's
// unit tests and both programs' end-to-end tests. A second table holds texts that are
// only partly a number, with what each reader makes of them.

#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/cases.h"

namespace numberTexts {

struct numberText {
    std::string name;
    std::string text;
    double value;         // the correctly rounded double, sign of zero included
    std::string written;  // how the programs write that value
};

// A failing row shows its fields, the text quoted readably.
inline void PrintTo(const numberText& row, std::ostream* os) {
    *os << row.name << ": text " << testingSupport::shown(row.text) << ", written " << row.written;
}

inline std::string repeated(char c, std::size_t count) { return std::string(count, c); }

inline std::vector<numberText> sharedNumberTexts() {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Tables of cases stay one row a line, as written: the formatter would pack several
    // rows on a line or spread one row over many.
    // clang-format off
    return {
        {"Pi", "3.14159", 3.14159, "3.14159"},
        {"NegativeWithExponent", "-2.5e3", -2500.0, "-2500"},
        {"NineDigitInteger", "123456789", 123456789.0, "1.234568e+008"},
        {"SmallFraction", "0.00001234", 0.00001234, "1.234e-005"},
        {"PowerOfTen", "1e10", 1e10, "1e+010"},
        {"PointAlone", ".", 0.0, "0"},
        {"SignedPointAlone", "-.", -0.0, "0"},
        {"PlusSignPointAndExponent", "+.5e-2", 0.005, "0.005"},
        {"NegativeZero", "-0", -0.0, "0"},
        {"TrailingPoint", "5.", 5.0, "5"},
        {"LeadingPoint", ".5", 0.5, "0.5"},
        {"TrailingPointThenExponent", "5.e3", 5000.0, "5000"},
        {"UpperCaseExponent", "1E5", 100000.0, "100000"},
        {"SignsEverywhere", "+.25e+1", 2.5, "2.5"},
        {"Avogadro", "6.02e23", 6.02e23, "6.02e+023"},
        {"Millionth", "0.000001", 0.000001, "1e-006"},
        {"NegativeExponentSign", "-1.5e-3", -0.0015, "-0.0015"},
        {"TwoThirdsLong", "0.66666666666666666666666666", 2.0 / 3.0, "0.666667"},
        {"ThirtyDigitInteger", "123456789012345678901234567890", 123456789012345678901234567890.0,
         "1.234568e+029"},
        {"ManyNinesRoundUp", "9.99999999999999999999999999", 10.0, "10"},
        // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2; the even one wins, and any
        // digit past the halfway point tips it up.
        {"HalfwayToEven", "9007199254740993", 9007199254740992.0, "9.007199e+015"},
        {"JustPastHalfway", "9007199254740993.00000000000000000000000001", 9007199254740994.0,
         "9.007199e+015"},
        {"ExponentLeadingZeros", "1e0000000000000000005", 100000.0, "100000"},
        {"ExponentBeyondSixtyFourBits", "1e99999999999999999999", infinity, "inf"},
        {"NegativeExponentBeyondSixtyFourBits", "1e-99999999999999999999", 0.0, "0"},
        {"NegativeInfinity", "-1e99999999999999999999", -infinity, "-inf"},
        {"JustTooLarge", "1e309", infinity, "inf"},
        {"LargestDouble", "1.7976931348623157e308", std::numeric_limits<double>::max(),
         "1.797693e+308"},
        {"SmallestNormal", "2.2250738585072014e-308", std::numeric_limits<double>::min(),
         "2.225074e-308"},
        {"SmallestSubnormal", "4.9406564584124654e-324", std::numeric_limits<double>::denorm_min(),
         "4.940656e-324"},
        {"TooSmall", "1e-400", 0.0, "0"},
        {"NegativeTooSmall", "-1e-400", -0.0, "0"},
        {"ZeroWithHugeExponent", "0e99999999999999999999", 0.0, "0"},
        {"ManyZeros", repeated('0', 3000) + std::string(".") + repeated('0', 3000), 0.0, "0"},
        // Leading zeros cancel an exponent far outside the range of a double.
        {"ZerosCancelExponent", std::string("0.") + repeated('0', 399) + "1e+400", 1.0, "1"},
        {"DigitsCancelExponent", std::string("1") + repeated('0', 5000) + "e-5000", 1.0, "1"},
        {"LongerThan255", std::string("0.") + repeated('3', 300), 1.0 / 3.0, "0.333333"},
        {"TenThousandDigits", std::string("2.") + repeated('5', 10000), 2.5555555555555554, "2.555556"},
    };
    // clang-format on
}

// Texts that are only partly, or not at all, a number: what numconv's conversion makes of
// each, and what numecho's read does with it (it fails where no number stands, or where
// an exponent has no digit, keeping consumed what it took).
struct partialNumberText {
    std::string name;
    std::string text;
    double value;       // textToDouble's: the longest leading number's value, or zero
    bool read;          // readDouble reads that value; otherwise it fails
    std::size_t taken;  // the bytes of the text readDouble takes, whether it reads or fails
};

inline void PrintTo(const partialNumberText& row, std::ostream* os) {
    *os << row.name << ": text " << testingSupport::shown(row.text);
}

inline std::vector<partialNumberText> partialNumberTexts() {
    // clang-format off
    return {
        {"Empty", "", 0.0, false, 0},
        {"Letters", "abc", 0.0, false, 0},
        {"SignAlone", "-", -0.0, false, 1},
        {"PlusAlone", "+", 0.0, false, 1},
        {"ExponentWithoutMantissa", "e5", 0.0, false, 0},
        {"PointThenExponent", ".e5", 0.0, false, 1},
        {"SignPointThenExponent", "-.e1", -0.0, false, 2},
        {"TwoSigns", "+-1", 0.0, false, 1},
        {"TwoMinusSigns", "--5", -0.0, false, 1},
        {"BlankAfterSign", "- 5", -0.0, false, 1},
        {"ExponentWithoutDigits", "12e", 12.0, false, 3},
        {"ExponentSignWithoutDigits", "12e+", 12.0, false, 4},
        {"ExponentMinusWithoutDigits", "12e-", 12.0, false, 4},
        {"ExponentThenLetter", "12ex", 12.0, false, 3},
        {"ExponentThenBlank", "1e 5", 1.0, false, 2},
        {"ExponentTwoSigns", "1e+-5", 1.0, false, 3},
        {"PointAndExponentWithoutDigits", "5.E", 5.0, false, 3},
        {"MantissaAndExponentEndAtLetter", "-1.5e3x", -1500.0, true, 6},
        {"SecondPointEnds", "1.2.3", 1.2, true, 3},
        {"PointInExponentEnds", "1.5e3.2", 1500.0, true, 5},
        {"LetterAfterExponent", "1e5x", 100000.0, true, 3},
        {"PointAloneThenLetter", "-.x", -0.0, true, 2},
        {"Hexadecimal", "0x1A", 0.0, true, 1},
        {"HexadecimalFloat", "0x1p3", 0.0, true, 1},
        {"CommaAsDecimalMark", "1,5", 1.0, true, 1},
        {"DigitSeparator", "1_000", 1.0, true, 1},
        {"InfinitySpelled", "inf", 0.0, false, 0},
        {"NegativeInfinitySpelled", "-infinity", -0.0, false, 1},
        {"NotANumberSpelled", "nan", 0.0, false, 0},
        {"SecondWord", "5 6", 5.0, true, 1},
        {"LeadingAndTrailingZeros", "0001.5000", 1.5, true, 9},
        // Bytes above 127 are not whitespace, so nothing is skipped before the digit.
        {"HighByteIsNotWhitespace", "\xa0" "5", 0.0, false, 0},
        {"HighByteEndsTheNumber", "7\xb5", 7.0, true, 1},
        // A long mantissa whose exponent has no digit: the whole mantissa is taken.
        {"LongMantissaThenBareExponent", repeated('3', 900) + "e+", std::numeric_limits<double>::infinity(), false, 902},
        {"LongFractionThenLetter", std::string("0.") + repeated('1', 900) + "x", 0.11111111111111111, true, 902},
    };
    // clang-format on
}

}  // namespace numberTexts

#endif
