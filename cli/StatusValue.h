#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StatusLayout.h"

// The six status bytes as numbers, and the lines of the window's lists that they tick.
namespace decode {

using TStatusBytes = std::array<std::uint8_t, status::kByteCount>;

// As the window's field shows it: "0A 00 80 00 00 04"; one byte: "0A".
std::string FormatValue(const TStatusBytes& bytes);
void AppendValue(std::string& out, const TStatusBytes& bytes);
void AppendByte(std::string& out, std::uint8_t byte);
// Bit 7 first: "00001010".
void AppendBinary(std::string& out, std::uint8_t byte);

// A line of the lists named as BYTE.BIT, byte 1..kByteCount, bit 0..7 ("1.3").
struct TBitRef {
    int byteNumber = 1;
    int bit = 0;
};

std::optional<TBitRef> ParseBitRef(std::string_view text);
// The value whose set lines are exactly the ones named.
TStatusBytes Compose(const std::vector<TBitRef>& refs);

}  // namespace decode
