#pragma once

#include <array>
#include <string_view>

// What the six status bytes of the printer mean, bit by bit, and how a byte's bits are
// ordered on screen: line 0 (top) is bit 7, line 7 (bottom) is bit 0.
namespace status {

inline constexpr int kByteCount = 6;  // status bytes are numbered 1..kByteCount
inline constexpr int kLineCount = 8;  // lines of one byte, index 0..kLineCount-1

struct TByteLayout {
    std::string_view heading;                        // UTF-8
    std::array<std::string_view, kLineCount> lines;  // UTF-8, in line order
};

constexpr int BitOfLine(int line) {
    return kLineCount - 1 - line;
}
constexpr int LineOfBit(int bit) {
    return kLineCount - 1 - bit;
}
constexpr unsigned MaskOfLine(int line) {
    return 1u << BitOfLine(line);
}

// The layout of status byte 1..kByteCount.
const TByteLayout& StatusLayout(int byteNumber);

}  // namespace status
