#pragma once

#include <algorithm>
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

using status::TStatusBytes;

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
    // A piece of the line, with more to come.
    void Feed(std::string_view text);
    // The line's last piece (possibly empty): ends the line and makes the scanner ready for the
    // next one.
    TScanResult Finish(std::string_view rest = {});

private:
    static constexpr int kValueDigits = 2 * status::kByteCount;

    // At most kRunTextLimit characters of a run, in place: the scanner allocates nothing
    // while it reads.
    struct TText {
        std::array<char, kRunTextLimit> chars;
        std::size_t size = 0;
        bool cut = false;
        std::string_view View() const { return {chars.data(), size}; }
        void Clear() {
            size = 0;
            cut = false;
        }
        void Append(std::string_view more) {
            const std::size_t room = kRunTextLimit - size;
            if (more.size() > room) cut = true;
            const std::size_t count = more.size() < room ? more.size() : room;
            std::copy_n(more.data(), count, chars.data() + size);
            size += count;
        }
    };
    // Where a word or a run lies in the line. Its text is read from the piece at hand when it
    // is needed; only where a piece ends inside it are its first bytes kept, in `saved`.
    struct TSpan {
        std::uint64_t begin = 0;  // offsets in the line
        std::uint64_t end = 0;
        TText saved;  // the bytes from `begin` on that earlier pieces held
    };
    struct TWord {
        TSpan span;
        std::uint64_t digits = 0;
        std::array<std::uint8_t, kValueDigits> nibbles{};
        bool hex = true;
        bool prefixed = false;
    };
    struct TRunState {
        TSpan span;
        std::uint64_t digits = 0;
        std::array<std::uint8_t, kValueDigits> nibbles{};
        bool unpaired = false;
        int words = 0;
        std::optional<std::uint32_t> tie;  // blanks only: 0; otherwise the marks, packed
    };
    // A run kept for the message, in place: made into a TRun only for a line that fails.
    struct TCandidate {
        TText text;
        std::uint64_t digits = 0;
        bool unpaired = false;
        std::uint64_t order = 0;
        TRun Run() const { return {std::string(text.View()), text.cut, digits, unpaired}; }
    };

    void Read();
    void Save();
    TText TextOf(const TSpan& span) const;
    std::uint64_t Offset(const char* at) const {
        return lineAt_ + static_cast<std::uint64_t>(at - piece_.data());
    }
    void StartWord(const char* at);
    const char* ReadWord(const char* at, const char* end);
    void EndWord(std::uint64_t end);
    void Join();
    void Commit();
    void EndRun();
    void CloseGroup();
    static bool Weaker(const TCandidate& a, const TCandidate& b);
    void Keep(std::vector<TCandidate>& kept, bool byDigits);
    void ResetLine();

    TWord& Word() { return words_[current_]; }         // the word being read
    TWord& Pending() { return words_[current_ ^ 1]; }  // the group's last word, in no run yet

    std::string_view piece_;    // the piece being read; empty between calls
    std::uint64_t lineAt_ = 0;  // the line offset of piece_'s first byte
    bool inWord_ = false;
    bool inGroup_ = false;
    // Two, so that handing the word read on to the group is a flip of current_.
    std::array<TWord, 2> words_;
    std::size_t current_ = 0;
    std::uint32_t tie_ = 0;  // the marks of the gap being read, packed
    int marks_ = 0;
    TRunState run_;

    std::uint64_t runsSeen_ = 0;
    std::uint64_t valueCount_ = 0;
    TStatusBytes value_{};
    std::optional<TCandidate> tooLong_;
    std::vector<TCandidate> values_;  // the first runs of six bytes
    std::vector<TCandidate> short_;   // the runs with the most digits
};

}  // namespace decode
