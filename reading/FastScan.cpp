#include "FastScan.h"

#include <array>
#include <cstdint>

#include "CharClasses.h"
#include "Labels.h"
#include "ValueScanner.h"

namespace reading {
namespace {

using chars::TByte;

using chars::kBlank;
using chars::kDec;
using chars::kMark;
using chars::kOtherLetter;
using chars::kTie;
using chars::kWord;
// Its own classes: the bytes that need a second look share the bit of the full reading's kLead.
constexpr std::uint8_t kSpecial = 128;  // \, $, | and ], or what may start a no-break space

constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (std::size_t c = 0; c < 0x80; ++c) classes[c] = chars::kClasses[c] & 0x7F;
    classes['\\'] = classes['$'] = classes['|'] = classes[']'] = kSpecial;
    classes[0xC2] = classes[0xE2] = kSpecial;
    return classes;
}();

// What the groups of a line add up to: one that might make a value, a refusal or a message.
// The full reading splits a group into runs where the mark between words changes, so a run
// lies within a stretch of equal gaps: the most any stretch holds bounds every run.
struct TGroup {
    const TByte* begin = nullptr;
    int words = 0;
    int byteWords = 0;
    std::uint64_t maxWord = 0;
    std::uint32_t tie = 0;
    bool uniform = true;
    std::uint64_t bits = 0;
    // The stretch of equal gaps that ends at the last word, and the most of any stretch.
    std::uint32_t stretchTie = 0;
    std::uint64_t stretchDigits = 0, maxDigits = 0;
    int stretchBytes = 0, maxBytes = 0;
    std::uint64_t lastDigits = 0;
    int lastByte = 0;

    bool Relevant() const {
        return static_cast<std::uint64_t>(maxBytes) >= kCloseByteWords || maxWord >= kCloseDigits ||
               maxDigits >= 2 * status::kByteCount;
    }
    bool PlainValue() const {
        return words == static_cast<int>(status::kByteCount) && byteWords == words && uniform;
    }
};

}  // namespace

TFastScan FastScan(std::string_view text) {
    const auto* const begin = reinterpret_cast<const TByte*>(text.data());
    const TByte* const end = begin + text.size();
    const TByte* p = begin;
    TGroup group;
    TGroup found;  // the one relevant group so far
    int relevant = 0;
    const auto close = [&] {
        if (group.words > 0 && group.Relevant()) {
            ++relevant;
            found = group;
        }
        group.words = 0;  // the rest is set by the group's first word
    };
    const TFastScan unsure;
    while (true) {
        // The gap: blanks and a few marks keep the group; anything else breaks it, and then
        // only the next word or a byte that needs a second look matters.
        std::uint32_t tie = 0;
        int marks = 0;
        bool broken = false;
        const TByte* const gap = p;
        for (; p < end; ++p) {
            const std::uint8_t c = kClasses[*p];
            if (c & kWord) break;
            if (c & kSpecial) {
                if (chars::EscapeStarts(p, end) || chars::DollarStarts(p, end) ||
                    chars::NoBreakSpace(p, end))
                    return unsure;
                if (const std::size_t joint = p == gap && p != begin ? chars::JointAt(p, end) : 0) {
                    tie = tie << 8 | *p;
                    if (++marks > kMaxMarks) broken = true;
                    p += joint - 1;
                    continue;
                }
                broken = true;
            } else if (c & kBlank) {
            } else if (c & kMark) {
                tie = tie << 8 | *p;
                if (++marks > kMaxMarks) broken = true;
                // ':' and a blank after a word make that word a label.
                if (*p == ':' && p == gap && p + 1 < end && (kClasses[p[1]] & kBlank))
                    broken = true;
            } else {
                broken = true;
                while (p + 1 < end && !(kClasses[p[1]] & (kWord | kSpecial))) ++p;
            }
        }
        if (p == end) break;
        // A letter of another script right before or after a word may be a look-alike.
        if (p > begin &&
            (p[-1] >= 0x80 || ((kClasses[p[-1]] & kTie) && p - begin >= 2 && p[-2] >= 0x80)))
            return unsure;
        const TByte* const word = p;
        std::uint8_t any = 0;
        for (; p < end && (kClasses[*p] & kWord); ++p) any |= kClasses[*p];
        if (p < end && *p >= 0x80) return unsure;
        if (p + 1 < end && (kClasses[*p] & kTie) && (kClasses[p[1]] & kWord)) {
            // Tied into a date, a fraction or a version: no hex word.
            while (p < end && ((kClasses[*p] & kWord) ||
                               (p + 1 < end && (kClasses[*p] & kTie) && (kClasses[p[1]] & kWord))))
                ++p;
            if (p < end && *p >= 0x80) return unsure;
            close();
            continue;
        }
        const auto length = static_cast<std::uint64_t>(p - word);
        std::uint64_t digits = length;
        const TByte* digitsAt = word;
        bool prefixed = false;
        if (any & kOtherLetter) {
            if (length > 2 && word[0] == '0' && (word[1] | 0x20) == 'x') {
                prefixed = true;
                digitsAt = word + 2;
                digits = length - 2;
                any = 0;
                for (const TByte* c = digitsAt; c < p; ++c) any |= kClasses[*c];
            } else if ((p[-1] | 0x20) == 'h') {
                std::uint8_t rest = 0;
                for (const TByte* c = word; c + 1 < p; ++c) rest |= kClasses[*c];
                if (!(rest & kOtherLetter)) return unsure;  // maybe a byte such as 0Ah
            }
            if (any & kOtherLetter) {
                close();
                continue;
            }
        }
        if (!prefixed && !(any & kDec) && digits % 2 != 0) {
            close();  // English
            continue;
        }
        const int byte = digits == 2 || (prefixed && digits == 1);
        if (broken || group.words == 0) {
            close();
            group = TGroup{};
            group.begin = word;
        } else {
            if (group.words == 1) {
                group.tie = tie;
            } else if (tie != group.tie) {
                group.uniform = false;
            }
            if (group.words == 1 || tie != group.stretchTie) {
                // A new stretch, which may take the word before it along.
                group.stretchTie = tie;
                group.stretchDigits = group.lastDigits;
                group.stretchBytes = group.lastByte;
            }
        }
        ++group.words;
        group.stretchDigits += digits;
        group.stretchBytes += byte;
        if (group.stretchDigits > group.maxDigits) group.maxDigits = group.stretchDigits;
        if (group.stretchBytes > group.maxBytes) group.maxBytes = group.stretchBytes;
        group.lastDigits = digits;
        group.lastByte = byte;
        if (digits > group.maxWord) group.maxWord = digits;
        if (byte) {
            ++group.byteWords;
            const std::uint8_t value = static_cast<std::uint8_t>(
                digits == 2 ? chars::kNibbles[digitsAt[0]] << 4 | chars::kNibbles[digitsAt[1]]
                            : chars::kNibbles[digitsAt[0]]);
            group.bits = group.bits << 8 | value;
        }
    }
    close();
    if (relevant == 0)
        return HasStatusLabel(text) ? unsure : TFastScan{TFastScan::EKind::Ordinary, {}};
    if (relevant > 1 || !found.PlainValue()) return unsure;
    const auto at = static_cast<std::size_t>(found.begin - begin);
    if (LabelBefore(text, at).kind == TLabel::EKind::Other ||
        DirectionBefore(text, at).kind == TDirection::EKind::Sent)
        return unsure;
    TFastScan result{TFastScan::EKind::Value, {}};
    for (std::size_t i = result.value.size(); i-- > 0; found.bits >>= 8)
        result.value[i] = static_cast<std::uint8_t>(found.bits & 0xFF);
    return result;
}

}  // namespace reading
