#ifndef NUMIO_DECIMALNUMBER_H
#define NUMIO_DECIMALNUMBER_H

// decimalNumber: the one description a decimal number's text is scanned into
// (numio/numberScan.h holds the scan), and the one conversion of that description to the
// correctly rounded double. A text of any length fits: the first 19 significant digits
// are held as a 64-bit integer; of the rest only their count and whether one past
// keptDigitsMax is not zero, since the kept ones can be read again where they lie. A
// plain value of a few words, so that a short number's scan keeps it in registers.
//
// The conversion's ways (numio/decimalNumber.cpp tells them all): one exact
// multiplication or division; one 64 x 128-bit product with the leading bits of a power
// of five and a test whether its error bound leaves the rounding open; and an exact
// comparison with the point halfway between two doubles (numio/exactInteger.h) for what
// is left. The digit scan takes eight digits a step where the span allows.

#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "characters/characters.h"
#include "numio/powersOfFive.h"

// Significant digits that decide. Any point halfway between two neighbouring doubles is
// a decimal of at most 767 significant digits, so a number that agrees with the text in
// this many digits, and lies strictly between the same two such decimals, rounds as the
// text does.
inline constexpr std::size_t keptDigitsMax = 800;

// The significant digits held in the 64-bit mantissa: 10^19 - 1 fits, 10^20 - 1 does not.
inline constexpr std::size_t mantissaDigitsMax = 19;

// The bound at which digit counts and exponents are held saturated: far beyond the
// length of any text, and far enough beyond any double's range that the first digit's
// place still decides between infinity and zero.
inline constexpr std::int64_t exponentBound = 100'000'000'000'000'000;

// The run of digits from p on, past a mantissa of `significantCount` digits: where it
// stops, and whether one past the kept digits is not zero. Apart from the description
// and returned in registers, so that the description of a short number never leaves them.
struct digitsBeyondMantissa {
    const char* stop;
    bool droppedNonZero;
};
digitsBeyondMantissa skipBeyondMantissa(const char* p, const char* end,
                                        std::int64_t significantCount);

// A decimal number, built from the pieces of its text in order: the sign, the digits
// before the ".", those after it, then the exponent's sign and digits. Its value is
//   (mantissa() + a fraction below one from the digits after the first 19) x 10^scale()
// with the mantissa made of the first significant (from the first non-zero) digits; a
// number without a significant digit is zero.
//
// The kept digits (the first keptDigitsMax significant ones) are read again, by the
// conversion's exact way alone, from keptDigits(): where the first significant digit was
// taken, when all of them lie in one text from there (a "." may stand among them). A
// reader that takes a number in pieces copies them and points keptDigits() at its copy.
class decimalNumber {
public:
    void setNegative(bool negative) { negative_ = negative; }
    // Each take reads digits from p on, up to end or the first byte that is no decimal
    // digit, and returns where it stopped. end may be null for a zero-terminated text,
    // whose terminator ends the run. A run may be given in several pieces.
    const char* takeIntegerDigits(const char* p, const char* end) {
        return takeSignificant<false>(p, end);
    }
    const char* takeFractionDigits(const char* p, const char* end) {
        const char* stop = takeSignificant<true>(p, end);
        fractionDigits_ = saturatedAdd(fractionDigits_, stop - p);
        return stop;
    }
    void setExponentNegative(bool negative) { exponentNegative_ = negative; }
    const char* takeExponentDigits(const char* p, const char* end) {
        std::int64_t exponent = writtenExponent_;
        for (; p != end; ++p) {
            const auto digit = static_cast<unsigned char>(*p - '0');
            if (digit > 9) {
                break;
            }
            if (exponent < exponentBound) {
                exponent = exponent * 10 + digit;
            }
        }
        writtenExponent_ = exponent < exponentBound ? exponent : exponentBound;
        return p;
    }
    void setKeptDigits(const char* digits) { keptDigits_ = digits; }

    bool negative() const { return negative_; }
    // How many significant digits the text has (saturated at exponentBound).
    std::int64_t significantCount() const { return significantCount_; }
    // The first significant digits, at most mantissaDigitsMax of them, as an integer.
    std::uint64_t mantissa() const { return mantissa_; }
    // The power of ten of the mantissa's last digit (within a few times exponentBound).
    std::int64_t scale() const {
        constexpr auto held = static_cast<std::int64_t>(mantissaDigitsMax);
        const std::int64_t beyondMantissa = significantCount_ > held ? significantCount_ - held : 0;
        return (exponentNegative_ ? -writtenExponent_ : writtenExponent_) - fractionDigits_ +
               beyondMantissa;
    }
    // Where the kept digits can be read again (see above); null before the first digit.
    const char* keptDigits() const { return keptDigits_; }
    // Whether a significant digit past the kept ones is not zero.
    bool droppedNonZero() const { return droppedNonZero_; }

private:
    // The digits of the mantissa: the one loop every short number goes through is here,
    // where the readers' scans can take it in. Eight digits a step are tried in a
    // fraction, whose runs are long in written doubles; an integer part is mostly a digit
    // or a few, which the eight-byte test would only slow.
    template <bool eightAtOnce>
    const char* takeSignificant(const char* p, const char* end) {
        if (significantCount_ == 0) {
            while (p != end && *p == '0') {
                ++p;
            }
            keptDigits_ = p;
        }
        std::uint64_t value = mantissa_;
        constexpr auto held = static_cast<std::int64_t>(mantissaDigitsMax);
        const std::int64_t room = significantCount_ < held ? held - significantCount_ : 0;
        const char* start = p;
        if (end != nullptr) {
            // A bounded span: eight digits a step while they fit the mantissa, then one a
            // step up to the span's end or the mantissa's last digit, whichever comes first.
            constexpr std::int64_t step = 8;
            const char* limit = end - p < room ? end : p + room;
            while (eightAtOnce && limit - p >= step) {
                const std::uint64_t eight = eightBytesAt(p);
                if (!eightDigits(eight)) {
                    break;
                }
                value = value * 100'000'000 + valueOfEightDigits(eight);
                p += step;
            }
            for (; p != limit; ++p) {
                const auto digit = static_cast<unsigned char>(*p - '0');
                if (digit > 9) {
                    break;
                }
                value = value * 10 + digit;
            }
        } else {
            // A zero-terminated text: its terminator, no digit, ends the run.
            for (std::int64_t left = room; left > 0; --left, ++p) {
                const auto digit = static_cast<unsigned char>(*p - '0');
                if (digit > 9) {
                    break;
                }
                value = value * 10 + digit;
            }
        }
        mantissa_ = value;
        significantCount_ += p - start;
        if (significantCount_ < held) {
            return p;
        }
        const digitsBeyondMantissa beyond = skipBeyondMantissa(p, end, significantCount_);
        droppedNonZero_ = droppedNonZero_ || beyond.droppedNonZero;
        significantCount_ = saturatedAdd(significantCount_, beyond.stop - p);
        return beyond.stop;
    }
    // a + n held within [0, exponentBound]; a lies within it.
    static std::int64_t saturatedAdd(std::int64_t a, std::ptrdiff_t n) {
        return n >= exponentBound - a ? exponentBound : a + n;
    }

    bool negative_ = false;
    bool exponentNegative_ = false;
    bool droppedNonZero_ = false;
    std::uint64_t mantissa_ = 0;
    std::int64_t significantCount_ = 0;
    std::int64_t fractionDigits_ = 0;   // every digit after the ".", leading zeros too
    std::int64_t writtenExponent_ = 0;  // the exponent's digits, magnitude, saturated
    const char* keptDigits_ = nullptr;
};

// The conversion's ways, apart so that the tests can hold each against the exact value.
// Each gives the nearest double to mantissa x 10^scale, for a mantissa that is not zero,
// or tells that it cannot decide.
namespace decimalConversion {

// One correctly rounded multiplication or division: a mantissa of at most 2^53 and a
// scale of at most 22 either way, both then exact doubles. False for any other. (Zero
// too is converted exactly, to zero.)
inline bool exactOperands(std::uint64_t mantissa, std::int64_t scale, double& value) {
    // Only where each operation rounds to a double once: with a wider evaluation (the x87
    // unit) the product would be rounded twice.
#if FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1
    static constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::int64_t largestExactPower = 22;
    constexpr std::uint64_t largestExactMantissa = std::uint64_t{1} << 53;
    if (mantissa > largestExactMantissa || scale < -largestExactPower ||
        scale > largestExactPower) {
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
// five, [-342, 308] here.
inline bool productOfPowerOfFive(std::uint64_t mantissa, std::int64_t scale, double& value) {
    constexpr int fractionBits = 52;
    constexpr int biasedExponentInfinite = 0x7ff;
    constexpr int exponentBias = 1023;
    const auto q = static_cast<int>(scale);
    const powerOfFive& power = leadingBitsOfPowerOfFive(q);
    // mantissa x 10^q = (w x 2^-leadingZeros) x (T x 2^(floor(q log2 5) - 127)) x 2^q, with
    // w the mantissa filling 64 bits and T the table's 128 bits: w x T has 191 or 192
    // bits, of which `high` and `low` are the top 128.
    const int leadingZeros = std::countl_zero(mantissa);
    const std::uint64_t w = mantissa << leadingZeros;
    wideProduct product = multiplyWide(w, power.high);
    // 54 bits are kept (the double's 53 and the rounding bit); `below` are the bits of
    // `high` under them.
    auto belowMask = [&product] { return (std::uint64_t{1} << (9 + (product.high >> 63))) - 1; };
    // Leaving out w x low errs by less than one unit of `high`: that decides nothing unless
    // the bits under the kept ones are next to all zeros or all ones.
    std::uint64_t below = product.high & belowMask();
    bool decided = true;
    if (below <= 1 || below >= belowMask() - 1) {
        const wideProduct second = multiplyWide(w, power.low);
        product.low += second.high;
        product.high += product.low < second.high ? 1 : 0;
        below = product.high & belowMask();
        // Now the computed 128 bits lie within (-1, 2) units of `low` of the true ones: the
        // rounding is open when that interval reaches a boundary of the kept bits, or
        // when the bits under them may all be zero (an exact halfway case, say).
        constexpr std::uint64_t lowMax = ~std::uint64_t{0};
        decided = !((below == 0 && product.low < 4) ||
                    (below == belowMask() && product.low > lowMax - 4));
    }
    // Where decided, the bits under the kept ones are certain not to be all zero: a
    // rounding bit always rounds up, never to even.
    const auto upperBit = static_cast<int>(product.high >> 63);
    std::uint64_t kept = product.high >> (upperBit + 9);  // 54 bits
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
                                  (kept & ((std::uint64_t{1} << fractionBits) - 1)));
    return decided;
}

}  // namespace decimalConversion

// toDouble past its first ways: the ends of the range, the mantissa cut after 19 digits,
// the exact comparison. Takes the description's fields one by one, each in a register, so
// that a short number's scan never has to store its description.
double toDoubleBeyondFirstWays(std::uint64_t mantissa, std::int64_t significantCount,
                               std::int64_t scale, const char* keptDigits, bool droppedNonZero,
                               bool negative);

// The double nearest the number's value, halfway cases to even: infinity when too
// large, the nearest subnormal or zero when too small, zero (negative after a "-") when
// the number has no significant digit. The first ways are here, to be taken in where the
// readers' scans are.
inline double toDouble(const decimalNumber& number) {
    double value = 0.0;
    const std::int64_t scale = number.scale();
    // A mantissa of up to 19 digits is the number itself; the product's scale must lie in
    // its table, which holds any scale such a number needs short of the range's ends.
    if (number.significantCount() <= static_cast<std::int64_t>(mantissaDigitsMax) &&
        number.mantissa() != 0 && scale >= firstPowerOfFive && scale <= 308 &&
        (decimalConversion::exactOperands(number.mantissa(), scale, value) ||
         decimalConversion::productOfPowerOfFive(number.mantissa(), scale, value))) {
        return number.negative() ? -value : value;
    }
    return toDoubleBeyondFirstWays(number.mantissa(), number.significantCount(), scale,
                                   number.keptDigits(), number.droppedNonZero(),
                                   number.negative());
}

#endif
