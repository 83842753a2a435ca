/*
 * Turns status bytes into hexadecimal or binary text, and BYTE.BIT names back into bytes. The
 * appending functions fill a small local array and append it with an explicit length, so no
 * terminator is involved. ParseBitRef checks the ranges that Compose relies on when it indexes the
 * bytes.
 */
#include "StatusValue.h"

namespace decode {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void AppendByte(std::string& out, std::uint8_t byte) {
    const char digits[2] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    out.append(digits, 2);
}

// Built in place and appended once: a value is written for each line of a long log.
void AppendValue(std::string& out, const TStatusBytes& bytes) {
    // Two digits a byte and a space between neighbours: six bytes take 17 characters.
    char text[3 * status::kByteCount - 1];
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        if (b > 0) text[3 * b - 1] = ' ';
        text[3 * b] = kHexDigits[bytes[b] >> 4];
        text[3 * b + 1] = kHexDigits[bytes[b] & 0xF];
    }
    out.append(text, sizeof text);
}

std::string FormatValue(const TStatusBytes& bytes) {
    std::string text;
    AppendValue(text, bytes);
    return text;
}

void AppendBinary(std::string& out, std::uint8_t byte) {
    char digits[status::kLineCount];
    for (int line = 0; line < status::kLineCount; ++line)
        digits[line] = (byte & status::MaskOfLine(line)) ? '1' : '0';
    out.append(digits, sizeof digits);
}

std::optional<TBitRef> ParseBitRef(std::string_view text) {
    // With exactly three characters, "1.3" gives byte 1, bit 3. A character below '0' gives a
    // negative number, which the range checks refuse along with letters.
    if (text.size() != 3 || text[1] != '.') return std::nullopt;
    const int byteNumber = text[0] - '0';
    const int bit = text[2] - '0';
    if (byteNumber < 1 || byteNumber > status::kByteCount) return std::nullopt;
    if (bit < 0 || bit >= status::kLineCount) return std::nullopt;
    return TBitRef{byteNumber, bit};
}

TStatusBytes Compose(const std::vector<TBitRef>& refs) {
    TStatusBytes bytes{};
    for (const TBitRef& ref : refs) {
        // Byte numbers start at 1, indexes at 0; at() throws for a number outside the array. OR
        // lets several bits share a byte and makes a repeated reference harmless.
        bytes.at(static_cast<std::size_t>(ref.byteNumber - 1)) |=
            static_cast<std::uint8_t>(status::MaskOfLine(status::LineOfBit(ref.bit)));
    }
    return bytes;
}

}  // namespace decode
