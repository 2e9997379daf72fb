#ifndef NUMIO_EXACTINTEGER_H
#define NUMIO_EXACTINTEGER_H

// exactInteger: an unsigned integer of up to capacityBits bits, held in place, for the
// exact decisions of decimal conversion in both directions: a number's decimal digits
// times a power of ten against a point halfway between two doubles, both made of small
// factors, powers of five and powers of two, and compared. A plain value: no allocation,
// no exceptions. An operation whose result would not fit says so by returning false and
// leaves the value unspecified; every caller here knows its sizes, and the tests hold it
// to them. Its arithmetic is compiled for size: the decisions it serves are taken by
// practically no value, and the conversions' common ways never reach it.

#include <cstddef>
#include <cstdint>
#include <cstring>

class exactInteger {
public:
    // Enough for 801 decimal digits times 10^-1124 turned around (about 2700 bits, the
    // deepest comparison a text's conversion makes), with room to spare.
    static constexpr std::size_t capacityBits = 4096;

    // Zero. The limbs above the value's are never read, so they are left as they are.
    // cppcheck-suppress uninitMemberVar ; limbs_ above used_, see above
    exactInteger() = default;
    // cppcheck-suppress uninitMemberVar ; limbs_ above used_, see above
    explicit exactInteger(std::uint64_t value) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> limbBits);
        used_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
    }

    // *this = *this x factor + addend.
    [[nodiscard, gnu::cold]] bool multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < used_; ++i) {
            const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> limbBits;
        }
        return pushCarry(static_cast<std::uint32_t>(carry));
    }

    // *this = *this x 5^n: thirteen fives a step, the most a limb's factor holds.
    [[nodiscard, gnu::cold]] bool multiplyByPowerOfFive(std::uint32_t n) {
        constexpr std::uint32_t fivesPerStep = 13;
        constexpr std::uint32_t fiveToTheStep = 1220703125;  // 5^13
        for (; n >= fivesPerStep; n -= fivesPerStep) {
            if (!multiplyAdd(fiveToTheStep, 0)) {
                return false;
            }
        }
        std::uint32_t rest = 1;
        for (; n > 0; --n) {
            rest *= 5;
        }
        return multiplyAdd(rest, 0);
    }

    // *this = *this x 2^n.
    [[nodiscard, gnu::cold]] bool shiftLeft(std::uint32_t n) {
        if (used_ == 0) {
            return true;
        }
        const std::size_t wholeLimbs = n / limbBits;
        const std::uint32_t bits = n % limbBits;
        const std::uint32_t spill = bits == 0 ? 0 : limbs_[used_ - 1] >> (limbBits - bits);
        const std::size_t grown = used_ + (spill != 0 ? 1 : 0);
        if (grown > limbCount || wholeLimbs > limbCount - grown) {
            return false;
        }
        const std::size_t top = used_ - 1 + wholeLimbs;
        for (std::size_t i = used_; i-- > 0;) {
            const std::uint32_t below =
                bits == 0 || i == 0 ? 0 : limbs_[i - 1] >> (limbBits - bits);
            limbs_[i + wholeLimbs] = (limbs_[i] << bits) | below;
        }
        std::memset(limbs_, 0, wholeLimbs * sizeof limbs_[0]);
        used_ = top + 1;
        if (spill != 0) {
            limbs_[used_++] = spill;
        }
        return true;
    }

    // -1, 0 or 1 as a is below, equal to or above b.
    friend int compare(const exactInteger& a, const exactInteger& b) {
        if (a.used_ != b.used_) {
            return a.used_ < b.used_ ? -1 : 1;
        }
        for (std::size_t i = a.used_; i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

private:
    // The tests read the limbs through it (tests/support/exactIntegerLimbs.h).
    friend struct exactIntegerLimbs;

    static constexpr std::uint32_t limbBits = 32;
    static constexpr std::size_t limbCount = capacityBits / limbBits;

    // A new top limb when the carry out of the top is not zero.
    bool pushCarry(std::uint32_t carry) {
        if (carry == 0) {
            return true;
        }
        if (used_ == limbCount) {
            return false;
        }
        limbs_[used_++] = carry;
        return true;
    }

    std::size_t used_ = 0;            // limbs in use, the top one not zero
    std::uint32_t limbs_[limbCount];  // least significant first; only the first used_ are read
};

// The one exact decision of both directions of conversion: -1, 0 or 1 as
// digits x 10^decimalScale is below, at or above significand x 2^binaryExponent. One side is
// a number and the other a point halfway between two neighbours: reading compares a text's
// digits with a point halfway between two doubles, formatting a point halfway between two
// seven-digit decimals with a double. Both sides stay below capacityBits for every caller:
// reading's deepest (801 digits against 10^-1124) needs about 2700 bits, formatting's 820.
[[gnu::cold]] int compareDecimalWithBinary(const exactInteger& digits, std::int64_t decimalScale,
                                           std::uint64_t significand, int binaryExponent);

#endif
