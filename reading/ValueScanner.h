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
// word of hex digits only: with 0x or \x in front, or h behind (0Ah); a word of hex letters
// alone of odd length (a, add, bed) is English, not digits. A byte word is a hex word of one
// byte: two digits, or one or two after 0x or \x. Hex words joined only by blanks (no-break
// spaces too) and at most four of the marks , - : ; form a group; ':' and a blank after a
// word end the group, since that word is a label ("ККТ 12: ..."). A group splits where the mark
// between its words changes; a word at such a change stays with the mark, since a plain blank
// is the weakest tie ("12:30:45,12 0A 00 ..." is a time with a fraction, then a value). Each
// such part is a run. A run is a value when it is six byte words, or one word of twelve
// digits; a line holds a value when exactly one run is, and no run of byte words is longer.
// Twelve decimal digits in one word among other text are a number (a tax or receipt
// number), unless a word that names the status stands right before them; a word of more than
// twelve digits is always a number. A run right after a word that names another quantity
// (MAC, ИНН, Зав. №: Labels.h) is none of the status, nor is a run after a mark of a command
// sent to the printer (">>", "TX": Labels.h). "|" or "][" alone between two words ties them as
// a mark does ([0A][00]...), and $ in front makes a hex word as 0x does.
namespace reading {

using status::TStatusBytes;

// Why a line holds no value.
enum class EReason {
    NoDigits,     // no hexadecimal word at all
    TooShort,     // the longest run has fewer than six bytes
    Unpaired,     // the longest run has a word with an odd number of digits
    TooLong,      // a run has more than six bytes
    Several,      // more than one run of six bytes
    Number,       // the only run of six bytes is a number among other text
    Cyrillic,     // a hex word holds a Cyrillic letter that looks like a Latin digit
    LineTooLong,  // the line is longer than the program reads at once
    Grouped,      // the longest run has words of more than one byte among others
    Labelled,     // the only run of six bytes follows a word that names another quantity
    Sent,         // the line's bytes follow a mark of a command sent to the printer
};

// A run as the line wrote it, for the message that explains a line without a value.
struct TRun {
    std::string text;  // hex words, blanks and marks (and a look-alike letter): printable
    bool cut = false;  // text stops after kRunTextLimit bytes
    std::uint64_t digits = 0;
    std::uint64_t bytes = 0;  // byte words, or the digits of one word in pairs
    bool unpaired = false;
    std::string cyrillic;      // the first Cyrillic look-alike letter in the run, UTF-8
    char latin = '\0';         // the Latin digit it looks like
    std::string wideWord;      // with a run of words of several bytes: the first such word
    std::string oneDigitWord;  // with an unpaired run: its first word of one digit
    std::string label;  // with Labelled: the word before the run, as the line writes it; with
                        // Sent: the mark of the command (">>", "TX")
};

struct TScanResult {
    std::optional<TStatusBytes> value;
    EReason reason = EReason::NoDigits;  // when there is no value
    std::vector<TRun> runs;              // what explains the reason, in line order
    std::vector<TRun> sixes;             // with TooLong: the runs of six bytes beside it
    std::uint64_t valueCount = 0;        // runs of six bytes
    std::uint64_t lineLength = 0;        // with LineTooLong
    int at = 0;                          // the --at the line was read with
    // With TooLong read without --at: the --at that would read the run as a reply frame, or 0.
    int frameAt = 0;
    // The line comes close to a value: a run with five byte words or more, or a word of ten
    // digits or more, that no word before it explains (Labelled, Sent); or a line about the
    // status (a status word with ':' or '=' after it) that holds none. A line that does not is
    // a log's ordinary text, or explained.
    bool close = false;

    // No value, and nothing close to one that the words before it do not explain.
    bool Explained() const {
        return !value && !close && (reason == EReason::Labelled || reason == EReason::Sent);
    }
};

inline constexpr std::size_t kRunTextLimit = 40;
inline constexpr std::size_t kShownRuns = 3;
// A longer line is refused unread: a log line is far shorter, and a line is held whole.
inline constexpr std::uint64_t kMaxLineLength = std::uint64_t{1} << 20;
// More marks than this between two words is not a separator any more.
inline constexpr int kMaxMarks = 4;
// What makes a line come close to a value.
inline constexpr std::uint64_t kCloseByteWords = 5;
inline constexpr std::uint64_t kCloseDigits = 10;

// How a value lies in its run: exactly six bytes, or with `at` (from 1) also six bytes from
// byte `at` of a longer run at least that long, as in a whole reply frame. A run of twice that
// length or more may hold two frames, and is refused.
struct TScanRules {
    int at = 0;
};

// One whole line, without its line end.
TScanResult ScanLine(std::string_view line, const TScanRules& rules = {});
// The same into a result that a loop reuses, so that its lists keep their room.
void ScanLine(std::string_view line, const TScanRules& rules, TScanResult& result);

}  // namespace reading
