#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../reading/SimdWays.h"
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

namespace {

using reading::ESimd;

// Well-formed UTF-8 by the ranges of its well-formed byte sequences, one character at a time:
// the answer every way of IsUtf8 is held to.
bool PlainUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned lead = byte(i);
        std::size_t more = 0;
        unsigned low = 0x80, high = 0xBF;  // the second byte's range
        if (lead < 0x80) {
            more = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i - 1 < more) return false;
        for (std::size_t k = 1; k <= more; ++k, low = 0x80, high = 0xBF)
            if (byte(i + k) < low || byte(i + k) > high) return false;
        i += 1 + more;
    }
    return true;
}

// Checks every way on `text`; the first few disagreements are kept for the failure.
class TUtf8Agreement {
public:
    void Check(std::string_view text) {
        const bool expected = PlainUtf8(text);
        for (const ESimd level : ways_)
            if (decode::IsUtf8(text, level) != expected) Disagree(text, level, expected);
        if (decode::IsUtf8(text) != expected) Disagree(text, reading::BestSimd(), expected);
    }
    ~TUtf8Agreement() { EXPECT_EQ(failures_, 0u) << report_; }

private:
    void Disagree(std::string_view text, ESimd level, bool expected) {
        if (++failures_ > 5) return;
        report_ += std::string(simdways::Name(level)) + " reads " + simdways::Hex(text) +
                   (expected ? "as broken\n" : "as UTF-8\n");
    }

    std::vector<ESimd> ways_ = simdways::Ways();
    std::size_t failures_ = 0;
    std::string report_;
};

// Byte values on each side of every border the rules draw: ASCII, the continuation bytes'
// ranges, the leads that are never right, the leads with a narrower second byte and the
// ordinary ones.
constexpr unsigned char kBorders[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC1, 0xC2,
                                      0xDF, 0xE0, 0xE1, 0xED, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};

}  // namespace

// Every byte and every pair of bytes, then the border values three and four at a time, at every
// position of a block of 32 bytes: at the end of a short text (read from a copy) and of longer
// ones, and with more text after them.
TEST(Encoding, Utf8WaysAgreeOnEveryShortSequence) {
    TUtf8Agreement agreement;
    std::vector<std::string> pairs, longer;
    for (unsigned a = 0; a < 256; ++a) {
        pairs.push_back(std::string(1, static_cast<char>(a)));
        for (unsigned b = 0; b < 256; ++b)
            pairs.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    for (const unsigned char a : kBorders)
        for (const unsigned char b : kBorders)
            for (const unsigned char c : kBorders) {
                const std::string three{static_cast<char>(a), static_cast<char>(b),
                                        static_cast<char>(c)};
                longer.push_back(three);
                for (const unsigned char d : kBorders) longer.push_back(three + char(d));
            }
    const std::string after(40, 'x');
    std::string text;
    for (std::size_t offset = 0; offset < 32; ++offset) {
        for (const std::string& sequence : pairs) {
            for (const std::size_t before : {offset, offset + 32, offset + 64}) {
                text.assign(before, 'a');
                text += sequence;
                agreement.Check(text);
            }
            text += after;
            agreement.Check(text);
        }
        for (const std::string& sequence : longer) {
            text.assign(offset, 'a');
            text += sequence;
            agreement.Check(text);
            text += after;
            agreement.Check(text);
        }
    }
}

// Random texts of every length up to a few blocks, from characters of one to four bytes at the
// edges of their ranges, Russian letters and ASCII, most of them then broken in one place: a
// byte changed, dropped or put in, or the text cut.
TEST(Encoding, Utf8WaysAgreeOnRandomTexts) {
    TUtf8Agreement agreement;
    std::mt19937 random(20270101);
    const std::vector<std::string> pieces = {"a",
                                             " ",
                                             "0A 00 80",
                                             "\x7F",
                                             "Ж",
                                             "ё",
                                             "\xC2\x80",
                                             "\xDF\xBF",
                                             "\xE0\xA0\x80",
                                             "\xED\x9F\xBF",
                                             "\xEE\x80\x80",
                                             "\xEF\xBF\xBF",
                                             "№",
                                             "→",
                                             "\xF0\x90\x80\x80",
                                             "\xF4\x8F\xBF\xBF",
                                             "\xF3\xBF\xBF\xBF",
                                             "😀"};
    std::string text;
    for (int round = 0; round < 200000; ++round) {
        text.clear();
        const std::size_t length = random() % 200;
        while (text.size() < length) text += pieces[random() % pieces.size()];
        switch (random() % 5) {
            case 0:
                break;
            case 1:
                if (!text.empty()) text[random() % text.size()] = static_cast<char>(random());
                break;
            case 2:
                if (!text.empty()) text.erase(random() % text.size(), 1);
                break;
            case 3:
                text.insert(text.begin() + random() % (text.size() + 1),
                            static_cast<char>(0x80 + random() % 0x80));
                break;
            default:
                text.resize(random() % (text.size() + 1));
                break;
        }
        agreement.Check(text);
    }
}
