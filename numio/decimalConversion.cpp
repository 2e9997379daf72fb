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
//   by the product, so does the number (two products of two numbers; a mantissa of up to
//   19 digits comes here with the product toDouble has computed);
// - what is left (exact halfway cases, numbers whose digits past the 19th decide) is
//   decided exactly: the product's rounding is a double at most two units in the last
//   place from the nearest one, and the number's kept digits, as an exact integer times a
//   power of ten, are compared with the points halfway to its neighbours, moving that
//   double at most two steps, until it is the one whose two halfway points enclose the
//   number.

#include "numio/decimalConversion.h"

#include <bit>
#include <limits>

#include "numio/binaryDouble.h"
#include "numio/decimalNumber.h"
#include "numio/exactInteger.h"
#include "numio/powersOfFive.h"

namespace {

// The exact comparison and what it reads are marked cold: practically no text reaches them
// (exact halfway cases, digits past the 19th that decide), so they are compiled for size
// and kept apart from the code every conversion runs.

// The place of the first digit (its power of ten) from which on every number is out of
// range: a first digit at 10^309 or above exceeds the largest double (about 1.8e308); one at
// 10^-325 or below leaves the number under 10^-324, less than half the smallest subnormal
// (about 2.47e-324), while one at 10^-324 may reach it.
constexpr std::int64_t firstPlaceTooLarge = 309;
constexpr std::int64_t firstPlaceTooSmall = -325;

using doubleLayout::fractionBits;
using doubleLayout::infinityBits;

// The kept digits as an integer: digits x 10^scale is the number, up to the digits
// dropped past the kept ones. A non-zero one among those is a final digit 1: no halfway
// point has a digit that far out, so it stands between the same two as the number does.
struct exactDigits {
    exactInteger digits;
    std::int64_t scale;
};

// `count` digits read again from `p`, where one "." may stand among them: nine at a time.
[[gnu::cold]] exactDigits keptDigitsOf(std::int64_t significantCount, const char* p,
                                       bool droppedNonZero, std::int64_t firstPlace) {
    const std::int64_t count = significantCount < static_cast<std::int64_t>(keptDigitsMax)
                                   ? significantCount
                                   : static_cast<std::int64_t>(keptDigitsMax);
    exactDigits exact{exactInteger(0), firstPlace - count + 1};
    std::uint32_t group = 0;
    std::uint32_t groupScale = 1;
    // 801 digits fit capacityBits (about 2700 bits), so no step can fail.
    static_assert(exactInteger::capacityBits > (keptDigitsMax + 1) * 10 / 3 + 32);
    bool fits = true;
    for (std::int64_t left = count; left > 0; ++p) {
        if (*p == '.') {
            continue;
        }
        group = group * 10 + static_cast<std::uint32_t>(*p - '0');
        groupScale *= 10;
        --left;
        if (groupScale == 1'000'000'000 || left == 0) {
            fits = fits && exact.digits.multiplyAdd(groupScale, group);
            group = 0;
            groupScale = 1;
        }
    }
    if (droppedNonZero) {
        fits = fits && exact.digits.multiplyAdd(10, 1);
        --exact.scale;
    }
    if (!fits) {
        __builtin_trap();  // see the static_assert: a fault of the code, not of the text
    }
    return exact;
}

// -1, 0 or 1 as the number is below, at or above odd x 2^binaryExponent.
int compareWithHalfway(const exactDigits& number, std::uint64_t odd, int binaryExponent) {
    return compareDecimalWithBinary(number.digits, number.scale, odd, binaryExponent);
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

}  // namespace

double toDoubleSlowWay(std::uint64_t mantissa, std::int64_t count, std::int64_t scale,
                       const char* keptDigits, bool droppedNonZero, double product) {
    if (count == 0) {
        return 0.0;
    }
    constexpr auto held = static_cast<std::int64_t>(mantissaDigitsMax);
    const std::int64_t firstPlace = scale + (count < held ? count : held) - 1;
    if (firstPlace >= firstPlaceTooLarge) {
        return std::numeric_limits<double>::infinity();
    }
    if (firstPlace <= firstPlaceTooSmall) {
        return 0.0;
    }
    if (count <= held) {
        // Within the range a mantissa of up to 19 digits has its scale in the table, so
        // toDouble has taken it to the product, which left the rounding open (or, on the x87
        // unit, decided nothing for exact operands it cannot take).
        return nearestByComparison(exactDigits{exactInteger(mantissa), scale}, product);
    }
    double value = 0.0;
    double above = 0.0;
    if (decimalConversion::productOfPowerOfFive(mantissa, scale, value) &&
        decimalConversion::productOfPowerOfFive(mantissa + 1, scale, above) && value == above) {
        return value;
    }
    return nearestByComparison(keptDigitsOf(count, keptDigits, droppedNonZero, firstPlace), value);
}
