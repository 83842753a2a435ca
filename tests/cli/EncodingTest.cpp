#include <gtest/gtest.h>

#include <string>

#include "Encoding.h"

using decode::AppendFromWindows1251;
using decode::AppendInCodePage;
using decode::ChooseOutput;
using decode::EStreamKind;
using decode::ETextEncoding;

namespace {

std::string InCodePage(std::string_view text, unsigned codePage) {
    std::string out;
    AppendInCodePage(out, text, codePage);
    return out;
}

}  // namespace

// Where the text goes decides its bytes: the console shows text whatever its code page, a pipe
// from a console gets the console's code page (more, findstr, sort read that), a file UTF-8
// (Notepad), --encoding overrides both, and --json is UTF-8 wherever bytes are written.
TEST(Encoding, ChoiceOfEachStream) {
    const std::optional<unsigned> cp866 = 866, none;
    const struct {
        const char* name;
        EStreamKind kind;
        ETextEncoding encoding;
        bool json;
        std::optional<unsigned> console;
        bool toConsole;
        unsigned codePage;
    } cases[] = {
        {"console", EStreamKind::Console, ETextEncoding::Auto, false, cp866, true, 65001},
        {"console, --encoding", EStreamKind::Console, ETextEncoding::Cp1251, false, cp866, true,
         65001},
        {"console, --json", EStreamKind::Console, ETextEncoding::Auto, true, cp866, true, 65001},
        {"pipe from a console", EStreamKind::Pipe, ETextEncoding::Auto, false, cp866, false, 866},
        {"pipe from a UTF-8 console", EStreamKind::Pipe, ETextEncoding::Auto, false, 65001u, false,
         65001},
        {"pipe from a Western console", EStreamKind::Pipe, ETextEncoding::Auto, false, 850u, false,
         850},
        {"pipe without a console", EStreamKind::Pipe, ETextEncoding::Auto, false, none, false,
         65001},
        {"pipe, console says 0", EStreamKind::Pipe, ETextEncoding::Auto, false, 0u, false, 65001},
        {"pipe, --json", EStreamKind::Pipe, ETextEncoding::Auto, true, cp866, false, 65001},
        {"pipe, --encoding=utf-8", EStreamKind::Pipe, ETextEncoding::Utf8, false, cp866, false,
         65001},
        {"file", EStreamKind::File, ETextEncoding::Auto, false, cp866, false, 65001},
        {"file, --encoding=cp866", EStreamKind::File, ETextEncoding::Cp866, false, cp866, false,
         866},
        {"file, --encoding=cp1251", EStreamKind::File, ETextEncoding::Cp1251, false, none, false,
         1251},
        {"file, --encoding=cp866 --json", EStreamKind::File, ETextEncoding::Cp866, true, none,
         false, 65001},
        {"NUL", EStreamKind::Other, ETextEncoding::Auto, false, cp866, false, 65001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const decode::TOutputChoice choice = ChooseOutput(c.kind, c.encoding, c.json, c.console);
        EXPECT_EQ(choice.console, c.toConsole);
        if (!c.toConsole) {
            EXPECT_EQ(choice.codePage, c.codePage);
        }
    }
}

// The decoder's own words in the two Russian code pages, byte for byte; what a code page
// cannot hold is a question mark, never dropped.
TEST(Encoding, RussianCodePages) {
    EXPECT_EQ(InCodePage("Байт 1: 0A", 866), "\x81\xA0\xA9\xE2 1: 0A");
    EXPECT_EQ(InCodePage("Байт 1: 0A", 1251), "\xC1\xE0\xE9\xF2 1: 0A");
    EXPECT_EQ(InCodePage("ёЁ № «»", 866), "\xF1\xF0 \xFC ??");
    EXPECT_EQ(InCodePage("ёЁ № «»", 1251), "\xB8\xA8 \xB9 \xAB\xBB");
    EXPECT_EQ(InCodePage("→ \U0001F600 \xFF", 866), "? ? ?");
    EXPECT_EQ(InCodePage("Байт → ok", 65001), "Байт → ok");
    // Every Cyrillic letter goes there and back through Windows-1251.
    const std::string alphabet =
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    std::string back;
    AppendFromWindows1251(back, InCodePage(alphabet, 1251));
    EXPECT_EQ(back, alphabet);
    EXPECT_EQ(InCodePage(alphabet, 866).find('?'), std::string::npos);
}

// The quick check agrees with the product's UTF-8 decoder on what is broken.
TEST(Encoding, Utf8CheckedAsTheDecoderReadsIt) {
    for (const std::string_view text :
         {"", "0A 00 80 00 00 04", "Статус: 0A", "\xF0\x9F\x98\x80 ok", "12345678\xD0\x96",
          "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "aЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖ→ЖЖЖЖЖЖЖЖЖЖЖ"}) {
        EXPECT_TRUE(decode::IsUtf8(text)) << text;
    }
    for (const std::string_view text :
         {"\xCF\xB8\xF2\xF0 0A", "abcdefgh\xFF", "\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80",
          "\xF4\x90\x80\x80", "\xF0\x80\x80\x80", "\xD0", "\xE2\x82", "\xC2 ", "\x80",
          // Sixteen bytes at a time: broken at a block's edges and inside.
          "ЖЖЖЖЖЖЖ\xD0", "aЖЖЖЖЖЖЖ\xD0 ЖЖЖЖЖЖЖЖ", "\x96ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ",
          "ЖЖЖЖ\xD0\xD0ЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖ\x96\x96ЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖ\xC0\x80ЖЖЖЖЖЖЖЖЖЖЖЖ"}) {
        EXPECT_FALSE(decode::IsUtf8(text)) << text;
    }
}
