#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A strict UTF-8 decoder and an encoder of its own, so that the harnesses do not judge the
// program's texts with the program's code. An invalid sequence (stray continuation byte,
// overlong form, surrogate, beyond U+10FFFF, cut short) decodes to one U+FFFD per maximal
// invalid part, and decoding goes on at the next byte that can start a character.
namespace fuzzutf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at data[pos] and advances pos past what it used.
inline char32_t DecodeOne(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    const std::uint8_t lead = data[pos++];
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t ch = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        ch = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong three-byte form
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        ch = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // no overlong four-byte form
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return kReplacement;
    }
    for (int i = 0; i < more; ++i, low = 0x80, high = 0xBF) {
        if (pos >= size || data[pos] < low || data[pos] > high) return kReplacement;
        ch = (ch << 6) | (data[pos++] & 0x3F);
    }
    return ch;
}

inline std::u32string Decode(const std::uint8_t* data, std::size_t size) {
    std::u32string text;
    text.reserve(size);
    for (std::size_t pos = 0; pos < size;) text += DecodeOne(data, size, pos);
    return text;
}

// Encodes characters that Decode can produce (no surrogates, nothing beyond U+10FFFF).
inline std::string Encode(std::u32string_view text) {
    std::string out;
    for (const char32_t ch : text) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (ch >> 18));
            out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

}  // namespace fuzzutf8
