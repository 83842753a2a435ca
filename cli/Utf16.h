#pragma once

#include <string>
#include <string_view>

// UTF-16, both ways, for what fpstatus-decode meets of it: files that Notepad saves as
// "Unicode" and, on Windows, the command line and the console. On status/Utf8.h.
namespace decode {

// Appends the UTF-8 of `units`; a lone half of a surrogate pair becomes U+FFFD.
void AppendUtf8FromUtf16(std::string& out, std::u16string_view units);

// The UTF-16 of `text`; each byte that is not part of well-formed UTF-8 becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

// How many of `units` may be converted now: all but a last high half, whose low half may
// come with the next read.
std::size_t WholeUtf16(std::u16string_view units);

}  // namespace decode
