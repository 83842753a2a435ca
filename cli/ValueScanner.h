#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StatusValue.h"

// Finds the one value of six status bytes in a line of free text, fed in pieces of any size,
// so that a line of any length is read in constant memory.
//
// A hexadecimal word is a whole word (letters, digits, underscore) made of hex digits, with
// an optional 0x in front. Words joined only by blanks and the marks , - : ; form a group.
// A group splits where the mark between its words changes; a word at such a change belongs
// to the side of the mark, since a plain blank is the weakest tie ("12:30:45 0A 00 ..." is a
// time stamp, then a value). Each such part is a run; its digits, read in order, are its
// bytes. A line holds a value when exactly one run has twelve digits that pair up, and no
// run is longer.
namespace decode {

// Why a line holds no value.
enum class EReason {
    NoDigits,  // no hexadecimal word at all
    TooShort,  // the longest run has fewer than six bytes
    Unpaired,  // the longest run has a word with an odd number of digits
    TooLong,   // a run has more than six bytes
    Several,   // more than one run of six bytes
};

// A run as the line wrote it, for the message that explains a line without a value.
struct TRun {
    std::string text;  // only hex words, blanks and marks, so always printable ASCII or tab
    bool cut = false;  // text stops after kRunTextLimit characters
    std::uint64_t digits = 0;
    bool unpaired = false;
};

struct TScanResult {
    std::optional<TStatusBytes> value;
    EReason reason = EReason::NoDigits;  // when there is no value
    std::vector<TRun> runs;              // what explains the reason, in line order
    std::uint64_t valueCount = 0;        // runs of six bytes
};

inline constexpr std::size_t kRunTextLimit = 40;
inline constexpr std::size_t kShownRuns = 3;

class TValueScanner {
public:
    void Feed(std::string_view text);
    // Ends the line fed so far and makes the scanner ready for the next one.
    TScanResult Finish();

private:
    static constexpr int kValueDigits = 2 * status::kByteCount;

    struct TText {
        std::string text;
        bool cut = false;
        void Append(std::string_view more);
        void Clear();
    };
    struct TWord {
        TText text;
        std::uint64_t digits = 0;
        std::array<std::uint8_t, kValueDigits> nibbles{};
        bool hex = true;
        bool prefixed = false;
        bool zeroOnly = false;  // so far just "0", so an x may follow as the 0x prefix
    };
    struct TRunState {
        TText text;
        std::uint64_t digits = 0;
        std::array<std::uint8_t, kValueDigits> nibbles{};
        bool unpaired = false;
        int words = 0;
        std::optional<std::uint32_t> tie;  // blanks only: 0; otherwise the marks, packed
    };
    struct TGap {
        TText text;
        std::uint32_t tie = 0;
        int marks = 0;
    };
    struct TCandidate {
        TRun run;
        std::uint64_t order = 0;
    };

    void StartWord(char c);
    void WordChar(char c, std::uint8_t kind);
    void EndWord();
    void Join();
    void Commit();
    void EndRun();
    void CloseGroup();
    void Keep(std::vector<TCandidate>& kept, bool byDigits);
    void ResetLine();

    bool inWord_ = false;
    bool inGroup_ = false;
    TWord word_;     // the word being read
    TWord pending_;  // the group's last word, not yet given to a run
    TText pendingGap_;
    TGap gap_;
    TRunState run_;

    std::uint64_t runsSeen_ = 0;
    std::uint64_t valueCount_ = 0;
    TStatusBytes value_{};
    std::optional<TRun> tooLong_;
    std::vector<TCandidate> values_;  // the first runs of six bytes
    std::vector<TCandidate> short_;   // the runs with the most digits
};

// One whole line.
TScanResult ScanLine(std::string_view line);

}  // namespace decode
