#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StatusValue.h"

// Finds the one value of six status bytes in a line of free text.
//
// A word is a run of letters, digits and underscores; a '.' or '/' between two word
// characters ties them into one word (a date, a time's fraction, a version). A hex word is a
// word of hex digits only, with an optional 0x in front; a word of hex letters alone of odd
// length (a, add, bed) is English, not digits. Hex words joined only by blanks and the marks
// , - : ; form a group. A group splits where the mark between its words changes; a word at
// such a change stays with the mark, since a plain blank is the weakest tie
// ("12:30:45,12 0A 00 ..." is a time with a fraction, then a value). Each such part is a run;
// its digits, read in order, are its bytes. A line holds a value when exactly one run has
// twelve digits that pair up, and no run is longer. Twelve decimal digits in one word among
// other text are a number (a tax or receipt number), not a value.
namespace decode {

using status::TStatusBytes;

// Why a line holds no value.
enum class EReason {
    NoDigits,     // no hexadecimal word at all
    TooShort,     // the longest run has fewer than six bytes
    Unpaired,     // the longest run has a word with an odd number of digits
    TooLong,      // a run has more than six bytes
    Several,      // more than one run of six bytes
    Number,       // the only run of six bytes is a decimal number among other text
    Cyrillic,     // a hex word holds a Cyrillic letter that looks like a Latin digit
    LineTooLong,  // the line is longer than the program reads at once
};

// A run as the line wrote it, for the message that explains a line without a value.
struct TRun {
    std::string text;  // hex words, blanks and marks (and a look-alike letter): printable
    bool cut = false;  // text stops after kRunTextLimit bytes
    std::uint64_t digits = 0;
    bool unpaired = false;
    std::string cyrillic;  // the first Cyrillic look-alike letter in the run, UTF-8
    char latin = '\0';     // the Latin digit it looks like
};

struct TScanResult {
    std::optional<TStatusBytes> value;
    EReason reason = EReason::NoDigits;  // when there is no value
    std::vector<TRun> runs;              // what explains the reason, in line order
    std::vector<TRun> sixes;             // with TooLong: the runs of six bytes beside it
    std::uint64_t valueCount = 0;        // runs of six bytes
    std::uint64_t lineLength = 0;        // with LineTooLong
    int at = 0;                          // the --at the line was read with
};

inline constexpr std::size_t kRunTextLimit = 40;
inline constexpr std::size_t kShownRuns = 3;
// A longer line is refused unread: a log line is far shorter, and a line is held whole.
inline constexpr std::uint64_t kMaxLineLength = std::uint64_t{1} << 20;

// How a value lies in its run: exactly six bytes (at == 0), or six bytes from byte `at`
// (from 1) of a run at least that long, as in a whole reply frame.
struct TScanRules {
    int at = 0;
};

// One whole line, without its line end.
TScanResult ScanLine(std::string_view line, const TScanRules& rules = {});
// The same into a result that a loop reuses, so that its lists keep their room.
void ScanLine(std::string_view line, const TScanRules& rules, TScanResult& result);

}  // namespace decode
