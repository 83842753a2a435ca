/*
 * Runs the whole program through RunDecode against an in-memory system and checks the exit status
 * and what reached the two outputs. The Decode helpers cover the common case of arguments plus
 * standard input; a test that needs files, a terminal, an environment variable or an output that
 * fails prepares its own fakes::TFakeSystem and can inspect it after the run. JSON output is
 * mostly parsed back through JsonLines, text output is compared literally or by its telling parts.
 * Two tables cover exit statuses and encoding, and a few tests call the error and console helpers
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "Console.h"
#include "Fakes.h"
#include "JsonReader.h"
#include "Program.h"

using namespace decode;

namespace {

// The report on 0A 00 80 00 00 04 below its head line, which the tests put in front themselves
// because it varies with the place of the value. 0A has bits 3 and 1, 80 has bit 7 and 04 has bit
// 2; bits go from high to low, zero bytes 2, 4 and 5 are left out, and an empty line closes the
// block.
const std::string kExampleBlock =
    "Байт 1. Общего назначения: 0A = 00001010\n"
    "  бит 3: Неподключен дисплей\n"
    "  бит 1: * Код полученной команды неверен\n"
    "Байт 3. Общего назначения: 80 = 10000000\n"
    "  бит 7: резерв\n"
    "Байт 6. Фискальная память: 04 = 00000100\n"
    "  бит 2: * Последнее фискальное закрытие завершилось с ошибкой\n"
    "\n";
// The bare reason, without program name, place or line end: the expectations add those, since the
// same reason is told of a line, of a numbered argument and of a line in a named file.
const std::string kNoDigits =
    "не найдено шестнадцатеричных цифр; ожидалось шесть байт по две шестнадцатеричные цифры";

// The order of the fields matters to the braces in Decode, which fill status, output and errors in
// turn.
struct TOutcome {
    int status;
    std::string out, err;
};

// The caller keeps the system, so it can look at the opened files, the chosen encoding or the
// number of reads afterwards. The fake outputs append, so a second run on the same system would
// return the first run's text as well.
TOutcome Decode(const std::vector<std::string>& args, fakes::TFakeSystem& system) {
    const int status = RunDecode(args, system);
    return {status, system.out.text, system.err.text};
}

// Each call gets a system of its own and nothing carries over between runs. With no pieces given,
// the first read of standard input returns 0, which is its end.
TOutcome Decode(const std::vector<std::string>& args, std::vector<std::string> stdinPieces = {}) {
    fakes::TFakeSystem system;
    system.stdinInput = fakes::TStringInput(std::move(stdinPieces));
    return Decode(args, system);
}

// Parses output that holds one JSON object per line. A line that does not parse is reported and
// left out, so the tests' checks on the number of objects fail as well; an empty text gives an
// empty list.
std::vector<jsontest::TValue> JsonLines(const std::string& text) {
    std::vector<jsontest::TValue> lines;
    std::size_t start = 0;
    // Each round takes the text up to the next line feed. For "a\nb\n" the start goes 0, 2, 4, and
    // no further line feed is found.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        auto value = jsontest::TReader::Parse(std::string_view(text).substr(start, end - start));
        EXPECT_TRUE(value && value->IsObject()) << text.substr(start, end - start);
        if (value) lines.push_back(*value);
    }
    // Start now stands behind the last line feed. It equals the size only if nothing follows that
    // line feed, so an object with an unfinished line is caught here.
    EXPECT_EQ(start, text.size()) << "the last object ends its line";
    return lines;
}

}  // namespace

// printf 'x\n0A 00 80 00 00 04\n' | fpstatus-decode --verbose
TEST(Program, ReportsTheBadLineAndDecodesTheNext) {
    const TOutcome run = Decode({"--verbose"}, {"x\n0A 00 80 00 00 04\n"});
    EXPECT_EQ(run.status, kExitDecoded);
    EXPECT_EQ(run.out, "0A 00 80 00 00 04 (строка 2)\n" + kExampleBlock);
    EXPECT_EQ(run.err, "fpstatus-decode: строка 1: " + kNoDigits + "\n");
}

// A log's ordinary lines pass silently, and so does a number that a word names as another
// quantity; a line that comes close to a value and is refused is still reported, with its
// number, and with --strict the explained one too, as an error.
TEST(Program, OrdinaryLinesPassSilently) {
    const std::string log =
        "x\n2026-12-15 12:30:46 нет ответа, чек 1234\n"
        "0A 00 80 00 00 04\nИНН 500100732259\n0A 00 80 00 00\n";
    const std::string close =
        "fpstatus-decode: строка 5: найдено «0A 00 80 00 00» (5 байт); ожидалось шесть байт по "
        "две шестнадцатеричные цифры\n";
    const std::string labelled =
        "fpstatus-decode: строка 4: «500100732259» стоит после «ИНН»: это другая величина, а не "
        "байты состояния; ожидалось шесть байт по две шестнадцатеричные цифры\n";
    const TOutcome run = Decode({}, {log});
    EXPECT_EQ(run.status, kExitDecoded);
    EXPECT_EQ(run.out, "0A 00 80 00 00 04 (строка 3)\n" + kExampleBlock);
    EXPECT_EQ(run.err, close);
    // The option changes the messages and the status but not the printed values: the output equals
    // that of the first run, yet the status says that something was not decoded.
    const TOutcome strict = Decode({"--strict"}, {log});
    EXPECT_EQ(strict.status, kExitNotDecoded);
    EXPECT_EQ(strict.out, run.out);
    EXPECT_EQ(strict.err, labelled + close);
    const TOutcome quiet = Decode({}, {"x\nнет ответа\n0A 00 80 00 00 04\n"});
    EXPECT_EQ(quiet.status, kExitDecoded);
    EXPECT_EQ(quiet.err, "");
    const TOutcome json = Decode({"--json"}, {"x\n0A 00 80 00 00 04\n0A 00 80 00 00\n"});
    const auto lines = JsonLines(json.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["line"].Number(), 2);
    EXPECT_EQ(lines[1]["line"].Number(), 3);
    EXPECT_EQ(lines[1]["reason"].String(), "too-short");
}

// On a terminal the answers and the complaints read in the order of the input lines.
TEST(Program, TerminalShowsBothStreamsInInputOrder) {
    // Both outputs append to one string, which keeps the order of the writes across them; two
    // separate texts could not show it. Having a transcript also makes them count as a terminal,
    // where values may be coloured, so the checks look for short fragments instead of whole lines.
    fakes::TFakeSystem system;
    std::string terminal;
    system.out.transcript = &terminal;
    system.err.transcript = &terminal;
    system.stdinInput = fakes::TStringInput({"0A0080000004\nx\n0A0080000004\ny\n"});
    EXPECT_EQ(RunDecode({"-v"}, system), kExitDecoded);
    const auto at = [&terminal](const std::string& text) { return terminal.find(text); };
    // A text that is not found gives npos, the largest position, which fails on the left of a
    // comparison but passes on the right. Each fragment stands on the left of the next check,
    // except the last one, which is therefore tested for npos separately.
    EXPECT_LT(at("(строка 1)"), at("строка 2: не найдено"));
    EXPECT_LT(at("строка 2: не найдено"), at("(строка 3)"));
    EXPECT_LT(at("(строка 3)"), at("строка 4: не найдено"));
    EXPECT_NE(at("строка 4: не найдено"), std::string::npos);
}

// The status is given in the rows as a plain number, which pins the values a calling script sees
// and not just the names of the constants. The error text is compared whole, so an empty string
// claims silence.
struct TStatusCase {
    std::string name;
    std::vector<std::string> args;
    std::string stdinText;
    int status;
    std::string err;  // all of standard error
};

// Shows a failing row by its name; it has to stay in the same namespace as the struct for
// GoogleTest to find it.
void PrintTo(const TStatusCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitStatus : public ::testing::TestWithParam<TStatusCase> {};

// Each row runs on a fresh system with the same three files, and standard input arrives as one
// piece. Rows that name a file or a value in the arguments may still supply standard input, to
// show that it is not read: its "x" would otherwise leave a trace only under -v or in the status.
TEST_P(ExitStatus, TellsWhetherEverythingWasDecoded) {
    const TStatusCase& c = GetParam();
    fakes::TFakeSystem system;
    system.stdinInput = fakes::TStringInput({c.stdinText});
    // One file decodes fully, one has two bytes on its second line, and one gives a value and then
    // fails to read. The rows use nope.log for a file that is not there. An error outranks the
    // values found: with nope.log before good.log the status is 2, although good.log holds two
    // values.
    system.files["good.log"] = {{"0A 00 80 00 00 04\n000000000000\n"}, ""};
    system.files["bad.log"] = {{"0A 00 80 00 00 04\n0A 00\n"}, ""};
    system.files["broken.log"] = {{"0A 00 80 00 00 04\n"}, "ошибка чтения: Input/output error"};
    const TOutcome run = Decode(c.args, system);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
}

// Closes usage errors only. It begins with the line feed that ends the message before it, so the
// rows append it straight after the message text.
const std::string kUsage = "\nПодробнее: fpstatus-decode --help\n";

// As grep's: 0 when a value was printed, 1 when none was, 2 on an error; in every mode, and
// refusals are told without changing it, except with --strict.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitStatus,
    ::testing::Values(
        TStatusCase{"OneArgument", {"0A 00 80 00 00 04"}, "", 0, ""},
        TStatusCase{
            "ArgumentsAllGood", {"0A0080000004", "0x00,0x00,0x00,0x00,0x00,0x01"}, "", 0, ""},
        TStatusCase{"OneArgumentBad",
                    {"0A0080000004", "zz"},
                    "",
                    0,
                    "fpstatus-decode: аргумент 2: " + kNoDigits + "\n"},
        TStatusCase{"OneArgumentBadStrict",
                    {"--strict", "0A0080000004", "zz"},
                    "",
                    1,
                    "fpstatus-decode: аргумент 2: " + kNoDigits + "\n"},
        TStatusCase{
            "OnlyArgumentBad", {"zz"}, "", 1, "fpstatus-decode: аргумент 1: " + kNoDigits + "\n"},
        TStatusCase{"UnquotedBytes", {"0A", "00", "80", "00", "00", "04"}, "", 0, ""},
        TStatusCase{"UnquotedBytesTooFew",
                    {"0x0A,", "0x00,", "0x80"},
                    "",
                    1,
                    "fpstatus-decode: аргументы 1–3: найдено «0x0A, 0x00, 0x80» (3 байта); "
                    "ожидалось шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"ArgumentsDoNotReadStandardInput", {"0A0080000004"}, "x\n", 0, ""},
        TStatusCase{"StandardInputAllGood", {}, "0A0080000004\n00 00 00 00 00 00", 0, ""},
        TStatusCase{"StandardInputEmpty", {}, "", 1, "fpstatus-decode: значений не найдено\n"},
        TStatusCase{"StandardInputEmptyJson", {"--json"}, "", 1, ""},
        TStatusCase{"OrdinaryLinesDoNotCount", {}, "0A0080000004\nнет ответа\n\n", 0, ""},
        TStatusCase{
            "NoValueAtAll", {}, "нет ответа\nконец\n", 1, "fpstatus-decode: значений не найдено\n"},
        TStatusCase{"OnlyACommandSent",
                    {},
                    ">> 02 00 01 4A 03 49\nИНН 500100732259\n",
                    1,
                    "fpstatus-decode: значений не найдено\n"},
        TStatusCase{"LineCloseToAValue",
                    {},
                    "0A0080000004\n0A 00 80 00 00\n",
                    0,
                    "fpstatus-decode: строка 2: найдено «0A 00 80 00 00» (5 байт); ожидалось "
                    "шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"LineCloseToAValueStrict",
                    {"--strict"},
                    "0A0080000004\n0A 00 80 00 00\n",
                    1,
                    "fpstatus-decode: строка 2: найдено «0A 00 80 00 00» (5 байт); ожидалось "
                    "шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"OnlyLinesCloseToAValue",
                    {},
                    "0A 00 80 00 00\n",
                    1,
                    "fpstatus-decode: строка 1: найдено «0A 00 80 00 00» (5 байт); ожидалось "
                    "шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"StandardInputEmptyLine",
                    {"-v"},
                    "0A0080000004\n\n",
                    0,
                    "fpstatus-decode: строка 2: " + kNoDigits + "\n"},
        TStatusCase{"OrdinaryLinesAreNoRefusalsEvenWhenStrict",
                    {"-v", "--strict"},
                    "0A0080000004\n\n",
                    0,
                    "fpstatus-decode: строка 2: " + kNoDigits + "\n"},
        TStatusCase{"FileGood", {"-f", "good.log"}, "x\n", 0, ""},
        TStatusCase{"FileBad",
                    {"-v", "-f", "good.log", "-f", "bad.log"},
                    "",
                    0,
                    "fpstatus-decode: bad.log, строка 2: найдено «0A 00» (2 байта); ожидалось "
                    "шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"FileMissing",
                    {"-f", "nope.log", "-f", "good.log"},
                    "",
                    2,
                    "fpstatus-decode: «nope.log»: нет такого файла\n"},
        TStatusCase{"FileReadError",
                    {"-f", "broken.log"},
                    "",
                    2,
                    "fpstatus-decode: «broken.log»: ошибка чтения: Input/output error\n"},
        TStatusCase{"BitMatches", {"--bit", "6.2"}, "0A0080000004\n0A 00 80 00 00\n", 0, ""},
        TStatusCase{"BitMatchesNone", {"--bit", "5.0"}, "0A0080000004\n0A 00 80 00 00\n", 1, ""},
        TStatusCase{"BitMatchesStrict",
                    {"--bit", "6.2", "--strict"},
                    "0A0080000004\n0A 00 80 00 00\n",
                    1,
                    ""},
        TStatusCase{"BitFileMissing",
                    {"--bit", "6.2", "-f", "nope.log", "-f", "good.log"},
                    "",
                    2,
                    "fpstatus-decode: «nope.log»: нет такого файла\n"},
        TStatusCase{"ChangesFound",
                    {"--changes"},
                    "0A0080000004\n0A 00 80 00 00\n0A0080000004\n",
                    0,
                    "fpstatus-decode: строка 2: найдено «0A 00 80 00 00» (5 байт); ожидалось "
                    "шесть байт по две шестнадцатеричные цифры\n"},
        TStatusCase{"ChangesNone",
                    {"--changes"},
                    "нет ответа\n",
                    1,
                    "fpstatus-decode: значений не найдено\n"},
        TStatusCase{"JsonFound", {"--json"}, "0A0080000004\n0A 00 80 00 00\n", 0, ""},
        TStatusCase{"JsonNone", {"--json"}, "0A 00 80 00 00\n", 1, ""},
        TStatusCase{"JsonStrict", {"--json", "--strict"}, "0A0080000004\n0A 00 80 00 00\n", 1, ""},
        TStatusCase{"JsonFileMissing",
                    {"--json", "-f", "nope.log", "-f", "good.log"},
                    "",
                    2,
                    "fpstatus-decode: «nope.log»: нет такого файла\n"},
        TStatusCase{"DiffRead", {"--diff", "0A0080000004", "000000000000"}, "", 0, ""},
        TStatusCase{"DiffRefused",
                    {"--diff", "0A0080000004", "zz"},
                    "",
                    1,
                    "fpstatus-decode: аргумент 2: " + kNoDigits + "\n"},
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

// Help is checked by its first words and its final line end, so options can be added without
// touching this test, while the version line is compared whole and has to follow each new number.
TEST(Program, HelpAndVersionGoToStandardOutput) {
    const TOutcome help = Decode({"--help"});
    EXPECT_TRUE(help.out.starts_with("Использование: fpstatus-decode ")) << help.out;
    EXPECT_EQ(help.out.back(), '\n');
    const TOutcome version = Decode({"--version"});
    EXPECT_EQ(version.out, "fpstatus-decode (fpstatus) 2.0.0.1\n");
}

// Each input is cut differently: a.log between two lines, standard input inside a value and with
// CR LF, b.log without a final line end. Line numbers start again at 1 in each input, and a value
// must not run on from one input into the next.
TEST(Program, FilesInTheirOrderWithTheirOwnLineNumbers) {
    fakes::TFakeSystem system;
    system.files["a.log"] = {{"0A0080000004\n", "x\n"}, ""};
    system.files["b.log"] = {{"000000000001"}, ""};
    system.stdinInput = fakes::TStringInput({"0A 00", " 80 00 00 04\r\n"});
    const TOutcome run = Decode({"--json", "-v", "-f", "a.log", "-f", "-", "-f", "b.log"}, system);
    EXPECT_EQ(run.status, kExitDecoded);
    // Even the refused "x" leaves standard error empty, since with --json it becomes an object on
    // standard output.
    EXPECT_EQ(run.err, "");
    // The name "-" stands for standard input and does not go through Open, so only the two real
    // names are recorded, in the order of the arguments.
    EXPECT_EQ(system.opened, (std::vector<std::string>{"a.log", "b.log"}));
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u);
    // Number() is cast to int because std::to_string of a floating-point value would write
    // "1.000000".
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
    const TOutcome whole = Decode({"-v"}, {log});
    EXPECT_EQ(whole.status, kExitDecoded);
    // Odd sizes split the two-byte letters between reads, and a size of 1 splits everything, CR LF
    // included. The uncut run serves as the reference for both outputs.
    for (const std::size_t piece : {1u, 2u, 3u, 7u, 100u, 65535u}) {
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < log.size(); at += piece)
            pieces.push_back(log.substr(at, piece));
        const TOutcome cut = Decode({"-v"}, pieces);
        EXPECT_EQ(cut.out, whole.out) << piece;
        EXPECT_EQ(cut.err, whole.err) << piece;
    }
    EXPECT_NE(whole.out.find("00 00 00 00 00 01 (строка 3)\n"), std::string::npos);
    EXPECT_NE(whole.err.find("строка 2: "), std::string::npos);
    EXPECT_NE(whole.err.find("строка 4: найдено «0A 00 80 00 00» (5 байт)"), std::string::npos);
    EXPECT_NE(whole.err.find("строка 5: не найдено"), std::string::npos);
}

// A log's results name their lines where the numbers gain a digit, and each reads as the
// same value given alone as an argument, in each form that prints values.
TEST(Program, LongLogReadsAsEachValueAlone) {
    // One ordinary value, one with no bit set, one with each bit set and one with a single bit in
    // each of its first three bytes, so that the compared reports differ in length.
    const std::vector<std::string> values{"0A 00 80 00 00 04", "00 00 00 00 00 00",
                                          "FF FF FF FF FF FF", "01 80 40 00 00 00"};
    std::string log;
    std::vector<std::pair<int, std::string>> found;  // line, value
    for (int line = 1; line <= 1012; ++line) {
        const bool value = line < 13 || (line > 95 && line < 103) || line > 996;
        if (value) {
            found.emplace_back(line,
                               values[static_cast<std::size_t>(line * 7 / 3) % values.size()]);
            log += "12:00 RX: " + found.back().second + " ok\n";
        } else {
            // Lines divisible by 3 are empty and the others are plain text. Both kinds are silent
            // without -v, which is why standard error has to be empty at the end.
            log += line % 3 ? "нет ответа\n" : "\n";
        }
    }
    // No option, line numbers, JSON, the full listing and forced colour: five layouts, each with
    // its own way of naming the place of a value.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"-n"}, {"--json"}, {"-a"}, {"--color=always"}}) {
        std::string expected;
        for (const auto& [line, value] : found) {
            std::vector<std::string> args = options;
            args.push_back(value);
            // The same value run alone as an argument gives the expected text; below, just the
            // part that names its place is rewritten from an argument to a line of the log.
            std::string alone = Decode(args).out;
            const std::string number = std::to_string(line);
            if (options.empty() || options[0] != "-n") {
                if (!options.empty() && options[0] == "--json") {
                    const std::string argument = "{\"argument\":1";
                    ASSERT_TRUE(alone.starts_with(argument)) << alone;
                    // The start {"argument":1 is replaced by the input's name and the line, for
                    // example {"input":"-","line":997, and the rest of the object has to stay the
                    // same.
                    alone.replace(0, argument.size(), "{\"input\":\"-\",\"line\":" + number);
                } else {
                    // Without -n an argument's head line names no place, while a line of a log is
                    // named at its end. The insertion goes right before the first line feed, so
                    // behind any colour sequence of that line.
                    alone.insert(alone.find('\n'), " (строка " + number + ")");
                }
            } else {
                ASSERT_TRUE(alone.starts_with("1: ")) << alone;  // the argument's position
                alone.replace(0, 1, number);
            }
            expected += alone;
        }
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-f", "-"});
        const TOutcome run = Decode(args, {log});
        // The first difference, rather than two texts of a hundred kilobytes.
        const std::size_t at = static_cast<std::size_t>(
            std::mismatch(run.out.begin(), run.out.end(), expected.begin(), expected.end()).first -
            run.out.begin());
        // Where the texts are equal, the position is their common end and both pieces are empty.
        // Where one is the beginning of the other, the position is the shorter length, which is
        // still valid for substr, and one piece is empty while the other is not.
        EXPECT_EQ(run.out.substr(at, 80), expected.substr(at, 80))
            << (options.empty() ? "" : options[0]) << " at byte " << at;
        EXPECT_EQ(run.err, "");
    }
}

// A short read leaves the previous read's bytes behind it in the buffer: they are not input.
TEST(Program, ReadsOnlyWhatEachReadReturned) {
    // The first piece grows to 3889 lines of 18 bytes, 70002 bytes, and the second has five bytes
    // and no line end. Were older bytes taken along, the last line would hold more than the "0A
    // 00" that the error text quotes.
    std::string first;
    while (first.size() < 70000) first += "0A 00 80 00 00 04\n";
    const TOutcome run = Decode({"--json", "-v"}, {first, "0A 00"});
    const auto lines = JsonLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["reason"].String(), "too-short");
    EXPECT_EQ(lines.back()["error"].String(),
              "найдено «0A 00» (2 байта); ожидалось шесть байт по две шестнадцатеричные цифры");
}

TEST(Program, JsonForEveryLineReadsBack) {
    const std::string log = std::string("0A 00 80 00 00 04\n") + "x\xff\x01\n" +
                            "0A 00 80 00 00 04 / 00 00 00 00 00 01\n" + "00 00 00 00 00 00\n";
    const TOutcome run = Decode({"-j", "-v"}, {log});
    EXPECT_EQ(run.status, kExitDecoded);
    // The byte FF is no UTF-8: the input is read as Windows-1251, which the program says.
    EXPECT_EQ(run.err, "fpstatus-decode: стандартный ввод: не UTF-8, читается как Windows-1251\n");
    const auto lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["input"].String(), "-");
        EXPECT_EQ(lines[i]["line"].Number(), static_cast<double>(i + 1));
    }
    EXPECT_EQ(lines[0]["bytes"].Array().size(), 3u);
    EXPECT_EQ(lines[1]["reason"].String(), "no-digits");
    // Two values on a line are refused as "several"; neither of them is picked.
    EXPECT_EQ(lines[2]["reason"].String(), "several");
    EXPECT_EQ(lines[3]["value"].String(), "00 00 00 00 00 00");
    EXPECT_TRUE(lines[3]["bytes"].Array().empty());
}

// One row serves both directions: lines are the BYTE.BIT arguments, and field is the six-byte text
// they compose, which is then decoded again.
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
    // The lambda appends --json to a copy, so the option is also shown to work behind the BYTE.BIT
    // arguments, and args itself stays as it was for the first run.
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
    // Flattens the decoded JSON into BYTE.BIT texts in the order of the output: bytes ascending,
    // and within a byte the bits from high to low.
    std::vector<std::string> set;
    for (const auto& byte : lines[0]["bytes"].Array())
        for (const auto& bit : byte["bits"].Array())
            set.push_back(std::to_string(static_cast<int>(byte["byte"].Number())) + "." +
                          std::to_string(static_cast<int>(bit["bit"].Number())));
    std::vector<std::string> expected = GetParam().lines;
    // The row's lines are brought into the output's order. Each is three characters, so a[0] is
    // the byte and a[2] the bit, and comparing digits as characters is enough: 6.2, 3.7, 1.1, 1.3
    // becomes 1.3, 1.1, 3.7, 6.2.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return a[0] != b[0] ? a[0] < b[0] : a[2] > b[2];
    });
    // std::unique drops neighbours only, so it has to follow the sort. The row with 2.0 given
    // twice expects it once, since setting a bit again changes nothing.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(set, expected);
}

// The expected fields are sums of bit weights: 4.7, 4.6, 4.5, 4.4, 4.3 and 4.1 give
// 80+40+20+10+08+02 = FA in byte 4. No lines at all is valid too and gives six zero bytes.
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
                        // Builds the 48 lines from 1.0 to 6.7: bytes count from 1, bits from 0.
                        std::vector<std::string> all;
                        for (int b = 1; b <= 6; ++b)
                            for (int bit = 0; bit < 8; ++bit)
                                all.push_back(std::to_string(b) + "." + std::to_string(bit));
                        return all;
                    }(),
                    "FF FF FF FF FF FF"}),
    [](const auto& info) { return info.param.name; });

// A closed pipe or a full disk: one message, exit 2, and no more input read.
TEST(ProgramErrors, StopsAtTheFirstFailedWrite) {
    // The output takes 100 bytes and then fails, while fifty pieces of a little over 1 MiB wait on
    // standard input. A program that went on after the failure would show it in the counters
    // checked at the end.
    fakes::TFakeSystem system;
    system.out.room = 100;
    std::vector<std::string> blocks(50, std::string());
    for (std::string& block : blocks)
        while (block.size() < (1 << 20)) block += "0A 00 80 00 00 04\n";
    system.stdinInput = fakes::TStringInput(blocks);
    EXPECT_EQ(RunDecode({}, system), kExitError);
    EXPECT_EQ(system.err.text,
              "fpstatus-decode: ошибка записи в стандартный вывод: канал закрыт читающей "
              "стороной\n");
    // The failed write is neither repeated nor followed by another, and at most two reads were
    // made of an input that needs at least fifty.
    EXPECT_EQ(system.out.writes, 1);
    EXPECT_LE(system.stdinInput.reads, 2);
}

TEST(ProgramErrors, FailedWriteOfErrorsIsNoticed) {
    fakes::TFakeSystem system;
    system.err.room = 0;
    system.stdinInput = fakes::TStringInput({"x\n0A0080000004\n"});
    EXPECT_EQ(RunDecode({"-v"}, system), kExitError);
    EXPECT_EQ(system.err.text, "");
    fakes::TFakeSystem usage;
    usage.err.room = 0;
    EXPECT_EQ(RunDecode({"--bogus"}, usage), kExitError);
    fakes::TFakeSystem help;
    // Here standard output is the one that fails, after ten bytes of help, and standard error
    // still works, so the failure can be told there.
    help.out.room = 10;
    EXPECT_EQ(RunDecode({"--help"}, help), kExitError);
    EXPECT_NE(help.err.text.find("ошибка записи в стандартный вывод"), std::string::npos);
}

// Windows' C runtime says EINVAL where the reader of a pipe has gone: the same closed pipe.
TEST(ProgramErrors, ClosedPipeIsOneErrorOnEverySystem) {
    // Only EINVAL together with true is turned into the closed-pipe error. EINVAL with false and
    // ENOSPC with true come back unchanged, so a full disk keeps its own message.
    EXPECT_EQ(SystemError(WriteErrno(EINVAL, true)), SystemError(WriteErrno(EPIPE, true)));
    EXPECT_EQ(SystemError(WriteErrno(EPIPE, true)), "канал закрыт читающей стороной");
    EXPECT_EQ(WriteErrno(EINVAL, false), EINVAL);
    EXPECT_EQ(WriteErrno(ENOSPC, true), ENOSPC);
}

#ifdef _WIN32
// Colour only where the console keeps the mode that reads escape sequences.
TEST(ProgramErrors, ColourOnlyWhereTheConsoleReadsEscapes) {
    // A disk file is no console, so its mode cannot be set and the answer has to be no.
    // FILE_FLAG_DELETE_ON_CLOSE removes the file when the handle is closed.
    const HANDLE file = CreateFileW(L"fpstatus-decode-console-test.txt", GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(AskForEscapes(file, 0));
    CloseHandle(file);
    // AllocConsole fails with ERROR_ACCESS_DENIED when the process already has a console, which
    // serves the test just as well; any other failure means there is none to test with.
    if (!AllocConsole() && GetLastError() != ERROR_ACCESS_DENIED) GTEST_SKIP() << "no console";
    // CONOUT$ names the console's active screen buffer even when standard output is redirected, as
    // test runners often do. Read access is needed as well, because GetConsoleMode asks for it.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console to write to";
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(console, &mode));
    const bool color = AskForEscapes(console, mode);
    DWORD now = 0;
    ASSERT_TRUE(GetConsoleMode(console, &now));
    // Neither answer is wrong in itself: the mode is read back from the console, and the result
    // has to agree with whether the flag really stayed on.
    EXPECT_EQ(color, (now & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
    CloseHandle(console);
}
#endif

TEST(ProgramErrors, SystemErrorsInRussian) {
    EXPECT_EQ(SystemError(ENAMETOOLONG), "слишком длинное имя файла");
    EXPECT_EQ(SystemError(ELOOP), "слишком много уровней символических ссылок");
    EXPECT_EQ(SystemError(EIO), "ошибка ввода-вывода");
    EXPECT_EQ(SystemError(ENOENT), "нет такого файла");
    // A number without a text of its own still gives a message, with the number in it.
    EXPECT_EQ(SystemError(99999), "ошибка 99999");
}

TEST(ProgramInput, TerminalIsToldHowToEnd) {
    fakes::TFakeSystem system;
    system.stdinInput = fakes::TStringInput({"0A0080000004\n"});
    // Has to follow the assignment above, which replaces the whole input object together with its
    // terminal flag.
    system.stdinInput.terminal = true;
    EXPECT_EQ(RunDecode({}, system), kExitDecoded);
    // The compared text stops before the key after "Ctrl+", so the test does not settle which key
    // ends the input.
    EXPECT_TRUE(system.err.text.starts_with(
        "fpstatus-decode: значения читаются со стандартного ввода, по одному на строку; конец "
        "ввода — Ctrl+"))
        << system.err.text;
    // The same input without the terminal flag brings no prompt, so a pipe's standard error stays
    // clean for real messages.
    fakes::TFakeSystem piped;
    piped.stdinInput = fakes::TStringInput({"0A0080000004\n"});
    RunDecode({}, piped);
    EXPECT_EQ(piped.err.text, "");
}

// Encodes the text by hand, with the byte order mark first: FE FF for big-endian, FF FE for
// little-endian. The unit 0421 becomes 04 21 in the first case and 21 04 in the second.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// What Notepad saves as "Unicode", in any read sizes.
TEST(ProgramInput, Utf16WithByteOrderMark) {
    // Besides Cyrillic and CR LF the text has an emoji, which takes two UTF-16 units, four bytes,
    // and so can be split in the middle of a pair. The same text in UTF-8 is the reference for
    // both outputs.
    const std::u16string log = u"Статус: 0A 00 80 00 00 04\r\nнет ответа 😀\r\nИНН 500100732259\r\n";
    const TOutcome utf8 = Decode({}, {"Статус: 0A 00 80 00 00 04\r\nнет ответа 😀\r\nИНН "
                                      "500100732259\r\n"});
    for (const bool bigEndian : {false, true}) {
        const std::string bytes = Utf16(log, bigEndian);
        // Pieces of 1 and 3 bytes cut through units, surrogate pairs and, with 1, the byte order
        // mark itself; 4096 hands the whole text over at once.
        for (const std::size_t piece : {1u, 3u, 4096u}) {
            std::vector<std::string> pieces;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                pieces.push_back(bytes.substr(at, piece));
            const TOutcome run = Decode({}, pieces);
            EXPECT_EQ(run.out, utf8.out) << bigEndian << piece;
            EXPECT_EQ(run.err, utf8.err) << bigEndian << piece;
        }
    }
    EXPECT_NE(utf8.out.find("0A 00 80 00 00 04 (строка 1)"), std::string::npos);
}

TEST(ProgramOptions, BitPrintsOnlyMatchingValuesWithTheirLines) {
    const std::string log =
        "RX: 0A 00 80 00 00 04\nRX: 00 00 00 00 00 04\nнет ответа\n"
        "RX: 0A 00 00 00 00 00\n";
    const TOutcome both = Decode({"--bit", "6.2", "--bit=1.3"}, {log});
    EXPECT_EQ(both.status, kExitDecoded);
    EXPECT_EQ(both.out, "0A 00 80 00 00 04 (строка 1)\n" + kExampleBlock);
    EXPECT_EQ(both.err, "");
    // As with grep, finding no match is a status of its own and no error, and nothing is printed.
    const TOutcome none = Decode({"--bit", "5.0"}, {log});
    EXPECT_EQ(none.status, kExitNotDecoded);
    EXPECT_EQ(none.out, "");
    const TOutcome json = Decode({"--bit", "6.2", "-j"}, {log});
    const auto lines = JsonLines(json.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["line"].Number(), 1);
    EXPECT_EQ(lines[1]["line"].Number(), 2);
}

TEST(ProgramOptions, LineNumbersLeadEachResult) {
    fakes::TFakeSystem system;
    system.files["a.log"] = {{"x\n0A0080000004\n"}, ""};
    system.files["b.log"] = {{"000000000001\n"}, ""};
    EXPECT_EQ(RunDecode({"-v", "-n", "-f", "a.log", "-f", "b.log"}, system), kExitDecoded);
    // With two files the name leads each result, "a.log:2: "; reading standard input alone,
    // further down, gives just "2: ". Messages on standard error keep their own wording of the
    // place, whether or not -n is given.
    EXPECT_TRUE(system.out.text.starts_with("a.log:2: 0A 00 80 00 00 04\n")) << system.out.text;
    EXPECT_NE(system.out.text.find("\nb.log:1: 00 00 00 00 00 01\n"), std::string::npos);
    EXPECT_EQ(system.err.text, "fpstatus-decode: a.log, строка 1: " + kNoDigits + "\n");
    const TOutcome one = Decode({"--line-number"}, {"x\n0A0080000004\n"});
    EXPECT_EQ(one.out, "2: 0A 00 80 00 00 04\n" + kExampleBlock);
}

// The limit that the manual page and the message name, to the byte: 1048576 bytes are read,
// one more is refused, however the reads cut the line.
// The line end is not counted, whether LF or CR LF.
TEST(ProgramInput, LongestLineIsExactlyTheLimit) {
    // The limit itself, one byte more, and 1114111, which with LF fills exactly seventeen pieces
    // of 65536 bytes; with CR LF the CR ends the seventeenth piece and the LF comes alone in the
    // next.
    for (const std::size_t length :
         {std::size_t{1} << 20, (std::size_t{1} << 20) + 1, std::size_t{1114111}}) {
        // The value with its leading space takes 18 bytes and stands at the very end, so a line
        // cut short by even one byte would lose it.
        const std::string line = std::string(length - 18, 'x') + " 0A 00 80 00 00 04";
        // Pieces of the line's own length put the whole line end into the next read, and one byte
        // more splits CR from LF or takes the LF along.
        for (const std::string end : {"\n", "\r\n"})
            for (const std::size_t piece : {std::size_t{65536}, length, length + 1}) {
                SCOPED_TRACE(end.size() == 2 ? "CR LF" : "LF");
                std::vector<std::string> pieces;
                const std::string input = line + end;
                for (std::size_t at = 0; at < input.size(); at += piece)
                    pieces.push_back(input.substr(at, piece));
                const TOutcome run = Decode({}, pieces);
                if (length == std::size_t{1} << 20) {
                    EXPECT_EQ(run.out, "0A 00 80 00 00 04 (строка 1)\n" + kExampleBlock) << piece;
                } else {
                    // Beyond the limit the value at the end is not read, and the message gives the
                    // full length without the line end. Counting must therefore go on after the
                    // limit, and CR must be left out even when it arrives apart from its LF.
                    EXPECT_EQ(run.out, "") << length;
                    EXPECT_EQ(run.err, "fpstatus-decode: строка 1: строка слишком длинная: " +
                                           std::to_string(length) +
                                           " байт, читаются строки не длиннее 1048576 байт\n")
                        << length << " in pieces of " << piece;
                }
            }
    }
}

// Each line that is not UTF-8 is read as Windows-1251, though a pair of its bytes may happen to
// be a UTF-8 character ("Пётр" begins with one), and a line that is UTF-8 stays UTF-8.
TEST(ProgramInput, Windows1251LineByLine) {
    // CF B8 would pass as one UTF-8 character, but the bytes after it do not, so the whole line is
    // read as Windows-1251. A0 is its no-break space and has to separate the bytes. The literal is
    // split because a hex escape would otherwise swallow the digits behind it.
    const TOutcome name = Decode({}, {"\xcf\xb8\xf2\xf0 0A\xa0"
                                      "00\xa0"
                                      "80\xa0"
                                      "00\xa0"
                                      "00\xa0"
                                      "04\n"});
    EXPECT_EQ(name.status, kExitDecoded);
    EXPECT_EQ(name.out, "0A 00 80 00 00 04 (строка 1)\n" + kExampleBlock);
    EXPECT_EQ(name.err, "fpstatus-decode: стандартный ввод: не UTF-8, читается как Windows-1251\n");
    // Again the first two bytes, D1 B8, look like UTF-8. C0 is the Cyrillic А in Windows-1251, so
    // "0А" is refused, and the message names the letter that was really there.
    const TOutcome lookalike = Decode({}, {"\xd1\xb8\xec\xe3\xe0 0\xc0 00 80 00 00 04\n"});
    EXPECT_EQ(lookalike.err,
              "fpstatus-decode: стандартный ввод: не UTF-8, читается как Windows-1251\n"
              "fpstatus-decode: строка 1: буква «А» в «0А 00 80 00 00 04» — кириллическая; "
              "вероятно, имелась в виду латинская «A»; ожидалось шесть байт по две "
              "шестнадцатеричные цифры\n");
    // Two programs writing one log: a UTF-8 line, a Windows-1251 one, a UTF-8 one.
    const TOutcome mixed = Decode(
        {"--changes"}, {"Статус: 0A 00 80 00 00 04\n\xd1\xf2\xe0\xf2\xf3\xf1: 0\xc0 00 80 00 00 "
                        "04\nИНН 500100732259\nСтатус: 00 00 00 00 00 00\n"});
    EXPECT_EQ(mixed.status, kExitDecoded);
    EXPECT_NE(mixed.out.find("строка 4: 0A 00 80 00 00 04 → 00 00 00 00 00 00"), std::string::npos)
        << mixed.out;
    EXPECT_NE(mixed.err.find("строка 2: буква «А»"), std::string::npos) << mixed.err;
    EXPECT_EQ(mixed.err.find("строка 3"), std::string::npos) << mixed.err;
}

// A service log as a printer's service program and a till write theirs: commands and
// replies, Russian text, tax, serial and MAC numbers. Its values are read, the commands sent
// and the numbers named as other quantities pass quietly, and only the damaged status is told.
TEST(Program, ServiceLogGivesItsValuesAndOnlyTheDamagedStatus) {
    const std::string log =
        "2026-12-15 09:00:00.001 INFO Сервисная программа 3.2.1 запущена\n"
        "2026-12-15 09:00:00.120 INFO Порт COM3, 115200 бод, таймаут 500 мс\n"
        "2026-12-15 09:00:00.130 INFO ККТ: Зав. № 00106700012345, ИНН 500100732259\n"
        "2026-12-15 09:00:00.131 INFO организация: КПП 500101001, ИНН: 7707083893\n"
        "2026-12-15 09:00:00.140 INFO сеть: eth0 HWaddr 00:1A:2B:3C:4D:5E\n"
        "2026-12-15 09:00:00.141 INFO «MAC 00:1A:2B:3C:4D:5F»\n"
        "2026-12-15 09:00:00.150 >> 02 00 01 4A 03 49\n"
        "2026-12-15 09:00:00.180 << 0A 00 80 00 00 04\n"
        "2026-12-15 09:00:01.000 Tx: 02 00 01 4A 03 49\n"
        "2026-12-15 09:00:01.030 Rx: 0A 00 80 00 00 04\n"
        "2026-12-15 09:00:02.000 INFO Кассир: Иванова А.П., смена 12 открыта\n"
        "2026-12-15 09:00:03.000 запрос -> 02 00 01 4A 03 49\n"
        "2026-12-15 09:00:03.020 ответ <- 0A 00 00 00 00 05\n"
        "2026-12-15 09:05:10.400 INFO Чек 1003 закрыт, сумма 350.50 руб.\n"
        "2026-12-15 09:05:10.410 INFO ФД: 12345, ФП: 3456789012\n"
        "2026-12-15 09:05:10.420 INFO Серийный номер: 0012-3456-7890\n"
        "2026-12-15 09:05:10.430 INFO Серийный 00106700012345\n"
        "2026-12-15 09:06:00.000 WARN нет бумаги? повтор через 5 с\n"
        "2026-12-15 09:06:05.000 TX 02 00 01 4A 03 49\n"
        "2026-12-15 09:06:05.030 Статус: 0A 00 80 00 00 4\n"
        "2026-12-15 09:07:00.000 RX: 0A 00 00 00 00 05\n"
        "2026-12-15 09:07:00.010 INFO позиция: Молоко 3,2% 1 л × 2 = 180.00\n"
        "2026-12-15 09:07:00.020 INFO ОФД: ООО «Такском», ИНН 7704211201\n"
        "2026-12-15 09:08:00.000 DEBUG буфер 64 байта, 12 записей\n"
        "2026-12-15 09:08:30.000 INFO Статус ККТ: 0A 00 00 00 00 05\n"
        "2026-12-15 09:09:00.000 INFO РНМ 0001234567012345\n"
        "2026-12-15 09:09:10.000 INFO ФН 9960440300123456\n"
        "2026-12-15 09:10:00.000 команда 4Ah: 02 00 01 4A 03 49\n"
        "2026-12-15 09:10:00.030 ответ: 00 00 00 00 00 00\n"
        "2026-12-15 09:11:00.000 INFO Сервисная программа завершена\n";
    const TOutcome run = Decode({"-n"}, {log});
    EXPECT_EQ(run.status, kExitDecoded);
    // With -n a result's head line begins with its number, while the lines below it begin with a
    // word or spaces. A leading digit therefore picks out the head lines.
    std::vector<std::string> valueLines;
    for (std::size_t at = 0; at < run.out.size();) {
        const std::size_t end = run.out.find('\n', at);
        const std::string line = run.out.substr(at, end - at);
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') valueLines.push_back(line);
        at = end + 1;
    }
    EXPECT_EQ(valueLines,
              (std::vector<std::string>{"8: 0A 00 80 00 00 04", "10: 0A 00 80 00 00 04",
                                        "13: 0A 00 00 00 00 05", "21: 0A 00 00 00 00 05",
                                        "25: 0A 00 00 00 00 05", "29: 00 00 00 00 00 00"}));
    EXPECT_EQ(run.err,
              "fpstatus-decode: строка 20: найдено «2026-12-15» (8 цифр, а «2026» — больше одного "
              "байта), «09:06» (2 байта), «0A 00 80 00 00 4» (11 цифр — нечётное число); "
              "ожидалось шесть байт по две шестнадцатеричные цифры\n");
    // The command never heads the changes.
    const TOutcome changes = Decode({"--changes"}, {log});
    EXPECT_TRUE(changes.out.starts_with("строка 8: 0A 00 80 00 00 04\n")) << changes.out;
    // With -v the quiet lines say why they hold no value.
    const TOutcome verbose = Decode({"-v"}, {log});
    EXPECT_NE(verbose.err.find("строка 7: «02 00 01 4A 03 49» стоит после «>>»: это команда, "
                               "отправленная регистратору, а не его ответ\n"),
              std::string::npos)
        << verbose.err;
    // Six pairs joined by colons are accepted as a value elsewhere, as in the comparison of
    // 0a:00:80:00:00:04 below, so here it is the word in front that excludes them.
    EXPECT_NE(verbose.err.find("строка 6: «00:1A:2B:3C:4D:5F» стоит после «MAC»"),
              std::string::npos);
    EXPECT_NE(verbose.err.find("строка 15: «3456789012» стоит после «ФП»"), std::string::npos);
}

// A reply frame is refused with the option that reads it; with that option, the plain
// values of the same log still read.
TEST(ProgramOptions, ReplyFrameNamesTheOptionThatReadsIt) {
    const std::string log = "<< 02 0A 00 80 00 00 04 03 8B\nRX: 0A 00 00 00 00 05\n";
    const TOutcome plain = Decode({}, {log});
    EXPECT_EQ(plain.status, kExitDecoded);
    EXPECT_EQ(plain.err,
              "fpstatus-decode: строка 1: больше шести байт подряд: найдено «02 0A 00 80 00 00 04 "
              "03 8B» (9 байт); ожидалось ровно шесть; похоже на кадр ответа: значение с байта 2 "
              "читает --at=2\n");
    const TOutcome framed = Decode({"--at=2", "-n"}, {log});
    EXPECT_EQ(framed.status, kExitDecoded);
    EXPECT_EQ(framed.err, "");
    EXPECT_TRUE(framed.out.starts_with("1: 0A 00 80 00 00 04\n")) << framed.out;
    EXPECT_NE(framed.out.find("\n2: 0A 00 00 00 00 05\n"), std::string::npos) << framed.out;
}

// Close to a value and cut short, as a FIFO that ends mid-line leaves it: told, not dropped.
TEST(ProgramInput, NearValuesAreTold) {
    // Each line nearly ends in a value: one digit too many, one too few, a last group of three
    // digits, and a single digit behind a date and time.
    for (const std::string line :
         {"0A 00 80 00 00 04 3", "0A 00 80 00 00 4", "0x0A,0x00,0x80,0x00,0x00,0x04,0x3F5",
          "2026-12-15 09:00:00 RX: 0A 00 80 00 00 0"}) {
        SCOPED_TRACE(line);
        // No line end follows the second line, so it is complete only when the input ends. The
        // good line before it keeps the status at kExitDecoded, and the message has to be looked
        // for on standard error.
        const TOutcome run = Decode({}, {"RX: 0A 00 80 00 00 04\n" + line});
        EXPECT_EQ(run.status, kExitDecoded);
        EXPECT_TRUE(run.err.starts_with("fpstatus-decode: строка 2: ")) << run.err;
    }
}

// A log written by a Russian Windows program: its look-alike letters are named as in UTF-8.
TEST(ProgramInput, Windows1251) {
    // "Статус: 0A 00 80 00 00 04", then "Статус: 0А 00 ..." with a Cyrillic А, in Windows-1251.
    const std::string log =
        "\xD1\xF2\xE0\xF2\xF3\xF1: 0A 00 80 00 00 04\n\xD1\xF2\xE0\xF2\xF3\xF1: 0\xC0 00 80 00 00 "
        "04\n";
    const TOutcome run = Decode({}, {log});
    EXPECT_EQ(run.status, kExitDecoded);
    EXPECT_EQ(run.out, "0A 00 80 00 00 04 (строка 1)\n" + kExampleBlock);
    // The notice about the encoding comes once for the input, ahead of the first message about a
    // line, although both lines are Windows-1251.
    EXPECT_EQ(run.err,
              "fpstatus-decode: стандартный ввод: не UTF-8, читается как Windows-1251\n"
              "fpstatus-decode: строка 2: буква «А» в «0А 00 80 00 00 04» — кириллическая; "
              "вероятно, имелась в виду латинская «A»; ожидалось шесть байт по две "
              "шестнадцатеричные цифры\n");
    // A UTF-8 file stays UTF-8, and each file is told on its own.
    fakes::TFakeSystem system;
    system.files["utf8.log"] = {{"Статус: 0A 00 80 00 00 04\n"}, ""};
    system.files["cp1251.log"] = {{log}, ""};
    // The UTF-8 file is read before and after the other one, so an encoding carried over to the
    // next file would show. The first message on standard error is about cp1251.log, which means
    // the first file was read without a notice.
    RunDecode({"-f", "utf8.log", "-f", "cp1251.log", "-f", "utf8.log"}, system);
    EXPECT_TRUE(system.err.text.starts_with(
        "fpstatus-decode: «cp1251.log»: не UTF-8, читается как Windows-1251\n"))
        << system.err.text;
    // UTF-8 Cyrillic misread as Windows-1251 is full of this letter, because its frequent lead
    // byte D0 is Р there. The correct reports on these values do not contain it.
    EXPECT_EQ(system.out.text.find("Р"), std::string::npos);
}

// What a technician looks for in a day's log: the values whose conditions changed.
TEST(ProgramOptions, ChangesPrintsOnlyWhatChanged) {
    const std::string log =
        "10:00 статус 0A 00 80 00 00 04\n10:01 статус 0A 00 80 00 00 04\nнет ответа\n"
        "10:02 статус 0A 00 00 00 00 05\n10:03 статус 0A 00 00 00 00 05\n";
    const TOutcome text = Decode({"--changes"}, {log});
    EXPECT_EQ(text.status, kExitDecoded);
    EXPECT_EQ(text.out,
              "строка 1: 0A 00 80 00 00 04\n"
              "+ Байт 1, бит 3: Неподключен дисплей\n"
              "+ Байт 1, бит 1: * Код полученной команды неверен\n"
              "+ Байт 3, бит 7: резерв\n"
              "+ Байт 6, бит 2: * Последнее фискальное закрытие завершилось с ошибкой\n"
              "\n"
              "строка 4: 0A 00 80 00 00 04 → 0A 00 00 00 00 05\n"
              "- Байт 3, бит 7: резерв\n"
              "+ Байт 6, бит 0: * Фискальная память установлена в режим Read Only\n"
              "\n");
    EXPECT_EQ(text.err, "");
    const TOutcome json = Decode({"--changes", "--json"}, {log});
    const auto lines = JsonLines(json.out);
    ASSERT_EQ(lines.size(), 2u);
    // The first object has null for the earlier value, which keeps "nothing before" apart from a
    // value of six zero bytes.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(lines[0]["from"].data));
    EXPECT_EQ(lines[0]["to"].String(), "0A 00 80 00 00 04");
    EXPECT_EQ(lines[0]["appeared"].Array().size(), 4u);
    EXPECT_EQ(lines[1]["line"].Number(), 4);
    EXPECT_EQ(lines[1]["from"].String(), "0A 00 80 00 00 04");
    EXPECT_EQ(lines[1]["appeared"].Array()[0]["bit"].Number(), 0);
    EXPECT_EQ(lines[1]["disappeared"].Array()[0]["byte"].Number(), 3);
    // A first value without any set bit has nothing to list, yet it is still printed, with a
    // sentence in place of the list.
    const TOutcome zero = Decode({"--changes"}, {"00 00 00 00 00 00\n"});
    EXPECT_EQ(zero.out, "строка 1: 00 00 00 00 00 00\nНи один бит не установлен\n\n");
    EXPECT_EQ(Decode({"--changes", "--bit", "1.1"}).status, kExitUsage);
}

TEST(ProgramOptions, DiffNamesWhatAppearedAndDisappeared) {
    // The arguments are spelled differently, and the output writes both in the same spaced form.
    const TOutcome text = Decode({"--diff", "0A 00 80 00 00 04", "0A0000000005"});
    EXPECT_EQ(text.status, kExitDecoded);
    EXPECT_TRUE(text.out.starts_with("0A 00 80 00 00 04 → 0A 00 00 00 00 05\n")) << text.out;
    EXPECT_NE(text.out.find("\n- Байт 3, бит 7: резерв\n"), std::string::npos);
    EXPECT_NE(text.out.find("\n+ Байт 6, бит 0: "), std::string::npos);
    // Byte 1 is 0A in both values, so it must not appear at all.
    EXPECT_EQ(text.out.find("Байт 1"), std::string::npos);
    // Values are compared, not spellings: compact upper case and lower case with colons are the
    // same six bytes.
    const TOutcome same = Decode({"--diff", "0A0080000004", "0a:00:80:00:00:04"});
    EXPECT_EQ(same.out, "0A 00 80 00 00 04 → 0A 00 80 00 00 04\nЗначения совпадают\n");
    // Single digits are not bytes, so the second argument is refused. Unlike a refused line of
    // input, this is told on standard error even with JSON, and standard output stays empty
    // instead of holding half a comparison.
    const TOutcome json = Decode({"--diff", "-j", "000000000000", "0x01 0 0 0 0 0"});
    EXPECT_EQ(json.status, kExitNotDecoded);
    EXPECT_TRUE(json.err.starts_with("fpstatus-decode: аргумент 2: ")) << json.err;
    EXPECT_EQ(json.out, "");
    const TOutcome jsonDiff = Decode({"--diff", "-j", "000000000000", "0x01 00 00 00 00 00"});
    const auto lines = JsonLines(jsonDiff.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["from"].String(), "00 00 00 00 00 00");
    ASSERT_EQ(lines[0]["appeared"].Array().size(), 1u);
    EXPECT_EQ(lines[0]["appeared"].Array()[0]["bit"].Number(), 0);
    EXPECT_TRUE(lines[0]["disappeared"].Array().empty());
    // One complete value is a wrong use of the option and gives kExitUsage; a second value that is
    // there but cannot be read gives kExitNotDecoded, as above.
    const TOutcome wrongCount = Decode({"--diff", "0A0080000004"});
    EXPECT_EQ(wrongCount.status, kExitUsage);
    // Twelve unquoted bytes are two values, as plain decoding reads six.
    const TOutcome unquoted =
        Decode({"--diff", "0A", "00", "80", "00", "00", "04", "0A", "00", "00", "00", "00", "05"});
    EXPECT_EQ(unquoted.status, kExitDecoded);
    EXPECT_EQ(unquoted.out, text.out);
    // The first value is quoted as one argument and the second comes as six, so the grouping has
    // to work for each value separately.
    const TOutcome mixed = Decode(
        {"--diff", "0A 00 80 00 00 04", "0x0A,", "0x00,", "0x00,", "0x00,", "0x00,", "0x05"});
    EXPECT_EQ(mixed.out, text.out);
    // Six of the seven words make the first value and the rest is the second, one byte long. The
    // message calls it argument 2, counting values and not words.
    const TOutcome shortSecond = Decode({"--diff", "0A", "00", "80", "00", "00", "04", "0A"});
    EXPECT_EQ(shortSecond.status, kExitNotDecoded);
    EXPECT_TRUE(shortSecond.err.starts_with("fpstatus-decode: аргумент 2: найдено «0A» (1 байт)"))
        << shortSecond.err;
}

TEST(ProgramOptions, AtReadsTheValueInsideAFrame) {
    // Bytes are counted from 1: the value starts behind the leading 02, takes six bytes, and the
    // two after it are ignored.
    const TOutcome run = Decode({"--at", "2", "02 0A 00 80 00 00 04 03 8B"});
    EXPECT_EQ(run.status, kExitDecoded);
    EXPECT_EQ(run.out, "0A 00 80 00 00 04\n" + kExampleBlock);
    // There is no byte 0, so the option itself is refused as wrong usage, whatever the value is.
    EXPECT_EQ(Decode({"--at=0", "x"}).status, kExitUsage);
}

// The encoding named, and --json, reach the system before anything is written.
TEST(ProgramOptions, EncodingIsChosenOnce) {
    fakes::TFakeSystem system;
    EXPECT_EQ(RunDecode({"--encoding=cp866", "--json", "0A0080000004"}, system), kExitDecoded);
    // Comparing the whole list also proves that the choice was made exactly once.
    EXPECT_EQ(system.chosen,
              (std::vector<std::pair<ETextEncoding, bool>>{{ETextEncoding::Cp866, true}}));
    fakes::TFakeSystem plain;
    // The choice is made in encode mode too, and without --json the second half of the pair is
    // false.
    RunDecode({"--encoding", "cp1251", "-e", "1.1"}, plain);
    EXPECT_EQ(plain.chosen,
              (std::vector<std::pair<ETextEncoding, bool>>{{ETextEncoding::Cp1251, false}}));
    // An unknown name is refused while the options are read, so the system is never asked to
    // choose.
    fakes::TFakeSystem wrong;
    EXPECT_EQ(RunDecode({"--encoding=koi8-r", "0A0080000004"}, wrong), kExitUsage);
    EXPECT_TRUE(wrong.chosen.empty());
}

TEST(ProgramOptions, ColorOnlyWhereItShows) {
    // Runs one value and tells whether an escape character reached standard output. A null noColor
    // leaves the variable unset, which is a different case from setting it to an empty string.
    const auto colored = [](std::vector<std::string> args, bool terminal, const char* noColor) {
        fakes::TFakeSystem system;
        system.out.terminal = terminal;
        if (noColor) system.environment["NO_COLOR"] = noColor;
        args.push_back("0A0080000004");
        RunDecode(args, system);
        return system.out.text.find('\x1b') != std::string::npos;
    };
    // Without an option colour needs a terminal, and NO_COLOR forbids it only when it is not
    // empty.
    EXPECT_TRUE(colored({}, true, nullptr));
    EXPECT_TRUE(colored({}, true, ""));
    EXPECT_FALSE(colored({}, true, "1"));
    EXPECT_FALSE(colored({}, false, nullptr));
    EXPECT_FALSE(colored({"--color=never"}, true, nullptr));
    // An explicit choice outranks both the missing terminal and NO_COLOR, and a bare --color means
    // the same as always. JSON stays uncoloured even then, since escape sequences would break it
    // for a parser.
    EXPECT_TRUE(colored({"--color=always"}, false, "1"));
    EXPECT_TRUE(colored({"--color"}, false, nullptr));
    EXPECT_FALSE(colored({"--color=always", "--json"}, true, nullptr));
    EXPECT_EQ(Decode({"--color=sometimes"}).status, kExitUsage);
}
