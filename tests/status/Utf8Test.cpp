/*
 * Tests decoding one UTF-8 character at a given offset and encoding whole UTF-32 strings. The
 * decoder returns the character and its byte length, or kBrokenUtf8 with length 1, so a reader can
 * step over one bad byte and go on. The encoder puts a replacement character where a value cannot
 * be encoded.
 */
#include <gtest/gtest.h>

#include <string>

#include "Utf8.h"

using namespace status;

namespace {

struct TSequence {
    const char* name;
    std::string bytes;
    char32_t c;  // kBrokenUtf8: the first byte is refused on its own
    std::size_t length;
};

class NextUtf8Cases : public ::testing::TestWithParam<TSequence> {};

TEST_P(NextUtf8Cases, ReadsOneWholeCharacterOrRefusesOneByte) {
    const TSequence& s = GetParam();
    const TUtf8Char read = NextUtf8(s.bytes, 0);
    EXPECT_EQ(read.c, s.c);
    EXPECT_EQ(read.length, s.length);
}

// D0 96 gives (0x10 << 6) | 0x16 = 0x416. Some refused sequences would also yield a number: C0 AF
// is an overlong "/", ED A0 80 is the surrogate D800, and F4 90 80 80 is 0x110000, one past the
// last character.
INSTANTIATE_TEST_SUITE_P(
    , NextUtf8Cases,
    ::testing::Values(TSequence{"ascii", "A", U'A', 1},
                      TSequence{"nul", std::string(1, '\0'), 0, 1},
                      TSequence{"two_bytes", "\xD0\x96", U'\u0416', 2},
                      TSequence{"three_bytes", "\xE2\x80\xA8", U'\u2028', 3},
                      TSequence{"four_bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
                      TSequence{"last_character", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
                      TSequence{"past_last", "\xF4\x90\x80\x80", kBrokenUtf8, 1},
                      TSequence{"stray_continuation", "\x80", kBrokenUtf8, 1},
                      TSequence{"cut_short", "\xE2\x80", kBrokenUtf8, 1},
                      TSequence{"not_continued",
                                "\xD0"
                                "A",
                                kBrokenUtf8, 1},
                      TSequence{"overlong_slash", "\xC0\xAF", kBrokenUtf8, 1},
                      TSequence{"overlong_three", "\xE0\x80\xAF", kBrokenUtf8, 1},
                      TSequence{"surrogate", "\xED\xA0\x80", kBrokenUtf8, 1},
                      TSequence{"five_byte_lead", "\xF8\x88\x80\x80\x80", kBrokenUtf8, 1},
                      TSequence{"ff", "\xFF", kBrokenUtf8, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EncodedCharactersDecodeBack) {
    // These are the edges where the encoded length changes, such as 7F (one byte) and 80 (two),
    // and the neighbours of the surrogate range, D7FF and E000.
    for (const char32_t c : {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000',
                             U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        const std::string bytes = ToUtf8(std::u32string(1, c));
        const TUtf8Char read = NextUtf8(bytes, 0);
        EXPECT_EQ(read.c, c);
        EXPECT_EQ(read.length, bytes.size());
    }
}

TEST(Utf8, WhatCannotBeEncodedBecomesTheReplacementCharacter) {
    // The casts are needed because a character literal cannot name a surrogate or a value past
    // 10FFFF. The expected text is split since "b" is a hex digit and would extend the \xBD
    // escape.
    EXPECT_EQ(ToUtf8(std::u32string{U'a', static_cast<char32_t>(0xD800), U'b',
                                    static_cast<char32_t>(0x110000)}),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

}  // namespace
