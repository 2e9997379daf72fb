// xortable: reads two numbers as 16-bit unsigned values and writes a four-row table of
// the first value, the second value, a rule and their exclusive OR, each value in
// decimal, hexadecimal and binary so that the bit patterns stand one above the other.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "numberStreams/numberStreams.h"
#include "numio/numio.h"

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

// Writes the low `width` digits of `value` in base 2^bits into field[0..width), with
// leading zeros: the hexadecimal and binary fields.
void writeDigits(char* field, std::size_t width, unsigned bits, std::uint16_t value) {
    constexpr const char* digits = "0123456789abcdef";
    const unsigned mask = (1u << bits) - 1;
    for (std::size_t i = width; i-- > 0; value = static_cast<std::uint16_t>(value >> bits)) {
        field[i] = digits[value & mask];
    }
}

// Writes `value` in decimal into field[0..decimalWidth), right-aligned after blanks, by
// the programs' one integer writer.
void writeDecimal(char* field, std::uint16_t value) {
    char text[longTextMax];
    const std::size_t length = formatLong(value, text);
    std::memset(field, ' ', decimalWidth - length);
    std::memcpy(field + (decimalWidth - length), text, length);
}

// Formats the row of `value` under `label` (labelWidth characters) into `row`.
void formatRow(const char* label, std::uint16_t value, char (&row)[rowLength]) {
    char* p = row;
    std::memcpy(p, label, labelWidth);
    p += labelWidth;
    writeDecimal(p, value);
    p += decimalWidth;
    std::memset(p, ' ', gapWidth);
    p += gapWidth;
    if (value == 0) {
        std::memset(p, '0', hexWidth);  // zero has no "0x"
    } else {
        p[0] = '0';
        p[1] = 'x';
        writeDigits(p + 2, hexDigits, 4, value);
    }
    p += hexWidth;
    std::memset(p, ' ', gapWidth);
    p += gapWidth;
    writeDigits(p, binaryWidth, 1, value);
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
    // still fully determined. Whether the reads succeeded is not looked at. Each operand
    // is the low 16 bits of the 32 that its read wraps in.
    std::uint32_t firstBits = 0;
    std::uint32_t secondBits = 0;
    readWrappingInteger(in, firstBits);
    readWrappingInteger(in, secondBits);
    const auto first = static_cast<std::uint16_t>(firstBits);
    const auto second = static_cast<std::uint16_t>(secondBits);
    const auto result = static_cast<std::uint16_t>(first ^ second);

    writeRow(out, valueLabel, first);
    writeRow(out, xorLabel, second);
    out.write(rule);
    writeRow(out, valueLabel, result);
    return 0;
}
