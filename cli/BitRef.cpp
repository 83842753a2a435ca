/*
 * Turns names such as "1.3" into byte and bit numbers, refusing those out of range, and ORs the
 * named lines into one value, so a repeated name changes nothing.
 */
#include "BitRef.h"

namespace decode {

std::optional<TBitRef> ParseBitRef(std::string_view text) {
    if (text.size() != 3 || text[1] != '.') return std::nullopt;
    // A character that is no digit gives a number outside the ranges below.
    const int byteNumber = text[0] - '0';
    const int bit = text[2] - '0';
    if (byteNumber < 1 || byteNumber > status::kByteCount) return std::nullopt;
    if (bit < 0 || bit >= status::kLineCount) return std::nullopt;
    return TBitRef{byteNumber, bit};
}

status::TStatusBytes Compose(const std::vector<TBitRef>& refs) {
    status::TStatusBytes bytes{};
    for (const TBitRef& ref : refs) {
        bytes.at(static_cast<std::size_t>(ref.byteNumber - 1)) |=
            static_cast<std::uint8_t>(status::MaskOfLine(status::LineOfBit(ref.bit)));
    }
    return bytes;
}

}  // namespace decode
