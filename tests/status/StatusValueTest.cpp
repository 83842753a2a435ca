/*
 * Checks that status bytes and their hexadecimal text convert into each other without loss. A
 * table of short texts goes through ReadByte as UTF-32 and as UTF-8, with StrToInt as a second
 * opinion on the two-character rows. Further tests take the digit helpers through the sixteen
 * nibbles, then compare whole values from FormatValue and WriteValue with literals, with each
 * other and with what ReadByte gets back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "StatusCodec.h"
#include "StatusValue.h"

using namespace status;

namespace {

struct TByteText {
    const char* name;
    std::u32string text;
    // Empty means the text must be refused; zero is a real result, as the "zero" row shows.
    std::optional<std::uint8_t> byte;
};

class ReadByteCases : public ::testing::TestWithParam<TByteText> {};

// Both readings agree, and agree with the codec's conversion of "$" + the text.
TEST_P(ReadByteCases, AgreesWithTheCodec) {
    const TByteText& c = GetParam();
    EXPECT_EQ(ReadByte(c.text), c.byte);
    EXPECT_EQ(ReadByte(ToUtf8(c.text)), c.byte);
    std::optional<std::uint8_t> converted;
    try {
        converted = static_cast<std::uint8_t>(StrToInt(U"$" + c.text));
    } catch (const EConvertError&) {
    }
    // The cast keeps only the low eight bits, so a longer number such as 0x123 would come out as
    // 0x23 and could not be compared with a refusal.
    if (c.text.size() == 2) {
        EXPECT_EQ(converted, c.byte);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ReadByteCases,
    ::testing::Values(TByteText{"zero", U"00", 0x00}, TByteText{"upper", U"AF", 0xAF},
                      TByteText{"lower", U"af", 0xAF}, TByteText{"mixed", U"fA", 0xFA},
                      TByteText{"digits", U"90", 0x90}, TByteText{"letter_after_F", U"G0", {}},
                      TByteText{"letter_after_f", U"0g", {}}, TByteText{"blank", U" 5", {}},
                      TByteText{"blanks", U"  ", {}}, TByteText{"one_digit", U"5", {}},
                      TByteText{"three_digits", U"123", {}}, TByteText{"empty", U"", {}},
                      TByteText{"x_of_0x", U"0x", {}}, TByteText{"sign", U"+1", {}},
                      TByteText{"fullwidth_digit",
                                U"\uFF11"
                                U"1",
                                {}},
                      TByteText{"cyrillic_A",
                                U"\u0410"
                                U"1",
                                {}},
                      // U+0130 and U+0141 end in the bytes of '0' and 'A'; only a whole
                      // character can be a digit.
                      TByteText{"wide_char_low_bits", U"\u0130\u0141", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadByte, UTF8BytesOfOtherCharactersAreNoDigits) {
    EXPECT_EQ(ReadByte(std::string_view("\xD0\x90")), std::nullopt);  // "А", Cyrillic
    // Without their top bits these bytes would be 30 31, the text "01", so a reader that masks to
    // seven bits fails here.
    EXPECT_EQ(ReadByte(std::string_view("\xB0\xB1")), std::nullopt);  // bytes ≥ 0x80 alone
}

TEST(HexDigit, EachNibbleInEitherCaseAndBackAgain) {
    for (unsigned n = 0; n < 16; ++n) {
        EXPECT_EQ(HexDigitValue(static_cast<char32_t>(HexDigit(n))), static_cast<int>(n));
        EXPECT_EQ(HexDigit(n), "0123456789ABCDEF"[n]);
        EXPECT_EQ(HexDigitValue(static_cast<char32_t>(HexDigit(n, true))), static_cast<int>(n));
        EXPECT_EQ(HexDigit(n, true), "0123456789abcdef"[n]);
    }
}

TEST(FormatValue, AsTheFieldShowsIt) {
    EXPECT_EQ(FormatValue({0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}), "0A 00 80 00 00 04");
    EXPECT_EQ(FormatValue({0xFF, 0xFE, 0x10, 0x01, 0xA5, 0x5A}), "FF FE 10 01 A5 5A");
    // The leading "x" must survive, which shows that both calls append. C3 is 1100 0011, written
    // high bit first.
    std::string out = "x";
    AppendByte(out, 0xC3);
    AppendBinary(out, 0xC3);
    EXPECT_EQ(out, "xC311000011");
}

// Every value the field can show reads back from its own text.
// Written into a buffer of a caller's own: the same text, and not a byte past it.
TEST(FormatValue, WrittenInPlaceAsAppended) {
    for (unsigned v = 0; v < 256; ++v) {
        for (std::size_t at = 0; at < kByteCount; ++at) {
            TStatusBytes bytes{0x0A, 0x00, 0x80, 0x00, 0x00, 0x04};
            bytes[at] = static_cast<std::uint8_t>(v);
            // One guard character stands on each side of the text, so a write before the start or
            // past the end, even of a terminating zero, changes the buffer.
            std::string buffer(kValueLength + 2, '#');
            const char* end = WriteValue(buffer.data() + 1, bytes);
            ASSERT_EQ(end, buffer.data() + 1 + kValueLength);
            std::string expected = "#";
            expected += FormatValue(bytes);
            expected += '#';
            ASSERT_EQ(buffer, expected);
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", v);
            // A byte takes three columns, two digits and a space, after the one guard: byte 2
            // starts at 1 + 3 * 2 = 7.
            ASSERT_EQ(buffer.substr(1 + 3 * at, 2), hex);
        }
    }
}

TEST(FormatValue, EveryByteReadsBack) {
    for (unsigned v = 0; v < 256; ++v) {
        const TStatusBytes bytes{static_cast<std::uint8_t>(v),      0, 0, 0, 0,
                                 static_cast<std::uint8_t>(255 - v)};
        const std::string text = FormatValue(bytes);
        EXPECT_EQ(ReadByte(std::string_view(text).substr(0, 2)), v);
        // The sixth byte starts at column 5 * 3 = 15. An empty result equals no number, so a
        // refusal fails too.
        EXPECT_EQ(ReadByte(std::string_view(text).substr(15, 2)), 255 - v);
    }
}

}  // namespace
