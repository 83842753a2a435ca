#include "Encoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "Utf8.h"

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

bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
#ifdef __SSE2__
        // Sixteen bytes of ASCII and letters of two bytes (Russian text) at a time: each lead
        // byte C2-DF right before a continuation byte, and no continuation byte without one.
        // Anything else goes through the byte-by-byte reading below.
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
#endif
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (!(word & 0x8080808080808080u)) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // Russian text is letters of two bytes one after another.
            do {
                if (end - p < 2 || !continuation(p[1])) return false;
                p += 2;
            } while (p < end && *p >= 0xC2 && *p <= 0xDF);
        } else if (c >= 0xE0 && c <= 0xEF) {
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return false;
            if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return false;
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
                return false;
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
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
