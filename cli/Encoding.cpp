#include "Encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "Simd.h"
#include "Utf8.h"
#ifdef FPSTATUS_X86_SIMD
#include <immintrin.h>
#endif

namespace decode {
namespace {

// The characters of 0x80 to 0xFF. Windows-1251, as a Russian Windows program writes its log.
constexpr std::array<char16_t, 128> kWindows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// Code page 866, the console's of Russian Windows: 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// The byte of `c` in a code page's table, or '?'.
char ByteOf(const std::array<char16_t, 128>& table, char32_t c) {
    if (c == status::kBrokenUtf8 || c == 0xFFFD || c > 0xFFFF) return '?';
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

const std::array<char16_t, 128>* TableOf(unsigned codePage) {
    if (codePage == 866) return &kCp866;
    if (codePage == 1251) return &kWindows1251;
    return nullptr;
}

}  // namespace

TOutputChoice ChooseOutput(EStreamKind kind, ETextEncoding encoding, bool json,
                           std::optional<unsigned> consoleCodePage) {
    if (kind == EStreamKind::Console) return {true, kUtf8CodePage};
    if (json) return {false, kUtf8CodePage};
    switch (encoding) {
        case ETextEncoding::Utf8:
            return {false, kUtf8CodePage};
        case ETextEncoding::Cp866:
            return {false, 866};
        case ETextEncoding::Cp1251:
            return {false, 1251};
        case ETextEncoding::Auto:
            break;
    }
    if (kind == EStreamKind::Pipe && consoleCodePage && *consoleCodePage != 0)
        return {false, *consoleCodePage};
    return {false, kUtf8CodePage};
}

bool KnownCodePage(unsigned codePage) {
    return codePage == kUtf8CodePage || TableOf(codePage) != nullptr;
}

void AppendInCodePage(std::string& out, std::string_view text, unsigned codePage) {
    const std::array<char16_t, 128>* table = TableOf(codePage);
    if (!table) {
        out += text;
        return;
    }
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++pos;
            continue;
        }
        const status::TUtf8Char c = status::NextUtf8(text, pos);
        pos += c.length;
        out += ByteOf(*table, c.c);
    }
}

namespace {

using TByte = unsigned char;

// One step of the byte-by-byte reading from `p`: past eight ASCII bytes, one character or a
// run of letters of two bytes (Russian text); nullptr where the text is broken.
const TByte* Utf8Step(const TByte* p, const TByte* end) {
    const auto continuation = [](TByte c) { return (c & 0xC0) == 0x80; };
    if (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (!(word & 0x8080808080808080u)) return p + 8;
    }
    const TByte c = *p;
    if (c < 0x80) return p + 1;
    if (c >= 0xC2 && c <= 0xDF) {
        do {
            if (end - p < 2 || !continuation(p[1])) return nullptr;
            p += 2;
        } while (p < end && *p >= 0xC2 && *p <= 0xDF);
        return p;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return nullptr;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return nullptr;
        return p + 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
            return nullptr;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return nullptr;
        return p + 4;
    }
    return nullptr;
}

bool IsUtf8Plain(const TByte* p, const TByte* end) {
    while (p < end)
        if (!(p = Utf8Step(p, end))) return false;
    return true;
}

#ifdef FPSTATUS_X86_SIMD
// Sixteen bytes of ASCII and letters of two bytes at a time: each lead byte C2-DF right before
// a continuation byte, and no continuation byte without one. Anything else goes through the
// byte-by-byte reading.
bool IsUtf8Sse2(const TByte* p, const TByte* end) {
    while (p < end) {
        if (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto inRange = [v](int low, int high) {
                const __m128i clamped =
                    _mm_max_epu8(_mm_min_epu8(v, _mm_set1_epi8(static_cast<char>(high))),
                                 _mm_set1_epi8(static_cast<char>(low)));
                return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(clamped, v)));
            };
            const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
            if (high == 0) {
                p += 16;
                continue;
            }
            const unsigned leads = inRange(0xC2, 0xDF);
            const unsigned continuations = inRange(0x80, 0xBF);
            if ((leads | continuations) == high && continuations == ((leads << 1) & 0xFFFF)) {
                // A lead byte last in the block is read with its follower next time.
                p += leads & 0x8000 ? 15 : 16;
                continue;
            }
        }
        if (!(p = Utf8Step(p, end))) return false;
    }
    return true;
}

// The wider ways judge every byte at once by itself and the three before it. What can be wrong
// at a byte, as bits, each for a set of (the byte before's high half, its low half, the byte's
// own high half) that three table lookups pick out; a byte is wrong where the three agree on
// a bit.
enum : TByte {
    kShort = 1,       // a lead byte and no continuation byte after it
    kLong = 2,        // a continuation byte after ASCII
    kOverlong2 = 4,   // C0 or C1 and a continuation byte
    kOverlong3 = 8,   // E0 80-9F
    kSurrogate = 16,  // ED A0-BF
    kOverlong4 = 32,  // F0 80-8F; and F5-FF 80-8F, beyond U+10FFFF
    kTooLarge = 64,   // F4-FF 90-BF
    // Two continuation bytes: right only as the third or fourth byte of a character, which
    // the bytes two and three before tell, so this bit is turned over where they say so.
    kTwoContinuations = 128
};

using TTable = std::array<TByte, 16>;

// By the high half of the byte before.
constexpr TTable kByPreviousHigh = [] {
    TTable table{};
    for (std::size_t half = 0; half < 8; ++half) table[half] = kLong;  // ASCII
    for (std::size_t half = 8; half < 12; ++half) table[half] = kTwoContinuations;
    table[0xC] = kShort | kOverlong2;
    table[0xD] = kShort;
    table[0xE] = kShort | kOverlong3 | kSurrogate;
    table[0xF] = kShort | kOverlong4 | kTooLarge;
    return table;
}();
// By the low half of the byte before.
constexpr TTable kByPreviousLow = [] {
    TTable table{};
    for (std::size_t half = 0; half < 16; ++half) table[half] = kShort | kLong | kTwoContinuations;
    table[0x0] |= kOverlong2 | kOverlong3 | kOverlong4;                       // C0 E0 F0
    table[0x1] |= kOverlong2;                                                 // C1
    for (std::size_t half = 4; half < 16; ++half) table[half] |= kTooLarge;   // F4-FF
    for (std::size_t half = 5; half < 16; ++half) table[half] |= kOverlong4;  // F5-FF
    table[0xD] |= kSurrogate;                                                 // ED
    return table;
}();
// By the byte's own high half.
constexpr TTable kByHigh = [] {
    TTable table{};
    for (std::size_t half = 0; half < 16; ++half) table[half] = kShort;  // not a continuation
    for (std::size_t half = 8; half < 12; ++half)
        table[half] = kLong | kOverlong2 | kTwoContinuations;
    table[0x8] |= kOverlong3 | kOverlong4;
    table[0x9] |= kOverlong3 | kTooLarge;
    table[0xA] |= kSurrogate | kTooLarge;
    table[0xB] |= kSurrogate | kTooLarge;
    return table;
}();

// Whether the text ends inside a character: the errors the wider ways would find in the bytes
// after the end, were they ASCII.
bool CutShort(const TByte* p, std::size_t size) {
    return p[size - 1] >= 0xC0 || (size >= 2 && p[size - 2] >= 0xE0) ||
           (size >= 3 && p[size - 3] >= 0xF0);
}

#define FPSTATUS_SSSE3_CODE __attribute__((target("ssse3")))

// No lambdas in these: a lambda does not take its function's target.
FPSTATUS_SSSE3_CODE inline __m128i Load16(const TByte* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

FPSTATUS_SSSE3_CODE inline __m128i Ssse3Errors(__m128i bytes, __m128i previous1, __m128i previous2,
                                               __m128i previous3) {
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i wrong = _mm_and_si128(
        _mm_and_si128(
            _mm_shuffle_epi8(Load16(kByPreviousHigh.data()),
                             _mm_and_si128(_mm_srli_epi16(previous1, 4), low)),
            _mm_shuffle_epi8(Load16(kByPreviousLow.data()), _mm_and_si128(previous1, low))),
        _mm_shuffle_epi8(Load16(kByHigh.data()), _mm_and_si128(_mm_srli_epi16(bytes, 4), low)));
    // The third byte of a character is two after an E0-FF, the fourth three after an F0-FF.
    const __m128i third = _mm_subs_epu8(previous2, _mm_set1_epi8(0xE0 - 0x80));
    const __m128i fourth = _mm_subs_epu8(previous3, _mm_set1_epi8(0xF0 - 0x80));
    const __m128i later =
        _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    return _mm_xor_si128(wrong, later);
}

// The bytes at `p`, judged by those before them in memory.
FPSTATUS_SSSE3_CODE inline __m128i Ssse3ErrorsAt(const TByte* p) {
    return Ssse3Errors(Load16(p), Load16(p - 1), Load16(p - 2), Load16(p - 3));
}

// The first bytes of a text, with nothing before them.
FPSTATUS_SSSE3_CODE inline __m128i Ssse3ErrorsFirst(const TByte* p) {
    const __m128i bytes = Load16(p);
    const __m128i zero = _mm_setzero_si128();
    return Ssse3Errors(bytes, _mm_alignr_epi8(bytes, zero, 15), _mm_alignr_epi8(bytes, zero, 14),
                       _mm_alignr_epi8(bytes, zero, 13));
}

// A text of 19 bytes or more is read where it lies, its last block overlapping the one before
// (some bytes judged twice); a shorter one from a copy with zeros after it.
FPSTATUS_SSSE3_CODE bool IsUtf8Ssse3(const TByte* p, std::size_t size) {
    if (size == 0) return true;
    __m128i errors;
    if (size < 19) {
        alignas(16) TByte copy[32] = {};
        std::memcpy(copy, p, size);
        errors = _mm_or_si128(Ssse3ErrorsFirst(copy), Ssse3ErrorsAt(copy + 16));
    } else {
        errors = Ssse3ErrorsFirst(p);
        std::size_t at = 16;
        for (; at + 16 <= size; at += 16) errors = _mm_or_si128(errors, Ssse3ErrorsAt(p + at));
        if (at < size) errors = _mm_or_si128(errors, Ssse3ErrorsAt(p + size - 16));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) == 0xFFFF &&
           !CutShort(p, size);
}

#ifdef FPSTATUS_AVX2
#define FPSTATUS_AVX2_CODE __attribute__((target("avx2")))

FPSTATUS_AVX2_CODE inline __m256i Load32(const TByte* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// A table of sixteen in both halves, as the lookup reads each half by itself.
FPSTATUS_AVX2_CODE inline __m256i Table32(const TByte* table) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

FPSTATUS_AVX2_CODE inline __m256i Avx2Errors(__m256i bytes, __m256i previous1, __m256i previous2,
                                             __m256i previous3) {
    const __m256i low = _mm256_set1_epi8(0x0F);
    const __m256i wrong = _mm256_and_si256(
        _mm256_and_si256(
            _mm256_shuffle_epi8(Table32(kByPreviousHigh.data()),
                                _mm256_and_si256(_mm256_srli_epi16(previous1, 4), low)),
            _mm256_shuffle_epi8(Table32(kByPreviousLow.data()), _mm256_and_si256(previous1, low))),
        _mm256_shuffle_epi8(Table32(kByHigh.data()),
                            _mm256_and_si256(_mm256_srli_epi16(bytes, 4), low)));
    const __m256i third = _mm256_subs_epu8(previous2, _mm256_set1_epi8(0xE0 - 0x80));
    const __m256i fourth = _mm256_subs_epu8(previous3, _mm256_set1_epi8(0xF0 - 0x80));
    const __m256i later =
        _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(wrong, later);
}

FPSTATUS_AVX2_CODE inline __m256i Avx2ErrorsAt(const TByte* p) {
    return Avx2Errors(Load32(p), Load32(p - 1), Load32(p - 2), Load32(p - 3));
}

FPSTATUS_AVX2_CODE inline __m256i Avx2ErrorsFirst(const TByte* p) {
    const __m256i bytes = Load32(p);
    // The low half of the bytes in the high half, zero below: what alignr shifts in.
    const __m256i before = _mm256_permute2x128_si256(bytes, bytes, 0x08);
    return Avx2Errors(bytes, _mm256_alignr_epi8(bytes, before, 15),
                      _mm256_alignr_epi8(bytes, before, 14), _mm256_alignr_epi8(bytes, before, 13));
}

// As the SSSE3 way, from 35 bytes on; a shorter text goes that way.
FPSTATUS_AVX2_CODE bool IsUtf8Avx2(const TByte* p, std::size_t size) {
    if (size < 35) return IsUtf8Ssse3(p, size);
    __m256i errors = Avx2ErrorsFirst(p);
    std::size_t at = 32;
    for (; at + 32 <= size; at += 32) errors = _mm256_or_si256(errors, Avx2ErrorsAt(p + at));
    if (at < size) errors = _mm256_or_si256(errors, Avx2ErrorsAt(p + size - 32));
    return _mm256_testz_si256(errors, errors) && !CutShort(p, size);
}
#endif  // FPSTATUS_AVX2
#endif  // FPSTATUS_X86_SIMD

}  // namespace

bool IsUtf8(std::string_view text, reading::ESimd level) {
    const auto* const p = reinterpret_cast<const TByte*>(text.data());
    switch (level) {
#ifdef FPSTATUS_X86_SIMD
        case reading::ESimd::Sse2:
            return IsUtf8Sse2(p, p + text.size());
        case reading::ESimd::Ssse3:
            return IsUtf8Ssse3(p, text.size());
#ifdef FPSTATUS_AVX2
        case reading::ESimd::Avx2:
            return IsUtf8Avx2(p, text.size());
#endif
#endif
        default:
            return IsUtf8Plain(p, p + text.size());
    }
}

namespace {
// Asked once, before main; read before that, it is the plain way, which is right too.
const reading::ESimd kUtf8Level = reading::BestSimd();
}  // namespace

bool IsUtf8(std::string_view text) {
    return IsUtf8(text, kUtf8Level);
}

void AppendFromWindows1251(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            status::AppendUtf8(out, kWindows1251[byte - 0x80]);
    }
}

}  // namespace decode
