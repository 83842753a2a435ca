#include "ValueScanner.h"

#include <algorithm>

namespace decode {
namespace {

enum EKind : std::uint8_t { kOther, kHexDigit, kLetter, kX, kBlank, kMark };

// Bytes from 0x80 up (any non-ASCII character, valid or not) are kOther: they end a group,
// so a value quoted in «» or next to Cyrillic text is still found.
constexpr std::array<std::uint8_t, 256> kKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    constexpr std::string_view kWordChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    for (const char c : kWordChars) kinds[static_cast<unsigned char>(c)] = kLetter;
    for (std::size_t c = 0; c < 0x80; ++c)
        if (status::HexDigitValue(static_cast<char32_t>(c)) >= 0) kinds[c] = kHexDigit;
    kinds['x'] = kinds['X'] = kX;
    kinds[' '] = kinds['\t'] = kBlank;
    kinds[','] = kinds['-'] = kinds[':'] = kinds[';'] = kMark;
    return kinds;
}();

constexpr bool IsWordKind(std::uint8_t kind) {
    return kind >= kHexDigit && kind <= kX;
}

constexpr std::uint8_t KindOf(char c) {
    return kKinds[static_cast<unsigned char>(c)];
}

// The digit values, looked up by byte: the scanner reads every byte of a long log.
constexpr std::array<std::uint8_t, 256> kNibbles = [] {
    std::array<std::uint8_t, 256> nibbles{};
    for (std::size_t c = 0; c < 0x80; ++c) {
        const int value = status::HexDigitValue(static_cast<char32_t>(c));
        if (value >= 0) nibbles[c] = static_cast<std::uint8_t>(value);
    }
    return nibbles;
}();

// More marks than this between two words is not a separator any more.
constexpr int kMaxMarks = 4;

}  // namespace

void TValueScanner::Feed(std::string_view text) {
    piece_ = text;
    Read();
    Save();
    lineAt_ += text.size();
    piece_ = {};
}

void TValueScanner::Read() {
    const char* at = piece_.data();
    const char* const end = at + piece_.size();
    while (at < end) {
        if (inWord_) {
            at = ReadWord(at, end);
            if (at == end) break;
            EndWord(Offset(at));
        }
        if (!inGroup_) {
            // Outside a group only the start of a word matters.
            while (at < end && !IsWordKind(KindOf(*at))) ++at;
            if (at == end) break;
            StartWord(at);
            continue;
        }
        // Inside a group: the gap after its last word, up to the next word or other text.
        std::uint8_t kind = kOther;
        for (; at < end; ++at) {
            kind = KindOf(*at);
            if (kind == kMark) {
                if (++marks_ > kMaxMarks) break;
                tie_ = (tie_ << 8) | static_cast<unsigned char>(*at);
            } else if (kind != kBlank) {
                break;
            }
        }
        if (at == end) break;
        if (IsWordKind(kind)) {
            StartWord(at);
        } else {
            CloseGroup();
            ++at;
        }
    }
}

// The piece ends: each span that may still be shown keeps its bytes from this piece.
void TValueScanner::Save() {
    const std::uint64_t pieceEnd = lineAt_ + piece_.size();
    const auto save = [this, pieceEnd](TSpan& span) {
        const std::uint64_t from = span.begin + span.saved.size;
        const std::uint64_t to = std::min(pieceEnd, span.begin + kRunTextLimit);
        if (from < to) {
            span.saved.Append(piece_.substr(static_cast<std::size_t>(from - lineAt_),
                                            static_cast<std::size_t>(to - from)));
        }
    };
    if (run_.words > 0) save(run_.span);
    if (inGroup_) save(Pending().span);
    if (inWord_) save(Word().span);
}

// The first kRunTextLimit bytes of a span: those saved from earlier pieces, then the piece's.
TValueScanner::TText TValueScanner::TextOf(const TSpan& span) const {
    const std::uint64_t length = span.end - span.begin;
    const std::size_t shown =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, kRunTextLimit));
    TText text;
    text.Append(span.saved.View().substr(0, shown));
    if (text.size < shown) {
        const std::uint64_t from = span.begin + text.size;
        text.Append(piece_.substr(static_cast<std::size_t>(from - lineAt_), shown - text.size));
    }
    text.cut = length > kRunTextLimit;
    return text;
}

void TValueScanner::StartWord(const char* at) {
    inWord_ = true;
    TWord& word = Word();
    word.span.begin = Offset(at);
    word.span.saved.Clear();
    word.digits = 0;
    word.hex = true;
    word.prefixed = false;
}

// Reads word characters up to the first other one; returns where it stopped. Works on copies,
// since a store through a char pointer could change any member as far as the compiler knows.
const char* TValueScanner::ReadWord(const char* at, const char* end) {
    TWord& word = Word();
    std::uint64_t digits = word.digits;
    bool hex = word.hex;
    for (; at < end; ++at) {
        const std::uint8_t kind = KindOf(*at);
        if (kind == kHexDigit) {
            if (digits < kValueDigits)
                word.nibbles[digits] = kNibbles[static_cast<unsigned char>(*at)];
            ++digits;
        } else if (!IsWordKind(kind)) {
            break;
        } else if (hex && kind == kX && !word.prefixed && digits == 1 && word.nibbles[0] == 0) {
            // Only hex digits so far, and one of them: the word is "0", and this is 0x.
            word.prefixed = true;
            digits = 0;
        } else {
            hex = false;
        }
    }
    word.digits = digits;
    word.hex = hex;
    return at;
}

void TValueScanner::EndWord(std::uint64_t end) {
    inWord_ = false;
    TWord& word = Word();
    word.span.end = end;
    if (!word.hex || word.digits == 0) {
        if (inGroup_) CloseGroup();
        return;
    }
    if (inGroup_) {
        Join();
    } else {
        inGroup_ = true;
        current_ ^= 1;
    }
    tie_ = 0;
    marks_ = 0;
}

// The word just read follows the group's pending word across the gap just read.
void TValueScanner::Join() {
    if (!run_.tie || *run_.tie == tie_) {
        Commit();
        run_.tie = tie_;
    } else if (*run_.tie == 0) {
        // From blanks to a mark: the pending word opens the marked run.
        EndRun();
        Commit();
        run_.tie = tie_;
    } else {
        Commit();
        EndRun();
    }
    current_ ^= 1;
}

void TValueScanner::Commit() {
    const TWord& pending = Pending();
    if (run_.words == 0) {
        run_.span.begin = pending.span.begin;
        run_.span.saved = pending.span.saved;
    }
    run_.span.end = pending.span.end;
    if (run_.digits < kValueDigits) {
        // All the room, in one copy: places past the word's own digits are written again by
        // the next word, or never read.
        const auto room = static_cast<std::size_t>(kValueDigits - run_.digits);
        std::copy_n(pending.nibbles.begin(), room,
                    run_.nibbles.begin() + static_cast<std::ptrdiff_t>(run_.digits));
    }
    run_.digits += pending.digits;
    run_.unpaired = run_.unpaired || pending.digits % 2 != 0;
    ++run_.words;
}

void TValueScanner::EndRun() {
    if (run_.words > 0) {
        ++runsSeen_;
        if (run_.digits > kValueDigits) {
            if (!tooLong_)
                tooLong_ = TCandidate{TextOf(run_.span), run_.digits, run_.unpaired, runsSeen_};
        } else if (run_.digits == kValueDigits && !run_.unpaired) {
            if (valueCount_ == 0) {
                for (std::size_t i = 0; i < value_.size(); ++i)
                    value_[i] = static_cast<std::uint8_t>(run_.nibbles[2 * i] << 4 |
                                                          run_.nibbles[2 * i + 1]);
            }
            ++valueCount_;
            Keep(values_, false);
        } else {
            Keep(short_, true);
        }
    }
    run_.digits = 0;
    run_.unpaired = false;
    run_.words = 0;
    run_.tie.reset();
}

void TValueScanner::CloseGroup() {
    Commit();
    EndRun();
    inGroup_ = false;
    tie_ = 0;
    marks_ = 0;
}

// Fewer digits, or as many but later in the line.
bool TValueScanner::Weaker(const TCandidate& a, const TCandidate& b) {
    return a.digits != b.digits ? a.digits < b.digits : a.order > b.order;
}

// Keeps at most kShownRuns runs: the first ones, or those with the most digits (the first of
// equals), so that a line with many runs costs no more memory than one with a few.
void TValueScanner::Keep(std::vector<TCandidate>& kept, bool byDigits) {
    std::size_t slot = kept.size();
    if (kept.size() >= kShownRuns) {
        if (!byDigits) return;
        const auto weakest = std::min_element(kept.begin(), kept.end(), Weaker);
        if (weakest->digits >= run_.digits) return;
        slot = static_cast<std::size_t>(weakest - kept.begin());
    } else {
        kept.emplace_back();
    }
    kept[slot] = TCandidate{TextOf(run_.span), run_.digits, run_.unpaired, runsSeen_};
}

TScanResult TValueScanner::Finish(std::string_view rest) {
    piece_ = rest;
    Read();
    if (inWord_) EndWord(lineAt_ + rest.size());
    if (inGroup_) CloseGroup();

    TScanResult result;
    result.valueCount = valueCount_;
    const auto take = [&result](std::vector<TCandidate>& kept) {
        std::sort(kept.begin(), kept.end(),
                  [](const TCandidate& a, const TCandidate& b) { return a.order < b.order; });
        for (const TCandidate& candidate : kept) result.runs.push_back(candidate.Run());
    };
    if (tooLong_) {
        result.reason = EReason::TooLong;
        result.runs.push_back(tooLong_->Run());
    } else if (valueCount_ > 1) {
        result.reason = EReason::Several;
        take(values_);
    } else if (valueCount_ == 1) {
        result.value = value_;
    } else if (short_.empty()) {
        result.reason = EReason::NoDigits;
    } else {
        const auto longest = std::max_element(short_.begin(), short_.end(), Weaker);
        result.reason = longest->unpaired ? EReason::Unpaired : EReason::TooShort;
        take(short_);
    }
    ResetLine();
    return result;
}

void TValueScanner::ResetLine() {
    piece_ = {};
    lineAt_ = 0;
    inWord_ = false;
    inGroup_ = false;
    runsSeen_ = 0;
    valueCount_ = 0;
    tooLong_.reset();
    values_.clear();
    short_.clear();
}

}  // namespace decode
