#ifndef NUMIO_DECIMALNUMBER_H
#define NUMIO_DECIMALNUMBER_H

// decimalNumber: the small description that a decimal number's text is scanned into,
// once, and its correctly rounded conversion to a double. A text of any length fits:
// only its first significant digits are kept, and of the rest only how many there are
// and whether any is not zero. Pure code: no console, no state beyond the object.

#include <cfloat>
#include <cstddef>
#include <cstdint>

// Significant digits kept. Any double, and any point halfway between two neighbouring
// doubles, is a decimal of at most 767 significant digits, so a number that agrees with
// the text in this many digits, and lies strictly between the same two such decimals,
// rounds as the text does.
inline constexpr std::size_t keptDigitsMax = 800;

// The bound at which digit counts and exponents are held saturated: far beyond the
// length of any text, and far enough beyond any double's range that the first digit's
// place still decides between infinity and zero.
inline constexpr std::int64_t exponentBound = 100'000'000'000'000'000;

// A decimal number, built from the pieces of its text in order: the sign, the digits
// before the ".", those after it, then the exponent's sign and digits. Its value is
//   0.d1 d2 ... dn [dropped digits] x 10^exponent()
// with d1 the first significant (non-zero) digit; a number without one is zero.
class decimalNumber {
public:
    // The kept digits' array is left as it is: only its first digitCount() bytes are ever
    // read, and clearing all of it would cost more than a short number's whole conversion.
    // cppcheck-suppress uninitMemberVar ; digits_, see above
    decimalNumber() = default;
    virtual ~decimalNumber() = default;

    void setNegative(bool negative) { negative_ = negative; }
    // Each span holds decimal digits only; a run may be given in several spans.
    void addIntegerDigits(const char* begin, const char* end);
    void addFractionDigits(const char* begin, const char* end);
    void setExponentNegative(bool negative) { exponentNegative_ = negative; }
    void addExponentDigits(const char* begin, const char* end);

    bool negative() const { return negative_; }
    // The first significant digits, as characters, at most keptDigitsMax of them.
    const char* digits() const { return digits_; }
    std::size_t digitCount() const { return digitCount_; }
    // The significant digits after the kept ones (saturated at exponentBound).
    std::int64_t droppedCount() const { return droppedCount_; }
    bool droppedNonZero() const { return droppedNonZero_; }
    // The place of the decimal point, counted from before d1 (saturated, so that it
    // stays within twice exponentBound either way).
    std::int64_t exponent() const;

private:
    void addSignificant(const char* begin, const char* end);

    bool negative_ = false;
    bool exponentNegative_ = false;
    bool droppedNonZero_ = false;
    std::size_t digitCount_ = 0;
    std::int64_t droppedCount_ = 0;
    std::int64_t pointPlace_ = 0;       // from the digits: integer digits, leading fraction zeros
    std::int64_t writtenExponent_ = 0;  // the exponent's digits, magnitude, saturated
    char digits_[keptDigitsMax];        // only the first digitCount_ are ever read
};

// The most significant digits a mantissa may have for exactShortValue: any such mantissa
// is an exact double.
inline constexpr std::size_t shortMantissaDigits = 15;

// The number mantissa x 10^scale, for a mantissa of at most shortMantissaDigits digits:
// true, with the correctly rounded value, when 10^|scale| is an exact double too, since
// one correctly rounded multiplication or division then gives it; false, with nothing
// stored, for any other scale, and for every scale where doubles are computed in a wider
// format (FLT_EVAL_METHOD not 0, as on 32-bit x86's x87 unit): the product is rounded
// twice there, to the wide format and then to double, and can end one unit off.
inline bool exactShortValue(std::uint64_t mantissa, std::int64_t scale, double& value) {
    if constexpr (FLT_EVAL_METHOD != 0) {
        return false;
    }
    constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::int64_t largestExactPower = 22;
    if (scale < -largestExactPower || scale > largestExactPower) {
        return false;
    }
    const auto exact = static_cast<double>(mantissa);
    value = scale >= 0 ? exact * exactPowersOfTen[scale] : exact / exactPowersOfTen[-scale];
    return true;
}

// The double nearest the number's value, halfway cases to even: infinity when too
// large, the nearest subnormal or zero when too small, zero (negative after a "-") when
// the number has no significant digit.
double toDouble(const decimalNumber& number);

#endif
