#include "StatusValue.h"

#include <cstring>

namespace status {
namespace {

std::optional<std::uint8_t> ReadDigits(char32_t highDigit, char32_t lowDigit) {
    const int high = HexDigitValue(highDigit);
    const int low = HexDigitValue(lowDigit);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<std::uint8_t>(high << 4 | low);
}

}  // namespace

std::optional<std::uint8_t> ReadByte(std::u32string_view byteText) {
    if (byteText.size() != 2) return std::nullopt;
    return ReadDigits(byteText[0], byteText[1]);
}

std::optional<std::uint8_t> ReadByte(std::string_view byteText) {
    // Unsigned first: a byte from 0x80 up (part of a non-ASCII character) must not widen into
    // a digit's code.
    const auto at = [byteText](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(byteText[i]));
    };
    if (byteText.size() != 2) return std::nullopt;
    return ReadDigits(at(0), at(1));
}

void AppendByte(std::string& out, std::uint8_t byte) {
    const char digits[2] = {HexDigit(byte >> 4u), HexDigit(byte)};
    out.append(digits, 2);
}

char* WriteValue(char* out, const TStatusBytes& bytes) {
    // Each byte's two digits and a space from a table, as a value may be written for each
    // line of a long log; the last byte without its space.
    static constexpr auto kDigits = [] {
        std::array<std::array<char, 3>, 256> digits{};
        for (unsigned byte = 0; byte < digits.size(); ++byte)
            digits[byte] = {HexDigit(byte >> 4u), HexDigit(byte), ' '};
        return digits;
    }();
    for (std::size_t b = 0; b + 1 < bytes.size(); ++b) {
        std::memcpy(out, kDigits[bytes[b]].data(), 3);
        out += 3;
    }
    std::memcpy(out, kDigits[bytes.back()].data(), 2);
    return out + 2;
}

// Built in place and appended once: a value is written for each line of a long log.
void AppendValue(std::string& out, const TStatusBytes& bytes) {
    char text[kValueLength];
    WriteValue(text, bytes);
    out.append(text, sizeof text);
}

std::string FormatValue(const TStatusBytes& bytes) {
    std::string text;
    AppendValue(text, bytes);
    return text;
}

void AppendBinary(std::string& out, std::uint8_t byte) {
    char digits[kLineCount];
    for (int line = 0; line < kLineCount; ++line)
        digits[line] = (byte & MaskOfLine(line)) ? '1' : '0';
    out.append(digits, sizeof digits);
}

}  // namespace status
