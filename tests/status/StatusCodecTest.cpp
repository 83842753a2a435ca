/*
 * Exercises the conversion between two-digit hex texts and the eight ticks of a byte, in both
 * directions, first for one byte and then for the whole six-byte status text. An in-memory fake
 * takes the place of the lists: it holds the ticks, counts the writes that succeed and can throw
 * at one chosen place, so partial updates become visible. Errors arrive through a receiver that
 * appends to a vector, which lets the tests check their number, wording and order. Byte numbers
 * start at 1 while the arrays behind them start at 0, so states[2] belongs to byte 3.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "StatusCodec.h"

using namespace status;

namespace {

using TLines = std::array<bool, kLineCount>;  // line 0 first

TLines LinesOf(unsigned value) {
    TLines lines{};
    for (int line = 0; line < kLineCount; ++line) lines[line] = (value >> (7 - line)) & 1u;
    return lines;
}

// Inverse of LinesOf for values up to 0xFF. It does its own shifting instead of calling the codec,
// so a wrong bit order there cannot cancel itself out here.
unsigned ValueOf(const TLines& lines) {
    unsigned value = 0;
    for (int line = 0; line < kLineCount; ++line) value |= lines[line] ? 0x80u >> line : 0u;
    return value;
}

// Address of one tick, numbered as in the IStatusFlags calls: bytes from 1, lines from 0.
struct TPlace {
    int byteNumber;
    int line;
};

// Six lists that remember their states and, when asked, fail on one line.
class TFakeFlags : public IStatusFlags {
public:
    // Fills the states directly, not through SetChecked, so the write counters still stand at 0
    // when a test begins.
    explicit TFakeFlags(unsigned pattern = 0) { states.fill(LinesOf(pattern)); }
    bool Checked(int byteNumber, int line) const override {
        if (failOnRead && failOnRead->byteNumber == byteNumber && failOnRead->line == line)
            throw std::runtime_error("read failed");
        // at() throws for a byte number outside 1 to 6, so a wrong index surfaces instead of
        // touching other memory.
        return states.at(byteNumber - 1).at(line);
    }
    void SetChecked(int byteNumber, int line, bool checked) override {
        // Throws before the state or the counter changes, so a failed write leaves no trace in
        // either.
        if (failOnWrite && failOnWrite->byteNumber == byteNumber && failOnWrite->line == line)
            throw std::runtime_error("write failed");
        states.at(byteNumber - 1).at(line) = checked;
        // Counts a write even when it stores the state already there, which comparing states alone
        // would not reveal.
        ++writes.at(byteNumber - 1);
    }
    unsigned Value(int byteNumber) const { return ValueOf(states.at(byteNumber - 1)); }

    std::array<TLines, kByteCount> states{};
    std::array<int, kByteCount> writes{};
    // Unset means that no access fails.
    std::optional<TPlace> failOnRead, failOnWrite;
};

struct TMessages {
    std::vector<std::string> texts;
    // The returned function keeps a pointer to this object, so the TMessages must stay in place
    // for as long as the receiver is used.
    TMessageReceiver Receiver() {
        return [this](const std::string& m) { texts.push_back(m); };
    }
};

// Callers pass the text with its leading "$", as the message quotes it: "G0" in the field gives
// '$G0'.
std::string Invalid(const std::string& conversionText) {
    return "'" + conversionText + "' is not a valid integer value";
}

}  // namespace

// The name ends up in the test's own name, so it must be unique in its suite and hold only
// letters, digits and underscores.
struct TGoodByte {
    const char* name;
    std::u32string text;
    TLines lines;
};

class HexToChecksGood : public ::testing::TestWithParam<TGoodByte> {};

TEST_P(HexToChecksGood, SetsAllEightLinesOfItsByteOnly) {
    const TLines expected = GetParam().lines;
    // Every line starts in the opposite state, so a line left unwritten shows.
    const unsigned complement = ~ValueOf(expected) & 0xFFu;
    TFakeFlags flags(complement);
    TMessages messages;
    HexToChecks(GetParam().text, flags, 3, messages.Receiver());
    EXPECT_EQ(flags.states[2], expected);
    // All eight lines had to change, so a total of eight writes means one write per line.
    EXPECT_EQ(flags.writes[2], kLineCount);
    for (int n : {1, 2, 4, 5, 6}) EXPECT_EQ(flags.Value(n), complement) << "byte " << n;
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , HexToChecksGood,
    ::testing::Values(TGoodByte{"zero", U"00", {0, 0, 0, 0, 0, 0, 0, 0}},
                      TGoodByte{"upper_FF", U"FF", {1, 1, 1, 1, 1, 1, 1, 1}},
                      TGoodByte{"lower_ff", U"ff", {1, 1, 1, 1, 1, 1, 1, 1}},
                      TGoodByte{"upper_A5", U"A5", {1, 0, 1, 0, 0, 1, 0, 1}},
                      TGoodByte{"lower_a5", U"a5", {1, 0, 1, 0, 0, 1, 0, 1}},
                      // printing mechanism and command code, not the general-error line
                      TGoodByte{"marked_not_general_12", U"12", {0, 0, 0, 1, 0, 0, 1, 0}},
                      TGoodByte{"last_line_01", U"01", {0, 0, 0, 0, 0, 0, 0, 1}},
                      TGoodByte{"first_line_80", U"80", {1, 0, 0, 0, 0, 0, 0, 0}},
                      TGoodByte{"mixed_5A", U"5A", {0, 1, 0, 1, 1, 0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TBadByte {
    const char* name;
    std::u32string text;
    std::string message;
};

class HexToChecksBad : public ::testing::TestWithParam<TBadByte> {};

// The bad character may be the second one, as in "5 ", and still no line is written: the text has
// to convert as a whole before the first tick changes.
TEST_P(HexToChecksBad, ReportsOnceAndKeepsTheList) {
    TFakeFlags flags(0x5A);
    TMessages messages;
    HexToChecks(GetParam().text, flags, 2, messages.Receiver());
    for (int n = 1; n <= kByteCount; ++n) EXPECT_EQ(flags.Value(n), 0x5Au) << "byte " << n;
    // Equal values alone would also pass if the old states had been written again.
    EXPECT_EQ(flags.writes, (std::array<int, kByteCount>{}));
    EXPECT_EQ(messages.texts, std::vector<std::string>{GetParam().message});
}

// Inputs are UTF-32 but messages are UTF-8, so the emoji is expected as four bytes. Some literals
// are split because an escape would otherwise swallow the digit after it: "\01" is one character,
// not a NUL and a "1". The NUL case also passes its length, 3, since a plain C string would end at
// the zero.
INSTANTIATE_TEST_SUITE_P(, HexToChecksBad,
                         ::testing::Values(TBadByte{"blank_high", U" 5", Invalid("$ 5")},
                                           TBadByte{"blank_low", U"5 ", Invalid("$5 ")},
                                           TBadByte{"both_blank", U"  ", Invalid("$  ")},
                                           TBadByte{"letter_G", U"G0", Invalid("$G0")},
                                           TBadByte{"x_of_0x", U"0x", Invalid("$0x")},
                                           TBadByte{"minus", U"-1", Invalid("$-1")},
                                           TBadByte{"cyrillic", U"Ж5", Invalid("$Ж5")},
                                           TBadByte{"emoji",
                                                    U"\U0001F600"
                                                    U"1",
                                                    Invalid("$\xF0\x9F\x98\x80"
                                                            "1")},
                                           TBadByte{"nul", std::u32string(1, U'\0') + U"1",
                                                    Invalid(std::string("$\0"
                                                                        "1",
                                                                        3))},
                                           TBadByte{"blank_char", U"_5", Invalid("$_5")},
                                           TBadByte{"dollar", U"$5", Invalid("$$5")},
                                           TBadByte{"empty", U"", Invalid("$")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HexToChecks, FailureWhileWritingIsReportedAndEarlierLinesKeepTheirNewStates) {
    TFakeFlags flags(0x00);
    flags.failOnWrite = TPlace{4, 3};  // bits are written from bit 0 (line 7) upwards
    TMessages messages;
    HexToChecks(U"FF", flags, 4, messages.Receiver());
    EXPECT_EQ(messages.texts, std::vector<std::string>{"write failed"});
    EXPECT_EQ(flags.Value(4), 0x0Fu);
}

TEST(ChecksToHex, EveryValueAsTwoUpperCaseDigits) {
    for (unsigned v = 0; v < 256; ++v) {
        // The other five bytes hold the complement, which never equals v, so reading the wrong
        // byte gives a different text.
        TFakeFlags flags(~v & 0xFFu);
        flags.states[4] = LinesOf(v);
        TMessages messages;
        // Room for two digits and the terminating zero; v stays below 256, so nothing is cut off.
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02X", v);
        EXPECT_EQ(ToUtf8(ChecksToHex(flags, 5, messages.Receiver())), expected);
        EXPECT_TRUE(messages.texts.empty());
    }
}

TEST(ChecksToHex, FailureWhileReadingIsReportedAndGivesZero) {
    TFakeFlags flags(0xFF);
    flags.failOnRead = TPlace{6, 5};
    TMessages messages;
    // Every tick is set, so bits gathered before the failure would show in the result; they are
    // dropped, not returned as a partial value.
    EXPECT_EQ(ChecksToHex(flags, 6, messages.Receiver()), U"00");
    EXPECT_EQ(messages.texts, std::vector<std::string>{"read failed"});
}

TEST(StatusText, SplitTakesTwoCharactersPerByteAndIgnoresSeparators) {
    // Byte n starts at character 3 * (n - 1), and the character between two bytes is skipped
    // whatever it is. The emoji takes one position because the text is UTF-32.
    const TByteTexts bytes = SplitStatusText(U"12x34Ж56\U0001F60078|9AzBC");
    EXPECT_EQ(bytes, (TByteTexts{U"12", U"34", U"56", U"78", U"9A", U"BC"}));
    // A short text is filled up with blanks to two characters per byte.
    EXPECT_EQ(SplitStatusText(U"1"), (TByteTexts{U"1 ", U"  ", U"  ", U"  ", U"  ", U"  "}));
}

TEST(StatusText, JoinPutsOneSpaceBetweenBytes) {
    EXPECT_EQ(JoinStatusText({U"00", U"01", U"7F", U"80", U"0A", U"FF"}), U"00 01 7F 80 0A FF");
}

TEST(StatusText, ReadGoesOnAfterFailingBytesAndReportsInByteOrder) {
    TFakeFlags flags(0x33);
    TMessages messages;
    // The cut is by position: "G0", "a5", " 1", "7F", "Ж5", "FF". The two blanks after "a5" are a
    // separator and the first character of byte 3.
    ReadStatusText(U"G0 a5  1 7F Ж5 FF", flags, messages.Receiver());
    EXPECT_EQ(messages.texts,
              (std::vector<std::string>{Invalid("$G0"), Invalid("$ 1"), Invalid("$Ж5")}));
    // Bytes 1, 3 and 5 fail and keep their starting 0x33.
    const std::array<unsigned, kByteCount> values{0x33, 0xA5, 0x33, 0x7F, 0x33, 0xFF};
    for (int n = 1; n <= kByteCount; ++n) EXPECT_EQ(flags.Value(n), values[n - 1]) << "byte " << n;
}

TEST(StatusText, WriteThenReadAndReadThenWriteAreInverse) {
    for (int byte = 1; byte <= kByteCount; ++byte) {
        for (unsigned v = 0; v < 256; ++v) {
            TFakeFlags source;
            source.states[byte - 1] = LinesOf(v);
            TMessages messages;
            const std::u32string text = WriteStatusText(source, messages.Receiver());
            ASSERT_EQ(text.size(), 17u);

            // Starts fully ticked, so the zeros of the other five bytes must really be written to
            // pass.
            TFakeFlags target(0xFF);
            ReadStatusText(text, target, messages.Receiver());
            for (int n = 1; n <= kByteCount; ++n)
                ASSERT_EQ(target.Value(n), n == byte ? v : 0u) << "byte " << n;
            ASSERT_TRUE(messages.texts.empty());
        }
    }
}

TEST(StatusText, ReadThenWriteGivesTheTextBackInUpperCase) {
    TFakeFlags flags;
    TMessages messages;
    // Five different separators all go in, and single blanks come out.
    ReadStatusText(U"0a-b1|ff:00/7e 9C", flags, messages.Receiver());
    EXPECT_EQ(WriteStatusText(flags, messages.Receiver()), U"0A B1 FF 00 7E 9C");
    EXPECT_TRUE(messages.texts.empty());
}

TEST(StatusText, SixUntickedListsWriteTheNeutralText) {
    TFakeFlags flags(0x00);
    TMessages messages;
    EXPECT_EQ(WriteStatusText(flags, messages.Receiver()), U"00 00 00 00 00 00");
    EXPECT_TRUE(messages.texts.empty());
}
