#ifndef NUMIO_DECIMALCONVERSION_H
#define NUMIO_DECIMALCONVERSION_H

// The one conversion of a number's description (numio/decimalNumber.h) to the correctly
// rounded double. Its fast ways are here, to be taken in where the readers' scans are: one
// exact multiplication or division, and one 64 x 128-bit product with the leading bits of
// a power of five with a test whether its error bound leaves the rounding open. The slow
// way (numio/decimalConversion.cpp) decides the rest exactly, by comparing the number with
// the points halfway between two doubles (numio/exactInteger.h).

#include <bit>
#include <cfloat>
#include <cstdint>
#include <iterator>
#include <limits>

#include "numio/binaryDouble.h"
#include "numio/decimalNumber.h"
#include "numio/powersOfFive.h"

// The conversion's ways, apart so that the tests can hold each against the exact value.
// Each gives the nearest double to mantissa x 10^scale, for a mantissa that is not zero,
// or tells that it cannot decide.
namespace decimalConversion {

// The largest power of ten that is an exact double: 10^22 = 5^22 x 2^22, and 5^22 is
// below 2^53 while 5^23 is not.
inline constexpr std::int64_t largestExactPowerOfTen = 22;

// One correctly rounded multiplication or division: a mantissa of at most 2^53 and a
// scale of at most largestExactPowerOfTen either way, both then exact doubles. False for
// any other. (Zero too is converted exactly, to zero.)
inline bool exactOperands(std::uint64_t mantissa, std::int64_t scale, double& value) {
    // Only where each operation rounds to a double once: with a wider evaluation (the x87
    // unit) the product would be rounded twice.
#if FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1
    static constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static_assert(std::size(exactPowersOfTen) == largestExactPowerOfTen + 1);
    constexpr std::uint64_t largestExactMantissa = std::uint64_t{1}
                                                   << (doubleLayout::fractionBits + 1);
    if (mantissa > largestExactMantissa || scale < -largestExactPowerOfTen ||
        scale > largestExactPowerOfTen) {
        return false;
    }
    const auto exact = static_cast<double>(mantissa);
    value = scale >= 0 ? exact * exactPowersOfTen[scale] : exact / exactPowersOfTen[-scale];
    return true;
#else
    (void)mantissa;
    (void)scale;
    (void)value;
    return false;
#endif
}

// One 64 x 128-bit multiplication by the leading bits of 5^scale, a second one only
// when the first leaves the rounding open: false when the product's error bound still
// straddles a rounding boundary (an exact halfway case among them). value is then still
// the rounding of the computed bits, within one unit in the last place of the nearest
// double: a start for the exact way. The scale must lie within the table of powers of
// five, [firstPowerOfFive, lastPowerOfFive].
inline bool productOfPowerOfFive(std::uint64_t mantissa, std::int64_t scale, double& value) {
    using namespace doubleLayout;
    // The bits the rounding works on: the double's 53 and the rounding bit.
    constexpr int keptBits = fractionBits + 2;
    const auto q = static_cast<int>(scale);
    const powerOfFive& power = leadingBitsOfPowerOfFive(q);
    // mantissa x 10^q = (w x 2^-leadingZeros) x (T x 2^(floor(q log2 5) - 127)) x 2^q, with
    // w the mantissa filling 64 bits and T the table's 128 bits: w x T has 191 or 192
    // bits, of which `high` and `low` are the top 128.
    const int leadingZeros = std::countl_zero(mantissa);
    const std::uint64_t w = mantissa << leadingZeros;
    wideProduct product = multiplyWide(w, power.high);
    // The kept bits start at the top bit of `high`, or at the one below it when the top
    // bit is zero; `below` are the bits of `high` under them.
    auto belowMask = [&product] {
        return (std::uint64_t{1} << (64 - keptBits - 1 + (product.high >> 63))) - 1;
    };
    // Leaving out w x low errs by less than one unit of `high`: that decides nothing unless
    // the bits under the kept ones lie within firstError units of all zeros or all ones,
    // which they can only do where their lowest nine (the fewest there are: 64 bits less
    // the 54 kept and the top bit that may be zero) do: one test of a fixed mask. Adding
    // firstError turns both ends into the lowest 2 x firstError values of those nine bits.
    constexpr std::uint64_t lowestNine = (std::uint64_t{1} << (64 - keptBits - 1)) - 1;
    constexpr std::uint64_t firstError = 2;
    bool decided = true;
    if (((product.high + firstError) & lowestNine) < 2 * firstError) {
        const wideProduct second = multiplyWide(w, power.low);
        product.low += second.high;
        product.high += product.low < second.high ? 1 : 0;
        const std::uint64_t below = product.high & belowMask();
        // Now the computed 128 bits lie within (-1, 2) units of `low` of the true ones: the
        // rounding is open when the bits under the kept ones are within secondError units
        // of all zeros or all ones, which takes in that interval with a unit to spare, and
        // the bits under them that may all be zero (an exact halfway case, say).
        constexpr std::uint64_t secondError = 3;
        constexpr std::uint64_t lowMax = ~std::uint64_t{0};
        decided = !((below == 0 && product.low <= secondError) ||
                    (below == belowMask() && product.low >= lowMax - secondError));
    }
    // Where decided, the bits under the kept ones are certain not to be all zero: a
    // rounding bit always rounds up, never to even.
    const auto upperBit = static_cast<int>(product.high >> 63);
    std::uint64_t kept = product.high >> (upperBit + 64 - keptBits - 1);
    int biased = floorLog2PowerOfTen(q) + 63 + upperBit - leadingZeros + exponentBias;
    if (biased <= 0) {
        // A subnormal: the rounding bit moves up by 1 - biased places.
        const int shift = 1 - biased;
        if (shift >= 64) {
            value = 0.0;
            return decided;
        }
        kept = ((kept >> shift) + 1) >> 1;
        // Rounding up to 2^52 gives the smallest normal double, whose bits are the same.
        value = std::bit_cast<double>(kept);
        return decided;
    }
    kept = (kept + 1) >> 1;
    if (kept == std::uint64_t{1} << (fractionBits + 1)) {
        kept >>= 1;
        ++biased;
    }
    if (biased >= biasedExponentInfinite) {
        value = std::numeric_limits<double>::infinity();
        return decided;
    }
    value = std::bit_cast<double>((static_cast<std::uint64_t>(biased) << fractionBits) |
                                  (kept & fractionMask));
    return decided;
}

}  // namespace decimalConversion

// Whether toDouble takes the number to the product: a mantissa of up to 19 digits is the
// number itself, and the product needs one that is not zero with its scale in the table,
// which holds any scale such a number needs short of the range's ends.
inline bool productTakes(const decimalNumber& number) {
    const std::int64_t scale = number.scale();
    return number.significantCount() <= static_cast<std::int64_t>(mantissaDigitsMax) &&
           number.mantissa() != 0 && scale >= firstPowerOfFive && scale <= lastPowerOfFive;
}

// The magnitude of the number where toDouble's fast ways do not decide: no significant digit,
// the ends of the range, a mantissa cut after 19 digits, a product whose error leaves the
// rounding open (and, on the x87 unit, the exact operands). Where productTakes(number),
// `product` is the product's rounding, the start of the exact way. The description's fields
// come one by one, each in a register: handed the description itself, the scan could no
// longer keep it in registers on the common way (typed texts 12% to 15% slower).
double toDoubleSlowWay(std::uint64_t mantissa, std::int64_t significantCount, std::int64_t scale,
                       const char* keptDigits, bool droppedNonZero, double product);

// The double nearest the number's value, halfway cases to even: infinity when too
// large, the nearest subnormal or zero when too small, zero (negative after a "-") when
// the number has no significant digit.
inline double toDouble(const decimalNumber& number) {
    double value = 0.0;
    const std::int64_t scale = number.scale();
    // The exact operands take a mantissa of up to 19 digits, zero too.
    const bool decided =
        (number.significantCount() <= static_cast<std::int64_t>(mantissaDigitsMax) &&
         decimalConversion::exactOperands(number.mantissa(), scale, value)) ||
        (productTakes(number) &&
         decimalConversion::productOfPowerOfFive(number.mantissa(), scale, value));
    const double magnitude =
        decided ? value
                : toDoubleSlowWay(number.mantissa(), number.significantCount(), scale,
                                  number.keptDigits(), number.droppedNonZero(), value);
    return number.negative() ? -magnitude : magnitude;
}

#endif
