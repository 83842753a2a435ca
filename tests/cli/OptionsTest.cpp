/*
 * Runs command lines through ParseOptions and compares the result with a table: each row expects
 * either a full set of options or the exact text of a usage error. Two builders, Valid and
 * Invalid, make the rows, and an empty error text is what tells the test which kind it holds. One
 * parameterized test reads both kinds, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

using namespace decode;
using EAction = TOptions::EAction;

namespace {

// A valid row is compared field by field, so a field left at its default is an expectation too: a
// row that names just its arguments and action also claims that no flag, file, value or bit was
// set. Of an invalid row the test looks at the error alone.
struct TOptionsCase {
    std::string name;
    std::vector<std::string> args;
    std::string error;  // the usage error's message; empty when the line is valid
    EAction action = EAction::Decode;
    bool allLines = false;
    bool json = false;
    std::vector<std::string> files;
    std::vector<std::string> values;
    std::vector<std::string> bits;  // as BYTE.BIT
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TOptionsCase. Without it a failing row would be shown as a dump of bytes.
void PrintTo(const TOptionsCase& c, std::ostream* os) {
    *os << c.name;
}

// The expected operands go to one of two fields, chosen by the action. With Encode, {"1.3", "6.2"}
// becomes the expected bits and the expected values stay empty, so the test also checks that
// BYTE.BIT arguments are not kept as values.
TOptionsCase Valid(std::string name, std::vector<std::string> args, EAction action,
                   std::vector<std::string> values = {}, std::vector<std::string> files = {},
                   bool all = false, bool json = false) {
    // Aggregate initialization follows the declaration order of the fields: the empty third item
    // is the error, the last two are values and bits. A field added to or moved in TOptionsCase
    // has to be matched here.
    TOptionsCase c{
        std::move(name), std::move(args), {}, action, all, json, std::move(files), {}, {}};
    (action == EAction::Encode ? c.bits : c.values) = std::move(values);
    return c;
}

// The error must not be empty, or the test would take the row for a valid one.
TOptionsCase Invalid(std::string name, std::vector<std::string> args, std::string error) {
    TOptionsCase c;
    c.name = std::move(name);
    c.args = std::move(args);
    c.error = std::move(error);
    return c;
}

}  // namespace

class CommandLine : public ::testing::TestWithParam<TOptionsCase> {};

TEST_P(CommandLine, IsReadAsGnuProgramsReadIt) {
    const TOptionsCase& c = GetParam();
    const auto parsed = ParseOptions(c.args);
    if (!c.error.empty()) {
        // An ASSERT, since std::get on the other alternative would throw instead of reporting a
        // failed expectation.
        ASSERT_TRUE(std::holds_alternative<TUsageError>(parsed));
        EXPECT_EQ(std::get<TUsageError>(parsed).message, c.error);
        return;
    }
    // The streamed message is evaluated only when the assertion fails, so a successful parse never
    // reaches this std::get.
    ASSERT_TRUE(std::holds_alternative<TOptions>(parsed)) << std::get<TUsageError>(parsed).message;
    const TOptions& options = std::get<TOptions>(parsed);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.allLines, c.allLines);
    EXPECT_EQ(options.json, c.json);
    EXPECT_EQ(options.files, c.files);
    EXPECT_EQ(options.values, c.values);
    // Parsed references are turned back into the table's notation, byte 6 and bit 2 into "6.2", so
    // that a mismatch prints readably and the order of the arguments is compared too.
    std::vector<std::string> bits;
    for (const TBitRef& ref : options.bits)
        bits.push_back(std::to_string(ref.byteNumber) + "." + std::to_string(ref.bit));
    EXPECT_EQ(bits, c.bits);
}

// The last argument makes each row's name a part of the test's name, so names must be unique and
// hold only letters, digits and underscores. Some rows work in pairs: "--al" and "--js" are
// accepted as abbreviations, while "--e" fits both --encode and --encoding and is refused;
// "--help" before a bad option wins, and after it loses.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        Valid("Nothing", {}, EAction::Decode),
        Valid("OneValue", {"0A 00 80 00 00 04"}, EAction::Decode, {"0A 00 80 00 00 04"}),
        Valid("ValuesKeepTheirOrder", {"1", "2"}, EAction::Decode, {"1", "2"}),
        Valid("DashIsAValue", {"-"}, EAction::Decode, {"-"}),
        Valid("AfterDoubleDashAllAreValues", {"--", "--all", "-f"}, EAction::Decode,
              {"--all", "-f"}),
        Valid("ShortFlags", {"-a", "-j"}, EAction::Decode, {}, {}, true, true),
        Valid("BundledFlags", {"-ja"}, EAction::Decode, {}, {}, true, true),
        Valid("LongFlags", {"--all", "--json"}, EAction::Decode, {}, {}, true, true),
        Valid("LongAbbreviated", {"--al", "--js"}, EAction::Decode, {}, {}, true, true),
        Valid("FileSeparate", {"-f", "a.log"}, EAction::Decode, {}, {"a.log"}),
        Valid("FileAttached", {"-fa.log"}, EAction::Decode, {}, {"a.log"}),
        Valid("FileBundled", {"-jf", "a.log"}, EAction::Decode, {}, {"a.log"}, false, true),
        Valid("FileLongEquals", {"--file=a.log"}, EAction::Decode, {}, {"a.log"}),
        Valid("FileLongSeparate", {"--file", "a.log"}, EAction::Decode, {}, {"a.log"}),
        Valid("FileNamedLikeAnOption", {"-f", "--all"}, EAction::Decode, {}, {"--all"}),
        Valid("FileWithSpacesAndStars", {"-f", "my log *.txt"}, EAction::Decode, {},
              {"my log *.txt"}),
        Valid("FilesRepeated", {"-f", "a", "--file=-", "-fb"}, EAction::Decode, {},
              {"a", "-", "b"}),
        Valid("Encode", {"--encode", "1.3", "6.2"}, EAction::Encode, {"1.3", "6.2"}),
        Valid("EncodeShortAfterItsLines", {"1.0", "-e"}, EAction::Encode, {"1.0"}),
        Valid("EncodeNothing", {"-e"}, EAction::Encode),
        Valid("EncodeWhole", {"--encode", "2.0"}, EAction::Encode, {"2.0"}),
        Valid("EncodeJson", {"-ej", "5.7"}, EAction::Encode, {"5.7"}, {}, false, true),
        Valid("Help", {"--help"}, EAction::Help), Valid("HelpShort", {"-h"}, EAction::Help),
        Valid("HelpWinsOverLaterErrors", {"--help", "--bogus"}, EAction::Help),
        Valid("Version", {"--version"}, EAction::Version),
        Valid("VersionAbbreviated", {"--vers"}, EAction::Version),
        Invalid("UnknownLong", {"--bogus"}, "неизвестный параметр «--bogus»"),
        Invalid("UnknownShort", {"-x"}, "неизвестный параметр «-x»"),
        Invalid("UnknownAlone", {"-z"}, "неизвестный параметр «-z»"),
        Invalid("EncodeOrEncoding", {"--e", "2.0"},
                "параметр «--e» неоднозначен: --encode, --encoding"),
        Invalid("UnknownEncoding", {"--encoding=koi8-r", "0A0080000004"},
                "--encoding «koi8-r»: ожидалось utf-8, cp866 или cp1251"),
        Invalid("UnknownInBundle", {"-az"}, "неизвестный параметр «z» в «-az»"),
        Invalid("HyphenInBundle", {"-a-j"}, "неизвестный параметр «-» в «-a-j»"),
        Invalid("DiffAndEncode", {"--diff", "--encode", "1.1", "1.2"},
                "--diff и --encode вместе не используются"),
        Invalid("EncodeAndChanges", {"-e", "--changes"},
                "--encode и --changes вместе не используются"),
        Invalid("ErrorBeforeHelp", {"--bogus", "--help"}, "неизвестный параметр «--bogus»"),
        Invalid("EmptyLongName", {"--=x"}, "неизвестный параметр «--=x»"),
        Invalid("FileWithoutName", {"-f"}, "параметру «-f» нужно имя файла"),
        Invalid("LongFileWithoutName", {"--file"}, "параметру «--file» нужно имя файла"),
        Invalid("FlagWithValue", {"--all=yes"}, "параметр «--all» без значения"),
        Invalid("ValuesAndFiles", {"0A0080000004", "-f", "a.log"},
                "значения в аргументах и -f вместе не используются"),
        Invalid("EncodeWithFile", {"-e", "-f", "a.log"}, "--encode не читает файлов"),
        Invalid("EncodeWithAll", {"-e", "-a", "1.1"}, "--encode и --all вместе не используются"),
        Invalid("EncodeByteZero", {"-e", "0.1"},
                "«0.1»: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7"),
        Invalid("EncodeByteSeven", {"-e", "7.1"},
                "«7.1»: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7"),
        Invalid("EncodeBitEight", {"-e", "1.8"},
                "«1.8»: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7"),
        Invalid("EncodeNotANumber", {"-e", "1.x"},
                "«1.x»: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7"),
        Invalid("EncodeWithoutDot", {"-e", "13"},
                "«13»: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7"),
        Invalid("EncodeTrailingText", {"-e", "1.3 "},
                "«1.3 »: ожидалось БАЙТ.БИТ, байт от 1 до 6, бит от 0 до 7")),
    [](const auto& info) { return info.param.name; });
