// xortable: reads two numbers as 16-bit unsigned values and writes a four-row table of
// the first value, the second value, a rule and their exclusive OR, each value in
// decimal, hexadecimal and binary so that the bit patterns stand one above the other.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "numberStreams/numberStreams.h"

namespace {

constexpr const char* prompt = "Enter values to OR exclusively: (ex: 1234 15) ";

// A row: label, decimal field, gap, hexadecimal field, gap, binary field, line end.
constexpr std::size_t labelWidth = 6;
constexpr std::size_t decimalWidth = 5;
constexpr std::size_t gapWidth = 2;
constexpr std::size_t hexWidth = 6;  // "0x" and four digits, or six zeros for 0
constexpr std::size_t hexDigits = 4;
constexpr std::size_t binaryWidth = 16;
constexpr std::size_t rowLength =
    labelWidth + decimalWidth + gapWidth + hexWidth + gapWidth + binaryWidth + 1;

constexpr const char* valueLabel = "      ";
constexpr const char* xorLabel = "XOR   ";
constexpr const char* rule = "=====================================\n";

static_assert(rowLength == 38, "a row is 37 characters and a line end");

// Reads one number into `operand`: a signed decimal number accumulated in 32 bits that
// wrap, of which the low 16 bits are kept. A read that fails leaves `operand` as it was.
void readOperand(inputStream& in, std::uint16_t& operand) {
    std::uint32_t value = 0;
    if (readWrappingInteger(in, value)) {
        operand = static_cast<std::uint16_t>(value);
    }
}

// Writes `value` in `base` into field[0..width), right-aligned, the rest of the field on
// the left filled with `fill`. The value always fits its field.
void writeField(char* field, std::size_t width, std::uint16_t value, int base, char fill) {
    char digits[binaryWidth];
    std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value, base);
    std::size_t length = static_cast<std::size_t>(r.ptr - digits);
    std::memset(field, fill, width - length);
    std::memcpy(field + (width - length), digits, length);
}

// Formats the row of `value` under `label` (labelWidth characters) into `row`.
void formatRow(const char* label, std::uint16_t value, char (&row)[rowLength]) {
    char* p = row;
    std::memcpy(p, label, labelWidth);
    p += labelWidth;
    writeField(p, decimalWidth, value, 10, ' ');
    p += decimalWidth;
    std::memset(p, ' ', gapWidth);
    p += gapWidth;
    if (value == 0) {
        std::memset(p, '0', hexWidth);  // zero has no "0x"
    } else {
        p[0] = '0';
        p[1] = 'x';
        writeField(p + 2, hexDigits, value, 16, '0');
    }
    p += hexWidth;
    std::memset(p, ' ', gapWidth);
    p += gapWidth;
    writeField(p, binaryWidth, value, 2, '0');
    p += binaryWidth;
    *p = '\n';
}

void writeRow(outputStream& out, const char* label, std::uint16_t value) {
    char row[rowLength];
    formatRow(label, value, row);
    out.write(row, sizeof row);
}

}  // namespace

int main() {
    outputStream& out = consoleOut();
    inputStream& in = consoleIn();

    out.write(prompt);

    // Both start at zero, so that a read that fails shows 0 in its row and the table is
    // still fully determined. Whether the reads succeeded is not looked at.
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    readOperand(in, first);
    readOperand(in, second);
    std::uint16_t result = static_cast<std::uint16_t>(first ^ second);

    writeRow(out, valueLabel, first);
    writeRow(out, xorLabel, second);
    out.write(rule);
    writeRow(out, valueLabel, result);
    return 0;
}
