/*
 * Checks the text and JSON that TReport writes for status values, for changes between values and
 * for lines that could not be read. Reports write into in-memory outputs, and a test reads the
 * captured text after its report has been destroyed, because output is gathered in batches. The
 * early tests compare short results with literal text or parse the JSON back. The later ones feed
 * one report a long run of steps and compare it with reports made afresh for each step, so that
 * state kept between results cannot show in the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Fakes.h"
#include "JsonReader.h"
#include "Report.h"
#include "StatusLayout.h"

using namespace decode;

namespace {

// The default origin for tests that are not about origins. In text form an argument adds nothing
// to the value's first line, so the expected blocks can begin with the bare bytes.
const TOrigin kArgument{TOrigin::EKind::Argument, {}, 1};

struct TPrinted {
    std::string out, err;
};

// Prints one value through a report of its own and returns what reached each output. The report is
// a temporary, destroyed at the end of its statement, so both texts are read only after it is
// gone. Naming it as a local would keep it alive while the return value is built.
TPrinted PrintValue(const TStatusBytes& bytes, TReport::EFormat format, bool all,
                    const TOrigin& origin = kArgument) {
    fakes::TStringOutput out, err;
    TReport(format, TReportStyle{all}, out, err).Value(origin, bytes);
    return {out.text, err.text};
}

// Two upper-case digits, so 8 gives "08". The buffer holds them and the closing null, which limits
// the argument to 0xFF: snprintf would cut a third digit off.
std::string Hex(unsigned byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// Parses output that must be one JSON object on one line. The function returns a value, so it
// cannot use the ASSERT macros: failures are recorded and the caller goes on, with a default value
// if parsing failed.
jsontest::TValue ParseJsonLine(const std::string& text) {
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The first newline must also be the last character, which rules out a second line as well as
    // a break inside the object.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one object per line";
    auto value = jsontest::TReader::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(jsontest::TValue{});
}

}  // namespace

TEST(TextReport, ValueBlockAsTheUserSeesIt) {
    // 0x0A is 8 + 2, hence bits 3 and 1 with the higher bit first. Bytes 2, 4 and 5 are zero and
    // get no heading at all, and an empty line closes the block.
    const TPrinted printed =
        PrintValue({0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}, TReport::EFormat::Text, false);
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
        // The layout counts bytes from 1 while the array counts from 0, so byte n is stored at n -
        // 1.
        const status::TByteLayout& layout = status::StatusLayout(n);
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("byte " + std::to_string(n) + " bit " + std::to_string(bit));
            TStatusBytes bytes{};
            bytes[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(1u << bit);
            std::string binary(8, '0');
            // Both the binary text and the layout's lines run from bit 7 down to bit 0, so bit b
            // is at index 7 - b. For bit 3 the byte is 08, the binary text is 00001000 with its 1
            // at index 4, and the wording is lines[4].
            binary[static_cast<std::size_t>(7 - bit)] = '1';
            const std::string expected =
                "Байт " + std::to_string(n) + ". " + std::string(layout.heading) + ": " +
                Hex(1u << bit) + " = " + binary + "\n  бит " + std::to_string(bit) + ": " +
                std::string(layout.lines[static_cast<std::size_t>(7 - bit)]) + "\n";
            const std::string out = PrintValue(bytes, TReport::EFormat::Text, false).out;
            EXPECT_NE(out.find(expected), std::string::npos) << out;
            // With one bit set there must be one heading. The search starts one position past the
            // start of the expected block, so it skips that block's own heading and finds only a
            // further one.
            EXPECT_EQ(out.find("Байт", out.find(expected) + 1), std::string::npos) << out;
        }
    }
}

TEST(TextReport, AllLinesWithTicks) {
    const TStatusBytes bytes{0x0A, 0x00, 0x80, 0x00, 0x00, 0xFF};
    const std::string out = PrintValue(bytes, TReport::EFormat::Text, true).out;
    int ticked = 0, unticked = 0, headings = 0;
    // Looks at what follows each newline, so the value line at the very top is not counted. After
    // the last newline the rest is an empty view, which matches none of the three prefixes.
    for (std::size_t at = 0; (at = out.find('\n', at)) != std::string::npos; ++at) {
        const std::string_view rest = std::string_view(out).substr(at + 1);
        ticked += rest.starts_with("  [x] бит ");
        unticked += rest.starts_with("  [ ] бит ");
        headings += rest.starts_with("Байт ");
    }
    EXPECT_EQ(headings, 6);
    // Two bits from 0A, one from 80 and eight from FF. With all lines asked for, the zero bytes
    // get headings too, and the ticked and unticked lines together make 6 × 8 = 48.
    EXPECT_EQ(ticked, 2 + 1 + 8);
    EXPECT_EQ(ticked + unticked, 48);
    EXPECT_NE(out.find("Байт 2. Общего назначения: 00 = 00000000\n  [ ] бит 7: резерв\n"),
              std::string::npos);
    EXPECT_NE(out.find("  [x] бит 3: Неподключен дисплей\n"), std::string::npos);
}

TEST(TextReport, NoBitSet) {
    EXPECT_EQ(PrintValue({}, TReport::EFormat::Text, false).out,
              "00 00 00 00 00 00\nНи один бит не установлен\n\n");
}

// One origin with both of its forms: the first line of a printed value, and the words that stand
// between the program's name and the reason in a refusal. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct TOriginCase {
    std::string name;
    TOrigin origin;
    std::string firstLine;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the object's raw bytes.
void PrintTo(const TOriginCase& c, std::ostream* os) {
    *os << c.name;
}

class TextOrigin : public ::testing::TestWithParam<TOriginCase> {};

TEST_P(TextOrigin, NamesWhereTheValueCameFrom) {
    const TOriginCase& c = GetParam();
    // One character more than the expected line is taken, so the newline must come right after it.
    // Without it, extra text at the end of the first line would pass.
    EXPECT_EQ(PrintValue({}, TReport::EFormat::Text, false, c.origin)
                  .out.substr(0, c.firstLine.size() + 1),
              c.firstLine + "\n");
    fakes::TStringOutput out, err;
    // "x" holds no hexadecimal digit, so the scan ends in a refusal. In text form a refusal goes
    // to the error output alone and leaves the normal output empty.
    TReport(TReport::EFormat::Text, TReportStyle{}, out, err).Failure(c.origin, ScanLine("x"));
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(err.text, "fpstatus-decode: " + c.error +
                            ": не найдено шестнадцатеричных цифр; ожидалось шесть байт по две "
                            "шестнадцатеричные цифры\n");
}

// An argument's number appears only in its refusal, while lines of standard input and files are
// named in both forms. In the last case the escape character, the newline and the byte FF each
// become one question mark, so a file name can neither steer the terminal nor break the line.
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
    EXPECT_FALSE(json.Has("error"));
    const auto& bytes = json["bytes"].Array();
    // ASSERT rather than EXPECT, because the lines below index into this array. Only the bytes
    // with a set bit are listed, here 1, 3 and 6, so an index in the array is not the byte's
    // number.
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
    // An argument is identified by this key, where a file's line has "input" and "line". Byte 4 is
    // the only one with a set bit, so it stands at index 0 of the list.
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
            // Entries run from bit 7 to bit 0 whether set or not, so the entry at index 0 is bit
            // 7. The state is then compared with the same bit taken from the input byte.
            EXPECT_EQ(bit, 7 - static_cast<int>(i));
            EXPECT_EQ(bits[i]["set"].Bool(), ((bytes[b] >> bit) & 1) != 0);
        }
    }
}

TEST(JsonReport, FailureReadBack) {
    fakes::TStringOutput out, err;
    TReport(TReport::EFormat::Json, TReportStyle{}, out, err)
        .Failure({TOrigin::EKind::File, "a\"b\n\x1b\xff.log", 3}, ScanLine("0A\t00 80"));
    // In JSON form a refusal is an object in the normal output, and the error output stays empty,
    // unlike in text form.
    EXPECT_EQ(err.text, "");
    const jsontest::TValue json = ParseJsonLine(out.text);
    // The quote, the newline and the escape character come back unchanged, since JSON can escape
    // them. The byte FF is not valid UTF-8 and is read back as U+FFFD, the three bytes EF BF BD.
    EXPECT_EQ(json["input"].String(), "a\"b\n\x1b\xEF\xBF\xBD.log");
    EXPECT_EQ(json["line"].Number(), 3);
    EXPECT_EQ(json["reason"].String(), "too-short");
    EXPECT_EQ(json["error"].String(),
              "найдено «0A\t00 80» (3 байта); ожидалось шесть байт по две шестнадцатеричные "
              "цифры");
    EXPECT_FALSE(json.Has("value"));
}

// A count and the Russian words that must follow it. With unpaired false the message counts bytes,
// with unpaired true it counts digits.
struct TCountCase {
    std::uint64_t digits;
    bool unpaired;
    std::string shown;
};

void PrintTo(const TCountCase& c, std::ostream* os) {
    *os << c.shown;
}

class RussianCounts : public ::testing::TestWithParam<TCountCase> {};

TEST_P(RussianCounts, AgreeWithTheNumber) {
    // The scan result is built by hand, so Explain is tested on counts alone, without a line to
    // scan. The bytes are the digits halved and rounded down: 3 digits give 1 byte and one digit
    // over.
    TScanResult result;
    result.reason = EReason::TooShort;
    TRun run;
    run.text = "X";
    run.digits = GetParam().digits;
    run.bytes = GetParam().digits / 2;
    run.unpaired = GetParam().unpaired;
    result.runs = {run};
    EXPECT_EQ(Explain(result), "найдено «X» (" + GetParam().shown +
                                   "); ожидалось шесть байт по две шестнадцатеричные цифры");
}

// The noun's form depends on the last digit, except for numbers ending in 11 to 14. So 21 goes
// with 1 and 22 with 2, but 11, 12 and 112 take the form of 5. The last case has an even count
// that is still unpaired, which puts a separator inside a byte and changes the wording.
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
        // The Russian words cannot serve as a test name, so the number and the unit do, as in
        // 12Digits. Each pair of number and unit may occur once in the table.
        return std::to_string(info.param.digits) + (info.param.unpaired ? "Digits" : "Bytes");
    });

// A report made for a long log keeps the text of recent values, each origin's names and the
// last line number's digits. Whatever came before, each result reads exactly as a report made
// for that one result alone prints it.
namespace {

// One call to a report, held as data so that the same call can be made on two reports.
struct TStep {
    TOrigin origin;
    TStatusBytes bytes;
    enum class EKind { Value, Change, Failure } kind = EKind::Value;
};

// Values repeated and alternating, more of them than any cache holds and back again, at line
// numbers that gain a digit, jump, go back and reach the largest, from files, standard input
// and arguments, with changes and refusals between them.
std::vector<TStep> LongLog(const std::vector<std::string>& names) {
    std::vector<TStep> steps;
    std::uint64_t line = 1;
    // Names are taken round the list: with six names, file(6) is the first again. The list must
    // not be empty, as the remainder would divide by zero.
    const auto file = [&](std::size_t n) {
        return TOrigin{TOrigin::EKind::File, names[n % names.size()]};
    };
    // Gives the step the current line number and moves on by one. Setting the line variable
    // therefore makes the numbers jump, and whatever number the passed origin had is replaced.
    const auto add = [&](TOrigin origin, TStatusBytes bytes, TStep::EKind kind) {
        origin.number = line++;
        steps.push_back({origin, bytes, kind});
    };
    const TStatusBytes a{0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}, b{},
        c{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int i = 0; i < 12; ++i) add(file(0), a, TStep::EKind::Value);  // 9 to 10
    for (int i = 0; i < 12; ++i) add(file(0), i % 2 ? a : b, TStep::EKind::Value);
    line = 95;
    for (int i = 0; i < 10; ++i) add(file(1), i % 3 ? c : a, TStep::EKind::Value);  // 99 to 100
    // More values than are kept, some of them twice in a row and some back after many others.
    for (unsigned n = 0; n < 700; ++n) {
        const TStatusBytes bytes{
            static_cast<std::uint8_t>(n),           static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n * 37),      0,
            static_cast<std::uint8_t>(1u << n % 8), 0};
        add(file(n / 100), bytes, n % 11 == 3 ? TStep::EKind::Change : TStep::EKind::Value);
        if (n % 7 == 0) add(file(n / 100), bytes, TStep::EKind::Value);
        if (n % 13 == 0) add(file(n / 100), a, TStep::EKind::Failure);
        if (n % 50 == 0) line += n;  // lines without a value between
    }
    // Nine values in turn, so each comes back after eight others.
    for (unsigned n = 0; n < 300; ++n)
        add(file(2), TStatusBytes{static_cast<std::uint8_t>(n % 9), 0, 0, 0, 0, 0},
            TStep::EKind::Value);
    // Values that differ in their first or their last byte alone.
    for (unsigned n = 0; n < 512; ++n) {
        // Each byte from 0 to 255 is used twice, first at the front and then at the end. For n = 8
        // the value is 04 00 80 00 00 04, and for n = 9 it is 0A 00 80 00 00 04, equal to a.
        const auto byte = static_cast<std::uint8_t>(n / 2);
        add(file(2),
            n % 2 ? TStatusBytes{0x0A, 0, 0x80, 0, 0, byte} : TStatusBytes{byte, 0, 0x80, 0, 0, 4},
            TStep::EKind::Value);
    }
    line = 999'998;
    for (int i = 0; i < 4; ++i) add(file(3), i % 2 ? b : c, TStep::EKind::Value);  // 1000000
    for (int i = 0; i < 4; ++i) add({TOrigin::EKind::StandardInput, {}}, a, TStep::EKind::Value);
    // The second of these numbers is the last with 19 digits and the third the first with 20. The
    // u suffix is needed because the literal is beyond the signed 64-bit range.
    line = 9'999'999'999'999'999'998u;
    for (int i = 0; i < 4; ++i) add(file(0), i % 2 ? a : b, TStep::EKind::Value);  // 20 digits
    line = ~std::uint64_t{0} - 2;
    // The third step takes the largest 64-bit number. The increment after it wraps to 0, which is
    // well defined for an unsigned type.
    for (int i = 0; i < 3; ++i) add(file(1), c, TStep::EKind::Value);
    line = 0;  // past the largest number, as an origin may still say
    add(file(1), a, TStep::EKind::Value);
    line = 7;  // back to a smaller number
    add(file(1), a, TStep::EKind::Failure);
    add(file(1), a, TStep::EKind::Value);
    line = 7;  // the same number again
    add(file(1), b, TStep::EKind::Value);
    for (int i = 0; i < 3; ++i) add({TOrigin::EKind::Argument, {}}, c, TStep::EKind::Value);
    // These two steps are pushed directly because they also set the origin's fourth member, and
    // because add would replace their number with the running line.
    steps.push_back({{TOrigin::EKind::Argument, {}, 4, 9}, a, TStep::EKind::Value});
    steps.push_back({{TOrigin::EKind::Argument, {}, 10, 15}, a, TStep::EKind::Failure});
    for (int i = 0; i < 3; ++i) add(file(4), a, TStep::EKind::Value);
    // With the test's list, this name has the same letters as file(0) but lives in a string of its
    // own, so equal text arrives from another place in memory.
    for (int i = 0; i < 3; ++i) add(file(5), a, TStep::EKind::Value);
    return steps;
}

// Makes the step's call on the given report. The earlier value matters to a change only, and a
// refusal uses a fixed line of five bytes, one short of a full value.
void Report(TReport& report, const TStep& step, const std::optional<TStatusBytes>& before) {
    switch (step.kind) {
        case TStep::EKind::Value:
            report.Value(step.origin, step.bytes);
            break;
        case TStep::EKind::Change:
            report.Change(step.origin, before, step.bytes);
            break;
        case TStep::EKind::Failure:
            report.Failure(step.origin, ScanLine("0A 00 80 00 00"));
            break;
    }
}

struct TStyleCase {
    TReport::EFormat format;
    TReportStyle style;
};

// Builds the test's name from the format and the style's set members, such as TextNumberedColour.
// Each combination must give its own name, since GoogleTest does not accept duplicates within a
// suite.
std::string StyleName(const TStyleCase& c) {
    return std::string(c.format == TReport::EFormat::Json ? "Json" : "Text") +
           (c.style.allLines ? "All" : "") + (c.style.lineNumbers ? "Numbered" : "") +
           (c.style.fileNames ? "Named" : "") + (c.style.color ? "Colour" : "");
}

class LongReport : public ::testing::TestWithParam<TStyleCase> {};

TEST_P(LongReport, EachResultReadsAsIfAlone) {
    const TStyleCase& c = GetParam();
    // A file's name stays where it is while its lines are read, as the program keeps it; one
    // is longer than the number's room, one needs escaping, two differ in their last letters
    // alone and two are the same name.
    const std::vector<std::string> names{
        "журнал.log", "a\x1b[2J\"\nb.log", std::string(40, 'x') + ".log",
        "-",          "журнал.txt",        "журнал.log"};
    const std::vector<TStep> steps = LongLog(names);
    fakes::TStringOutput out, err;
    std::string aloneOut, aloneErr;
    {
        // The report under test lives through all the steps and is destroyed at the end of this
        // block, before its text is compared. The reports made for single steps get a block of
        // their own for the same reason.
        TReport report(c.format, c.style, out, err);
        std::optional<TStatusBytes> before;
        for (const TStep& step : steps) {
            Report(report, step, before);
            fakes::TStringOutput oneOut, oneErr;
            {
                TReport alone(c.format, c.style, oneOut, oneErr);
                Report(alone, step, before);
            }
            aloneOut += oneOut.text;
            aloneErr += oneErr.text;
            // Moves on after both reports have made the step, so they are given the same earlier
            // value. Plain values and refusals leave it as it was, and the first change has none.
            if (step.kind == TStep::EKind::Change) before = step.bytes;
        }
        // All lines make megabytes: the batch is written several times on the way.
        if (c.style.allLines) {
            // Checked while the long report is still alive, so these writes happened during the
            // steps and not at its destruction.
            EXPECT_GT(out.writes, 1);
        }
    }
    // The sizes must agree before the texts are compared: this form of std::mismatch takes no end
    // for the second text and would read past it if it were shorter.
    ASSERT_EQ(out.text.size(), aloneOut.size());
    // The first difference, rather than two texts of megabytes.
    const auto differs = std::mismatch(out.text.begin(), out.text.end(), aloneOut.begin());
    EXPECT_EQ(differs.first, out.text.end())
        << "at byte " << differs.first - out.text.begin() << ": "
        << out.text.substr(static_cast<std::size_t>(differs.first - out.text.begin()), 200)
        << "\ninstead of: "
        << aloneOut.substr(static_cast<std::size_t>(differs.second - aloneOut.begin()), 200);
    EXPECT_EQ(err.text, aloneErr);
}

// Both formats with each of the 16 settings of four switches, 32 cases in all. Each bit of flags
// sets one style member: 10 is 8 + 2, which turns on the second and the fourth.
std::vector<TStyleCase> AllStyles() {
    std::vector<TStyleCase> cases;
    for (const auto format : {TReport::EFormat::Text, TReport::EFormat::Json})
        for (unsigned flags = 0; flags < 16; ++flags)
            cases.push_back({format, TReportStyle{(flags & 1) != 0, (flags & 2) != 0,
                                                  (flags & 4) != 0, (flags & 8) != 0}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Styles, LongReport, ::testing::ValuesIn(AllStyles()),
                         [](const auto& info) { return StyleName(info.param); });

// Each change's lines, as the comparison of two values prints them (--diff).
TEST(ReportChanges, LinesAsTheComparisonPrintsThem) {
    // The first value is all zeros and is reported with nothing before it, so it is the one change
    // with no difference to list. The generated values end in n, so neighbours always differ; for
    // n = 3 the value is 23 08 00 FC FF 03.
    std::vector<TStatusBytes> values{{}, {0x0A, 0x00, 0x80, 0x00, 0x00, 0x04}};
    for (unsigned n = 0; n < 40; ++n)
        values.push_back({static_cast<std::uint8_t>(n * 97), static_cast<std::uint8_t>(1u << n % 8),
                          0, static_cast<std::uint8_t>(~n), 0xFF, static_cast<std::uint8_t>(n)});
    for (const bool color : {false, true}) {
        for (const auto format : {TReport::EFormat::Text, TReport::EFormat::Json}) {
            fakes::TStringOutput out, err;
            std::string expected;
            {
                TReport report(format, TReportStyle{false, false, false, color}, out, err);
                std::optional<TStatusBytes> before;
                for (const TStatusBytes& after : values) {
                    report.Change(kArgument, before, after);
                    // A missing earlier value is compared as all zeros, so each set bit of the
                    // first value would count as new. The headline still shows that there was
                    // none: null in JSON, no arrow in text.
                    const TStatusBytes from = before.value_or(TStatusBytes{});
                    if (format == TReport::EFormat::Json) {
                        expected += "{\"argument\":1,\"from\":" +
                                    (before ? "\"" + status::FormatValue(from) + "\"" : "null") +
                                    ",\"to\":\"" + status::FormatValue(after) + "\"";
                        // The differences come from the same functions the comparison uses, so
                        // this part checks agreement with them. The literal check at the end of
                        // the test fixes the wording and the colours.
                        AppendChangeJson(expected, from, after);
                        expected += "}\n";
                    } else {
                        expected += "аргумент 1: " + std::string(color ? "\x1b[1m" : "") +
                                    (before ? status::FormatValue(from) + " → " : "") +
                                    status::FormatValue(after) + (color ? "\x1b[0m" : "") + "\n";
                        if (from == after) expected += "Ни один бит не установлен\n";
                        AppendChangeLines(expected, from, after, color);
                        expected += "\n";
                    }
                    before = after;
                }
            }
            EXPECT_EQ(out.text, expected)
                << (color ? "colour " : "") << (format == TReport::EFormat::Json ? "json" : "text");
        }
    }
    // Bit 7 first, what appeared in green, what went in red.
    std::string lines;
    // Bit 0 of byte 1 is set on both sides and gives no line. Bit 7 went and bit 6 of byte 2
    // appeared, and each line switches its colour on and off by itself.
    AppendChangeLines(lines, {0x81, 0, 0, 0, 0, 0}, {0x01, 0x40, 0, 0, 0, 0}, true);
    EXPECT_EQ(lines,
              "\x1b[31m- Байт 1, бит 7: резерв\x1b[0m\n"
              "\x1b[32m+ Байт 2, бит 6: резерв\x1b[0m\n");
}

// The line numbers themselves, as a person reads them, where they gain a digit.
TEST(ReportLineNumbers, CountOnAcrossEachNewDigit) {
    fakes::TStringOutput out, err;
    std::string expected;
    {
        TReport report(TReport::EFormat::Text, TReportStyle{false, true}, out, err);
        const std::uint64_t largest = ~std::uint64_t{0};
        // Each run starts just below a number with one more digit: the first goes from 1 to 12,
        // the second from 98 to 109. The value is always zero, so within the text only the number
        // changes.
        for (const std::uint64_t first :
             {std::uint64_t{1}, std::uint64_t{98}, std::uint64_t{999'990},
              std::uint64_t{9'999'999'999'999'999'990u}, largest - 3}) {
            for (std::uint64_t n = first; n != 0 && n < first + 12; ++n) {
                report.Value({TOrigin::EKind::StandardInput, {}, n}, {});
                // With line numbers on, the number stands before the value, and the remark in
                // brackets that standard input otherwise gets after it is absent.
                expected +=
                    std::to_string(n) + ": 00 00 00 00 00 00\nНи один бит не установлен\n\n";
            }
        }
    }
    EXPECT_EQ(out.text, expected);
}

}  // namespace
