#ifndef NUMIO_DECIMALNUMBER_H
#define NUMIO_DECIMALNUMBER_H

// decimalNumber: the one description a decimal number's text is scanned into
// (numio/numberScan.h holds the scan; numio/decimalConversion.h turns the description
// into the correctly rounded double). A text of any length fits: the first 19 significant
// digits are held as a 64-bit integer; of the rest only their count and whether one past
// keptDigitsMax is not zero, since the kept ones can be read again where they lie. A
// plain value of a few words, so that a short number's scan keeps it in registers. The
// digit scan takes eight digits a step where the span allows.

#include <cstddef>
#include <cstdint>

#include "characters/characters.h"
#include "numio/eightDigits.h"

// Significant digits that decide. Any point halfway between two neighbouring doubles is
// a decimal of at most 767 significant digits, so a number that agrees with the text in
// this many digits, and lies strictly between the same two such decimals, rounds as the
// text does.
inline constexpr std::size_t keptDigitsMax = 800;

// The significant digits held in the 64-bit mantissa: 10^19 - 1 fits, 10^20 - 1 does not.
inline constexpr std::size_t mantissaDigitsMax = 19;

// The bound at which digit counts and exponents are held saturated: far beyond the
// length of any text, and far enough beyond any double's range that the first digit's
// place still decides between infinity and zero. 10^17, so that scale(), which adds three
// such saturated terms, stays far inside 64 bits (3 x 10^17 against 9.2 x 10^18).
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
// taken, since all of them lie in the one text the number is read from (a "." may stand
// among them).
class decimalNumber {
public:
    void setNegative(bool negative) { negative_ = negative; }
    // Each take reads digits from p on, up to end or the first byte that is no decimal
    // digit, and returns where it stopped.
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
        // Eight digits a step while they fit the mantissa, then one a step up to the span's
        // end or the mantissa's last digit, whichever comes first.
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

#endif
