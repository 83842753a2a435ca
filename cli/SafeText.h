#pragma once

#include <string>
#include <string_view>

// Text from outside (file names, the user's arguments) on its way to a terminal or a JSON
// reader, which must not see control characters or broken UTF-8.
namespace decode {

// Appends `text` as a JSON string, quotes included: control characters escaped, each byte
// that is not part of well-formed UTF-8 replaced by \ufffd.
void AppendJsonString(std::string& out, std::string_view text);

// `text` with each control character and each byte of broken UTF-8 replaced by '?'.
std::string Printable(std::string_view text);

}  // namespace decode
