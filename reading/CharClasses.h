#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "StatusValue.h"

// The byte classes of the reading rule, shared by the full reading and the fast one: one
// table lookup per byte, since every byte of a long log is read.
namespace reading::chars {

using TByte = unsigned char;

// A byte may be in several classes.
enum : std::uint8_t {
    kWord = 1,         // letters, digits, underscore
    kDec = 2,          // 0-9
    kHexLetter = 4,    // a-f A-F
    kOtherLetter = 8,  // the other letters and underscore
    kBlank = 16,       // space, tab
    kMark = 32,        // , - : ;
    kTie = 64,         // . /, which tie two word characters into one word
    kLead = 128        // the first byte of a Cyrillic letter or of a no-break space
};

inline constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
    for (const char c : kLetters) classes[static_cast<unsigned char>(c)] = kWord | kOtherLetter;
    for (std::size_t c = 0; c < 0x80; ++c) {
        if (status::HexDigitValue(static_cast<char32_t>(c)) < 0) continue;
        classes[c] = kWord | (c <= '9' ? kDec : kHexLetter);
    }
    classes[' '] = classes['\t'] = kBlank;
    classes[','] = classes['-'] = classes[':'] = classes[';'] = kMark;
    classes['.'] = classes['/'] = kTie;
    classes[0xC2] = classes[0xD0] = classes[0xD1] = classes[0xE2] = kLead;
    return classes;
}();

// A hex digit's value by byte; 16 for any other byte.
inline constexpr std::array<std::uint8_t, 256> kNibbles = [] {
    std::array<std::uint8_t, 256> nibbles{};
    for (std::size_t c = 0; c < nibbles.size(); ++c) {
        const int value = c < 0x80 ? status::HexDigitValue(static_cast<char32_t>(c)) : -1;
        nibbles[c] = static_cast<std::uint8_t>(value >= 0 ? value : 16);
    }
    return nibbles;
}();

constexpr std::uint8_t ClassOf(TByte c) {
    return kClasses[c];
}

// The Latin digit a Cyrillic letter (А В С Е О, а с е о) is easily taken for; '\0' for none.
constexpr char LatinLookalike(TByte lead, TByte next) {
    if (lead == 0xD0) {
        switch (next) {
            case 0x90:
                return 'A';
            case 0x92:
                return 'B';
            case 0xA1:
                return 'C';
            case 0x95:
                return 'E';
            case 0x9E:
                return '0';
            case 0xB0:
                return 'a';
            case 0xB5:
                return 'e';
            case 0xBE:
                return '0';
            default:
                return '\0';
        }
    }
    if (lead == 0xD1 && next == 0x81) return 'c';
    return '\0';
}

// The length of a no-break space at `at` (U+00A0, U+2007, U+2009, U+202F: what a chat or a
// word processor puts between digits), or 0.
constexpr std::size_t NoBreakSpace(const TByte* at, const TByte* end) {
    if (at[0] == 0xC2) return end - at >= 2 && at[1] == 0xA0 ? 2 : 0;
    if (at[0] != 0xE2 || end - at < 3 || at[1] != 0x80) return 0;
    return at[2] == 0xAF || at[2] == 0x89 || at[2] == 0x87 ? 3 : 0;
}

// \x and a hex digit: a byte as C writes it.
constexpr bool EscapeStarts(const TByte* at, const TByte* end) {
    return end - at >= 3 && at[0] == '\\' && (at[1] | 0x20) == 'x' && kNibbles[at[2]] < 16;
}

// $ and a hex digit: a byte as Pascal and Delphi write it.
constexpr bool DollarStarts(const TByte* at, const TByte* end) {
    return end - at >= 2 && at[0] == '$' && kNibbles[at[1]] < 16;
}

// The length of a joint between two words at `at`, where a gap starts: "|" (0A|00|80) or "]["
// ([0A][00][80]), written alone between the words as a table or a dump writes bytes; 0 for none.
constexpr std::size_t JointAt(const TByte* at, const TByte* end) {
    if (at[0] == '|') return end - at >= 2 && (ClassOf(at[1]) & kWord) ? 1 : 0;
    if (at[0] == ']') return end - at >= 3 && at[1] == '[' && (ClassOf(at[2]) & kWord) ? 2 : 0;
    return 0;
}

}  // namespace reading::chars
