#include "ValueScanner.h"

#include <array>
#include <string_view>

#include "CharClasses.h"
#include "Labels.h"

namespace reading {
namespace {

using namespace chars;

constexpr std::uint64_t kValueDigits = 2 * status::kByteCount;

struct TWordSpan {
    const TByte* begin;
    const TByte* end;
    std::uint64_t digits;
    bool decimal;           // decimal digits only, no 0x: may be a number rather than bytes
    bool byte;              // one byte: two digits, or one or two after 0x or \x, or 0Ah
    std::uint8_t value;     // with byte
    const TByte* cyrillic;  // the first look-alike letter, or nullptr
};

struct TRunSpan {
    const TByte* begin = nullptr;
    const TByte* end = nullptr;
    std::uint64_t digits = 0;
    std::uint64_t byteWords = 0;
    std::uint64_t maxWord = 0;  // the digits of its longest word
    bool unpaired = false;
    bool decimal = false;  // one decimal word
    const TByte* cyrillic = nullptr;
    const TByte* wide = nullptr;  // the first word of several bytes
    const TByte* wideEnd = nullptr;
    const TByte* odd = nullptr;  // the first word of an odd number of digits
    const TByte* oddEnd = nullptr;
    std::uint64_t bits = 0;   // the value's bytes, of a run of byte words
    std::uint64_t first = 0;  // its first six bytes, of a run of exactly six
    int words = 0;
    TLabel label;

    bool AllBytes() const { return byteWords == static_cast<std::uint64_t>(words); }
    // Bytes as a run of byte words counts them, or as one word's digits pair up.
    std::uint64_t Bytes() const { return AllBytes() ? byteWords : digits / 2; }
};

class TScan {
public:
    TScan(std::string_view line, const TScanRules& rules)
        : line_(line),
          begin_(reinterpret_cast<const TByte*>(line.data())),
          end_(begin_ + line.size()),
          rules_(rules),
          needBytes_(rules.at > 0 ? static_cast<std::uint64_t>(rules.at - 1) + status::kByteCount
                                  : status::kByteCount),
          direction_(line) {}

    void Run(TScanResult& result) {
        const TByte* at = begin_;
        while (at < end_) {
            // The gap up to the next word: blanks and a few marks keep a group together.
            std::uint32_t tie = 0;
            int marks = 0;
            bool broken = false;
            const TByte* const gap = at;
            for (; at < end_; ++at) {
                const std::uint8_t c = ClassOf(*at);
                if (c & kWord) break;
                if (c & kLead) {
                    if (at + 1 < end_ && LatinLookalike(at[0], at[1])) break;
                    if (const std::size_t blank = NoBreakSpace(at, end_)) {
                        at += blank - 1;
                        continue;
                    }
                }
                if (*at == '\\' && EscapeStarts(at, end_)) break;
                if (*at == '$' && DollarStarts(at, end_)) break;
                if (c & kMark) {
                    tie = tie << 8 | *at;
                    broken = broken || ++marks > kMaxMarks;
                    // ':' and a blank after a word make that word a label.
                    if (*at == ':' && at == gap && at + 1 < end_ && IsBlankAt(at + 1, end_))
                        broken = true;
                } else if (const std::size_t joint =
                               at == gap && at != begin_ ? JointAt(at, end_) : 0) {
                    tie = tie << 8 | *at;
                    broken = broken || ++marks > kMaxMarks;
                    at += joint - 1;  // onto the joint's last byte: the word is next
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
        // A line about the status that holds none is told of, whatever follows its label.
        if (!result.value && !result.close && result.reason != EReason::Sent &&
            HasStatusLabel(line_))
            result.close = true;
    }

private:
    static bool IsBlankAt(const TByte* at, const TByte* end) {
        return (ClassOf(*at) & kBlank) || NoBreakSpace(at, end) != 0;
    }

    // Reads the word at `at` and hands it to the group; returns where it ends.
    const TByte* ReadWord(const TByte* at, std::uint32_t tie) {
        const TByte* const start = at;
        if (*at == '\\') return ReadEscape(at, 2, tie);
        if (*at == '$') return ReadEscape(at, 1, tie);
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
        if (tied) {
            CloseGroup();
            return at;
        }
        const TByte* digitsAt = start;
        const TByte* digitsEnd = at;
        bool prefixed = false;
        if ((any & kOtherLetter) && at - start > 2 && start[0] == '0' && (start[1] | 0x20) == 'x') {
            // 0x in front: the rest decides.
            digitsAt = start + 2;
            prefixed = true;
            any = 0;
            for (const TByte* c = digitsAt; c < at; ++c) {
                if (ClassOf(*c) & kLead)
                    ++c;  // a look-alike's two bytes
                else
                    any |= ClassOf(*c);
            }
        } else if ((any & kOtherLetter) && !cyrillic && (at[-1] | 0x20) == 'h') {
            // h behind, as assemblers write a byte: 0Ah, 0FFh.
            any = 0;
            for (const TByte* c = start; c + 1 < at; ++c) any |= ClassOf(*c);
            const auto length = at - 1 - start;
            if (!(any & kOtherLetter) && (length == 2 || (length == 3 && start[0] == '0'))) {
                const std::uint8_t value =
                    static_cast<std::uint8_t>(kNibbles[at[-3]] << 4 | kNibbles[at[-2]]);
                AddWord({start, at, 2, false, true, value, nullptr}, tie);
                return at;
            }
            any = kOtherLetter;
        }
        const bool ascii = static_cast<std::uint64_t>(digitsEnd - digitsAt) > 2 * lookalikes;
        if (!ascii || (any & kOtherLetter)) {
            CloseGroup();
            return at;
        }
        const std::uint64_t digits = static_cast<std::uint64_t>(digitsEnd - digitsAt) - lookalikes;
        if (!cyrillic && !prefixed && !(any & kDec) && digits % 2 != 0) {
            // A word of hex letters alone and of odd length is English (a, add, bed).
            CloseGroup();
            return at;
        }
        // A look-alike's word counts as the byte it was meant to be, to be named as such.
        const bool byte = digits == 2 || (prefixed && digits == 1);
        const std::uint8_t value =
            byte ? static_cast<std::uint8_t>(digits == 2 ? kNibbles[digitsAt[0]] << 4 |
                                                               kNibbles[digitsAt[1]]
                                                         : kNibbles[digitsAt[0]])
                 : 0;
        AddWord({start, at, digits, !prefixed && !(any & kHexLetter) && !cyrillic, byte, value,
                 cyrillic},
                tie);
        return at;
    }

    // \x (or $, `prefix` bytes) and one or more hex digits, as C (or Pascal) writes a byte:
    // the next backslash starts the next.
    const TByte* ReadEscape(const TByte* at, int prefix, std::uint32_t tie) {
        const TByte* const start = at;
        at += prefix;
        const TByte* const digitsAt = at;
        std::uint8_t any = 0;
        for (; at < end_ && (ClassOf(*at) & kWord); ++at) any |= ClassOf(*at);
        const bool tiedOn = at + 1 < end_ && (ClassOf(*at) & kTie) && (ClassOf(at[1]) & kWord);
        if ((any & kOtherLetter) || tiedOn ||
            (at < end_ && (ClassOf(*at) & kLead) && at + 1 < end_ &&
             LatinLookalike(at[0], at[1]))) {
            // Not a byte after all: the word goes on as any word would.
            CloseGroup();
            while (at < end_ &&
                   ((ClassOf(*at) & kWord) ||
                    (at + 1 < end_ && (ClassOf(*at) & kTie) && (ClassOf(at[1]) & kWord)) ||
                    ((ClassOf(*at) & kLead) && at + 1 < end_ && LatinLookalike(at[0], at[1]))))
                at += (ClassOf(*at) & kLead) ? 2 : 1;
            return at;
        }
        const auto digits = static_cast<std::uint64_t>(at - digitsAt);
        const bool byte = digits <= 2;
        const std::uint8_t value =
            byte ? static_cast<std::uint8_t>(digits == 2 ? kNibbles[digitsAt[0]] << 4 |
                                                               kNibbles[digitsAt[1]]
                                                         : kNibbles[digitsAt[0]])
                 : 0;
        AddWord({start, at, digits, false, byte, value, nullptr}, tie);
        return at;
    }

    // The word follows the group's pending word across a gap of `tie`. A word between two
    // different ties goes with a mark rather than a blank, and with the left of two marks.
    void AddWord(const TWordSpan& word, std::uint32_t tie) {
        // A joint ties bytes alone: 0A|00|80 is a run, 0A0080000004|000000000001 two values.
        if (inGroup_ && (tie == '|' || tie == ']') && !(word.byte && pending_.byte)) CloseGroup();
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
            run_ = TRunSpan{};
            run_.begin = word.begin;
            run_.decimal = word.decimal;
            run_.cyrillic = word.cyrillic;
        } else {
            run_.decimal = false;
            if (!run_.cyrillic) run_.cyrillic = word.cyrillic;
        }
        run_.end = word.end;
        run_.digits += word.digits;
        if (word.digits > run_.maxWord) run_.maxWord = word.digits;
        if (word.byte) {
            const std::uint64_t index = run_.byteWords++;
            if (index + status::kByteCount >= needBytes_ && index < needBytes_)
                run_.bits = run_.bits << 8 | word.value;
            if (index < status::kByteCount) run_.first = run_.first << 8 | word.value;
        } else {
            if (word.digits % 2 != 0 && !run_.odd) {
                run_.odd = word.begin;
                run_.oddEnd = word.end;
            }
            run_.unpaired = run_.unpaired || word.digits % 2 != 0;
            if (!run_.wide && word.digits > 2) {
                run_.wide = word.begin;
                run_.wideEnd = word.end;
            }
        }
        ++run_.words;
    }

    void EndRun() {
        if (run_.words == 0) return;
        TRunSpan run = run_;
        run_.words = 0;
        const bool allBytes = run.AllBytes();
        const bool one = run.words == 1;
        const bool close = run.byteWords >= kCloseByteWords || run.maxWord >= kCloseDigits;
        if (close ||
            (allBytes ? run.byteWords >= status::kByteCount : run.digits >= kValueDigits)) {
            // Bytes sent to the printer, or a number that a word names as another quantity,
            // are explained by the words before them.
            const auto at = static_cast<std::size_t>(run.begin - begin_);
            if (maySend_ < 0) maySend_ = MaySend(line_);
            const TDirection direction = maySend_ ? direction_.At(at) : TDirection{};
            if (direction.kind == TDirection::EKind::Sent) {
                if (!sent_.words) {
                    sent_ = run;
                    sent_.label = {TLabel::EKind::None, direction.mark};
                }
                return;
            }
            run.label = LabelBefore(line_, at);
            if (run.label.kind == TLabel::EKind::Other) {
                if (!labelled_.words) labelled_ = run;
                return;
            }
        }
        if (close) close_ = true;
        const bool exact = rules_.at == 0;
        if (one && !allBytes && exact && run.digits > kValueDigits) {
            // A word of more digits than a value is a number (a serial number, a long tax one).
            if (!longNumber_.words) longNumber_ = run;
            return;
        }
        const std::uint64_t bytes = run.Bytes();
        // With --at, a run of exactly six bytes is still a value: a log holds frames and plain
        // values side by side.
        const bool candidate = (allBytes || one) && !run.unpaired &&
                               (bytes == status::kByteCount ||
                                (!exact && bytes >= needBytes_ && bytes < 2 * needBytes_));
        if (candidate) {
            if (sixCount_ < kShownRuns) sixes_[sixCount_] = run;
            ++sixCount_;
            if (run.cyrillic) {
                if (!cyrillicSix_.words) cyrillicSix_ = run;
                ++cyrillicSixes_;
            } else if (run.decimal && run.label.kind != TLabel::EKind::Status) {
                if (!number_.words) number_ = run;
                ++numbers_;
            } else if (!value_.words) {
                value_ = run;
            }
            return;
        }
        const bool tooLong =
            exact ? (allBytes ? bytes > status::kByteCount : !one && run.digits > kValueDigits)
                  : (allBytes || one) && !run.unpaired && bytes >= 2 * needBytes_;
        if (tooLong) {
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

    static std::string Cut(const TByte* begin, const TByte* end, bool& cut) {
        std::size_t length = static_cast<std::size_t>(end - begin);
        cut = length > kRunTextLimit;
        if (cut) {
            length = kRunTextLimit;
            // Never half a letter.
            while (length > 0 && (begin[length] & 0xC0) == 0x80) --length;
        }
        return std::string(reinterpret_cast<const char*>(begin), length);
    }

    TRun Shown(const TRunSpan& run) const {
        TRun shown;
        shown.text = Cut(run.begin, run.end, shown.cut);
        shown.digits = run.digits;
        shown.bytes = run.Bytes();
        shown.unpaired = run.unpaired;
        if (run.cyrillic) {
            shown.cyrillic.assign(reinterpret_cast<const char*>(run.cyrillic), 2);
            shown.latin = LatinLookalike(run.cyrillic[0], run.cyrillic[1]);
        }
        if (run.words > 1 && !run.AllBytes() && !run.unpaired && run.wide) {
            bool cut = false;
            shown.wideWord = Cut(run.wide, run.wideEnd, cut);
        }
        if (run.unpaired && run.odd && run.oddEnd - run.odd == 1) {
            shown.oneDigitWord.assign(1, static_cast<char>(*run.odd));
        }
        shown.label = std::string(run.label.text);
        return shown;
    }

    // The six bytes of a run: of its byte words, or its one word's hex digits from the value's
    // place on, 0x skipped.
    TStatusBytes Bytes(const TRunSpan& run) const {
        const bool six = run.Bytes() == status::kByteCount;
        std::uint64_t bits = six ? run.first : run.bits;
        if (!run.AllBytes()) {
            const std::uint64_t need = six ? kValueDigits : 2 * needBytes_;
            const std::uint64_t skip = need - kValueDigits;
            std::uint64_t index = 0;
            bits = 0;
            const TByte* c = run.begin;
            if (run.end - c > 2 && c[0] == '0' && (c[1] | 0x20) == 'x') c += 2;
            for (; c < run.end && index < need; ++c) {
                const std::uint8_t nibble = kNibbles[*c];
                if (nibble < 16 && index++ >= skip) bits = bits << 4 | nibble;
            }
        }
        TStatusBytes bytes{};
        for (std::size_t i = bytes.size(); i-- > 0; bits >>= 8)
            bytes[i] = static_cast<std::uint8_t>(bits & 0xFF);
        return bytes;
    }

    // Blanks (no-break ones too) and a carriage return around it are not other text.
    bool AloneOnLine(const TRunSpan& run) const {
        for (const TByte* c = begin_; c < end_; ++c) {
            if (c == run.begin) c = run.end;
            if (c == end_ || *c == ' ' || *c == '\t' || *c == '\r') continue;
            const std::size_t blank = NoBreakSpace(c, end_);
            if (blank == 0) return false;
            c += blank - 1;
        }
        return true;
    }

    // Whether the run is a reply frame (STX, six bytes, ETX and up to two check bytes:
    // 02 0A 00 80 00 00 04 03 8B): the --at that would read its value, or 0.
    static int FrameAt(const TRunSpan& run) {
        if (!run.AllBytes() || run.cyrillic || run.byteWords > 64) return 0;
        std::array<std::uint8_t, 64> bytes{};
        std::size_t count = 0;
        for (const TByte* c = run.begin; c < run.end && count < bytes.size();) {
            if (!(ClassOf(*c) & kWord)) {
                ++c;
                continue;
            }
            const TByte* word = c;
            while (c < run.end && (ClassOf(*c) & kWord)) ++c;
            const TByte* last = c;
            if (last - word > 2 && word[0] == '0' && (word[1] | 0x20) == 'x') word += 2;
            if (word < last && (word[0] | 0x20) == 'x') ++word;  // \x, its backslash passed
            if (last - word >= 3 && (last[-1] | 0x20) == 'h') --last;
            if (last - word == 3 && word[0] == '0') ++word;
            std::uint8_t value = 0;
            for (const TByte* d = word; d < last; ++d)
                value = static_cast<std::uint8_t>(value << 4 | (kNibbles[*d] & 15));
            bytes[count++] = value;
        }
        // Exactly six bytes between STX and ETX: what a longer frame holds besides is unknown.
        constexpr std::size_t kEtx = status::kByteCount + 1;
        if (count != run.byteWords || count <= kEtx || count > kEtx + 3) return 0;
        if (bytes[0] == 0x02 && bytes[kEtx] == 0x03) return 2;
        return 0;
    }

    void Decide(TScanResult& result) const {
        result.value.reset();
        result.reason = EReason::NoDigits;
        result.runs.clear();
        result.sixes.clear();
        result.lineLength = 0;
        result.at = rules_.at;
        result.frameAt = 0;
        result.valueCount = sixCount_;
        result.close = close_;
        const auto showSixes = [&](std::vector<TRun>& into) {
            for (std::size_t i = 0; i < sixCount_ && i < kShownRuns; ++i)
                into.push_back(Shown(sixes_[i]));
        };
        if (tooLong_.words) {
            result.reason = EReason::TooLong;
            result.runs.push_back(Shown(tooLong_));
            if (rules_.at == 0) result.frameAt = FrameAt(tooLong_);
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
        if (sent_.words && !close_) {
            result.reason = EReason::Sent;
            result.runs.push_back(Shown(sent_));
            return;
        }
        if (labelled_.words && !close_) {
            result.reason = EReason::Labelled;
            result.runs.push_back(Shown(labelled_));
            return;
        }
        if (numbers_ > 0 || longNumber_.words) {
            result.reason = EReason::Number;
            result.runs.push_back(Shown(numbers_ > 0 ? number_ : longNumber_));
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
        result.reason = longest->unpaired                            ? EReason::Unpaired
                        : longest->words > 1 && !longest->AllBytes() ? EReason::Grouped
                                                                     : EReason::TooShort;
        for (std::size_t i = 0; i < shortCount_; ++i) result.runs.push_back(Shown(shorts_[i]));
    }

    const std::string_view line_;
    const TByte* const begin_;
    const TByte* const end_;
    const TScanRules rules_;
    const std::uint64_t needBytes_;  // bytes up to the value's end

    bool inGroup_ = false;
    TWordSpan pending_{};  // the group's last word, in no run yet
    std::uint32_t pendingTie_ = 0;
    bool hasLeft_ = false;  // the pending word follows another across pendingTie_
    bool cutLeft_ = false;  // ... and does not join it
    TRunSpan run_;
    bool close_ = false;

    std::uint64_t sixCount_ = 0;
    std::uint64_t numbers_ = 0;
    std::uint64_t cyrillicSixes_ = 0;
    std::array<TRunSpan, kShownRuns> sixes_{};
    TRunSpan value_, number_, longNumber_, cyrillicSix_, tooLong_, cyrillicShort_, labelled_, sent_;
    TDirectionReader direction_;
    int maySend_ = -1;  // whether the line may hold a sent mark, once asked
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

}  // namespace reading
