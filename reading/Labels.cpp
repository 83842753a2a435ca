#include "Labels.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Simd.h"
#include "Utf8.h"
#ifdef FPSTATUS_X86_SIMD
#include <immintrin.h>
#endif

namespace reading {
namespace {

struct TEntry {
    std::string_view text;  // lower case, UTF-8
    // In ValueScanner.cpp, Status lets one word of twelve decimal digits among other text count as
    // a value, while Other sets aside a run long enough to be one.
    TLabel::EKind kind;
};

using enum TLabel::EKind;

constexpr std::array kEntries = std::to_array<TEntry>({
    {"status", Status},
    {"state", Status},
    {"stat", Status},
    {"st", Status},
    {"статус", Status},
    {"статус ккт", Status},
    {"состояние", Status},
    {"состояние ккт", Status},
    {"mac", Other},
    {"mac address", Other},
    {"mac-адрес", Other},
    {"hwaddr", Other},
    {"ether", Other},
    {"brd", Other},  // ip link's broadcast address
    {"физический адрес", Other},
    {"physical address", Other},
    {"ip", Other},
    {"ip-адрес", Other},
    {"инн", Other},
    {"кпп", Other},
    {"огрн", Other},
    {"фн", Other},
    {"рнм", Other},
    {"рн ккт", Other},
    {"зн", Other},
    {"зн ккт", Other},
    {"зав. №", Other},
    {"зав.№", Other},
    {"заводской №", Other},
    {"заводской номер", Other},
    {"серийный", Other},
    {"серийный №", Other},
    {"серийный номер", Other},
    {"s/n", Other},
    {"sn", Other},
    {"serial", Other},
    {"фд", Other},
    {"фп", Other},
    {"фпд", Other},
    {"№ фд", Other},
    {"№ фп", Other},
    {"окпо", Other},
    {"огрнип", Other},
    {"бик", Other},
    {"тел", Other},
    {"телефон", Other},
});

// Also sizes the folding buffer and bounds the gap skipped, so the work does not grow with the
// line.
constexpr std::size_t kLongest = 40;  // bytes, more than any entry

// The entries by the byte they end with: most words before a number end otherwise, and are
// turned away at once; the others are compared with the few entries that end as they do.
struct TBucket {
    std::array<std::uint8_t, 16> entries{};
    std::size_t count = 0;
    std::size_t longest = 0;
    bool status = false;  // one of them names the status
};
constexpr std::array<TBucket, 256> kBuckets = [] {
    std::array<TBucket, 256> buckets{};
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        TBucket& bucket = buckets[static_cast<unsigned char>(kEntries[i].text.back())];
        bucket.entries[bucket.count++] = static_cast<std::uint8_t>(i);
        if (kEntries[i].text.size() > bucket.longest) bucket.longest = kEntries[i].text.size();
        if (kEntries[i].kind == Status) bucket.status = true;
    }
    return buckets;
}();

// The last byte of the text before `end` as Fold would make it.
unsigned char FoldedLast(std::string_view line, std::size_t end) {
    // Needs end > 0. The result has to agree with Fold, or LabelBefore would turn away a label the
    // table holds: for Р (D0 A0) both end in 80.
    const auto c = static_cast<unsigned char>(line[end - 1]);
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (end < 2 || static_cast<unsigned char>(line[end - 2]) != 0xD0) return c;
    if (c >= 0x90 && c <= 0x9F) return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xA0 && c <= 0xAF) return static_cast<unsigned char>(c - 0x20);
    return c == 0x81 ? 0x91 : c;
}

// Lower case of ASCII and of the Cyrillic capitals, byte for byte the same length.
void Fold(std::string_view text, char* out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xD0 && i + 1 < text.size()) {
            // А to П stay under the lead byte D0, but the small forms of Р to Я and of Ё lie under
            // D1, so both bytes change: С (D0 A1) becomes D1 81.
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x90 && next <= 0x9F) {
                out[i] = text[i];
                out[i + 1] = static_cast<char>(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) {
                out[i] = '\xD1';
                out[i + 1] = static_cast<char>(next - 0x20);
            } else if (next == 0x81) {
                out[i] = '\xD1';
                out[i + 1] = '\x91';
            } else {
                out[i] = text[i];
                out[i + 1] = text[i + 1];
            }
            ++i;
        } else {
            out[i] = text[i];
        }
    }
}

// Needs end > 0; length is the size in bytes of the blank or mark before it. No-break spaces are
// compared whole, since their last byte may also end a letter: A0 ends Р.
bool IsLabelGap(std::string_view line, std::size_t end, std::size_t& length) {
    const auto c = static_cast<unsigned char>(line[end - 1]);
    length = 1;
    if (c == ' ' || c == '\t' || c == ':' || c == '=' || c == '#' || c == '.') return true;
    if (end >= 2 && line.substr(end - 2, 2) == "\xC2\xA0") {
        length = 2;
        return true;
    }
    if (end >= 3 && line.substr(end - 3, 3) == "\xE2\x80\xAF") {
        length = 3;
        return true;
    }
    return false;
}

// Whether the character that ends right before `end` is a letter or digit, which would make an
// entry that starts at `end` part of a longer word. Punctuation past ASCII (« », a no-break
// space, U+202F, dashes, №) stands apart, as ASCII punctuation does.
bool InWord(std::string_view line, std::size_t end) {
    const auto c = static_cast<unsigned char>(line[end - 1]);
    if (c < 0x80)
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
    // The lead byte of the character, at most three continuation bytes back.
    std::size_t begin = end - 1;
    while (begin > 0 && end - begin < 4 && (static_cast<unsigned char>(line[begin]) & 0xC0) == 0x80)
        --begin;
    const status::TUtf8Char character = status::NextUtf8(line, begin);
    // A byte of another encoding, or of a broken character: perhaps a letter.
    if (character.c == status::kBrokenUtf8 || begin + character.length != end) return true;
    const char32_t code = character.c;
    // Latin-1's symbols and the general punctuation, letter-like and arrow blocks are no letters.
    return !(code < 0xC0 || code == 0xD7 || code == 0xF7 || (code >= 0x2000 && code < 0x2C00) ||
             (code >= 0x3000 && code < 0x3040));
}

struct TMark {
    std::string_view text;  // lower case, UTF-8
    TDirection::EKind kind;
};

constexpr auto Sent = TDirection::EKind::Sent;
constexpr auto Received = TDirection::EKind::Received;

// Words, whole and in any case, that mark a line's bytes as going to the printer or coming
// from it.
constexpr std::array kWordMarks = std::to_array<TMark>({
    {"tx", Sent},          {"send", Sent},       {"sent", Sent},       {"sending", Sent},
    {"snd", Sent},         {"request", Sent},    {"req", Sent},        {"cmd", Sent},
    {"command", Sent},     {"запрос", Sent},     {"отправлено", Sent}, {"отправлена", Sent},
    {"отправлен", Sent},   {"отправка", Sent},   {"команда", Sent},    {"передано", Sent},
    {"передача", Sent},    {"rx", Received},     {"recv", Received},   {"received", Received},
    {"receive", Received}, {"rcv", Received},    {"reply", Received},  {"response", Received},
    {"resp", Received},    {"answer", Received}, {"ответ", Received},  {"получено", Received},
    {"принято", Received},
});

// Arrows: a whole run of the characters < > = - written between words.
constexpr std::array kArrowMarks = std::to_array<TMark>({
    {">>", Sent},
    {">>>", Sent},
    {"->", Sent},
    {"-->", Sent},
    {"=>", Sent},
    {"<<", Received},
    {"<<<", Received},
    {"<-", Received},
    {"<--", Received},
    {"<=", Received},
});

constexpr std::array kStatusWords =
    std::to_array<std::string_view>({"status", "state", "stat", "st", "статус", "состояние"});

bool IsArrowByte(unsigned char c) {
    return c == '<' || c == '>' || c == '=' || c == '-';
}

// The bytes a mark or a status word may start with, folded: a word that starts otherwise (a
// time stamp's digits, most words) is passed over without a look at the tables.
constexpr std::array<bool, 256> kMarkStarts = [] {
    std::array<bool, 256> starts{};
    for (const TMark& mark : kWordMarks) starts[static_cast<unsigned char>(mark.text[0])] = true;
    for (const std::string_view status : kStatusWords)
        starts[static_cast<unsigned char>(status[0])] = true;
    return starts;
}();
// The same for a Cyrillic word's first letter, by its second byte after folding (with its lead
// byte 0xD0 or 0xD1 beside it).
constexpr std::array<bool, 128> kCyrillicMarkStarts = [] {
    std::array<bool, 128> starts{};
    const auto add = [&](std::string_view text) {
        if (static_cast<unsigned char>(text[0]) >= 0x80)
            starts[static_cast<unsigned char>(text[1]) & 0x7F] = true;
    };
    for (const TMark& mark : kWordMarks) add(mark.text);
    for (const std::string_view status : kStatusWords) add(status);
    return starts;
}();

// What a byte may start in the marks' reading of a line.
enum : std::uint8_t { kOther, kKeepsArrow, kAsciiWord, kCyrillicLead, kArrow };
constexpr std::array<std::uint8_t, 256> kTokenKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_')
            kinds[static_cast<std::size_t>(c)] = kAsciiWord;
    }
    kinds[' '] = kinds['\t'] = kinds[':'] = kinds['.'] = kinds[','] = kKeepsArrow;
    kinds['<'] = kinds['>'] = kinds['='] = kinds['-'] = kArrow;
    kinds[0xD0] = kinds[0xD1] = kCyrillicLead;
    return kinds;
}();

bool MayBeMark(std::string_view token) {
    const auto c = static_cast<unsigned char>(token[0]);
    if (c < 0x80) return kMarkStarts[c >= 'A' && c <= 'Z' ? c + 32 : c];
    char folded[2];
    Fold(token.substr(0, 2), folded);
    return kCyrillicMarkStarts[static_cast<unsigned char>(folded[1]) & 0x7F];
}

bool IsAsciiWordByte(unsigned char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
}

// A Cyrillic letter's two bytes at `at`.
bool IsCyrillicAt(std::string_view line, std::size_t at) {
    const auto c = static_cast<unsigned char>(line[at]);
    return (c == 0xD0 || c == 0xD1) && at + 1 < line.size() &&
           (static_cast<unsigned char>(line[at + 1]) & 0xC0) == 0x80;
}

// Where the token at `at` ends: a word of ASCII letters and digits, a word of Cyrillic
// letters, a run of arrow characters, or one other byte.
std::size_t TokenEnd(std::string_view line, std::size_t at) {
    const auto c = static_cast<unsigned char>(line[at]);
    std::size_t i = at;
    if (IsAsciiWordByte(c)) {
        while (i < line.size() && IsAsciiWordByte(static_cast<unsigned char>(line[i]))) ++i;
    } else if (IsCyrillicAt(line, at)) {
        while (i < line.size() && IsCyrillicAt(line, i)) i += 2;
    } else if (IsArrowByte(c)) {
        while (i < line.size() && IsArrowByte(static_cast<unsigned char>(line[i]))) ++i;
    } else {
        ++i;
    }
    return i;
}

}  // namespace

TDirection TDirectionReader::At(std::size_t at) {
    // Whole tokens only, each ending at or before `at`, so that what is read does not depend
    // on the positions asked before.
    const auto* const bytes = reinterpret_cast<const unsigned char*>(line_.data());
    const std::size_t size = line_.size();
    while (read_ < size) {
        const unsigned char c = bytes[read_];
        const std::uint8_t kind = kTokenKinds[c];
        if (kind == kKeepsArrow || kind == kOther) {
            // One byte. Blanks and a few marks keep an arrow with the word before it; other
            // text does not.
            if (read_ + 1 > at) break;
            ++read_;
            if (kind == kOther) afterWordMark_ = false;
            continue;
        }
        if (kind == kAsciiWord && !kMarkStarts[c | 0x20]) {
            // A word that no mark starts as (a time stamp's digits): passed over whole.
            std::size_t end = read_ + 1;
            while (end < size && kTokenKinds[bytes[end]] == kAsciiWord) ++end;
            if (end > at) break;
            read_ = end;
            afterWordMark_ = false;
            continue;
        }
        const std::size_t end = TokenEnd(line_, read_);
        if (end > at) break;
        const std::string_view token = line_.substr(read_, end - read_);
        read_ = end;
        if (kind == kAsciiWord || (token.size() >= 2 && IsCyrillicAt(token, 0))) {
            afterWordMark_ = false;
            if (token.size() > 20 || !MayBeMark(token)) continue;  // longer than any mark
            char folded[20];
            Fold(token, folded);
            const std::string_view lower(folded, token.size());
            for (const TMark& mark : kWordMarks) {
                if (lower != mark.text) continue;
                direction_ = {mark.kind, token};
                afterWordMark_ = true;
            }
            // What a word that names the status is followed by is the printer's own answer:
            // "команда 4Ah выполнена, статус: ...".
            for (const std::string_view status : kStatusWords) {
                if (lower != status) continue;
                direction_ = {Received, token};
                afterWordMark_ = true;
            }
        } else if (kind == kArrow) {
            for (const TMark& mark : kArrowMarks) {
                if (token != mark.text) continue;
                if (!afterWordMark_) direction_ = {mark.kind, token};
                afterWordMark_ = false;
            }
        } else {
            afterWordMark_ = false;  // a lone lead byte
        }
    }
    return direction_;
}

TDirection DirectionBefore(std::string_view line, std::size_t at) {
    return TDirectionReader(line).At(at);
}

// For MaySend, by byte: a word's byte (1), the first letter of an ASCII sent mark (2), a byte
// that may start an arrow or a Cyrillic word of one (4).
constexpr std::array<std::uint8_t, 256> kSendScan = [] {
    std::array<std::uint8_t, 256> scan{};
    for (std::size_t c = 0; c < 256; ++c) {
        if (kTokenKinds[c] == kAsciiWord) scan[c] = 1;
        if (c >= 0x80 || c == '>') scan[c] = 4;
    }
    for (const unsigned char c : {'t', 's', 'r', 'c'}) {
        scan[c] |= 2;
        scan[c - 32] |= 2;
    }
    return scan;
}();

bool MaySend(std::string_view text) {
    // Every sent mark is an arrow with '>', a Cyrillic word, or an ASCII word that starts as
    // one of these.
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    bool inWord = false;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t kind = kSendScan[bytes[i]];
        if (kind & 4) return true;
        if ((kind & 2) && !inWord && i + 1 < size) {
            const unsigned pair = (bytes[i] | 0x20u) << 8 | (bytes[i + 1] | 0x20u);
            if (pair == ('t' << 8 | 'x') || pair == ('s' << 8 | 'e') || pair == ('s' << 8 | 'n') ||
                pair == ('r' << 8 | 'e') || pair == ('c' << 8 | 'm') || pair == ('c' << 8 | 'o'))
                return true;
        }
        inWord = kind & 1;
    }
    return false;
}

bool SentBefore(std::string_view line, std::size_t at) {
    return MaySend(line.substr(0, std::min(at, line.size()))) &&
           DirectionBefore(line, at).kind == TDirection::EKind::Sent;
}

namespace {

using TByte = unsigned char;

// "st" in any case at `c`, where a byte follows.
bool LatinAt(const TByte* c) {
    return (c[0] | 0x20) == 's' && (c[1] | 0x20) == 't';
}

// с or С at `c`, then т or Т, then а or о, in any case.
bool CyrillicAt(const TByte* c, const TByte* end) {
    const auto pair = [](const TByte* at, TByte lead, TByte next) {
        return at[0] == lead && at[1] == next;
    };
    return end - c >= 6 && (pair(c, 0xD1, 0x81) || pair(c, 0xD0, 0xA1)) &&
           (pair(c + 2, 0xD1, 0x82) || pair(c + 2, 0xD0, 0xA2)) &&
           (pair(c + 4, 0xD0, 0xB0) || pair(c + 4, 0xD0, 0x90) || pair(c + 4, 0xD0, 0xBE) ||
            pair(c + 4, 0xD0, 0x9E));
}

bool StatusWordAt(const TByte* c, const TByte* end) {
    return LatinAt(c) || CyrillicAt(c, end);
}

// The first start from `c` on, while a byte follows, or nullptr.
const TByte* StatusWordPlain(const TByte* c, const TByte* end) {
    for (; end - c >= 2; ++c)
        if (StatusWordAt(c, end)) return c;
    return nullptr;
}

#ifdef FPSTATUS_X86_SIMD
// The first start of the last three bytes, where Cyrillic has no room.
inline const TByte* LastStarts(const TByte* c, const TByte* end) {
    for (; end - c >= 2; ++c)
        if (LatinAt(c)) return c;
    return nullptr;
}

// The first of the starts marked in `hits` from `block` on that is really one, or nullptr.
// Called only for a block with marks: most have none.
const TByte* FirstHit(unsigned hits, const TByte* block, const TByte* end) {
    for (; hits != 0; hits &= hits - 1)
        if (StatusWordAt(block + __builtin_ctz(hits), end)) return block + __builtin_ctz(hits);
    return nullptr;
}

// The vector ways mark a start where s or S stands before t or T, or where the second and the
// fourth byte are those of с or С and of т or Т (folded, 81 and A1, 82 and A2); the few marked
// are looked at closer. A block of starts reads three bytes past its end.
unsigned Sse2Hits(const TByte* block) {
    const auto folded = [](const TByte* at) {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                            _mm_set1_epi8(0x20));
    };
    const auto is = [](__m128i v, int c) {
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c)));
    };
    const __m128i first = folded(block), second = folded(block + 1), fourth = folded(block + 3);
    const __m128i hits = _mm_or_si128(_mm_and_si128(is(first, 's'), is(second, 't')),
                                      _mm_and_si128(is(second, 0xA1), is(fourth, 0xA2)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// Blocks of sixteen starts; the rest in a last block that overlaps the one before it (where
// none was found), the last two starts (too near the end for Cyrillic) alone.
const TByte* StatusWordSse2(const TByte* c, const TByte* end) {
    if (end - c < 19) return StatusWordPlain(c, end);
    for (; end - c >= 19; c += 16)
        if (const unsigned hits = Sse2Hits(c))
            if (const TByte* hit = FirstHit(hits, c, end)) return hit;
    if (end - c > 3)
        if (const unsigned hits = Sse2Hits(end - 19))
            if (const TByte* hit = FirstHit(hits, end - 19, end)) return hit;
    return LastStarts(std::max(c, end - 3), end);
}

#ifdef FPSTATUS_AVX2
#define FPSTATUS_AVX2_CODE __attribute__((target("avx2")))

FPSTATUS_AVX2_CODE inline __m256i Folded32(const TByte* at) {
    return _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                           _mm256_set1_epi8(0x20));
}

FPSTATUS_AVX2_CODE inline __m256i Is32(__m256i v, int c) {
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(c)));
}

FPSTATUS_AVX2_CODE inline unsigned Avx2Hits(const TByte* block) {
    const __m256i first = Folded32(block), second = Folded32(block + 1),
                  fourth = Folded32(block + 3);
    const __m256i hits = _mm256_or_si256(_mm256_and_si256(Is32(first, 's'), Is32(second, 't')),
                                         _mm256_and_si256(Is32(second, 0xA1), Is32(fourth, 0xA2)));
    return static_cast<unsigned>(_mm256_movemask_epi8(hits));
}

FPSTATUS_AVX2_CODE const TByte* StatusWordAvx2(const TByte* c, const TByte* end) {
    if (end - c < 35) return StatusWordSse2(c, end);
    for (; end - c >= 35; c += 32)
        if (const unsigned hits = Avx2Hits(c))
            if (const TByte* hit = FirstHit(hits, c, end)) return hit;
    if (end - c > 3)
        if (const unsigned hits = Avx2Hits(end - 35))
            if (const TByte* hit = FirstHit(hits, end - 35, end)) return hit;
    return LastStarts(std::max(c, end - 3), end);
}
#endif  // FPSTATUS_AVX2
#endif  // FPSTATUS_X86_SIMD

}  // namespace

std::size_t StatusWordStart(std::string_view line, ESimd level) {
    const auto* const p = reinterpret_cast<const TByte*>(line.data());
    const auto* const end = p + line.size();
    const TByte* start = nullptr;
    switch (level) {
#ifdef FPSTATUS_X86_SIMD
        case ESimd::Sse2:
        case ESimd::Ssse3:
            start = StatusWordSse2(p, end);
            break;
#ifdef FPSTATUS_AVX2
        case ESimd::Avx2:
            start = StatusWordAvx2(p, end);
            break;
#endif
#endif
        default:
            start = StatusWordPlain(p, end);
            break;
    }
    return start ? static_cast<std::size_t>(start - p) : std::string_view::npos;
}

namespace {
// Asked once, before main; read before that, it is the plain way, which is right too.
const ESimd kLookLevel = BestSimd();
}  // namespace

std::size_t StatusWordStart(std::string_view line) {
    return StatusWordStart(line, kLookLevel);
}

namespace {

// With `statusOnly`, a label that cannot name the status is not looked for: a log's lines hold
// many a "word:" that ends as no status label does.
TLabel FindLabelBefore(std::string_view line, std::size_t at, bool statusOnly) {
    std::size_t end = std::min(at, line.size());
    for (std::size_t skipped = 0, length = 0;
         end > 0 && skipped < kLongest && IsLabelGap(line, end, length); skipped += length)
        end -= length;
    if (end == at || end == 0) return {};  // a label stands apart from its number
    const TBucket& bucket = kBuckets[FoldedLast(line, end)];
    if (bucket.count == 0 || (statusOnly && !bucket.status)) return {};
    std::size_t begin = end > bucket.longest ? end - bucket.longest : 0;
    while (begin < end && (static_cast<unsigned char>(line[begin]) & 0xC0) == 0x80) ++begin;
    const std::string_view window = line.substr(begin, end - begin);
    char folded[kLongest];
    Fold(window, folded);
    const std::string_view lower(folded, window.size());
    const TEntry* best = nullptr;
    for (std::size_t i = 0; i < bucket.count; ++i) {
        const TEntry& entry = kEntries[bucket.entries[i]];
        if (!lower.ends_with(entry.text)) continue;
        const std::size_t start = end - entry.text.size();
        if (start > 0 && InWord(line, start)) continue;
        if (!best || entry.text.size() > best->text.size()) best = &entry;
    }
    if (!best) return {};
    return {best->kind, line.substr(end - best->text.size(), best->text.size())};
}

}  // namespace

TLabel LabelBefore(std::string_view line, std::size_t at) {
    return FindLabelBefore(line, at, false);
}

bool HasStatusLabel(std::string_view line) {
    // The word, and so its mark after it, comes at or after the first such start: the colons
    // of a time stamp before it are passed over.
    const std::size_t start = StatusWordStart(line);
    if (start == std::string_view::npos) return false;
    for (const char mark : {':', '='}) {
        for (std::size_t at = start; (at = line.find(mark, at)) != std::string_view::npos;) {
            ++at;
            if (FindLabelBefore(line, at, true).kind == TLabel::EKind::Status) return true;
        }
    }
    return false;
}

}  // namespace reading
