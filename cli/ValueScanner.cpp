#include "ValueScanner.h"

#include <algorithm>

namespace decode {
namespace {

enum EKind : std::uint8_t { kOther, kHexDigit, kLetter, kX, kBlank, kMark };

// Bytes from 0x80 up (any non-ASCII character, valid or not) are kOther: they end a group,
// so a value quoted in «» or next to Cyrillic text is still found.
constexpr std::array<std::uint8_t, 256> kKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 'a'; c <= 'z'; ++c) kinds[static_cast<std::size_t>(c)] = kLetter;
    for (int c = 'A'; c <= 'Z'; ++c) kinds[static_cast<std::size_t>(c)] = kLetter;
    kinds['_'] = kLetter;
    for (int c = '0'; c <= '9'; ++c) kinds[static_cast<std::size_t>(c)] = kHexDigit;
    for (int c = 'a'; c <= 'f'; ++c) kinds[static_cast<std::size_t>(c)] = kHexDigit;
    for (int c = 'A'; c <= 'F'; ++c) kinds[static_cast<std::size_t>(c)] = kHexDigit;
    kinds['x'] = kinds['X'] = kX;
    kinds[' '] = kinds['\t'] = kBlank;
    kinds[','] = kinds['-'] = kinds[':'] = kinds[';'] = kMark;
    return kinds;
}();

constexpr std::uint8_t NibbleOf(char c) {
    if (c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return static_cast<std::uint8_t>(c - 'a' + 10);
}

// More marks than this between two words is not a separator any more.
constexpr int kMaxMarks = 4;

}  // namespace

void TValueScanner::TText::Append(std::string_view more) {
    const std::size_t room = kRunTextLimit - std::min(kRunTextLimit, text.size());
    if (more.size() > room) {
        cut = true;
        more = more.substr(0, room);
    }
    text += more;
}

void TValueScanner::TText::Clear() {
    text.clear();
    cut = false;
}

void TValueScanner::Feed(std::string_view text) {
    for (const char c : text) {
        const std::uint8_t kind = kKinds[static_cast<unsigned char>(c)];
        if (inWord_) {
            if (kind == kHexDigit || kind == kLetter || kind == kX) {
                WordChar(c, kind);
                continue;
            }
            EndWord();
        }
        switch (kind) {
            case kHexDigit:
            case kLetter:
            case kX:
                StartWord(c);
                break;
            case kBlank:
                if (inGroup_) gap_.text.Append({&c, 1});
                break;
            case kMark:
                if (!inGroup_) break;
                if (++gap_.marks > kMaxMarks) {
                    CloseGroup();
                    break;
                }
                gap_.tie = (gap_.tie << 8) | static_cast<unsigned char>(c);
                gap_.text.Append({&c, 1});
                break;
            default:
                if (inGroup_) CloseGroup();
                break;
        }
    }
}

void TValueScanner::StartWord(char c) {
    inWord_ = true;
    word_.text.Clear();
    word_.digits = 0;
    word_.hex = true;
    word_.prefixed = false;
    word_.zeroOnly = c == '0';
    WordChar(c, kKinds[static_cast<unsigned char>(c)]);
}

void TValueScanner::WordChar(char c, std::uint8_t kind) {
    word_.text.Append({&c, 1});
    if (!word_.hex) return;
    if (kind == kHexDigit) {
        if (word_.digits < kValueDigits) word_.nibbles[word_.digits] = NibbleOf(c);
        ++word_.digits;
        word_.zeroOnly = word_.zeroOnly && word_.digits == 1;
    } else if (kind == kX && word_.zeroOnly && !word_.prefixed) {
        word_.prefixed = true;
        word_.zeroOnly = false;
        word_.digits = 0;
    } else {
        word_.hex = false;
    }
}

void TValueScanner::EndWord() {
    inWord_ = false;
    if (!word_.hex || word_.digits == 0) {
        if (inGroup_) CloseGroup();
        return;
    }
    if (inGroup_) {
        Join();
    } else {
        inGroup_ = true;
        std::swap(pending_, word_);
        pendingGap_.Clear();
    }
    gap_.text.Clear();
    gap_.tie = 0;
    gap_.marks = 0;
}

// The word just read follows the group's pending word across gap_.
void TValueScanner::Join() {
    const std::uint32_t tie = gap_.tie;
    if (!run_.tie || *run_.tie == tie) {
        Commit();
        run_.tie = tie;
    } else if (*run_.tie == 0) {
        // From blanks to a mark: the pending word opens the marked run.
        EndRun();
        Commit();
        run_.tie = tie;
    } else {
        Commit();
        EndRun();
    }
    std::swap(pendingGap_, gap_.text);
    if (run_.words == 0) pendingGap_.Clear();
    std::swap(pending_, word_);
}

void TValueScanner::Commit() {
    if (run_.words > 0) run_.text.Append(pendingGap_.text);
    if (pendingGap_.cut && run_.words > 0) run_.text.cut = true;
    run_.text.Append(pending_.text.text);
    run_.text.cut = run_.text.cut || pending_.text.cut;
    for (std::uint64_t i = 0; i < pending_.digits && run_.digits + i < kValueDigits; ++i)
        run_.nibbles[run_.digits + i] = pending_.nibbles[i];
    run_.digits += pending_.digits;
    run_.unpaired = run_.unpaired || pending_.digits % 2 != 0;
    ++run_.words;
}

void TValueScanner::EndRun() {
    if (run_.words > 0) {
        ++runsSeen_;
        if (run_.digits > kValueDigits) {
            if (!tooLong_)
                tooLong_ = TRun{run_.text.text, run_.text.cut, run_.digits, run_.unpaired};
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
    run_.text.Clear();
    run_.digits = 0;
    run_.unpaired = false;
    run_.words = 0;
    run_.tie.reset();
}

void TValueScanner::CloseGroup() {
    Commit();
    EndRun();
    inGroup_ = false;
    gap_.text.Clear();
    gap_.tie = 0;
    gap_.marks = 0;
}

// Keeps at most kShownRuns runs: the first ones, or those with the most digits (the first of
// equals), so that a line with many runs costs no more memory than one with a few.
void TValueScanner::Keep(std::vector<TCandidate>& kept, bool byDigits) {
    std::size_t slot = kept.size();
    if (kept.size() >= kShownRuns) {
        if (!byDigits) return;
        const auto weakest = std::min_element(
            kept.begin(), kept.end(), [](const TCandidate& a, const TCandidate& b) {
                return a.run.digits != b.run.digits ? a.run.digits < b.run.digits
                                                    : a.order > b.order;
            });
        if (weakest->run.digits >= run_.digits) return;
        slot = static_cast<std::size_t>(weakest - kept.begin());
    } else {
        kept.emplace_back();
    }
    TCandidate& candidate = kept[slot];
    candidate.run.text.assign(run_.text.text);
    candidate.run.cut = run_.text.cut;
    candidate.run.digits = run_.digits;
    candidate.run.unpaired = run_.unpaired;
    candidate.order = runsSeen_;
}

TScanResult TValueScanner::Finish() {
    if (inWord_) EndWord();
    if (inGroup_) CloseGroup();

    TScanResult result;
    result.valueCount = valueCount_;
    const auto take = [&result](std::vector<TCandidate>& kept) {
        std::sort(kept.begin(), kept.end(),
                  [](const TCandidate& a, const TCandidate& b) { return a.order < b.order; });
        for (const TCandidate& candidate : kept) result.runs.push_back(candidate.run);
    };
    if (tooLong_) {
        result.reason = EReason::TooLong;
        result.runs.push_back(*tooLong_);
    } else if (valueCount_ > 1) {
        result.reason = EReason::Several;
        take(values_);
    } else if (valueCount_ == 1) {
        result.value = value_;
    } else if (short_.empty()) {
        result.reason = EReason::NoDigits;
    } else {
        const auto longest = std::max_element(
            short_.begin(), short_.end(), [](const TCandidate& a, const TCandidate& b) {
                return a.run.digits != b.run.digits ? a.run.digits < b.run.digits
                                                    : a.order > b.order;
            });
        result.reason = longest->run.unpaired ? EReason::Unpaired : EReason::TooShort;
        take(short_);
    }
    ResetLine();
    return result;
}

void TValueScanner::ResetLine() {
    inWord_ = false;
    inGroup_ = false;
    runsSeen_ = 0;
    valueCount_ = 0;
    tooLong_.reset();
    values_.clear();
    short_.clear();
}

TScanResult ScanLine(std::string_view line) {
    TValueScanner scanner;
    scanner.Feed(line);
    return scanner.Finish();
}

}  // namespace decode
