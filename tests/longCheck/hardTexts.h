#ifndef TESTS_LONGCHECK_HARDTEXTS_H
#define TESTS_LONGCHECK_HARDTEXTS_H

// The texts of the long check's reading part: numbers that are hard to round, drawn at
// random from a seed, each written in one of the forms the grammar allows and given an
// ending that decides whether numecho's read accepts it.
//
// The values: the exact midpoint between two neighbouring doubles (support/halfwayTexts.h),
// a tiny step above and below it, its first 16 to 20 digits and a longer cut, each cut
// rounded down and up, and the exact text of the lower double; the doubles drawn from
// anywhere in the range, and more often from its lowest and highest binades (subnormals,
// zero's midpoint, the largest double's midpoint towards infinity). Beside them, runs of
// random or repeated digits of 1 to 3000 digits, often near the 19 digits a 64-bit
// mantissa holds and the 767 to 800 digits past which only "is a digit not zero" counts,
// at exponents inside the range, at its edges and far outside it.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/halfwayTexts.h"

namespace hardTexts {

// A decimal value d1.d2d3...dn x 10^exponent; d1 may be zero.
struct decimal {
    std::string digits;
    long exponent = 0;
};

// One case: the text, whether numecho's read takes it as a number (a mantissa with a
// digit, and digits after an exponent letter), and how many of its bytes that read
// consumes either way. cutAt, when it is not noCut, is where a zero byte cuts the text's
// line: the rest of that line is dropped and the number goes on in the next one.
struct numberCase {
    std::string text;
    bool read = true;
    std::size_t taken = 0;
    std::size_t cutAt = noCut;

    static constexpr std::size_t noCut = static_cast<std::size_t>(-1);
};

// The digits and exponent of halfwayTexts' "d.ddd...e+x" (or "d.e-x").
inline decimal fromExactText(const std::string& text) {
    const std::size_t e = text.find('e');
    decimal value;
    value.digits = text.substr(0, 1) + text.substr(2, e - 2);
    value.exponent = std::stol(text.substr(e + 1));
    return value;
}

// Where a 64-bit mantissa ends and where only the presence of a further digit counts.
inline constexpr std::size_t mantissaEnds = 19;
inline constexpr std::size_t keptDigitsEnd = 800;

class generator {
public:
    explicit generator(std::uint64_t seed) : random_(seed) {}
    virtual ~generator() = default;

    // Appends the cases of one draw: the values of one midpoint and of one digit run.
    void draw(std::vector<numberCase>& cases) {
        values_.clear();
        addMidpointValues();
        addDigitRun();
        std::transform(values_.begin(), values_.end(), std::back_inserter(cases),
                       [this](const decimal& value) { return written(value); });
    }

private:
    std::uint64_t below(std::uint64_t n) { return random_() % n; }
    bool oneIn(std::uint64_t n) { return below(n) == 0; }

    // A non-negative finite double: from anywhere, or from the lowest or highest 64
    // binades (the lowest often among the first few thousand subnormals, zero included).
    double pickDouble() {
        constexpr std::uint64_t binades = std::uint64_t{64} << 52;
        constexpr std::uint64_t largestBits = 0x7fefffffffffffff;
        switch (below(8)) {
        case 0:
            return std::bit_cast<double>(oneIn(4) ? below(4096) : below(binades));
        case 1:
            return std::bit_cast<double>(oneIn(8) ? largestBits : largestBits - below(binades));
        default:
            return std::bit_cast<double>(below(largestBits + 1));
        }
    }

    // How many digits to add to a text of `length` digits: one time in four (where that
    // is at least `least`) enough to end it at 790 to 829 digits, around the last kept
    // one, and otherwise `least` to `least + spread - 1`.
    std::size_t extraDigits(std::size_t length, std::size_t least, std::size_t spread) {
        const std::size_t target = keptDigitsEnd - 10 + below(40);
        if (oneIn(4) && target > length + least) return target - length;
        return least + below(spread);
    }

    void addMidpointValues() {
        const double low = pickDouble();
        const double high = std::nextafter(low, std::numeric_limits<double>::infinity());
        const decimal midpoint = fromExactText(halfwayTexts::midpointText(low, high));
        const std::string& d = midpoint.digits;
        values_.push_back(midpoint);
        // Just above: a 1 far past the last digit. Just below: the last digit (never a
        // zero) one less, and nines after it, enough to stay far nearer than a half step.
        decimal above = midpoint;
        above.digits += std::string(extraDigits(d.size(), 0, 40), '0') + "1";
        values_.push_back(above);
        decimal under = midpoint;
        --under.digits.back();
        under.digits += std::string(extraDigits(d.size(), 18, 30), '9');
        values_.push_back(under);
        // Cut short, where the fast ways must see that they cannot decide, and rounded
        // up in the last digit kept.
        for (const std::size_t count : {16 + below(5), mantissaEnds + 2 + below(d.size())}) {
            if (count >= d.size()) continue;
            const decimal cut{d.substr(0, count), midpoint.exponent};
            values_.push_back(cut);
            values_.push_back(roundedUp(cut));
        }
        if (low != 0) values_.push_back(fromExactText(halfwayTexts::exactText(low)));
    }

    // The value one unit of the last digit larger.
    static decimal roundedUp(decimal value) {
        std::size_t i = value.digits.size();
        while (i > 0 && value.digits[i - 1] == '9') value.digits[--i] = '0';
        if (i == 0) {
            value.digits.insert(value.digits.begin(), '1');
            ++value.exponent;
        } else {
            ++value.digits[i - 1];
        }
        return value;
    }

    void addDigitRun() {
        std::size_t length = 0;
        switch (below(4)) {
        case 0:
            length = 1 + below(25);
            break;
        case 1:
            length = mantissaEnds - 2 + below(5);
            break;
        case 2:
            length = keptDigitsEnd - 40 + below(60);
            break;
        default:
            length = 1 + below(3000);
        }
        decimal run;
        run.digits.assign(length, '0');
        switch (below(8)) {
        case 0:  // 999...9: the next power of ten, or just below it
            run.digits.assign(length, '9');
            break;
        case 1:  // 1000...0001, 5000...0001: one digit far out past a short value
            run.digits.front() = static_cast<char>('1' + below(9));
            run.digits.back() = '1';
            break;
        default:
            std::generate(run.digits.begin(), run.digits.end(),
                          [this] { return static_cast<char>('0' + below(10)); });
            run.digits.front() = static_cast<char>('1' + below(9));
        }
        // Inside the range of a double, at its edges, or far outside it.
        switch (below(8)) {
        case 0:
            run.exponent =
                oneIn(2) ? -324 - static_cast<long>(below(3)) : 306 + static_cast<long>(below(3));
            break;
        case 1:
            run.exponent = static_cast<long>(below(200000)) - 100000;
            break;
        default:
            run.exponent = static_cast<long>(below(650)) - 340;
        }
        values_.push_back(run);
    }

    std::string exponentText(long exponent) {
        std::string text = oneIn(4) ? "E" : "e";
        if (exponent < 0) {
            text += '-';
        } else if (oneIn(2)) {
            text += '+';
        }
        if (oneIn(8)) text.append(1 + below(3), '0');
        return text + std::to_string(exponent < 0 ? -exponent : exponent);
    }

    // The mantissa and the exponent of one of the forms that write the value: "d.ddde-x",
    // "dddde-x", plain digits with the point where the value puts it, zeros before the
    // point and after it, or the point anywhere among the digits.
    void writeForm(const decimal& value, std::string& mantissa, std::string& exponent) {
        const std::string& d = value.digits;
        const auto n = static_cast<long>(d.size());
        const long x = value.exponent;
        switch (below(5)) {
        case 0:
            mantissa = d.substr(0, 1) + (n > 1 || oneIn(2) ? "." : "") + d.substr(1);
            exponent = exponentText(x);
            return;
        case 1:
            mantissa = d;
            exponent = exponentText(x - n + 1);
            return;
        case 2:
            if (x < 0 && x >= -40) {
                mantissa = (oneIn(2) ? "0." : ".") +
                           std::string(static_cast<std::size_t>(-x - 1), '0') + d;
                return;
            }
            if (x >= 0 && x < n - 1) {
                const auto point = static_cast<std::size_t>(x + 1);
                mantissa = d.substr(0, point) + "." + d.substr(point);
                return;
            }
            if (x >= n - 1 && x < 40) {
                mantissa = d + std::string(static_cast<std::size_t>(x - n + 1), '0') +
                           (oneIn(2) ? "." : "");
                return;
            }
            break;  // too far from the point: the next form
        case 3: {
            const std::size_t zeros = below(30);
            mantissa = std::string(below(4), '0') + "." + std::string(zeros, '0') + d;
            exponent = exponentText(x + static_cast<long>(zeros) + 1);
            return;
        }
        default:
            break;
        }
        const auto point = static_cast<std::size_t>(below(d.size() + 1));
        mantissa = d.substr(0, point) + "." + d.substr(point);
        exponent = exponentText(x - static_cast<long>(point) + 1);
    }

    // The value as a case: a sign now and then, a form, and an ending. The read takes a
    // number ended by a letter or a blank, and leaves the ending; it fails on an exponent
    // letter with no digit after it (the value is then the mantissa's), taking the letter
    // and its sign.
    numberCase written(const decimal& value) {
        std::string sign;  // pushed, not assigned: GCC 12 warns falsely (-Wrestrict) there
        if (oneIn(4)) {
            sign.push_back('-');
        } else if (oneIn(8)) {
            sign.push_back('+');
        }
        std::string mantissa;
        std::string exponent;
        writeForm(value, mantissa, exponent);
        numberCase c;
        c.text = sign + mantissa + exponent;
        c.taken = c.text.size();
        switch (below(16)) {
        case 0:
            c.text += "x";
            break;
        case 1:
            c.text += " 7";
            break;
        case 2:
        case 3: {
            static const char* const bareExponents[] = {"e", "E+", "e-"};
            c.text = sign + mantissa + bareExponents[below(3)];
            c.taken = c.text.size();
            c.read = false;
            break;
        }
        default:
            break;
        }
        if (oneIn(16)) c.cutAt = static_cast<std::size_t>(below(c.text.size() + 1));
        return c;
    }

    std::mt19937_64 random_;
    std::vector<decimal> values_;
};

}  // namespace hardTexts

#endif
