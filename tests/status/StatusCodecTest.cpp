#include <gtest/gtest.h>

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "StatusCodec.h"

using namespace status;

namespace {

// A list that remembers its states and, when asked, fails on one line.
class TFakeList : public IFlagList {
public:
    explicit TFakeList(unsigned pattern = 0) {
        for (int line = 0; line < kLineCount; ++line) states[line] = pattern & MaskOfLine(line);
    }
    bool Checked(int line) const override {
        if (failOnRead == line) throw std::runtime_error("read failed");
        return states.at(line);
    }
    void SetChecked(int line, bool checked) override {
        if (failOnWrite == line) throw std::runtime_error("write failed");
        states.at(line) = checked;
        ++writes;
    }
    unsigned Value() const {
        unsigned v = 0;
        for (int line = 0; line < kLineCount; ++line) v |= states[line] ? MaskOfLine(line) : 0u;
        return v;
    }
    std::array<bool, kLineCount> states{};
    int writes = 0;
    std::optional<int> failOnRead, failOnWrite;
};

struct TMessages {
    std::vector<std::string> texts;
    TMessageReceiver Receiver() {
        return [this](const std::string& m) { texts.push_back(m); };
    }
};

struct TSixLists {
    std::array<TFakeList, kByteCount> lists;
    std::array<IFlagList*, kByteCount> Targets() {
        std::array<IFlagList*, kByteCount> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = &lists[i];
        return t;
    }
    std::array<const IFlagList*, kByteCount> Sources() const {
        std::array<const IFlagList*, kByteCount> s{};
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = &lists[i];
        return s;
    }
};

}  // namespace

struct TGoodByte {
    std::u32string text;
    std::array<bool, kLineCount> lines;  // line 0 first
};

class HexToChecksGood : public ::testing::TestWithParam<TGoodByte> {};

TEST_P(HexToChecksGood, WritesAllEightLines) {
    TFakeList list(0x5A);  // a pattern that every case below must overwrite
    TMessages messages;
    HexToChecks(GetParam().text, list, messages.Receiver());
    EXPECT_EQ(list.states, GetParam().lines);
    EXPECT_EQ(list.writes, kLineCount);
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, HexToChecksGood,
    ::testing::Values(TGoodByte{U"00", {0, 0, 0, 0, 0, 0, 0, 0}},
                      TGoodByte{U"FF", {1, 1, 1, 1, 1, 1, 1, 1}},
                      TGoodByte{U"ff", {1, 1, 1, 1, 1, 1, 1, 1}},
                      TGoodByte{U"A5", {1, 0, 1, 0, 0, 1, 0, 1}},
                      TGoodByte{U"a5", {1, 0, 1, 0, 0, 1, 0, 1}},
                      // printing mechanism and command code, not the general-error line
                      TGoodByte{U"12", {0, 0, 0, 1, 0, 0, 1, 0}},
                      TGoodByte{U"01", {0, 0, 0, 0, 0, 0, 0, 1}},
                      TGoodByte{U"80", {1, 0, 0, 0, 0, 0, 0, 0}},
                      TGoodByte{U"5A", {0, 1, 0, 1, 1, 0, 1, 0}}));

struct TBadByte {
    std::u32string text;
    std::string message;
};

class HexToChecksBad : public ::testing::TestWithParam<TBadByte> {};

TEST_P(HexToChecksBad, ReportsOnceAndKeepsTheList) {
    TFakeList list(0x5A);
    const auto before = list.states;
    TMessages messages;
    HexToChecks(GetParam().text, list, messages.Receiver());
    EXPECT_EQ(list.states, before);
    EXPECT_EQ(list.writes, 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(
    Values, HexToChecksBad,
    ::testing::Values(TBadByte{U" 5", "'$ 5' is not a valid integer value"},
                      TBadByte{U"5 ", "'$5 ' is not a valid integer value"},
                      TBadByte{U"  ", "'$  ' is not a valid integer value"},
                      TBadByte{U"G0", "'$G0' is not a valid integer value"},
                      TBadByte{U"0x", "'$0x' is not a valid integer value"},
                      TBadByte{U"-1", "'$-1' is not a valid integer value"},
                      TBadByte{U"Ж5", "'$Ж5' is not a valid integer value"},
                      TBadByte{U"\U0001F600" U"1", "'$\xF0\x9F\x98\x80" "1' is not a valid integer value"},
                      TBadByte{U"_5", "'$_5' is not a valid integer value"},
                      TBadByte{U"$5", "'$$5' is not a valid integer value"},
                      TBadByte{U"", "'$' is not a valid integer value"}));

TEST(HexToChecks, FailureWhileWritingIsReportedAndEarlierLinesKeepTheirNewStates) {
    TFakeList list(0x00);
    list.failOnWrite = 3;  // bits are written from bit 0 (line 7) upwards
    TMessages messages;
    HexToChecks(U"FF", list, messages.Receiver());
    EXPECT_EQ(messages.texts, std::vector<std::string>{"write failed"});
    EXPECT_EQ(list.Value(), 0x0Fu);
}

TEST(ChecksToHex, EveryValueAsTwoUpperCaseDigits) {
    for (unsigned v = 0; v < 256; ++v) {
        TFakeList list(v);
        TMessages messages;
        char expected[3];
        std::snprintf(expected, sizeof expected, "%02X", v);
        EXPECT_EQ(ToUtf8(ChecksToHex(list, messages.Receiver())), expected);
        EXPECT_TRUE(messages.texts.empty());
    }
}

TEST(ChecksToHex, FailureWhileReadingIsReportedAndGivesZero) {
    TFakeList list(0xFF);
    list.failOnRead = 5;
    TMessages messages;
    EXPECT_EQ(ChecksToHex(list, messages.Receiver()), U"00");
    EXPECT_EQ(messages.texts, std::vector<std::string>{"read failed"});
}

TEST(StatusText, SplitTakesTwoCharactersPerByteAndIgnoresSeparators) {
    const TByteTexts bytes = SplitStatusText(U"12x34Ж56\U0001F60078|9AzBC");
    EXPECT_EQ(bytes, (TByteTexts{U"12", U"34", U"56", U"78", U"9A", U"BC"}));
    EXPECT_EQ(SplitStatusText(U"1"), (TByteTexts{U"1 ", U"  ", U"  ", U"  ", U"  ", U"  "}));
}

TEST(StatusText, JoinPutsOneSpaceBetweenBytes) {
    EXPECT_EQ(JoinStatusText({U"00", U"01", U"7F", U"80", U"0A", U"FF"}), U"00 01 7F 80 0A FF");
}

TEST(StatusText, ReadGoesOnAfterFailingBytesAndReportsInByteOrder) {
    TSixLists six;
    for (auto& list : six.lists) list = TFakeList(0x33);
    TMessages messages;
    ReadStatusText(U"G0 a5  1 7F Ж5 FF", six.Targets(), messages.Receiver());
    EXPECT_EQ(messages.texts, (std::vector<std::string>{"'$G0' is not a valid integer value",
                                                        "'$ 1' is not a valid integer value",
                                                        "'$Ж5' is not a valid integer value"}));
    const std::array<unsigned, kByteCount> values{0x33, 0xA5, 0x33, 0x7F, 0x33, 0xFF};
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(six.lists[i].Value(), values[i]) << "byte " << i + 1;
}

TEST(StatusText, WriteThenReadAndReadThenWriteAreInverse) {
    for (int byte = 0; byte < kByteCount; ++byte) {
        for (unsigned v = 0; v < 256; ++v) {
            TSixLists source;
            source.lists[byte] = TFakeList(v);
            TMessages messages;
            const std::u32string text = WriteStatusText(source.Sources(), messages.Receiver());
            ASSERT_EQ(text.size(), static_cast<std::size_t>(kStatusTextLength));

            TSixLists target;
            for (auto& list : target.lists) list = TFakeList(0xFF);
            ReadStatusText(text, target.Targets(), messages.Receiver());
            for (int b = 0; b < kByteCount; ++b)
                ASSERT_EQ(target.lists[b].Value(), b == byte ? v : 0u) << "byte " << b + 1;
            ASSERT_TRUE(messages.texts.empty());
        }
    }
}

TEST(StatusText, ReadThenWriteGivesTheTextBackInUpperCase) {
    TSixLists six;
    TMessages messages;
    ReadStatusText(U"0a-b1|ff:00/7e 9C", six.Targets(), messages.Receiver());
    EXPECT_EQ(WriteStatusText(six.Sources(), messages.Receiver()), U"0A B1 FF 00 7E 9C");
    EXPECT_TRUE(messages.texts.empty());
}

TEST(StatusText, NeutralTextHasSeventeenCharacters) {
    EXPECT_EQ(kNeutralStatusText.size(), static_cast<std::size_t>(kStatusTextLength));
    TSixLists six;
    for (auto& list : six.lists) list = TFakeList(0xFF);
    TMessages messages;
    ReadStatusText(kNeutralStatusText, six.Targets(), messages.Receiver());
    EXPECT_EQ(WriteStatusText(six.Sources(), messages.Receiver()), kNeutralStatusText);
}
