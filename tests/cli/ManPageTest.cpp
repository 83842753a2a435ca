#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Options.h"

namespace {

// The options named in a text: "--word" anywhere, "-x" standing as a word of its own.
std::set<std::string> OptionsIn(const std::string& text) {
    static const std::regex option(R"((^|[\s\[,(])(--[a-z][a-z-]*|-[a-z])(?=$|[\s\]=,.;)]))");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[2]);
    return found;
}

// The man page as a reader sees it: roff's escaped hyphens and font changes taken out.
std::string ManPageText() {
    std::ifstream file(FPSTATUS_DECODE_MAN, std::ios::binary);
    EXPECT_TRUE(file.good()) << FPSTATUS_DECODE_MAN;
    std::stringstream text;
    text << file.rdbuf();
    std::string page = std::regex_replace(text.str(), std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(page, std::regex(R"(\\-)"), "-");
}

}  // namespace

TEST(ManPage, NamesTheSameOptionsAsHelp) {
    const std::set<std::string> help = OptionsIn(decode::HelpText());
    const std::set<std::string> man = OptionsIn(ManPageText());
    EXPECT_EQ(help, man);
    for (const char* option : {"-f", "--file", "-a", "--all", "-j", "--json", "-e", "--encode",
                               "-h", "--help", "--version", "-n", "--line-number", "--bit", "--at",
                               "--diff", "--color", "--strict", "--encoding"})
        EXPECT_EQ(help.count(option), 1u) << option;
}
