#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8, both ways: the one place of the program that encodes or decodes it (Qt's own
// conversions at the window's edge aside).
namespace status {

// Stands for a byte that does not start well-formed UTF-8; never a character.
inline constexpr char32_t kBrokenUtf8 = 0xFFFFFFFF;

struct TUtf8Char {
    char32_t c = kBrokenUtf8;
    std::size_t length = 1;  // bytes taken from the text
};

// The character that starts at text[pos] (pos < text.size()), or kBrokenUtf8 with length 1 for
// a byte that does not start well-formed UTF-8: a stray continuation byte, a cut sequence, an
// overlong form, a surrogate, a value past U+10FFFF.
TUtf8Char NextUtf8(std::string_view text, std::size_t pos);

// Encodes `c`; a surrogate or a value past U+10FFFF is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
std::string ToUtf8(std::u32string_view text);

}  // namespace status
