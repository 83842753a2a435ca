#include "FastScan.h"

#include <array>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "CharClasses.h"
#include "Labels.h"
#include "ValueScanner.h"

namespace reading {
namespace {

using chars::TByte;

using chars::kBlank;
using chars::kDec;
using chars::kHexLetter;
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

// The first byte from `p` on that is a word's or needs a second look (kWord or kSpecial), or
// `end`: what text between words (Russian, punctuation) is skipped with; `seen` is set when a
// byte skipped may start a sent mark ('>' or one past ASCII). Sixteen bytes at a time with
// SSE2, the x86-64 baseline; a byte at a time elsewhere and for the tail.
const TByte* NextWordOrSpecial(const TByte* p, const TByte* end, bool& seen) {
#ifdef __SSE2__
    const auto inRange = [](__m128i v, char low, char high) {
        // Unsigned: v is in [low, high] when clamping it there leaves it as it is.
        const __m128i clamped =
            _mm_max_epu8(_mm_min_epu8(v, _mm_set1_epi8(high)), _mm_set1_epi8(low));
        return _mm_cmpeq_epi8(clamped, v);
    };
    const auto is = [](__m128i v, unsigned char c) {
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c)));
    };
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i letter = inRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i digit = inRange(v, '0', '9');
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(is(v, '_'), is(v, '\\')),
                                      _mm_or_si128(is(v, '$'), is(v, '|'))),
                         _mm_or_si128(is(v, ']'), _mm_or_si128(is(v, 0xC2), is(v, 0xE2))));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), special)));
        const auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, is(v, '>'))));
        if (mask != 0) {
            const int at = __builtin_ctz(mask);
            seen = seen || (marks & ((1u << at) - 1)) != 0;
            return p + at;
        }
        seen = seen || marks != 0;
    }
#endif
    for (; p < end && !(kClasses[*p] & (kWord | kSpecial)); ++p)
        seen = seen || *p >= 0x80 || *p == '>';
    return p;
}

// A Cyrillic letter that looks like a Latin digit, at `p` or ending right before it: the full
// reading makes it part of a word beside it (and names it). Any other letter of another
// script, or punctuation, is text between words there as here.
// The first two letters of an ASCII sent mark (tx, send, sent, snd, req, request, cmd, command).
bool SentStarts(TByte a, TByte b) {
    const unsigned pair = (a | 0x20u) << 8 | (b | 0x20u);
    return pair == ('t' << 8 | 'x') || pair == ('s' << 8 | 'e') || pair == ('s' << 8 | 'n') ||
           pair == ('r' << 8 | 'e') || pair == ('c' << 8 | 'm') || pair == ('c' << 8 | 'o');
}

bool LookalikeAt(const TByte* p, const TByte* end) {
    return end - p >= 2 && chars::LatinLookalike(p[0], p[1]) != '\0';
}
bool LookalikeEndsAt(const TByte* p, const TByte* begin) {
    return p - begin >= 2 && chars::LatinLookalike(p[-2], p[-1]) != '\0';
}

}  // namespace

TFastScan FastScan(std::string_view text) {
    const auto* const begin = reinterpret_cast<const TByte*>(text.data());
    const TByte* const end = begin + text.size();
    const TByte* p = begin;
    TGroup group;
    TGroup found;  // the one relevant group so far
    int relevant = 0;
    // Whether every relevant group is explained by the words before it. The full reading asks
    // at each run: a group is taken only when it is one run (equal gaps, and no joint between
    // words that are not all bytes).
    bool explained = true;
    // Whether what was read so far may hold a sent mark (MaySend): a byte past ASCII, '>', or a
    // word that starts as an ASCII sent mark does.
    bool maySend = false;
    const auto close = [&] {
        if (group.words > 0 && group.Relevant()) {
            ++relevant;
            found = group;
            if (explained) {
                // Equal gaps keep a group one run, unless a joint parts words that are not
                // all bytes.
                const bool joint = group.tie == '|' || group.tie == ']';
                const bool oneRun =
                    group.uniform && (group.words == 1 || group.byteWords == group.words || !joint);
                const auto at = static_cast<std::size_t>(group.begin - begin);
                explained =
                    oneRun &&
                    (LabelBefore(text, at).kind == TLabel::EKind::Other ||
                     (maySend && DirectionBefore(text, at).kind == TDirection::EKind::Sent));
            }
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
        // Mostly one blank or one mark between words (a mark before a word makes no label).
        if (end - p >= 2 && (kClasses[p[1]] & kWord)) {
            if (*p == ' ') {
                ++p;
            } else if (kClasses[*p] & kMark) {
                tie = *p++;
                marks = 1;
            }
        }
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
                maySend = maySend || *p >= 0x80;
            } else if (c & kBlank) {
            } else if (c & kMark) {
                tie = tie << 8 | *p;
                if (++marks > kMaxMarks) broken = true;
                // ':' and a blank after a word make that word a label.
                if (*p == ':' && p == gap && p + 1 < end && (kClasses[p[1]] & kBlank))
                    broken = true;
            } else {
                broken = true;
                maySend = maySend || *p >= 0x80 || *p == '>';
                p = NextWordOrSpecial(p + 1, end, maySend) - 1;
            }
        }
        if (p == end) break;
        // A look-alike letter right before or after a word belongs to it.
        // A look-alike's last byte is past ASCII: a gap of ASCII without a tie holds none.
        if (p > begin && (p[-1] >= 0x80 || (kClasses[p[-1]] & kTie)) &&
            (LookalikeEndsAt(p, begin) ||
             ((kClasses[p[-1]] & kTie) && LookalikeEndsAt(p - 1, begin))))
            return unsure;
        const TByte* const word = p;
        std::uint8_t any = kClasses[*p++];  // a word's byte, as the gap ended there
        for (; p < end && (kClasses[*p] & kWord); ++p) any |= kClasses[*p];
        if (p < end && *p >= 0xD0 && LookalikeAt(p, end)) return unsure;
        if (p + 1 < end && (kClasses[*p] & kTie) && (kClasses[p[1]] & kWord)) {
            // Tied into a date, a fraction or a version: no hex word. Its parts are read one by
            // one for marks, so a letter in it may be one.
            while (p < end && ((kClasses[*p] & kWord) ||
                               (p + 1 < end && (kClasses[*p] & kTie) && (kClasses[p[1]] & kWord))))
                any |= kClasses[*p++];
            maySend = maySend || (any & (kHexLetter | kOtherLetter));
            if (LookalikeAt(p, end)) return unsure;
            close();
            continue;
        }
        const auto length = static_cast<std::uint64_t>(p - word);
        std::uint64_t digits = length;
        const TByte* digitsAt = word;
        bool prefixed = false;
        if (any & kOtherLetter) {
            maySend = maySend || (length >= 2 && SentStarts(word[0], word[1]));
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
    // A line about the status is told of even when its numbers are explained.
    if (explained)
        return HasStatusLabel(text) ? unsure : TFastScan{TFastScan::EKind::Explained, {}};
    if (relevant > 1 || !found.PlainValue()) return unsure;
    TFastScan result{TFastScan::EKind::Value, {}, static_cast<std::uint32_t>(found.begin - begin)};
    for (std::size_t i = result.value.size(); i-- > 0; found.bits >>= 8)
        result.value[i] = static_cast<std::uint8_t>(found.bits & 0xFF);
    return result;
}

}  // namespace reading
