#include "StatusValue.h"

namespace decode {

std::string FormatByte(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

std::string FormatValue(const TStatusBytes& bytes) {
    std::string text;
    text.reserve(3 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        if (!text.empty()) text += ' ';
        text += FormatByte(byte);
    }
    return text;
}

std::string FormatBinary(std::uint8_t byte) {
    std::string text;
    for (int line = 0; line < status::kLineCount; ++line)
        text += (byte & status::MaskOfLine(line)) ? '1' : '0';
    return text;
}

std::optional<TBitRef> ParseBitRef(std::string_view text) {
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
        bytes.at(static_cast<std::size_t>(ref.byteNumber - 1)) |=
            static_cast<std::uint8_t>(status::MaskOfLine(status::LineOfBit(ref.bit)));
    }
    return bytes;
}

}  // namespace decode
