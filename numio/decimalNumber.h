#ifndef NUMIO_DECIMALNUMBER_H
#define NUMIO_DECIMALNUMBER_H

// decimalNumber: the small description that a decimal number's text is scanned into,
// once, and its correctly rounded conversion to a double. A text of any length fits:
// only its first significant digits are kept, and of the rest only how many there are
// and whether any is not zero. Pure code: no console, no state beyond the object.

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
    char digits_[keptDigitsMax] = {};
};

// The double nearest the number's value, halfway cases to even: infinity when too
// large, the nearest subnormal or zero when too small, zero (negative after a "-") when
// the number has no significant digit.
double toDouble(const decimalNumber& number);

#endif
