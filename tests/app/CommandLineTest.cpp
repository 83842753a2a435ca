#include <gtest/gtest.h>

#include <fstream>
#include <map>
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

// The manual page's source without font changes and with its minus signs as typed.
std::string ManPage() {
    std::ifstream file(FPSTATUS_MAN, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string page = std::regex_replace(text.str(), std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(page, std::regex(R"(\\-)"), "-");
}

TEST(CommandLine, TheManPageNamesTheOptionsOfTheHelp) {
    const std::string page = ManPage();
    ASSERT_FALSE(page.empty()) << FPSTATUS_MAN;
    const std::set<std::string> help = OptionsIn(commandline::HelpText());
    EXPECT_EQ(help, (std::set<std::string>{"-h", "--help", "--version"}));
    for (const std::string& option : help) EXPECT_EQ(OptionsIn(page).count(option), 1u) << option;
}

// A status's meaning as both write it: from its first letter in lower case, without a full stop.
std::string Meaning(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    // The first letter of each: Cyrillic capitals of two bytes in UTF-8.
    static const std::map<std::string, std::string> lower{
        {"О", "о"}, {"С", "с"}, {"Ш", "ш"}, {"Е", "е"}, {"В", "в"}};
    for (const auto& [upper, small] : lower)
        if (text.starts_with(upper)) return small + text.substr(upper.size());
    return text;
}

TEST(CommandLine, TheHelpAndTheManPageGiveTheSameExitStatuses) {
    std::map<int, std::string> help;
    const std::string text = commandline::HelpText();
    const std::size_t codes = text.find("Код выхода:\n");
    ASSERT_NE(codes, std::string::npos);
    std::istringstream lines(text.substr(codes));
    static const std::regex helpLine(R"(^  (\d)  (.+)$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, helpLine)) help[std::stoi(match[1])] = Meaning(match[2]);
    }

    // .SH КОД ВОЗВРАТА, then .TP, .B N and the meaning on the next line, up to the next .SH.
    std::map<int, std::string> man;
    const std::string page = ManPage();
    const std::size_t section = page.find(".SH КОД ВОЗВРАТА\n");
    ASSERT_NE(section, std::string::npos);
    std::istringstream pageLines(page.substr(section + 1));
    std::string line;
    std::getline(pageLines, line);
    static const std::regex status(R"(^\.B (\d)$)");
    while (std::getline(pageLines, line) && !line.starts_with(".SH")) {
        std::smatch match;
        std::string meaning;
        if (std::regex_match(line, match, status) && std::getline(pageLines, meaning))
            man[std::stoi(match[1])] = Meaning(meaning);
    }

    EXPECT_EQ(help, man);
    EXPECT_EQ(help.size(), 3u);
}

// What the window does beyond its options, said in both: the lists' copy and paste, the
// decoder that reads the same way, and Qt's own options.
TEST(CommandLine, TheHelpSaysWhatTheManPageSaysOfTheLists) {
    const std::string page = ManPage();
    const std::string help = commandline::HelpText();
    for (const char* fact : {"Ctrl+C", "Ctrl+V", "fpstatus-decode", "-platform", "-display",
                             "-style", "не открывая окна"}) {
        EXPECT_NE(help.find(fact), std::string::npos) << "the help lacks " << fact;
        EXPECT_NE(page.find(fact), std::string::npos) << "the manual page lacks " << fact;
    }
}

}  // namespace
