/*
 * Checks what TReport prints for a status value or a failed scan, both as text for a person and as
 * one-line JSON. PrintValue runs a report against two in-memory outputs and returns both strings;
 * the text tests compare these directly, while the JSON tests first pass them through
 * ParseJsonLine and then look at single fields. Failures get their result from ScanLine, so those
 * tests depend on the scanner too. The last table skips the scanner and fills in results by hand,
 * to check how counts agree with Russian nouns.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>

#include "Fakes.h"
#include "JsonReader.h"
#include "Report.h"
#include "StatusLayout.h"

using namespace decode;

namespace {

// Default origin: argument number 1 with an empty name. It adds nothing to the first line of a
// text block, and in JSON it appears as "argument" with the value 1.
const TOrigin kArgument{TOrigin::EKind::Argument, {}, 1};

// Both outputs are kept apart so that a test can also check that nothing reached the other one.
struct TPrinted {
    std::string out, err;
};

// The report is a temporary that is gone before the two texts are copied into the result.
TPrinted PrintValue(const TStatusBytes& bytes, TReport::EFormat format, bool all,
                    const TOrigin& origin = kArgument) {
    fakes::TStringOutput out, err;
    TReport(format, TReportStyle{all}, out, err).Value(origin, bytes);
    return {out.text, err.text};
}

// The buffer holds two digits and the terminating zero, so the argument must not exceed 0xFF; a
// larger number would be cut to its first two digits. 1 gives "01".
std::string Hex(unsigned byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// The first newline must also be the last character, which rules out a second line. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value; if parsing fails, the
// caller gets a default value and goes on.
jsontest::TValue ParseJsonLine(const std::string& text) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one object per line";
    auto value = jsontest::TReader::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(jsontest::TValue{});
}

}  // namespace

TEST(TextReport, ValueBlockAsTheUserSeesIt) {
    const TPrinted printed =
        PrintValue({0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}, TReport::EFormat::Text, false);
    // 0x0A has bits 3 and 1 set, so byte 1 gets two lines, highest bit first. Bytes 2, 4 and 5 are
    // zero and are left out altogether. Reserved bits are still listed when set, and an empty line
    // closes the block.
    EXPECT_EQ(printed.out,
              "0A 00 80 00 00 04\n"
              "Байт 1. Общего назначения: 0A = 00001010\n"
              "  бит 3: Неподключен дисплей\n"
              "  бит 1: * Код полученной команды неверен\n"
              "Байт 3. Общего назначения: 80 = 10000000\n"
              "  бит 7: резерв\n"
              "Байт 6. Фискальная память: 04 = 00000100\n"
              "  бит 2: * Последнее фискальное закрытие завершилось с ошибкой\n"
              "\n");
    EXPECT_EQ(printed.err, "");
}

// Every one of the 48 lines, set alone, shows the window's own heading and text.
TEST(TextReport, EachLineShowsTheWindowsText) {
    for (int n = 1; n <= status::kByteCount; ++n) {
        // StatusLayout counts bytes from 1, while the array below counts from 0, hence the n - 1.
        const status::TByteLayout& layout = status::StatusLayout(n);
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("byte " + std::to_string(n) + " bit " + std::to_string(bit));
            TStatusBytes bytes{};
            bytes[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(1u << bit);
            std::string binary(8, '0');
            // The binary text starts with bit 7, so bit 1 lands at index 6 and gives 00000010. The
            // layout's lines are indexed in the same order, with the text of bit 7 at index 0.
            binary[static_cast<std::size_t>(7 - bit)] = '1';
            const std::string expected =
                "Байт " + std::to_string(n) + ". " + std::string(layout.heading) + ": " +
                Hex(1u << bit) + " = " + binary + "\n  бит " + std::to_string(bit) + ": " +
                std::string(layout.lines[static_cast<std::size_t>(7 - bit)]) + "\n";
            const std::string out = PrintValue(bytes, TReport::EFormat::Text, false).out;
            EXPECT_NE(out.find(expected), std::string::npos) << out;
            // The search starts one char past the start of the expected block, so it skips that
            // block's own heading. A further match would mean that a byte without set bits was
            // printed as well.
            EXPECT_EQ(out.find("Байт", out.find(expected) + 1), std::string::npos) << out;
        }
    }
}

TEST(TextReport, AllLinesWithTicks) {
    const TStatusBytes bytes{0x0A, 0x00, 0x80, 0x00, 0x00, 0xFF};
    const std::string out = PrintValue(bytes, TReport::EFormat::Text, true).out;
    int ticked = 0, unticked = 0, headings = 0;
    // Each newline leads to the line after it, so the first line, the value itself, is not
    // counted. After the last newline the rest is empty and matches no prefix. Each starts_with
    // adds 0 or 1.
    for (std::size_t at = 0; (at = out.find('\n', at)) != std::string::npos; ++at) {
        const std::string_view rest = std::string_view(out).substr(at + 1);
        ticked += rest.starts_with("  [x] бит ");
        unticked += rest.starts_with("  [ ] бит ");
        headings += rest.starts_with("Байт ");
    }
    EXPECT_EQ(headings, 6);
    // 0x0A gives 2 ticks, 0x80 gives 1 and 0xFF gives 8. With all lines shown, the other 37 of the
    // 48 must be there without a tick.
    EXPECT_EQ(ticked, 2 + 1 + 8);
    EXPECT_EQ(ticked + unticked, 48);
    // Byte 2 is zero, yet in this style it keeps its heading and its lines.
    EXPECT_NE(out.find("Байт 2. Общего назначения: 00 = 00000000\n  [ ] бит 7: резерв\n"),
              std::string::npos);
    EXPECT_NE(out.find("  [x] бит 3: Неподключен дисплей\n"), std::string::npos);
}

TEST(TextReport, NoBitSet) {
    // Empty braces zero all six bytes. One sentence then takes the place of the headings, and the
    // closing empty line stays.
    EXPECT_EQ(PrintValue({}, TReport::EFormat::Text, false).out,
              "00 00 00 00 00 00\nНи один бит не установлен\n\n");
}

// firstLine is the expected first line without its newline; error is only the part between the
// program name and the message.
struct TOriginCase {
    std::string name;
    TOrigin origin;
    std::string firstLine;
    std::string error;
};

// GoogleTest finds this overload through the argument's type and shows the short name in its
// messages instead of dumping the object.
void PrintTo(const TOriginCase& c, std::ostream* os) {
    *os << c.name;
}

class TextOrigin : public ::testing::TestWithParam<TOriginCase> {};

TEST_P(TextOrigin, NamesWhereTheValueCameFrom) {
    const TOriginCase& c = GetParam();
    // One char more than firstLine is taken so that the newline is compared too; otherwise extra
    // text after the expected line would go unnoticed.
    EXPECT_EQ(PrintValue({}, TReport::EFormat::Text, false, c.origin)
                  .out.substr(0, c.firstLine.size() + 1),
              c.firstLine + "\n");
    fakes::TStringOutput out, err;
    // "x" holds no hexadecimal digit, so the message is the same in every case and only the origin
    // varies. In text format a failure goes to the error output alone.
    TReport(TReport::EFormat::Text, TReportStyle{}, out, err).Failure(c.origin, ScanLine("x"));
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(err.text, "fpstatus-decode: " + c.error +
                            ": не найдено шестнадцатеричных цифр; ожидалось шесть байт по две "
                            "шестнадцатеричные цифры\n");
}

// An argument's number appears only in the error, not after the value. In the last case the escape
// character, the newline and the invalid byte 0xFF each turn into one question mark, so a file
// name can neither control the terminal nor break the line.
INSTANTIATE_TEST_SUITE_P(Table, TextOrigin,
                         ::testing::Values(TOriginCase{"Argument",
                                                       {TOrigin::EKind::Argument, {}, 2},
                                                       "00 00 00 00 00 00",
                                                       "аргумент 2"},
                                           TOriginCase{"StandardInput",
                                                       {TOrigin::EKind::StandardInput, {}, 7},
                                                       "00 00 00 00 00 00 (строка 7)",
                                                       "строка 7"},
                                           TOriginCase{"File",
                                                       {TOrigin::EKind::File, "журнал.log", 7},
                                                       "00 00 00 00 00 00 (журнал.log, строка 7)",
                                                       "журнал.log, строка 7"},
                                           TOriginCase{
                                               "FileNameWithEscapes",
                                               {TOrigin::EKind::File, "a\x1b[2J\nb\xff.log", 1},
                                               "00 00 00 00 00 00 (a?[2J?b?.log, строка 1)",
                                               "a?[2J?b?.log, строка 1"}),
                         [](const auto& info) { return info.param.name; });

TEST(JsonReport, ValueReadBack) {
    const std::string out = PrintValue({0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}, TReport::EFormat::Json,
                                       false, {TOrigin::EKind::File, "printer.log", 12})
                                .out;
    const jsontest::TValue json = ParseJsonLine(out);
    EXPECT_EQ(json["input"].String(), "printer.log");
    EXPECT_EQ(json["line"].Number(), 12);
    EXPECT_EQ(json["value"].String(), "0A 00 80 00 00 04");
    // An object carries either a value or an error; FailureReadBack checks the opposite case.
    EXPECT_FALSE(json.Has("error"));
    const auto& bytes = json["bytes"].Array();
    // Only the three bytes with set bits are listed, so an index here is not a byte number:
    // bytes[1] describes byte 3. ASSERT stops the test before the indexing below could go past the
    // end.
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0]["byte"].Number(), 1);
    EXPECT_EQ(bytes[0]["heading"].String(), "Общего назначения");
    EXPECT_EQ(bytes[0]["hex"].String(), "0A");
    EXPECT_EQ(bytes[0]["binary"].String(), "00001010");
    ASSERT_EQ(bytes[0]["bits"].Array().size(), 2u);
    EXPECT_EQ(bytes[0]["bits"][0]["bit"].Number(), 3);
    EXPECT_EQ(bytes[0]["bits"][0]["text"].String(), "Неподключен дисплей");
    EXPECT_EQ(bytes[0]["bits"][1]["bit"].Number(), 1);
    EXPECT_EQ(bytes[1]["byte"].Number(), 3);
    EXPECT_EQ(bytes[2]["byte"].Number(), 6);
    EXPECT_EQ(bytes[2]["bits"][0]["text"].String(),
              "* Последнее фискальное закрытие завершилось с ошибкой");
}

// The one text with quotation marks in it must come back whole.
TEST(JsonReport, QuotesInATextSurvive) {
    TStatusBytes bytes{};
    bytes[3] = 0x08;  // byte 4, bit 3
    const jsontest::TValue json =
        ParseJsonLine(PrintValue(bytes, TReport::EFormat::Json, false).out);
    EXPECT_EQ(json["argument"].Number(), 1);
    EXPECT_EQ(json["bytes"][0]["bits"][0]["text"].String(), "Sw4 - режим \"прозрачный дисплей\"");
}

TEST(JsonReport, AllLinesCarryTheirState) {
    const TStatusBytes bytes{0x0A, 0x00, 0x80, 0x00, 0x00, 0xFF};
    const jsontest::TValue json =
        ParseJsonLine(PrintValue(bytes, TReport::EFormat::Json, true).out);
    const auto& list = json["bytes"].Array();
    ASSERT_EQ(list.size(), 6u);
    for (std::size_t b = 0; b < list.size(); ++b) {
        const auto& bits = list[b]["bits"].Array();
        ASSERT_EQ(bits.size(), 8u);
        for (std::size_t i = 0; i < bits.size(); ++i) {
            const int bit = static_cast<int>(bits[i]["bit"].Number());
            // Bits come highest first, so index 0 is bit 7 and index 4 is bit 3.
            EXPECT_EQ(bit, 7 - static_cast<int>(i));
            // All six bytes are listed in this style, so here b does match the index in the value.
            // For 0x0A, bit 3 gives (0x0A >> 3) & 1 = 1, which must read back as true.
            EXPECT_EQ(bits[i]["set"].Bool(), ((bytes[b] >> bit) & 1) != 0);
        }
    }
}

TEST(JsonReport, FailureReadBack) {
    fakes::TStringOutput out, err;
    // Unlike the text format, JSON writes failures to the normal output, so a reader of that
    // stream gets an object for the failed line as well.
    TReport(TReport::EFormat::Json, TReportStyle{}, out, err)
        .Failure({TOrigin::EKind::File, "a\"b\n\x1b\xff.log", 3}, ScanLine("0A\t00 80"));
    EXPECT_EQ(err.text, "");
    const jsontest::TValue json = ParseJsonLine(out.text);
    // The quote, newline and escape character come back unchanged because JSON can escape them.
    // The byte 0xFF is not valid UTF-8 and comes back as U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(json["input"].String(), "a\"b\n\x1b\xEF\xBF\xBD.log");
    EXPECT_EQ(json["line"].Number(), 3);
    EXPECT_EQ(json["reason"].String(), "too-short");
    EXPECT_EQ(json["error"].String(),
              "найдено «0A\t00 80» (3 байта); ожидалось шесть байт по две шестнадцатеричные "
              "цифры");
    EXPECT_FALSE(json.Has("value"));
}

struct TCountCase {
    std::uint64_t digits;
    bool unpaired;
    std::string shown;
};

void PrintTo(const TCountCase& c, std::ostream* os) {
    *os << c.shown;
}

class RussianCounts : public ::testing::TestWithParam<TCountCase> {};

// Filling the result by hand allows any count without a matching line. The reason stays TooShort
// so that the surrounding sentence is fixed and only the part in brackets changes.
TEST_P(RussianCounts, AgreeWithTheNumber) {
    TScanResult result;
    result.reason = EReason::TooShort;
    TRun run;
    run.text = "X";
    run.digits = GetParam().digits;
    // Integer division: 13 digits give 6 bytes, but an unpaired run is described by its digits.
    run.bytes = GetParam().digits / 2;
    run.unpaired = GetParam().unpaired;
    result.runs = {run};
    EXPECT_EQ(Explain(result), "найдено «X» (" + GetParam().shown +
                                   "); ожидалось шесть байт по две шестнадцатеричные цифры");
}

// The noun follows the last two digits of the count: 21 takes the form of 1 and 22 that of 2, but
// 11, 12 and 112 take the form of 5. An unpaired run with an even count, such as 12, cannot be
// called odd, so its message names a separator inside a byte instead.
INSTANTIATE_TEST_SUITE_P(
    Table, RussianCounts,
    ::testing::Values(TCountCase{2, false, "1 байт"}, TCountCase{4, false, "2 байта"},
                      TCountCase{8, false, "4 байта"}, TCountCase{10, false, "5 байт"},
                      TCountCase{22, false, "11 байт"}, TCountCase{24, false, "12 байт"},
                      TCountCase{42, false, "21 байт"}, TCountCase{44, false, "22 байта"},
                      TCountCase{224, false, "112 байт"},
                      TCountCase{1, true, "1 цифра — нечётное число"},
                      TCountCase{3, true, "3 цифры — нечётное число"},
                      TCountCase{11, true, "11 цифр — нечётное число"},
                      TCountCase{13, true, "13 цифр — нечётное число"},
                      TCountCase{21, true, "21 цифра — нечётное число"},
                      TCountCase{12, true, "12 цифр, разделитель внутри байта"}),
    [](const auto& info) {
        // The number is the digit count even for byte cases, so 24 digits, shown as 12 bytes, are
        // named 24Bytes. Test names must be unique within the suite.
        return std::to_string(info.param.digits) + (info.param.unpaired ? "Digits" : "Bytes");
    });
