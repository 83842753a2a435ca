#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "StatusLayout.h"

// The six status bytes as numbers, and hexadecimal: the one place of the program that reads a
// hex digit or writes one. Everything else (the codec, the window's key filter, the decoder's
// scanner) asks here.
namespace status {

// Byte 1 first.
using TStatusBytes = std::array<std::uint8_t, kByteCount>;

// 0..15 for a hex digit (0-9, A-F, a-f), -1 for any other character. constexpr, so that a
// caller that reads a lot of text can build its own table from it at compile time.
constexpr int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    return -1;
}

// The digit of 0..15 (only the low four bits of `nibble` count), upper case as the field
// shows it unless asked otherwise.
constexpr char HexDigit(unsigned nibble, bool lowerCase = false) {
    return (lowerCase ? "0123456789abcdef" : "0123456789ABCDEF")[nibble & 0xF];
}

// The byte that two hex digits (high digit first) write; nothing for any other text, of any
// length. Never throws: the codec's StrToInt is the conversion that reports why.
std::optional<std::uint8_t> ReadByte(std::u32string_view byteText);
std::optional<std::uint8_t> ReadByte(std::string_view byteText);  // ASCII/UTF-8

// As the window's field shows it: "0A 00 80 00 00 04"; one byte: "0A".
std::string FormatValue(const TStatusBytes& bytes);
void AppendValue(std::string& out, const TStatusBytes& bytes);
// The same text's length, and the text written at `out` (room for kValueLength characters),
// for a caller that writes into a buffer of its own; returns the end of what it wrote.
inline constexpr std::size_t kValueLength = 3 * kByteCount - 1;
char* WriteValue(char* out, const TStatusBytes& bytes);
void AppendByte(std::string& out, std::uint8_t byte);
// Bit 7 first: "00001010".
void AppendBinary(std::string& out, std::uint8_t byte);

}  // namespace status
