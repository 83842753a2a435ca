#pragma once

#include <string>
#include <string_view>

// The one JSON string escaper of the decoder, for its reports and their explanations alike.
namespace reading {

// Appends `text` escaped for the inside of a JSON string (no quotes): the quote, the backslash
// and the control characters (DEL too) escaped, U+2028 and U+2029 as well, since they end a
// line in JavaScript source, where JSON often lands; each byte that is not part of
// well-formed UTF-8 becomes \ufffd.
void AppendJsonEscaped(std::string& out, std::string_view text);

}  // namespace reading
