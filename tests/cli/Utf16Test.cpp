#include <gtest/gtest.h>

#include <string>

#include "Utf16.h"

using decode::AppendUtf8FromUtf16;
using decode::Utf16FromUtf8;
using decode::WholeUtf16;

namespace {

std::string Utf8(std::u16string_view units) {
    std::string out;
    AppendUtf8FromUtf16(out, units);
    return out;
}

}  // namespace

// The console, the command line and Notepad's "Unicode" files: text both ways, halves and
// broken bytes as U+FFFD, never dropped.
TEST(Utf16, BothWays) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"0A 00 80 00 00 04", "0A 00 80 00 00 04"},
        {u"Статус: 0А\u00A000", "Статус: 0А\u00A000"},
        {u"\U0001F600 ok", "\U0001F600 ok"},
        {u"\u2028\u202F", "\u2028\u202F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16);
    }
    EXPECT_EQ(Utf8(std::u16string{u'a', char16_t(0xD83D), u'b'}), "a\uFFFDb");
    EXPECT_EQ(Utf8(std::u16string{char16_t(0xDE00), u'b'}), "\uFFFDb");
    EXPECT_EQ(Utf8(std::u16string{u'a', char16_t(0xD83D)}), "a\uFFFD");
    EXPECT_EQ(Utf16FromUtf8("a\xFF"
                            "b\xD0"),
              u"a\uFFFDb\uFFFD");
}

// A read may end between the two halves of a pair: the high half waits for the next one.
TEST(Utf16, WholeUnitsOnly) {
    EXPECT_EQ(WholeUtf16(u""), 0u);
    EXPECT_EQ(WholeUtf16(u"ab"), 2u);
    EXPECT_EQ(WholeUtf16(std::u16string{u'a', char16_t(0xD83D)}), 1u);
    EXPECT_EQ(WholeUtf16(u"a\U0001F600"), 3u);
    EXPECT_EQ(WholeUtf16(std::u16string{u'a', char16_t(0xDE00)}), 2u);
}
