#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Fakes.h"
#include "JsonReader.h"
#include "Program.h"

using namespace decode;

namespace {

const std::string kExampleBlock =
    "Байт 1. Общего назначения: 0A = 00001010\n"
    "  бит 3: Неподключен дисплей\n"
    "  бит 1: * Код полученной команды неверен\n"
    "Байт 3. Общего назначения: 80 = 10000000\n"
    "  бит 7: резерв\n"
    "Байт 6. Фискальная память: 04 = 00000100\n"
    "  бит 2: * Последнее фискальное закрытие завершилось с ошибкой\n"
    "\n";
const std::string kNoDigits =
    "не найдено шестнадцатеричных цифр; ожидалось шесть байт по две шестнадцатеричные цифры";

struct TOutcome {
    int status;
    std::string out, err;
};

TOutcome Decode(const std::vector<std::string>& args, fakes::TFakeSystem& system) {
    const int status = RunDecode(args, system);
    return {status, system.out.text, system.err.text};
}

TOutcome Decode(const std::vector<std::string>& args, std::vector<std::string> stdinPieces = {}) {
    fakes::TFakeSystem system;
    system.stdinInput = fakes::TStringInput(std::move(stdinPieces));
    return Decode(args, system);
}

std::vector<jsontest::TValue> JsonLines(const std::string& text) {
    std::vector<jsontest::TValue> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        auto value = jsontest::TReader::Parse(std::string_view(text).substr(start, end - start));
        EXPECT_TRUE(value && value->IsObject()) << text.substr(start, end - start);
        if (value) lines.push_back(*value);
    }
    EXPECT_EQ(start, text.size()) << "the last object ends its line";
    return lines;
}

}  // namespace

// printf 'x\n0A 00 80 00 00 04\n' | fpstatus-decode
TEST(Program, ReportsTheBadLineAndDecodesTheNext) {
    const TOutcome run = Decode({}, {"x\n0A 00 80 00 00 04\n"});
    EXPECT_EQ(run.status, kExitNotDecoded);
    EXPECT_EQ(run.out, "0A 00 80 00 00 04 (строка 2)\n" + kExampleBlock);
    EXPECT_EQ(run.err, "fpstatus-decode: строка 1: " + kNoDigits + "\n");
}

// On a terminal the answers and the complaints read in the order of the input lines.
TEST(Program, TerminalShowsBothStreamsInInputOrder) {
    fakes::TFakeSystem system;
    std::string terminal;
    system.out.transcript = &terminal;
    system.err.transcript = &terminal;
    system.stdinInput = fakes::TStringInput({"0A0080000004\nx\n0A0080000004\ny\n"});
    EXPECT_EQ(RunDecode({}, system), kExitNotDecoded);
    const auto at = [&terminal](const std::string& text) { return terminal.find(text); };
    EXPECT_LT(at("(строка 1)"), at("строка 2: не найдено"));
    EXPECT_LT(at("строка 2: не найдено"), at("(строка 3)"));
    EXPECT_LT(at("(строка 3)"), at("строка 4: не найдено"));
    EXPECT_NE(at("строка 4: не найдено"), std::string::npos);
}

struct TStatusCase {
    std::string name;
    std::vector<std::string> args;
    std::string stdinText;
    int status;
    std::string err;  // all of standard error
};

void PrintTo(const TStatusCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitStatus : public ::testing::TestWithParam<TStatusCase> {};

TEST_P(ExitStatus, TellsWhetherEverythingWasDecoded) {
    const TStatusCase& c = GetParam();
    fakes::TFakeSystem system;
    system.stdinInput = fakes::TStringInput({c.stdinText});
    system.files["good.log"] = {{"0A 00 80 00 00 04\n000000000000\n"}, ""};
    system.files["bad.log"] = {{"0A 00 80 00 00 04\n0A 00\n"}, ""};
    system.files["broken.log"] = {{"0A 00 80 00 00 04\n"}, "ошибка чтения: Input/output error"};
    const TOutcome run = Decode(c.args, system);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
}

const std::string kUsage = "\nПодробнее: fpstatus-decode --help\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatus,
    ::testing::Values(
        TStatusCase{"OneArgument", {"0A 00 80 00 00 04"}, "", 0, ""},
        TStatusCase{
            "ArgumentsAllGood", {"0A0080000004", "0x00,0x00,0x00,0x00,0x00,0x01"}, "", 0, ""},
        TStatusCase{"OneArgumentBad",
                    {"0A0080000004", "zz"},
                    "",
                    1,
                    "fpstatus-decode: аргумент 2: " + kNoDigits + "\n"},
        TStatusCase{"UnquotedBytes", {"0A", "00", "80", "00", "00", "04"}, "", 0, ""},
        TStatusCase{"UnquotedBytesTooFew",
                    {"0x0A,", "0x00,", "0x80"},
                    "",
                    1,
                    "fpstatus-decode: аргументы 1–3: найдено «0x0A, 0x00, 0x80» (3 байта); "
                    "ожидалось шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"ArgumentsDoNotReadStandardInput", {"0A0080000004"}, "x\n", 0, ""},
        TStatusCase{"StandardInputAllGood", {}, "0A0080000004\n00 00 00 00 00 00", 0, ""},
        TStatusCase{"StandardInputEmpty", {}, "", 0, ""},
        TStatusCase{"StandardInputEmptyLine",
                    {},
                    "0A0080000004\n\n",
                    1,
                    "fpstatus-decode: строка 2: " + kNoDigits + "\n"},
        TStatusCase{"FileGood", {"-f", "good.log"}, "x\n", 0, ""},
        TStatusCase{"FileBad",
                    {"-f", "good.log", "-f", "bad.log"},
                    "",
                    1,
                    "fpstatus-decode: bad.log, строка 2: найдено «0A 00» (2 байта); ожидалось "
                    "шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"FileMissing",
                    {"-f", "nope.log", "-f", "good.log"},
                    "",
                    1,
                    "fpstatus-decode: «nope.log»: нет такого файла\n"},
        TStatusCase{"FileReadError",
                    {"-f", "broken.log"},
                    "",
                    1,
                    "fpstatus-decode: «broken.log»: ошибка чтения: Input/output error\n"},
        TStatusCase{"Help", {"--help"}, "", 0, ""},
        TStatusCase{"Version", {"--version"}, "", 0, ""},
        TStatusCase{"Encode", {"--encode", "1.3"}, "", 0, ""},
        TStatusCase{"UnknownOption",
                    {"--bogus"},
                    "",
                    2,
                    "fpstatus-decode: неизвестный параметр «--bogus»" + kUsage},
        TStatusCase{"UnknownOptionWithEscape",
                    {"--\x1b[2J"},
                    "",
                    2,
                    "fpstatus-decode: неизвестный параметр «--?[2J»" + kUsage},
        TStatusCase{"FileWithoutName",
                    {"-f"},
                    "",
                    2,
                    "fpstatus-decode: параметру «-f» нужно имя файла" + kUsage},
        TStatusCase{
            "EncodeBadLine",
            {"-e", "9.9"},
            "",
            2,
            "fpstatus-decode: «9.9»: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7" + kUsage}),
    [](const auto& info) { return info.param.name; });

TEST(Program, HelpAndVersionGoToStandardOutput) {
    const TOutcome help = Decode({"--help"});
    EXPECT_TRUE(help.out.starts_with("Использование: fpstatus-decode ")) << help.out;
    EXPECT_EQ(help.out.back(), '\n');
    const TOutcome version = Decode({"--version"});
    EXPECT_EQ(version.out, "fpstatus-decode (fpstatus) 2.0.0.1\n");
}

TEST(Program, FilesInTheirOrderWithTheirOwnLineNumbers) {
    fakes::TFakeSystem system;
    system.files["a.log"] = {{"0A0080000004\n", "x\n"}, ""};
    system.files["b.log"] = {{"000000000001"}, ""};
    system.stdinInput = fakes::TStringInput({"0A 00", " 80 00 00 04\r\n"});
    const TOutcome run = Decode({"--json", "-f", "a.log", "-f", "-", "-f", "b.log"}, system);
    EXPECT_EQ(run.status, kExitNotDecoded);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(system.opened, (std::vector<std::string>{"a.log", "b.log"}));
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u);
    const auto where = [](const jsontest::TValue& v) {
        return v["input"].String() + ":" + std::to_string(static_cast<int>(v["line"].Number()));
    };
    EXPECT_EQ(where(lines[0]), "a.log:1");
    EXPECT_EQ(lines[0]["value"].String(), "0A 00 80 00 00 04");
    EXPECT_EQ(where(lines[1]), "a.log:2");
    EXPECT_EQ(lines[1]["reason"].String(), "no-digits");
    EXPECT_EQ(where(lines[2]), "-:1");
    EXPECT_EQ(lines[2]["value"].String(), "0A 00 80 00 00 04");
    EXPECT_EQ(where(lines[3]), "b.log:1");
    EXPECT_EQ(lines[3]["value"].String(), "00 00 00 00 00 01");
}

// However the reads cut the input, the output is the same.
TEST(Program, ReadSizesDoNotChangeTheOutput) {
    const std::string log = "12:30:45 Status: 0A 00 80 00 00 04\nнет ответа\n" + [] {
        std::string junk;
        for (int i = 0; i < 100000; ++i) junk += "Ж";
        return junk;
    }() + " 0x00,0x00,0x00,0x00,0x00,0x01\r\n0A 00 80 00 00\n\n";
    const TOutcome whole = Decode({}, {log});
    EXPECT_EQ(whole.status, kExitNotDecoded);
    for (const std::size_t piece : {1u, 2u, 3u, 7u, 100u, 65535u}) {
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < log.size(); at += piece)
            pieces.push_back(log.substr(at, piece));
        const TOutcome cut = Decode({}, pieces);
        EXPECT_EQ(cut.out, whole.out) << piece;
        EXPECT_EQ(cut.err, whole.err) << piece;
    }
    EXPECT_NE(whole.out.find("00 00 00 00 00 01 (строка 3)\n"), std::string::npos);
    EXPECT_NE(whole.err.find("строка 2: "), std::string::npos);
    EXPECT_NE(whole.err.find("строка 4: найдено «0A 00 80 00 00» (5 байт)"), std::string::npos);
    EXPECT_NE(whole.err.find("строка 5: не найдено"), std::string::npos);
}

// A short read leaves the previous read's bytes behind it in the buffer: they are not input.
TEST(Program, ReadsOnlyWhatEachReadReturned) {
    std::string first;
    while (first.size() < 70000) first += "0A 00 80 00 00 04\n";
    const TOutcome run = Decode({"--json"}, {first, "0A 00"});
    const auto lines = JsonLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["reason"].String(), "too-short");
    EXPECT_EQ(lines.back()["error"].String(),
              "найдено «0A 00» (2 байта); ожидалось шесть байт по две шестнадцатеричные цифры");
}

TEST(Program, JsonForEveryLineReadsBack) {
    const std::string log = std::string("0A 00 80 00 00 04\n") + "x\xff\x01\n" +
                            "0A 00 80 00 00 04 / 00 00 00 00 00 01\n" + "00 00 00 00 00 00\n";
    const TOutcome run = Decode({"-j"}, {log});
    EXPECT_EQ(run.status, kExitNotDecoded);
    EXPECT_EQ(run.err, "");
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["input"].String(), "-");
        EXPECT_EQ(lines[i]["line"].Number(), static_cast<double>(i + 1));
    }
    EXPECT_EQ(lines[0]["bytes"].Array().size(), 3u);
    EXPECT_EQ(lines[1]["reason"].String(), "no-digits");
    EXPECT_EQ(lines[2]["reason"].String(), "several");
    EXPECT_EQ(lines[3]["value"].String(), "00 00 00 00 00 00");
    EXPECT_TRUE(lines[3]["bytes"].Array().empty());
}

struct TEncodeCase {
    std::string name;
    std::vector<std::string> lines;
    std::string field;
};

void PrintTo(const TEncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Encode : public ::testing::TestWithParam<TEncodeCase> {};

// The field as the window composes it: each byte as two upper-case digits, one space between.
TEST_P(Encode, ComposesTheFieldText) {
    std::vector<std::string> args{"--encode"};
    args.insert(args.end(), GetParam().lines.begin(), GetParam().lines.end());
    const TOutcome run = Decode(args);
    EXPECT_EQ(run.status, kExitDecoded);
    EXPECT_EQ(run.out, GetParam().field + "\n");
    const TOutcome json = Decode([&] {
        auto a = args;
        a.push_back("--json");
        return a;
    }());
    EXPECT_EQ(json.out, "{\"value\":\"" + GetParam().field + "\"}\n");
}

// What the field reads when the same lines are set decodes back to exactly those lines.
TEST_P(Encode, DecodesBackToTheSameLines) {
    const TOutcome run = Decode({"--json", GetParam().field});
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::string> set;
    for (const auto& byte : lines[0]["bytes"].Array())
        for (const auto& bit : byte["bits"].Array())
            set.push_back(std::to_string(static_cast<int>(byte["byte"].Number())) + "." +
                          std::to_string(static_cast<int>(bit["bit"].Number())));
    std::vector<std::string> expected = GetParam().lines;
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return a[0] != b[0] ? a[0] < b[0] : a[2] > b[2];
    });
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(set, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Encode,
    ::testing::Values(
        TEncodeCase{"Nothing", {}, "00 00 00 00 00 00"},
        TEncodeCase{"Example", {"1.3", "1.1", "3.7", "6.2"}, "0A 00 80 00 00 04"},
        TEncodeCase{"AnyOrder", {"6.2", "3.7", "1.1", "1.3"}, "0A 00 80 00 00 04"},
        TEncodeCase{"Repeated", {"2.0", "2.0"}, "00 01 00 00 00 00"},
        TEncodeCase{
            "HighBitsShowLetters", {"4.7", "4.6", "4.5", "4.4", "4.3", "4.1"}, "00 00 00 FA 00 00"},
        TEncodeCase{
            "EveryByteOneBit", {"1.0", "2.1", "3.2", "4.3", "5.4", "6.5"}, "01 02 04 08 10 20"},
        TEncodeCase{"AllLines",
                    [] {
                        std::vector<std::string> all;
                        for (int b = 1; b <= 6; ++b)
                            for (int bit = 0; bit < 8; ++bit)
                                all.push_back(std::to_string(b) + "." + std::to_string(bit));
                        return all;
                    }(),
                    "FF FF FF FF FF FF"}),
    [](const auto& info) { return info.param.name; });
