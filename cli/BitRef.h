#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "StatusValue.h"

// The lines of the window's lists named on the command line, and the value they tick.
namespace decode {

// A line of the lists named as BYTE.BIT, byte 1..kByteCount, bit 0..7 ("1.3").
struct TBitRef {
    int byteNumber = 1;
    int bit = 0;
};

std::optional<TBitRef> ParseBitRef(std::string_view text);
// The value whose set lines are exactly the ones named.
status::TStatusBytes Compose(const std::vector<TBitRef>& refs);

}  // namespace decode
