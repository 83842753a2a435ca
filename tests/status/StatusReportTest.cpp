#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "StatusReport.h"

using namespace status;

namespace {

// The decoder prints the same lines; the window copies them with its field's text on top.
TEST(ReportText, ValueWithOnlyTheSetLines) {
    TReportText report;
    EXPECT_EQ(report.Report({0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}),
              "0A 00 80 00 00 04\n"
              "Байт 1. Общего назначения: 0A = 00001010\n"
              "  бит 3: Неподключен дисплей\n"
              "  бит 1: * Код полученной команды неверен\n"
              "Байт 3. Общего назначения: 80 = 10000000\n"
              "  бит 7: резерв\n"
              "Байт 6. Фискальная память: 04 = 00000100\n"
              "  бит 2: * Последнее фискальное закрытие завершилось с ошибкой\n");
    EXPECT_EQ(report.Report(TStatusBytes{}),
              "00 00 00 00 00 00\n"
              "Ни один бит не установлен\n");
}

// The report as the lines of the window read, made here from them one by one.
std::string PlainReport(const TStatusBytes& bytes, bool allLines) {
    std::string out = FormatValue(bytes) + "\n";
    bool any = false;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        if (bytes[b] == 0 && !allLines) continue;
        any = true;
        const TByteLayout& layout = StatusLayout(static_cast<int>(b) + 1);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", bytes[b]);
        out += "Байт " + std::to_string(b + 1) + ". " + std::string(layout.heading) + ": " + hex +
               " = ";
        for (int bit = 7; bit >= 0; --bit) out += (bytes[b] >> bit & 1) ? '1' : '0';
        out += '\n';
        for (int bit = 7; bit >= 0; --bit) {
            const bool set = (bytes[b] >> bit & 1) != 0;
            if (!set && !allLines) continue;
            out += std::string("  ") + (allLines ? (set ? "[x] " : "[ ] ") : "") + "бит " +
                   std::to_string(bit) + ": " +
                   std::string(layout.lines[static_cast<std::size_t>(7 - bit)]) + "\n";
        }
    }
    if (!any) out += "Ни один бит не установлен\n";
    return out;
}

// Values repeated, alternating, more of them than are kept and back again after many others,
// and values that differ in one byte alone.
std::vector<TStatusBytes> ManyValues() {
    const TStatusBytes a{0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}, b{};
    std::vector<TStatusBytes> values(5, a);
    for (int i = 0; i < 10; ++i) values.push_back(i % 2 ? a : b);
    for (int round = 0; round < 2; ++round) {
        for (unsigned n = 0; n < 1500; ++n) {
            values.push_back({static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0, 0,
                              static_cast<std::uint8_t>(n * 7), 0});
            if (n % 5 == 0) values.push_back(a);
        }
    }
    for (unsigned n = 0; n < 256; ++n) {
        const auto byte = static_cast<std::uint8_t>(n);
        values.push_back({byte, 0, 0x80, 0, 0, 4});
        values.push_back({0x0A, 0, 0x80, 0, 0, byte});
        values.push_back({0x0A, 0, byte, 0, 0, 4});
    }
    return values;
}

// Values kept from earlier reports never stand in for another; each of the three ways to ask
// gives the report as the window's lines read.
TEST(ReportText, EachValueReadsTheSameAfterManyOthers) {
    const std::vector<TStatusBytes> values = ManyValues();
    for (const bool allLines : {false, true}) {
        TReportText shared(allLines);
        for (const TStatusBytes& bytes : values) {
            const std::string plain = PlainReport(bytes, allLines);
            ASSERT_EQ(shared.Report(bytes), plain)
                << FormatValue(bytes) << (allLines ? " with all lines" : "");
            std::string lines = "> ";
            shared.AppendBytes(lines, bytes);
            ASSERT_EQ(lines, "> " + plain.substr(kValueLength + 1)) << FormatValue(bytes);
            ASSERT_EQ(shared.KeptReport(bytes), plain) << FormatValue(bytes);
        }
    }
}

// A text kept for each of the values seen last, made once while it is kept; whatever the
// order of values, each gets its own.
// "[value]", appended piece by piece: GCC 12 at -O3 warns of "[" + a temporary string.
std::string Bracketed(const TStatusBytes& bytes) {
    std::string text = "[";
    text += FormatValue(bytes);
    text += ']';
    return text;
}

TEST(ValueTexts, EachValueGetsItsOwnText) {
    TValueTexts texts;
    int made = 0;
    const auto make = [&made](std::string& text, const TStatusBytes& bytes) {
        ++made;
        EXPECT_EQ(text, "") << "made into an empty text";
        text = Bracketed(bytes);
    };
    for (const TStatusBytes& bytes : ManyValues())
        ASSERT_EQ(texts.Get(bytes, make), Bracketed(bytes));
    // Four values over and over, whatever their places: each is made once.
    made = 0;
    for (int i = 0; i < 1000; ++i) {
        const TStatusBytes bytes{static_cast<std::uint8_t>(i % 4), 0x80, 0, 0, 0, 0x11};
        ASSERT_EQ(texts.Get(bytes, make), Bracketed(bytes));
    }
    EXPECT_EQ(made, 4);
}

TEST(ReportText, FieldTextGivesTheSameReportAsItsValue) {
    TReportText fromValue, fromField;
    for (const TStatusBytes& bytes : {TStatusBytes{}, TStatusBytes{0x0A, 0, 0x80, 0, 0, 4},
                                      TStatusBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}) {
        const std::string value = FormatValue(bytes);
        EXPECT_EQ(fromField.Report(std::u32string(value.begin(), value.end())),
                  fromValue.Report(bytes));
    }
    // Lower-case digits convert; the first line keeps them as typed.
    EXPECT_EQ(TReportText().Report(std::u32string_view(U"0a 00 00 00 00 00")),
              "0a 00 00 00 00 00\n"
              "Байт 1. Общего назначения: 0A = 00001010\n"
              "  бит 3: Неподключен дисплей\n"
              "  бит 1: * Код полученной команды неверен\n");
}

// A byte that does not convert stands as the field has it, with the message of the error
// box in place of its lines; the other bytes are reported as usual.
TEST(ReportText, ByteThatDoesNotConvertShowsItsTextAndTheMessage) {
    EXPECT_EQ(TReportText().Report(std::u32string_view(U"00 G0 80 00 \u04165 00")),
              "00 G0 80 00 \u04165 00\n"
              "Байт 2. Общего назначения: G0\n"
              "  '$G0' is not a valid integer value\n"
              "Байт 3. Общего назначения: 80 = 10000000\n"
              "  бит 7: резерв\n"
              "Байт 5. Фискальная память: \u04165\n"
              "  '$\u04165' is not a valid integer value\n");
    // Nothing set among the bytes that convert is not "no bit set" while one is unknown.
    const std::string blanks = TReportText().Report(std::u32string_view(U"00 00 00 00 00  1"));
    EXPECT_EQ(blanks,
              "00 00 00 00 00  1\n"
              "Байт 6. Фискальная память:  1\n"
              "  '$ 1' is not a valid integer value\n");
}

TEST(ReportText, AllLinesTickEveryLineOfEveryByte) {
    TReportText report(true);
    const std::string text = report.Report({0x81, 0, 0, 0, 0, 0});
    EXPECT_TRUE(
        text.starts_with("81 00 00 00 00 00\n"
                         "Байт 1. Общего назначения: 81 = 10000001\n"
                         "  [x] бит 7: резерв\n"
                         "  [ ] бит 6: резерв\n"))
        << text;
    EXPECT_NE(text.find("Байт 6. Фискальная память: 00 = 00000000\n  [ ] бит 7: "),
              std::string::npos);
    EXPECT_EQ(text.find("Ни один бит"), std::string::npos);
}

TEST(ReadReportBytes, ValuesAndFailuresByteByByte) {
    const TReportBytes bytes = ReadReportBytes(U"Ff 0");  // short: the rest reads as blanks
    EXPECT_EQ(bytes[0].value, 0xFF);
    EXPECT_EQ(bytes[0].message, "");
    EXPECT_EQ(bytes[1].value, std::nullopt);
    EXPECT_EQ(bytes[1].text, "0 ");
    EXPECT_EQ(bytes[1].message, "'$0 ' is not a valid integer value");
    EXPECT_EQ(bytes[5].text, "  ");
}

}  // namespace
