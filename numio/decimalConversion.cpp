// toDouble's slow way: the conversion past its fast ways (numio/decimalConversion.h).
//
// The conversion takes the first of these that decides, all from the description (for a
// mantissa of up to 19 digits the first two are in the header, where the readers' scans
// take them in; the rest is here):
// - one correctly rounded multiplication or division: a mantissa of at most 2^53 and a
//   scale of at most largestExactPowerOfTen either way are exact doubles;
// - the mantissa, shifted to fill 64 bits, times the 128 leading bits of 5^scale
//   (numio/powersOfFive.h) gives the value's leading bits to within a known error, and the
//   rounding is decided unless that error straddles a boundary;
// - a number far outside the range of a double is infinity or zero by the place of its
//   first digit;
// - a mantissa cut off after 19 digits lies in [m, m + 1): when m and m + 1 round alike
//   by the product, so does the number;
// - what is left (exact halfway cases, numbers whose digits past the 19th decide) is
//   decided exactly: the product's rounding is a double at most two units in the last
//   place from the nearest one, and the number's kept digits, as an exact integer times a
//   power of ten, are compared with the points halfway to its neighbours, moving that
//   double at most two steps, until it is the one whose two halfway points enclose the
//   number.

#include "numio/decimalConversion.h"

#include <bit>
#include <limits>

#include "numio/decimalNumber.h"
#include "numio/exactInteger.h"
#include "numio/powersOfFive.h"

namespace {

// The exact comparison and what it reads are marked cold: practically no text reaches them
// (exact halfway cases, digits past the 19th that decide), so they are compiled for size
// and kept apart from the code every conversion runs.

// The place of the first digit (its power of ten) beyond which every number is out of
// range: from 10^309 on everything exceeds the largest double; below 10^-324 everything
// is under half the smallest subnormal (about 2.47e-324).
constexpr std::int64_t firstPlaceTooLarge = 309;
constexpr std::int64_t firstPlaceTooSmall = -325;

using doubleLayout::fractionBits;
constexpr std::uint64_t infinityBits =
    static_cast<std::uint64_t>(doubleLayout::biasedExponentInfinite) << fractionBits;
// A double's bits as significand x 2^exponent: the exponent of the significand's last bit
// for the smallest biased exponents (0, the subnormals, and 1).
constexpr int smallestExponent = 1 - doubleLayout::exponentBias - fractionBits;

// What the conversion past its first ways needs of a number's description.
struct described {
    std::uint64_t mantissa;
    std::int64_t significantCount;
    std::int64_t scale;
    const char* keptDigits;
    bool droppedNonZero;
};

// The kept digits as an integer: digits x 10^scale is the number, up to the digits
// dropped past the kept ones. A non-zero one among those is a final digit 1: no halfway
// point has a digit that far out, so it stands between the same two as the number does.
struct exactDigits {
    exactInteger digits;
    std::int64_t scale;
};

// `count` digits read again from `p`, where one "." may stand among them: nine at a time.
[[gnu::cold]] exactDigits keptDigitsOf(const described& number, std::int64_t firstPlace) {
    const std::int64_t count = number.significantCount < static_cast<std::int64_t>(keptDigitsMax)
                                   ? number.significantCount
                                   : static_cast<std::int64_t>(keptDigitsMax);
    exactDigits exact{exactInteger(0), firstPlace - count + 1};
    const char* p = number.keptDigits;
    std::uint32_t group = 0;
    std::uint32_t groupScale = 1;
    for (std::int64_t left = count; left > 0; ++p) {
        if (*p == '.') {
            continue;
        }
        group = group * 10 + static_cast<std::uint32_t>(*p - '0');
        groupScale *= 10;
        --left;
        if (groupScale == 1'000'000'000 || left == 0) {
            (void)exact.digits.multiplyAdd(groupScale, group);
            group = 0;
            groupScale = 1;
        }
    }
    if (number.droppedNonZero) {
        (void)exact.digits.multiplyAdd(10, 1);
        --exact.scale;
    }
    return exact;
}

// -1, 0 or 1 as digits x 10^scale is below, at or above odd x 2^binaryExponent. The
// powers of five go to the side they multiply, the powers of two to whichever side keeps
// both integers; at most about 2700 bits either way for any number that reaches here.
[[gnu::cold]] int compareWithHalfway(const exactDigits& number, std::uint64_t odd,
                                     int binaryExponent) {
    exactInteger left = number.digits;
    exactInteger right(odd);
    std::int64_t leftTwos = 0;
    std::int64_t rightTwos = binaryExponent;
    if (number.scale >= 0) {
        (void)left.multiplyByPowerOfFive(static_cast<std::uint32_t>(number.scale));
        leftTwos = number.scale;
    } else {
        (void)right.multiplyByPowerOfFive(static_cast<std::uint32_t>(-number.scale));
        rightTwos -= number.scale;
    }
    if (leftTwos > rightTwos) {
        (void)left.shiftLeft(static_cast<std::uint32_t>(leftTwos - rightTwos));
    } else {
        (void)right.shiftLeft(static_cast<std::uint32_t>(rightTwos - leftTwos));
    }
    return compare(left, right);
}

// A finite non-negative double's bits as significand x 2^exponent.
struct binaryValue {
    std::uint64_t significand;
    int exponent;
};

binaryValue valueOfBits(std::uint64_t bits) {
    const auto biased = static_cast<int>(bits >> fractionBits);
    const std::uint64_t fraction = bits & doubleLayout::fractionMask;
    if (biased == 0) {
        return {fraction, smallestExponent};
    }
    return {fraction | (std::uint64_t{1} << fractionBits), smallestExponent + biased - 1};
}

// The most steps the exact comparison moves its start: the product's rounding of the
// mantissa is within one unit in the last place of the mantissa's nearest double; a
// mantissa cut after 19 digits is m >= 10^18 with the number in [m, m + 1), less than
// 2^-59 of it apart, so the number's nearest double is at most one more step away.
constexpr int comparisonStepsMax = 2;

// The double nearest the number, from a start at most comparisonStepsMax units in the
// last place away: the start moves up while the number lies above its upper halfway
// point, and down while it lies below its lower one; at a halfway point the even double
// takes it (infinity counts as even, the one past the largest double). At most
// comparisonStepsMax steps are taken, whatever the start: none that the product gives is
// farther away, and no other could make the loop run on.
[[gnu::cold]] double nearestByComparison(const exactDigits& number, double start) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(start);
    for (int steps = 0; steps < comparisonStepsMax; ++steps) {
        const bool odd = (bits & 1) != 0;
        if (bits != infinityBits) {
            // The next double up, infinity's 2^1024 included, is (significand + 1) x 2^e.
            const binaryValue here = valueOfBits(bits);
            const int order =
                compareWithHalfway(number, 2 * here.significand + 1, here.exponent - 1);
            if (order > 0 || (order == 0 && odd)) {
                ++bits;
                continue;
            }
        }
        if (bits != 0) {
            // Infinity stands for 2^1024, the double past the largest one, written as
            // 2^53 x 2^971: the largest double lies one unit of 2^971 below it, not half.
            constexpr int infinityExponent =
                doubleLayout::biasedExponentInfinite - doubleLayout::exponentBias;
            const binaryValue here = bits == infinityBits
                                         ? binaryValue{std::uint64_t{1} << (fractionBits + 1),
                                                       infinityExponent - (fractionBits + 1)}
                                         : valueOfBits(bits);
            // Below a power of two whose exponent is not the smallest, the double below
            // lies half as far away.
            const bool closerBelow =
                here.significand == std::uint64_t{1} << fractionBits && (bits >> fractionBits) > 1;
            const int order =
                closerBelow
                    ? compareWithHalfway(number, 4 * here.significand - 1, here.exponent - 2)
                    : compareWithHalfway(number, 2 * here.significand - 1, here.exponent - 1);
            if (order < 0 || (order == 0 && odd)) {
                --bits;
                continue;
            }
        }
        break;
    }
    return std::bit_cast<double>(bits);
}

double magnitudeOf(const described& number) {
    const std::int64_t count = number.significantCount;
    if (count == 0) {
        return 0.0;
    }
    const std::int64_t scale = number.scale;
    const std::int64_t mantissaDigits = count < static_cast<std::int64_t>(mantissaDigitsMax)
                                            ? count
                                            : static_cast<std::int64_t>(mantissaDigitsMax);
    const std::int64_t firstPlace = scale + mantissaDigits - 1;
    if (firstPlace >= firstPlaceTooLarge) {
        return std::numeric_limits<double>::infinity();
    }
    if (firstPlace <= firstPlaceTooSmall) {
        return 0.0;
    }
    // Within the range, the scale of a mantissa of up to 19 digits lies in the table.
    const std::uint64_t mantissa = number.mantissa;
    double value = 0.0;
    const bool decided = decimalConversion::productOfPowerOfFive(mantissa, scale, value);
    if (count <= static_cast<std::int64_t>(mantissaDigitsMax)) {
        // toDouble has tried the first ways on it; a few exact operands are left to here
        // where the wider evaluation of a 32-bit x87 unit cannot take them.
        if (decided) {
            return value;
        }
        exactDigits exact{exactInteger(mantissa), scale};
        return nearestByComparison(exact, value);
    }
    double above = 0.0;
    if (decided && decimalConversion::productOfPowerOfFive(mantissa + 1, scale, above) &&
        value == above) {
        return value;
    }
    return nearestByComparison(keptDigitsOf(number, firstPlace), value);
}

}  // namespace

double toDoubleSlowWay(std::uint64_t mantissa, std::int64_t significantCount, std::int64_t scale,
                       const char* keptDigits, bool droppedNonZero, bool negative) {
    const double magnitude =
        magnitudeOf({mantissa, significantCount, scale, keptDigits, droppedNonZero});
    return negative ? -magnitude : magnitude;
}
