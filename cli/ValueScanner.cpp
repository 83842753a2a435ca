#include "ValueScanner.h"

#include <array>
#include <string_view>

namespace decode {
namespace {

using TByte = unsigned char;

// One table classifies every byte; a byte may be in several classes.
enum : std::uint8_t {
    kWord = 1,         // letters, digits, underscore
    kDec = 2,          // 0-9
    kHexLetter = 4,    // a-f A-F
    kOtherLetter = 8,  // the other letters and underscore
    kBlank = 16,       // space, tab
    kMark = 32,        // , - : ;
    kTie = 64,         // . /, which tie two word characters into one word
    kLead = 128        // the first byte of a two-byte Cyrillic letter
};

constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
    for (const char c : kLetters) classes[static_cast<unsigned char>(c)] = kWord | kOtherLetter;
    for (std::size_t c = 0; c < 0x80; ++c) {
        if (status::HexDigitValue(static_cast<char32_t>(c)) < 0) continue;
        classes[c] = kWord | (c <= '9' ? kDec : kHexLetter);
    }
    classes[' '] = classes['\t'] = kBlank;
    classes[','] = classes['-'] = classes[':'] = classes[';'] = kMark;
    classes['.'] = classes['/'] = kTie;
    classes[0xD0] = classes[0xD1] = kLead;
    return classes;
}();

// A hex digit's value, looked up by byte since every byte of a long log is read; 16 for any
// other byte.
constexpr std::array<std::uint8_t, 256> kNibbles = [] {
    std::array<std::uint8_t, 256> nibbles{};
    for (std::size_t c = 0; c < nibbles.size(); ++c) {
        const int value = c < 0x80 ? status::HexDigitValue(static_cast<char32_t>(c)) : -1;
        nibbles[c] = static_cast<std::uint8_t>(value >= 0 ? value : 16);
    }
    return nibbles;
}();

constexpr std::uint8_t ClassOf(TByte c) {
    return kClasses[c];
}

// The Latin digit a Cyrillic letter (А В С Е О, а с е о) is easily taken for; '\0' for none.
constexpr char LatinLookalike(TByte lead, TByte next) {
    if (lead == 0xD0) {
        switch (next) {
            case 0x90:
                return 'A';
            case 0x92:
                return 'B';
            case 0xA1:
                return 'C';
            case 0x95:
                return 'E';
            case 0x9E:
                return '0';
            case 0xB0:
                return 'a';
            case 0xB5:
                return 'e';
            case 0xBE:
                return '0';
            default:
                return '\0';
        }
    }
    if (lead == 0xD1 && next == 0x81) return 'c';
    return '\0';
}

// More marks than this between two words is not a separator any more.
constexpr int kMaxMarks = 4;
constexpr std::uint64_t kValueDigits = 2 * status::kByteCount;

struct TWordSpan {
    const TByte* begin;
    const TByte* end;
    std::uint64_t digits;
    bool decimal;           // decimal digits only, no 0x: may be a number rather than bytes
    const TByte* cyrillic;  // the first look-alike letter, or nullptr
};

struct TRunSpan {
    const TByte* begin = nullptr;
    const TByte* end = nullptr;
    std::uint64_t digits = 0;
    bool unpaired = false;
    bool decimal = false;  // one decimal word
    const TByte* cyrillic = nullptr;
    int words = 0;
};

class TScan {
public:
    TScan(std::string_view line, const TScanRules& rules)
        : begin_(reinterpret_cast<const TByte*>(line.data())),
          end_(begin_ + line.size()),
          rules_(rules),
          need_(rules.at > 0 ? 2 * static_cast<std::uint64_t>(rules.at - 1) + kValueDigits
                             : kValueDigits) {}

    void Run(TScanResult& result) {
        const TByte* at = begin_;
        while (at < end_) {
            // The gap up to the next word: blanks and a few marks keep a group together.
            std::uint32_t tie = 0;
            int marks = 0;
            bool broken = false;
            for (; at < end_; ++at) {
                const std::uint8_t c = ClassOf(*at);
                if (c & kWord) break;
                if ((c & kLead) && at + 1 < end_ && LatinLookalike(at[0], at[1])) break;
                if (c & kMark) {
                    tie = tie << 8 | *at;
                    broken = broken || ++marks > kMaxMarks;
                } else if (!(c & kBlank)) {
                    broken = true;
                }
            }
            if (at == end_) break;
            if (broken) CloseGroup();
            at = ReadWord(at, tie);
        }
        CloseGroup();
        Decide(result);
    }

private:
    // Reads the word at `at` and hands it to the group; returns where it ends.
    const TByte* ReadWord(const TByte* at, std::uint32_t tie) {
        const TByte* const start = at;
        std::uint8_t any = 0;
        bool tied = false;
        const TByte* cyrillic = nullptr;
        std::uint64_t lookalikes = 0;
        while (true) {
            for (; at < end_ && (ClassOf(*at) & kWord); ++at) any |= ClassOf(*at);
            if (at + 1 >= end_) break;
            if ((ClassOf(*at) & kTie) && (ClassOf(at[1]) & kWord)) {
                tied = true;
                ++at;
            } else if ((ClassOf(*at) & kLead) && LatinLookalike(at[0], at[1])) {
                if (!cyrillic) cyrillic = at;
                ++lookalikes;
                at += 2;
            } else {
                break;
            }
        }
        const TByte* digitsAt = start;
        if ((any & kOtherLetter) && at - start > 2 && start[0] == '0' && (start[1] | 0x20) == 'x') {
            // 0x in front: the rest decides.
            digitsAt = start + 2;
            any = 0;
            for (const TByte* c = digitsAt; c < at; ++c) {
                if (ClassOf(*c) & kLead)
                    ++c;  // a look-alike's two bytes
                else
                    any |= ClassOf(*c);
            }
        }
        const bool ascii = static_cast<std::uint64_t>(at - digitsAt) > 2 * lookalikes;
        if (tied || !ascii || (any & kOtherLetter)) {
            CloseGroup();
            return at;
        }
        const std::uint64_t digits = static_cast<std::uint64_t>(at - digitsAt) - lookalikes;
        if (!cyrillic && !(any & kDec) && digits % 2 != 0) {
            // A word of hex letters alone and of odd length is English (a, add, bed).
            CloseGroup();
            return at;
        }
        AddWord(
            {start, at, digits, digitsAt == start && !(any & kHexLetter) && !cyrillic, cyrillic},
            tie);
        return at;
    }

    // The word follows the group's pending word across a gap of `tie`. A word between two
    // different ties goes with a mark rather than a blank, and with the left of two marks.
    void AddWord(const TWordSpan& word, std::uint32_t tie) {
        if (!inGroup_) {
            inGroup_ = true;
            pending_ = word;
            hasLeft_ = false;
            cutLeft_ = false;
            return;
        }
        cutLeft_ = cutLeft_ || (pendingTie_ == 0 && tie != 0);
        if (!hasLeft_ || cutLeft_) EndRun();
        Add(pending_);
        cutLeft_ = hasLeft_ && pendingTie_ != tie && pendingTie_ != 0;
        hasLeft_ = true;
        pending_ = word;
        pendingTie_ = tie;
    }

    void CloseGroup() {
        if (!inGroup_) return;
        if (!hasLeft_ || cutLeft_) EndRun();
        Add(pending_);
        EndRun();
        inGroup_ = false;
    }

    void Add(const TWordSpan& word) {
        if (run_.words == 0) {
            run_ = TRunSpan{word.begin, word.end, 0, false, word.decimal, word.cyrillic, 0};
        } else {
            run_.decimal = false;
            if (!run_.cyrillic) run_.cyrillic = word.cyrillic;
        }
        run_.end = word.end;
        run_.digits += word.digits;
        run_.unpaired = run_.unpaired || word.digits % 2 != 0;
        ++run_.words;
    }

    void EndRun() {
        if (run_.words == 0) return;
        const TRunSpan run = run_;
        run_.words = 0;
        const bool exact = rules_.at == 0;
        if (!run.unpaired && (exact ? run.digits == need_ : run.digits >= need_)) {
            if (sixCount_ < kShownRuns) sixes_[sixCount_] = run;
            ++sixCount_;
            if (run.cyrillic) {
                if (!cyrillicSix_.words) cyrillicSix_ = run;
                ++cyrillicSixes_;
            } else if (run.decimal) {
                if (!number_.words) number_ = run;
                ++numbers_;
            } else if (!value_.words) {
                value_ = run;
            }
            return;
        }
        if (exact && run.digits > kValueDigits) {
            if (!tooLong_.words) tooLong_ = run;
            return;
        }
        if (run.cyrillic && !cyrillicShort_.words) cyrillicShort_ = run;
        // The longest short runs, the first of equals, so that many runs cost no memory.
        if (shortCount_ < kShownRuns) {
            shorts_[shortCount_++] = run;
            return;
        }
        std::size_t weakest = 0;
        for (std::size_t i = 1; i < kShownRuns; ++i)
            if (shorts_[i].digits < shorts_[weakest].digits ||
                (shorts_[i].digits == shorts_[weakest].digits &&
                 shorts_[i].begin > shorts_[weakest].begin))
                weakest = i;
        if (shorts_[weakest].digits >= run.digits) return;
        // Kept in line order: the weakest leaves, the rest close up, the new one comes last.
        for (std::size_t i = weakest; i + 1 < kShownRuns; ++i) shorts_[i] = shorts_[i + 1];
        shorts_[kShownRuns - 1] = run;
    }

    TRun Shown(const TRunSpan& run) const {
        TRun shown;
        std::size_t length = static_cast<std::size_t>(run.end - run.begin);
        shown.cut = length > kRunTextLimit;
        if (shown.cut) {
            length = kRunTextLimit;
            // Never half a letter.
            while (length > 0 && (run.begin[length] & 0xC0) == 0x80) --length;
        }
        shown.text.assign(reinterpret_cast<const char*>(run.begin), length);
        shown.digits = run.digits;
        shown.unpaired = run.unpaired;
        if (run.cyrillic) {
            shown.cyrillic.assign(reinterpret_cast<const char*>(run.cyrillic), 2);
            shown.latin = LatinLookalike(run.cyrillic[0], run.cyrillic[1]);
        }
        return shown;
    }

    // The six bytes of a run: its hex digits from the value's place on, 0x prefixes skipped.
    TStatusBytes Bytes(const TRunSpan& run) const {
        const std::uint64_t skip = need_ - kValueDigits;
        std::uint64_t index = 0;
        std::uint64_t bits = 0;
        for (const TByte* c = run.begin; c < run.end && index < need_; ++c) {
            const std::uint8_t nibble = kNibbles[*c];
            if (nibble < 16) {
                if (index++ >= skip) bits = bits << 4 | nibble;
            } else if ((*c | 0x20) == 'x' && index-- > skip) {
                bits >>= 4;  // the 0 of 0x was no digit
            }
        }
        TStatusBytes bytes{};
        for (std::size_t i = bytes.size(); i-- > 0; bits >>= 8)
            bytes[i] = static_cast<std::uint8_t>(bits & 0xFF);
        return bytes;
    }

    // Blanks and a carriage return around it are not other text.
    bool AloneOnLine(const TRunSpan& run) const {
        for (const TByte* c = begin_; c < end_; ++c) {
            if (c == run.begin) c = run.end;
            if (c < end_ && *c != ' ' && *c != '\t' && *c != '\r') return false;
        }
        return true;
    }

    void Decide(TScanResult& result) const {
        result.value.reset();
        result.reason = EReason::NoDigits;
        result.runs.clear();
        result.sixes.clear();
        result.lineLength = 0;
        result.at = rules_.at;
        result.valueCount = sixCount_;
        const auto showSixes = [&](std::vector<TRun>& into) {
            for (std::size_t i = 0; i < sixCount_ && i < kShownRuns; ++i)
                into.push_back(Shown(sixes_[i]));
        };
        if (tooLong_.words) {
            result.reason = EReason::TooLong;
            result.runs.push_back(Shown(tooLong_));
            showSixes(result.sixes);
            return;
        }
        const std::uint64_t candidates = sixCount_ - numbers_;
        if (candidates == 0 && numbers_ == 1 && AloneOnLine(number_)) {
            result.value = Bytes(number_);
            return;
        }
        if (candidates > 1) {
            result.reason = EReason::Several;
            showSixes(result.runs);
            return;
        }
        if (candidates == 1 && value_.words) {
            result.value = Bytes(value_);
            return;
        }
        if (candidates == 1) {
            result.reason = EReason::Cyrillic;
            result.runs.push_back(Shown(cyrillicSix_));
            return;
        }
        if (numbers_ > 0) {
            result.reason = EReason::Number;
            result.runs.push_back(Shown(number_));
            return;
        }
        if (cyrillicShort_.words) {
            result.reason = EReason::Cyrillic;
            result.runs.push_back(Shown(cyrillicShort_));
            return;
        }
        if (shortCount_ == 0) return;
        const TRunSpan* longest = &shorts_[0];
        for (std::size_t i = 1; i < shortCount_; ++i)
            if (shorts_[i].digits > longest->digits) longest = &shorts_[i];
        result.reason = longest->unpaired ? EReason::Unpaired : EReason::TooShort;
        for (std::size_t i = 0; i < shortCount_; ++i) result.runs.push_back(Shown(shorts_[i]));
        return;
    }

    const TByte* const begin_;
    const TByte* const end_;
    const TScanRules rules_;
    const std::uint64_t need_;  // digits up to the value's end

    bool inGroup_ = false;
    TWordSpan pending_{};  // the group's last word, in no run yet
    std::uint32_t pendingTie_ = 0;
    bool hasLeft_ = false;  // the pending word follows another across pendingTie_
    bool cutLeft_ = false;  // ... and does not join it
    TRunSpan run_;

    std::uint64_t sixCount_ = 0;
    std::uint64_t numbers_ = 0;
    std::uint64_t cyrillicSixes_ = 0;
    std::array<TRunSpan, kShownRuns> sixes_{};
    TRunSpan value_, number_, cyrillicSix_, tooLong_, cyrillicShort_;
    std::array<TRunSpan, kShownRuns> shorts_{};
    std::size_t shortCount_ = 0;
};

}  // namespace

void ScanLine(std::string_view line, const TScanRules& rules, TScanResult& result) {
    TScan(line, rules).Run(result);
}

TScanResult ScanLine(std::string_view line, const TScanRules& rules) {
    TScanResult result;
    ScanLine(line, rules, result);
    return result;
}

}  // namespace decode
