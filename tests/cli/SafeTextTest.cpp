/*
 * Runs one table of strings through AppendJsonString and Printable, so that each input is checked
 * both as a quoted JSON string and as text for a terminal. The rows go from plain text through
 * control characters to broken UTF-8, and each carries both expected results.
 */
#include <gtest/gtest.h>

#include <string>

#include "SafeText.h"

using decode::AppendJsonString;
using decode::Printable;

namespace {

struct TSafeCase {
    std::string name;
    std::string input;
    std::string json;
    std::string printable;
};

void PrintTo(const TSafeCase& c, std::ostream* os) {
    *os << c.name;
}

// The surrounding quotes come from AppendJsonString itself, which adds to the string it is given.
std::string Json(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

}  // namespace

class SafeText : public ::testing::TestWithParam<TSafeCase> {};

TEST_P(SafeText, AsJsonString) {
    EXPECT_EQ(Json(GetParam().input), GetParam().json);
}
TEST_P(SafeText, ForATerminal) {
    EXPECT_EQ(Printable(GetParam().input), GetParam().printable);
}

// Broken UTF-8 is replaced byte by byte: E2 82 before z gives two replacements, and z survives. A
// valid C1 control is two bytes but becomes one question mark, while JSON keeps it. The explicit
// length 3 keeps the leading zero byte in the input.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeText,
    ::testing::Values(
        TSafeCase{"Plain", "printer.log", "\"printer.log\"", "printer.log"},
        TSafeCase{"Cyrillic", "журнал", "\"журнал\"", "журнал"},
        TSafeCase{"FourByteCharacter", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"",
                  "\xF0\x9F\x98\x80"},
        TSafeCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\c"},
        TSafeCase{"NamedControls", "a\nb\tc\rd", "\"a\\nb\\tc\\rd\"", "a?b?c?d"},
        TSafeCase{"OtherControls", std::string("\0\x1b\x7f", 3), "\"\\u0000\\u001b\\u007f\"",
                  "???"},
        TSafeCase{"C1Control",
                  "\xC2\x9B"
                  "2J",
                  "\"\xC2\x9B"
                  "2J\"",
                  "?2J"},
        TSafeCase{"LineSeparators", "\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\"",
                  "\xE2\x80\xA8\xE2\x80\xA9"},
        TSafeCase{"LoneContinuationByte", "a\x80z", "\"a\\ufffdz\"", "a?z"},
        TSafeCase{"InvalidLeadByte", "\xFF\xFE", "\"\\ufffd\\ufffd\"", "??"},
        TSafeCase{"CutSequence", "\xD0", "\"\\ufffd\"", "?"},
        TSafeCase{"CutSequenceBeforeAscii", "\xE2\x82z", "\"\\ufffd\\ufffdz\"", "??z"},
        TSafeCase{"Overlong", "\xC0\xAF", "\"\\ufffd\\ufffd\"", "??"},
        TSafeCase{"Surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\"", "???"},
        TSafeCase{"BeyondUnicode", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"", "????"}),
    [](const auto& info) { return info.param.name; });
