/*
 * Checks how command-line arguments are turned into an action and an error text, and that the help
 * text and the manual page agree on option names. The first part is a table of cases run through
 * one parameterised test; the second pulls option names out of both texts with OptionsIn and
 * compares them as sets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

using commandline::EAction;

struct TArgsCase {
    std::string name;
    std::vector<std::string> args;
    EAction action;
    std::string error;  // for UsageError
};

class TReadCommandLine : public testing::TestWithParam<TArgsCase> {};

// Both fields are compared in every case, so an action other than UsageError must also leave the
// error empty. The arguments exclude the program name: in the Operand case the single element is
// itself reported as surplus.
TEST_P(TReadCommandLine, DecidesBeforeQtStarts) {
    const TArgsCase& c = GetParam();
    const commandline::TCommandLine read = commandline::Read(c.args);
    EXPECT_EQ(read.action, c.action);
    EXPECT_EQ(read.error, c.error);
}

// Several rows fix that the first deciding argument wins: "--help" before "--nonsense" gives Help,
// while "-x" before "--version" is an error. The name of each row becomes part of the test's name
// through the lambda at the end, so it must be unique and made of ASCII letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Arguments, TReadCommandLine,
    testing::Values(
        TArgsCase{"None", {}, EAction::Run, ""}, TArgsCase{"Help", {"--help"}, EAction::Help, ""},
        TArgsCase{"ShortHelp", {"-h"}, EAction::Help, ""},
        TArgsCase{"Version", {"--version"}, EAction::Version, ""},
        TArgsCase{"FirstOfHelpAndVersionWins", {"--version", "--help"}, EAction::Version, ""},
        TArgsCase{"HelpEndsTheReading", {"--help", "--nonsense"}, EAction::Help, ""},
        TArgsCase{"AfterQtOptions", {"-platform", "xcb", "--version"}, EAction::Version, ""},
        // Qt's own options, with one dash or two, a value apart or after "=", stay Qt's.
        TArgsCase{"QtOptions",
                  {"-platform", "offscreen", "--style=Fusion", "-reverse", "-display", ":1"},
                  EAction::Run,
                  ""},
        TArgsCase{"EndOfOptions", {"--"}, EAction::Run, ""},
        TArgsCase{"Unknown", {"--bogus"}, EAction::UsageError, "неизвестный параметр «--bogus»"},
        TArgsCase{"UnknownWithValue",
                  {"--bogus=1"},
                  EAction::UsageError,
                  "неизвестный параметр «--bogus»"},
        TArgsCase{"SingleDashVersionIsNotOurs",
                  {"-version"},
                  EAction::UsageError,
                  "неизвестный параметр «-version»"},
        TArgsCase{"UnknownBeforeVersion",
                  {"-x", "--version"},
                  EAction::UsageError,
                  "неизвестный параметр «-x»"},
        TArgsCase{
            "Operand", {"0A0080000004"}, EAction::UsageError, "лишний аргумент «0A0080000004»"},
        TArgsCase{"OperandAfterEndOfOptions",
                  {"--", "--help"},
                  EAction::UsageError,
                  "лишний аргумент «--help»"},
        TArgsCase{"LoneDash", {"-"}, EAction::UsageError, "лишний аргумент «-»"},
        TArgsCase{"QtOptionWithoutItsValue",
                  {"-platform"},
                  EAction::UsageError,
                  "параметру «-platform» нужно значение"},
        TArgsCase{"QtFlagWithAValue",
                  {"-reverse=1"},
                  EAction::UsageError,
                  "параметр «-reverse» без значения"},
        // Control characters never reach the terminal.
        TArgsCase{"ControlCharacters",
                  {"--\x1b[2J"},
                  EAction::UsageError,
                  "неизвестный параметр «--?[2J»"}),
    [](const testing::TestParamInfo<TArgsCase>& info) { return info.param.name; });

// The options named in a text: "--word" anywhere, "-x" standing as a word of its own.
std::set<std::string> OptionsIn(const std::string& text) {
    // The delimiter after an option is only looked at, not consumed, so in "-h --help" the single
    // space can still serve as the delimiter before the second option. "-platform" is not taken as
    // "-p", because a letter follows.
    static const std::regex option(R"((^|[\s\[,(])(--[a-z][a-z-]*|-[a-z])(?=$|[\s\]=,.;)]))");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[2]);
    return found;
}

TEST(CommandLine, TheManPageNamesTheOptionsOfTheHelp) {
    std::ifstream file(FPSTATUS_MAN, std::ios::binary);
    // Stops the test here if the page cannot be opened; otherwise each option would be reported as
    // absent from an empty page.
    ASSERT_TRUE(file.good()) << FPSTATUS_MAN;
    std::stringstream text;
    text << file.rdbuf();
    // Font escapes go first, since a name right after one would have a letter before it instead of
    // a delimiter. With the next step, "\fB\-\-help\fR" becomes "\-\-help" and then "--help".
    std::string page = std::regex_replace(text.str(), std::regex(R"(\\f[BIRP])"), "");
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    const std::set<std::string> help = OptionsIn(commandline::HelpText());
    // Pins the exact set, so adding an option to the help text means changing this line. The loop
    // below checks one direction only: the page may name further options.
    EXPECT_EQ(help, (std::set<std::string>{"-h", "--help", "--version"}));
    for (const std::string& option : help) EXPECT_EQ(OptionsIn(page).count(option), 1u) << option;
}

}  // namespace
