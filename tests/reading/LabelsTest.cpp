#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Labels.h"
#include "SimdWays.h"

using reading::ESimd;

namespace {

// Checks every way the processor runs on `line`; the first few disagreements are kept.
class TAgreement {
public:
    void Check(std::string_view line) {
        const std::size_t expected = simdways::PlainStatusWordStart(line);
        for (const ESimd level : simdways::Ways())
            if (reading::StatusWordStart(line, level) != expected)
                Disagree(line, level, reading::StatusWordStart(line, level));
        if (reading::StatusWordStart(line) != expected)
            Disagree(line, reading::BestSimd(), reading::StatusWordStart(line));
        ++checked_;
    }
    ~TAgreement() {
        EXPECT_EQ(failures_, 0u) << failures_ << " of " << checked_ << "\n" << report_;
    }

private:
    void Disagree(std::string_view line, ESimd level, std::size_t found) {
        if (++failures_ > 5) return;
        report_ += std::string(simdways::Name(level)) + " finds " +
                   (found == std::string_view::npos ? "none" : std::to_string(found)) + " in " +
                   simdways::Hex(line) + "\n";
    }

    std::size_t failures_ = 0, checked_ = 0;
    std::string report_;
};

}  // namespace

// Each start, and each of its near misses (a letter of the vector's folded bytes that is
// another: Ё for с, Ѣ for т, a space between, a letter cut by the end), at every position of
// lines of every length up to past three blocks of 32, among ASCII or Russian text.
TEST(Labels, QuickLookAtEveryPosition) {
    TAgreement agreement;
    const std::vector<std::string> words = {"st",
                                            "ST",
                                            "sT",
                                            "St",
                                            "ста",
                                            "СТО",
                                            "стО",
                                            "Сто",
                                            "стА",
                                            "сТа",
                                            "с т",
                                            "s t",
                                            "сь",
                                            "ст",
                                            "стр",
                                            "Ёта",
                                            "с\xD1\xA2а",
                                            "\xD0\x81\xD1\xA2о",
                                            "\xD1\xA1\xD0\x82а",
                                            "\xD1\x81\xD1\x82\xD0",
                                            "\xD1\x81\xD1\x82",
                                            "\x81\xD1\x82\xD0\xB0",
                                            "s",
                                            "S",
                                            "t",
                                            "st\xD0",
                                            "\x53\x54",
                                            "\x73\xF4",
                                            "\xF3\x74",
                                            "\xD3\xF4",
                                            "стс",
                                            "сст"};
    std::string line;
    for (const std::string_view filler : {"x", "Ж", "\xD1\xA1"}) {
        for (std::size_t length = 0; length <= 110; ++length) {
            for (const std::string& word : words) {
                for (std::size_t at = 0; at + word.size() <= length; ++at) {
                    line.clear();
                    while (line.size() < at) line += filler;
                    line.resize(at, ' ');
                    line += word;
                    while (line.size() < length) line += filler;
                    line.resize(length, '.');
                    agreement.Check(line);
                }
            }
        }
    }
}

// Random lines of the letters the look compares and their look-alikes.
TEST(Labels, QuickLookOnRandomLines) {
    TAgreement agreement;
    std::mt19937 random(20270101);
    const std::vector<std::string> pieces = {
        "s",    "S",    "t",    "T",    "с",    "С",    "т",    "Т",    "а",    "А",
        "о",    "О",    "ё",    "Ё",    "Ѣ",    "Ђ",    "x",    " ",    ":",    "Ж",
        "\xD0", "\xD1", "\x81", "\xA1", "\x82", "\xA2", "\xB0", "\xBE", "\x53", "\xF3"};
    std::string line;
    for (int round = 0; round < 200000; ++round) {
        line.clear();
        const std::size_t length = random() % 100;
        while (line.size() < length) line += pieces[random() % pieces.size()];
        if (random() % 2) line.resize(length);
        agreement.Check(line);
    }
}

// A status word with its mark is found wherever it stands, as the label before each ':' and
// '=' of the line tells, though the look for it starts at the first "st" or "ст": lines of
// time stamps, words of the label table in any case, marks and blanks in random order.
TEST(Labels, StatusLabelWhereverItStands) {
    const auto plain = [](std::string_view line) {
        for (std::size_t at = 0; at < line.size(); ++at)
            if ((line[at] == ':' || line[at] == '=') &&
                reading::LabelBefore(line, at + 1).kind == reading::TLabel::EKind::Status)
                return true;
        return false;
    };
    std::mt19937 random(20270102);
    const std::vector<std::string> pieces = {"12:00:07",
                                             " ",
                                             ":",
                                             "=",
                                             " : ",
                                             ". . :",
                                             "Статус",
                                             "СТАТУС",
                                             "статус ккт",
                                             "Состояние",
                                             "состояние ККТ",
                                             "Status",
                                             "STATE",
                                             "stat",
                                             "st",
                                             "ИНН",
                                             "MAC",
                                             "с",
                                             "т",
                                             "x",
                                             "Жст",
                                             "ast",
                                             "0A 00 80 00 00 04",
                                             "№"};
    std::size_t withLabel = 0;
    for (int round = 0; round < 50000; ++round) {
        std::string line;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) line += pieces[random() % pieces.size()];
        const bool expected = plain(line);
        withLabel += expected;
        ASSERT_EQ(reading::HasStatusLabel(line), expected) << line;
    }
    EXPECT_GT(withLabel, 1000u);
}
