#ifndef NUMIO_DECIMALNUMBER_H
#define NUMIO_DECIMALNUMBER_H

// decimalNumber: the one description a decimal number's text is scanned into, in one pass,
// whether the text lies whole in memory (numconv's words) or arrives in spans from the
// input stream (numecho's reads), and the one conversion of that description to the
// correctly rounded double. A text of any length fits: the first 19 significant digits
// are held as a 64-bit integer, the next ones as characters up to keptDigitsMax in all,
// and of the rest only whether any is not zero. Pure code: no console, no state beyond
// the object.

#include <cstddef>
#include <cstdint>

// Significant digits kept. Any double, and any point halfway between two neighbouring
// doubles, is a decimal of at most 767 significant digits, so a number that agrees with
// the text in this many digits, and lies strictly between the same two such decimals,
// rounds as the text does.
inline constexpr std::size_t keptDigitsMax = 800;

// The significant digits held in the 64-bit mantissa: 10^19 - 1 fits, 10^20 - 1 does not.
inline constexpr std::size_t mantissaDigitsMax = 19;

// The bound at which digit counts and exponents are held saturated: far beyond the
// length of any text, and far enough beyond any double's range that the first digit's
// place still decides between infinity and zero.
inline constexpr std::int64_t exponentBound = 100'000'000'000'000'000;

// A decimal number, built from the pieces of its text in order: the sign, the digits
// before the ".", those after it, then the exponent's sign and digits. Its value is
//   (mantissa() + a fraction below one from the digits after the first 19) x 10^scale()
// with the mantissa made of the first significant (from the first non-zero) digits; a
// number without a significant digit is zero.
class decimalNumber {
public:
    // The array of kept digits is left as it is: only its first tailCount() bytes are
    // ever read, and clearing all of it would cost more than a short number's conversion.
    // cppcheck-suppress uninitMemberVar ; tail_, see above
    decimalNumber() = default;
    virtual ~decimalNumber() = default;

    void setNegative(bool negative) { negative_ = negative; }
    // Each take reads digits from p on, up to end or the first byte that is no decimal
    // digit, and returns where it stopped. end may be null for a zero-terminated text,
    // whose terminator ends the run. A run may be given in several pieces.
    const char* takeIntegerDigits(const char* p, const char* end) { return takeSignificant(p, end); }
    const char* takeFractionDigits(const char* p, const char* end);
    void setExponentNegative(bool negative) { exponentNegative_ = negative; }
    const char* takeExponentDigits(const char* p, const char* end);

    bool negative() const { return negative_; }
    // How many significant digits the text has (saturated at exponentBound).
    std::int64_t significantCount() const { return significantCount_; }
    // The first significant digits, at most mantissaDigitsMax of them, as an integer.
    std::uint64_t mantissa() const { return mantissa_; }
    // The power of ten of the mantissa's last digit (within a few times exponentBound).
    std::int64_t scale() const;
    // The significant digits after the mantissa's, as characters: at most
    // keptDigitsMax - mantissaDigitsMax of them.
    const char* tail() const { return tail_; }
    std::size_t tailCount() const { return tailCount_; }
    // Whether a significant digit past the kept ones is not zero.
    bool droppedNonZero() const { return droppedNonZero_; }

private:
    const char* takeSignificant(const char* p, const char* end);

    static constexpr std::size_t tailMax = keptDigitsMax - mantissaDigitsMax;

    bool negative_ = false;
    bool exponentNegative_ = false;
    bool droppedNonZero_ = false;
    std::uint64_t mantissa_ = 0;
    std::int64_t significantCount_ = 0;
    std::int64_t fractionDigits_ = 0;   // every digit after the ".", leading zeros too
    std::int64_t writtenExponent_ = 0;  // the exponent's digits, magnitude, saturated
    std::size_t tailCount_ = 0;
    char tail_[tailMax];  // only the first tailCount_ are ever read
};

// The double nearest the number's value, halfway cases to even: infinity when too
// large, the nearest subnormal or zero when too small, zero (negative after a "-") when
// the number has no significant digit.
double toDouble(const decimalNumber& number);

// The conversion's ways, apart so that the tests can hold each against the exact value.
// Each gives the nearest double to mantissa x 10^scale, for a mantissa that is not zero,
// or tells that it cannot decide.
namespace decimalConversion {

// One correctly rounded multiplication or division: a mantissa of at most 2^53 and a
// scale of at most 22 either way, both then exact doubles. False for any other.
bool exactOperands(std::uint64_t mantissa, std::int64_t scale, double& value);

// One 64 x 128-bit multiplication by the leading bits of 5^scale, a second one only
// when the first leaves the rounding open: false when the product's error bound still
// straddles a rounding boundary (an exact halfway case among them). The scale must lie
// within the table of powers of five, [-342, 308] here.
bool productOfPowerOfFive(std::uint64_t mantissa, std::int64_t scale, double& value);

}  // namespace decimalConversion

#endif
