/*
 * Runs one table of byte strings and expected texts through the decoder in two ways. The first
 * test decodes a row's bytes; the second ignores them, encodes the expected text and decodes that,
 * so a new row has to hold for both. Invalid input fits the second test too, because its U+FFFD
 * results are themselves characters that can be encoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"

// The harnesses judge the program's texts through this decoder, so it is held to the
// standard's rules here: a wrong decoder would make a fuzz target blame or spare the codec
// wrongly.
namespace {

struct TDecodeRow {
    const char* name;
    // Carries its own length, so the zero byte in the nul row does not end the input.
    std::string bytes;
    std::u32string text;
};

class Utf8Decode : public ::testing::TestWithParam<TDecodeRow> {};

TEST_P(Utf8Decode, DecodesStrictly) {
    const TDecodeRow& row = GetParam();
    const auto* data = reinterpret_cast<const std::uint8_t*>(row.bytes.data());
    EXPECT_EQ(fuzzutf8::Decode(data, row.bytes.size()), row.text);
}

TEST_P(Utf8Decode, EncodingTheTextGivesValidBytesBack) {
    const TDecodeRow& row = GetParam();
    const std::string encoded = fuzzutf8::Encode(row.text);
    const auto* data = reinterpret_cast<const std::uint8_t*>(encoded.data());
    EXPECT_EQ(fuzzutf8::Decode(data, encoded.size()), row.text);
}

constexpr char32_t kBad = fuzzutf8::kReplacement;

// In overlong_three, 0x80 lies below the 0xA0 that 0xE0 demands, so the lead alone gives one
// U+FFFD, and 0x80 and 0xAF follow as stray bytes: three in all. In cut_short, 0x82 was accepted
// before the input ended, so both bytes share one.
INSTANTIATE_TEST_SUITE_P(
    , Utf8Decode,
    ::testing::Values(
        TDecodeRow{"ascii", "12 AB", U"12 AB"},
        TDecodeRow{"nul",
                   std::string("\0"
                               "1",
                               2),
                   std::u32string(1, U'\0') + U"1"},
        TDecodeRow{"two_bytes", "\xD0\x96", U"Ж"}, TDecodeRow{"three_bytes", "\xE2\x82\xAC", U"€"},
        TDecodeRow{"four_bytes", "\xF0\x9F\x98\x80", U"😀"},
        TDecodeRow{"largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        TDecodeRow{"stray_continuation",
                   "\x80"
                   "1",
                   std::u32string{kBad, U'1'}},
        TDecodeRow{"overlong_two", "\xC0\xAF", std::u32string{kBad, kBad}},
        TDecodeRow{"overlong_three", "\xE0\x80\xAF", std::u32string{kBad, kBad, kBad}},
        TDecodeRow{"overlong_four", "\xF0\x80\x80\xAF", std::u32string{kBad, kBad, kBad, kBad}},
        TDecodeRow{"surrogate", "\xED\xA0\x80", std::u32string{kBad, kBad, kBad}},
        TDecodeRow{"beyond_10FFFF", "\xF4\x90\x80\x80", std::u32string{kBad, kBad, kBad, kBad}},
        TDecodeRow{"lead_F5", "\xF5\x80", std::u32string{kBad, kBad}},
        TDecodeRow{"cut_short", "\xE2\x82", std::u32string{kBad}},
        TDecodeRow{"cut_by_ascii",
                   "\xE2\x82"
                   "A",
                   std::u32string{kBad, U'A'}},
        TDecodeRow{"byte_FF", "\xFF", std::u32string{kBad}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
