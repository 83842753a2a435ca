#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "StatusValue.h"

// The decoder's reading rule for one pasted or dropped text, as a window needs it.
namespace reading {

// Exactly one value found in the whole text (on one of its lines), or the decoder's own
// Russian explanation of why not: no value, two values or more (on one line or several), a
// number that is not a value.
using TOneValue = std::variant<status::TStatusBytes, std::string>;

TOneValue ReadOneValue(std::string_view utf8Text);

}  // namespace reading
